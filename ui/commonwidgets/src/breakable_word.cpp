/*
 * Splits a word into the characters a user sees with QTextBoundaryFinder and joins them with
 * zero-width spaces, so a line may break inside the word.
 */
#include "commonwidgets/breakable_word.h"

#include <QTextBoundaryFinder>

namespace commonwidgets {

QString breakable_anywhere(QStringView word)
{
    static constexpr QChar ZERO_WIDTH_SPACE(0x200B);
    QString result;
    result.reserve(word.size() * 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        // No break before the first character, so "ab" becomes "a", U+200B, "b".
        if (start > 0)
            result += ZERO_WIDTH_SPACE;
        result += word.sliced(start, end - start);
        start = end;
    }
    return result;
}

} // namespace commonwidgets
