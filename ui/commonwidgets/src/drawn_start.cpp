/*
 * Cuts a long text to its start before Qt lays it out, then elides that start.
 */
#include "commonwidgets/drawn_start.h"

#include <QFontMetrics>

namespace commonwidgets {

QString drawn_start(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    // When the last kept unit is a high surrogate, its pair lies past the cut, so 999 of 1000 are
    // kept.
    return text.first(text[most - 1].isHighSurrogate() ? most - 1 : most);
}

QString elided_start(const QFontMetrics &metrics, const QString &text, int width)
{
    QString start = drawn_start(text);
    if (start.size() < text.size())
        start += QChar(0x2026);
    return metrics.elidedText(start, Qt::ElideRight, width);
}

} // namespace commonwidgets
