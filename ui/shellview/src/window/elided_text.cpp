#include "window/elided_text.h"

#include <commonwidgets/drawn_start.h>

#include <QStyleOptionButton>
#include <QStylePainter>

namespace shellview::detail {

ElidedTextButton::ElidedTextButton(const QString &text, QWidget *parent) : QPushButton(text, parent), sized_for_(text)
{
}

QSize ElidedTextButton::sizeHint() const
{
    // As QPushButton measures its text, but never the text shown, which may be a megabyte long.
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = sized_for_;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, sized_for_);
    option.rect.setSize(text);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
}

void ElidedTextButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The text is a name, drawn as written: an "&" in it is no shortcut mark.
    option.text = commonwidgets::elided_start(fontMetrics(), text(), room.width()).replace(u'&', QStringLiteral("&&"));
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace shellview::detail
