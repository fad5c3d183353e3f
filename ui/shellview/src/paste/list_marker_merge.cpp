/*
 * Joins each list marker standing alone on a line with the non-blank line after it, in one pass
 * over the text split at line feeds. Every other line is copied unchanged.
 */
#include "paste/list_marker_merge.h"

#include "common/html_scan.h"
#include "common/patterns.h"

#include <QStringList>

namespace shellview {

using namespace detail;

QString merge_orphan_list_markers(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size();) {
        const QString stripped = trimmed_ws(lines[i]);
        const QString next = i + 1 < lines.size() ? trimmed_ws(lines[i + 1]) : QString();
        // A marker followed by a blank line, or on the last line, stays as written. The merged
        // line takes the next line trimmed, so its indentation is dropped.
        if (!next.isEmpty()) {
            if (ORPHAN_BULLET_LINE_RE.match(stripped).hasMatch()) {
                out << QStringLiteral("\u2022 ") + next;
                i += 2;
                continue;
            }
            if (const QRegularExpressionMatch m = ORPHAN_NUM_LINE_RE.match(stripped); m.hasMatch()) {
                out << m.captured(1) + QStringLiteral(". ") + next;
                i += 2;
                continue;
            }
        }
        out << lines[i];
        ++i;
    }
    return out.join(u'\n');
}

} // namespace shellview
