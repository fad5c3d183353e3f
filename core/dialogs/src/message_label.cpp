#include "message_label.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace dialogs::detail {

MessageLabel::MessageLabel(const QString &text)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QSize MessageLabel::sizeHint() const
{
    const QRect unwrapped = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                       Qt::AlignLeft | Qt::TextExpandTabs, text());
    const int width = std::clamp(unwrapped.width() + chrome_width(), minimumWidth(), maximumWidth());
    return {width, heightForWidth(width)};
}

int MessageLabel::heightForWidth(int width) const
{
    QTextLayout layout;
    return int(std::ceil(lay_out(layout, width - chrome_width()))) + chrome_height();
}

void MessageLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout;
    const qreal height = lay_out(layout, room.width());
    // Centred in height, as QLabel places its text.
    const qreal top = room.top() + std::max(0.0, (room.height() - height) / 2);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(room.left(), top));
}

qreal MessageLabel::lay_out(QTextLayout &layout, int width) const
{
    QString shown = text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = fontMetrics().leading();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int MessageLabel::chrome_width() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * margin();
}

int MessageLabel::chrome_height() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * margin();
}

} // namespace dialogs::detail
