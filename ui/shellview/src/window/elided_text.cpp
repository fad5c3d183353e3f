#include "window/elided_text.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace shellview::detail {

ElidedTextButton::ElidedTextButton(const QString &text, QWidget *parent) : QPushButton(text, parent), sized_for_(text)
{
}

QSize ElidedTextButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    const int beyond = fontMetrics().horizontalAdvance(text()) - fontMetrics().horizontalAdvance(sized_for_);
    if (beyond > 0)
        hint.rwidth() -= beyond;
    return hint;
}

void ElidedTextButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The text is a name, drawn as written: an "&" in it is no shortcut mark.
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, room.width()).replace(u'&', QStringLiteral("&&"));
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace shellview::detail
