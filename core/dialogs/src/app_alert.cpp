/*
 * Builds the alert card. build_card_frame supplies the frameless modal window and the card's
 * layout, which the constructor fills from top to bottom: a header with the kind badge and title,
 * the word-wrapped message, then a right-aligned button row. The factory functions only construct.
 * question builds a dialog on the stack, runs it modally with exec and reads _ok_clicked
 * afterwards. Only _accept, the OK button's slot, sets _ok_clicked, so a reject from cancel,
 * Escape or a close leaves it false.
 */
#include "dialogs/app_alert.h"

#include "card_frame.h"
#include "dialogs/badges.h"
#include "message_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {
namespace {

struct KindLook {
    QColor color;
    QString glyph;
};

// Badge colour and character per kind; unknown kinds look like "info".
KindLook look_of(const QString &kind)
{
    // The comparisons are exact and case-sensitive, so "Warning" falls through to the info look.
    if (kind == QLatin1String("warning"))
        return {QColor(0xF5, 0xA4, 0x2A), QStringLiteral("!")};
    if (kind == QLatin1String("error"))
        return {QColor(0xE8, 0x40, 0x40), QStringLiteral("\u2715")};
    if (kind == QLatin1String("success"))
        return {QColor(0x3D, 0xBF, 0x6E), QStringLiteral("\u2713")};
    if (kind == QLatin1String("question"))
        return {PURPLE, QStringLiteral("?")};
    return {PURPLE, QStringLiteral("i")};
}

constexpr int ALERT_BADGE_SIZE = 42;

} // namespace

// _asks is fixed here by whether btn_cancel is empty, the same test that decides below whether a
// cancel button is made.
AppAlert::AppAlert(QWidget *parent, const QString &kind, const QString &title, const QString &message,
                   const QString &btn_ok, const QString &btn_cancel)
    : QDialog(parent), _asks(!btn_cancel.isEmpty())
{
    QVBoxLayout *card_layout = detail::build_card_frame(this);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    const KindLook look = look_of(kind);
    header->addWidget(new Badge(look.glyph, look.color, ALERT_BADGE_SIZE));
    header->addWidget(detail::text_label(title, "_title"), 1);
    card_layout->addLayout(header);
    card_layout->addSpacing(16);

    auto *msg_lbl = new detail::MessageLabel(message);
    msg_lbl->setObjectName(QStringLiteral("_msg"));
    msg_lbl->setWordWrap(true);
    // The message wraps within 280 to 420 px. MessageLabel's sizeHint clamps its unwrapped width
    // into this range, so a short message takes 280 px and a long one stops at 420 px.
    msg_lbl->setMinimumWidth(280);
    msg_lbl->setMaximumWidth(420);
    card_layout->addWidget(msg_lbl);
    card_layout->addSpacing(24);

    QHBoxLayout *buttons = detail::button_row();
    // Cancel is added before OK, so it stands to the left of OK. Its click rejects, which leaves
    // _ok_clicked false.
    if (!btn_cancel.isEmpty()) {
        QPushButton *cancel = detail::add_button(buttons, btn_cancel, "_secondary");
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QPushButton *ok = detail::add_button(buttons, btn_ok, "_primary");
    // As the default button, OK also takes Return, which comes through the same clicked signal and
    // so through _accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AppAlert::_accept);
    card_layout->addLayout(buttons);
}

std::unique_ptr<AppAlert> AppAlert::info(QWidget *parent, const QString &title, const QString &message,
                                         const QString &btn_ok)
{
    // No btn_cancel is passed, so the alert has only OK and asks() is false.
    return std::make_unique<AppAlert>(parent, QStringLiteral("info"), title, message, btn_ok);
}

std::unique_ptr<AppAlert> AppAlert::warning(QWidget *parent, const QString &title, const QString &message,
                                            const QString &btn_ok)
{
    return std::make_unique<AppAlert>(parent, QStringLiteral("warning"), title, message, btn_ok);
}

std::unique_ptr<AppAlert> AppAlert::error(QWidget *parent, const QString &title, const QString &message,
                                          const QString &btn_ok)
{
    return std::make_unique<AppAlert>(parent, QStringLiteral("error"), title, message, btn_ok);
}

std::unique_ptr<AppAlert> AppAlert::success(QWidget *parent, const QString &title, const QString &message,
                                            const QString &btn_ok)
{
    return std::make_unique<AppAlert>(parent, QStringLiteral("success"), title, message, btn_ok);
}

bool AppAlert::question(QWidget *parent, const QString &title, const QString &message, const QString &btn_ok,
                        const QString &btn_cancel)
{
    AppAlert dialog(parent, QStringLiteral("question"), title, message, btn_ok, btn_cancel);
    dialog.exec();
    return dialog._ok_clicked;
}

void AppAlert::_accept()
{
    _ok_clicked = true;
    accept();
}

} // namespace dialogs
