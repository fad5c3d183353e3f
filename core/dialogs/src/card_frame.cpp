#include "card_frame.h"

#include "theme.h"

#include <commonwidgets/card_cut.h>

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs::detail {
namespace {

// The corner radius the style sheet gives the card.
constexpr qreal CARD_RADIUS = 16;

// Keeps the dialog cut to the card wherever the layout puts it.
class CardClip : public QObject {
public:
    CardClip(QDialog *dialog, QWidget *card) : QObject(card), dialog_(dialog) { card->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            dialog_->setMask(commonwidgets::card_region(QRectF(static_cast<QWidget *>(watched)->geometry()), CARD_RADIUS));
        }
        return false;
    }

private:
    QDialog *dialog_;
};

} // namespace

QVBoxLayout *build_card_frame(QDialog *dialog)
{
    const QString theme = current_theme();
    // Where the see-through margin round the card would show black, the window is cut to the card's
    // shape, and the shadow goes with the margin: drawn under the card's smoothed edge it would
    // leave dark specks at the corners.
    const bool cut = commonwidgets::see_through_shows_black();
    dialog->setObjectName(QStringLiteral("AppDialog"));
    dialog->setProperty("theme", theme);
    dialog->setProperty("cut", cut); // the style sheet then lays the card's colour under the card
    dialog->setModal(true);
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground, !cut);

    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(18, 18, 18, 18);

    auto *card = new QWidget(dialog);
    card->setObjectName(QStringLiteral("_card"));
    outer->addWidget(card);
    if (cut)
        new CardClip(dialog, card);
    else
        apply_shadow(card, shadow_alpha(theme));

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(26, 24, 26, 22);
    layout->setSpacing(0);
    return layout;
}

QLabel *text_label(const QString &text, const char *object_name)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *button_row()
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->setSpacing(10);
    return row;
}

QPushButton *add_button(QHBoxLayout *row, const QString &caption, const char *object_name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(object_name));
    button->setCursor(Qt::PointingHandCursor);
    row->addWidget(button);
    return button;
}

} // namespace dialogs::detail
