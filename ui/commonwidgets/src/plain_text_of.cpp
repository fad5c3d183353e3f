/*
 * Reads clipboard or drag data as plain text: the text format first, then markdown bytes decoded
 * as UTF-8, else none.
 */
#include "commonwidgets/plain_text_of.h"

#include <QMimeData>

namespace commonwidgets {

std::optional<QString> plain_text_of(const QMimeData &data)
{
    static const QString markdown = QStringLiteral("text/markdown");
    if (data.hasText())
        return data.text();
    if (data.hasFormat(markdown))
        return QString::fromUtf8(data.data(markdown));
    return std::nullopt;
}

} // namespace commonwidgets
