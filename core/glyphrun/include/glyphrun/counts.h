#pragma once
// Character and word counts as Microsoft Word shows them once the body is pasted there.

#include <glyphrun/glyphrun_export.h>

#include <QList>
#include <QString>

namespace glyphrun {

struct WordCounts {
    qsizetype characters = 0;
    qsizetype words = 0;
    friend bool operator==(const WordCounts &, const WordCounts &) = default;
};

// Counts the pasted form of text: paragraph breaks and separator lines count nothing, a soft
// break or an emoji one character, U+FE0F nothing. spaced_lines has one flag per line,
// true where the line carries paragraph spacing; a list of another length is ignored.
GLYPHRUN_EXPORT WordCounts real_word_char_counts(const QString &text,
                                                 const QList<bool> &spaced_lines = {});

} // namespace glyphrun
