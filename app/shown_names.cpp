/*
 * Decides whether a name draws nothing, and builds the quoted, shortened and direction-isolated
 * form of it that a message shows, using that same blank test.
 */
#include "shown_names.h"

#include <commonwidgets/drawn_start.h>

#include <QList>

#include <algorithm>

namespace app {

namespace {

// More than a message needs to tell one name from another.
constexpr qsizetype QUOTED_CHARACTERS = 100;

// True for right-to-left letters and for embedding, override and isolate marks, any of which can
// reorder the words around them.
bool turns_direction(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirPDF:
    case QChar::DirRLI:
    case QChar::DirLRI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return false;
    }
}

} // namespace

bool draws_blank(const QString &text)
{
    // Judged by code point, so a surrogate pair counts as one character; all_of holds on an empty
    // list, so an empty text is blank.
    const QList<uint> code_points = text.toUcs4();
    return std::all_of(code_points.cbegin(), code_points.cend(), [](uint c) {
        const QChar::Category category = QChar::category(char32_t(c));
        return QChar::isSpace(char32_t(c)) || category == QChar::Other_Format || category == QChar::Other_Control;
    });
}

QString quoted_name(const QString &name)
{
    QString shown = commonwidgets::drawn_start(name, QUOTED_CHARACTERS);
    if (draws_blank(shown))
        return BLANK_NAME;
    // The ellipsis is added only when the drawn start is shorter than the name.
    if (shown.size() < name.size())
        shown += QChar(0x2026);
    const QList<uint> code_points = shown.toUcs4();
    if (std::any_of(code_points.cbegin(), code_points.cend(), [](uint c) { return turns_direction(char32_t(c)); }))
        shown = QChar(0x2068) + shown + QChar(0x2069); // first-strong isolate ... pop directional isolate
    return QStringLiteral("\u201C%1\u201D").arg(shown);
}

} // namespace app
