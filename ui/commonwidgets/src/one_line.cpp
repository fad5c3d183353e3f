/*
 * Replaces each line break with one space; CR LF is tried first, so it gives one space, not two.
 */
#include "commonwidgets/one_line.h"

#include <QRegularExpression>

namespace commonwidgets {

QString one_line(QString text)
{
    static const QRegularExpression line_break(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return text.replace(line_break, QStringLiteral(" "));
}

} // namespace commonwidgets
