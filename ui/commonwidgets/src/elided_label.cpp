/*
 * Paints through QLabel while the text fits, and draws it elided only when it is too long or too
 * wide.
 */
#include "commonwidgets/elided_label.h"

#include "commonwidgets/drawn_start.h"

#include <QPainter>
#include <QStyle>

namespace commonwidgets {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    // The widget's width less its contents width is what the frame and margins take, so the least
    // width is one ellipsis plus that.
    const int frame = width() - contentsRect().width();
    hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + frame));
    return hint;
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    const QRect room = contentsRect();
    // The length test comes first, so a huge text is never measured whole.
    if (text().size() <= DRAWN_CHARACTERS && fontMetrics().horizontalAdvance(text()) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), elided_start(fontMetrics(), text(), room.width()), foregroundRole());
}

} // namespace commonwidgets
