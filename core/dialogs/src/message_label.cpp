/*
 * Paints a plain-text message that wraps anywhere. When the wrapped height would exceed half the
 * screen's available height, it shows only as much of each end as fits around an ellipsis.
 * shown_text finds that cut by binary search and keeps its last request and answer in shortened_.
 * heightForWidth, sizeHint and paintEvent all go through shown_text, so the measured text and the
 * painted text agree. lay_out is the single place where lines are placed, both for measuring and
 * for drawing.
 */
#include "message_label.h"

#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace dialogs::detail {
namespace {

// The first and the last keep characters of text around an ellipsis, no character cut in half.
QString around_ellipsis(const QString &text, qsizetype keep)
{
    qsizetype head = keep;
    // If a cut would split a surrogate pair, one character fewer is kept at that end, so keep is
    // an upper bound per side.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = keep;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

} // namespace

MessageLabel::MessageLabel(const QString &text)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QSize MessageLabel::sizeHint() const
{
    // The text is measured unwrapped, then clamped to the widget's minimum and maximum widths: a
    // 500 px line with no chrome, against 280 to 420, gives 420.
    const QRect unwrapped = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                       Qt::AlignLeft | Qt::TextExpandTabs, text());
    const int width = std::clamp(unwrapped.width() + chrome_width(), minimumWidth(), maximumWidth());
    return {width, heightForWidth(width)};
}

// QLabel's own asks for the height of the whole text at its narrowest, taller than the screen
// for a message of many lines.
QSize MessageLabel::minimumSizeHint() const
{
    return {minimumWidth(), heightForWidth(maximumWidth())};
}

int MessageLabel::heightForWidth(int width) const
{
    const int text_width = width - chrome_width();
    return int(std::ceil(text_height(shown_text(text_width), text_width))) + chrome_height();
}

QString MessageLabel::shown_text(int width) const
{
    const QString whole = text();
    const QScreen *on = screen();
    // Without a screen the limit is QWIDGETSIZE_MAX, so the text is practically never shortened.
    const qreal room = on ? on->availableGeometry().height() / 2.0 : QWIDGETSIZE_MAX;
    const Shortened asked{whole, font(), width, room, {}};
    if (shortened_.answers(asked))
        return shortened_.shown;
    QString shown = whole;
    if (text_height(whole, width) > room) {
        // As many characters of each end as the room holds.
        qsizetype fits = 0;
        // fits starts at 0 and too_many at one past half the text, so each end keeps at most half.
        // Each round halves the gap until the two differ by one, and fits ends as the largest keep
        // that was found to fit.
        qsizetype too_many = whole.size() / 2 + 1;
        while (too_many - fits > 1) {
            const qsizetype keep = (fits + too_many) / 2;
            if (text_height(around_ellipsis(whole, keep), width) <= room)
                fits = keep;
            else
                too_many = keep;
        }
        shown = around_ellipsis(whole, fits);
    }
    shortened_ = asked;
    shortened_.shown = shown;
    return shown;
}

void MessageLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout;
    const qreal height = lay_out(layout, shown_text(room.width()), room.width());
    // Centred in height, as QLabel places its text.
    const qreal top = room.top() + std::max(0.0, (room.height() - height) / 2);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(room.left(), top));
}

qreal MessageLabel::text_height(const QString &text, int width) const
{
    QTextLayout layout;
    return lay_out(layout, text, width);
}

qreal MessageLabel::lay_out(QTextLayout &layout, const QString &text, int width) const
{
    QString shown = text;
    // Newlines become line separators so that the single QTextLayout breaks lines there.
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
        // A width below 1 is raised to 1, so a collapsed label still lays out all of its text.
        line.setLineWidth(std::max(1, width));
        // Leading is added above each line, the first one included.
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
