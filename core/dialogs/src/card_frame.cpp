#include "card_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "theme.h"

namespace dialogs::detail {

QVBoxLayout *build_card_frame(QDialog *dialog)
{
    const QString theme = current_theme();
    dialog->setObjectName(QStringLiteral("AppDialog"));
    dialog->setProperty("theme", theme);
    dialog->setModal(true);
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);

    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(18, 18, 18, 18);

    auto *card = new QWidget(dialog);
    card->setObjectName(QStringLiteral("_card"));
    apply_shadow(card, shadow_alpha(theme));
    outer->addWidget(card);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(26, 24, 26, 22);
    layout->setSpacing(0);
    return layout;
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
