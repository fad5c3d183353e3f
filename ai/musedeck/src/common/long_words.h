#pragma once
// Whether a plain text holds a word too long to keep whole, which then decides how the text wraps:
// laying out such a word whole where it fits costs minutes.

#include <QString>
#include <QStringView>
#include <QTextOption>

class QTextEdit;

namespace musedeck {

// Follows a text read piece by piece from its start.
class LongWordWatch {
public:
    // Reads what was added at the text's end.
    void read(QStringView added);
    void reset();
    // For every line it fills, Qt looks for the end of the word before it breaks a word that is
    // too wide anywhere, so a text with a word of many thousand characters (an answer of one
    // unbroken run) took minutes to lay out while the window stood still. Such a text breaks
    // anywhere, which lays it out at once; any other keeps its words whole where they fit.
    QTextOption::WrapMode wrap_mode() const;

private:
    qsizetype word_at_end_ = 0;
    bool long_word_ = false;
};

// The wrap mode for a whole text.
QTextOption::WrapMode wrap_mode_for(QStringView text);

// The text with a break allowed between any two characters of a word longer than a label's line
// holds: a label breaks lines only between words, so a longer word (a long address in a failure)
// stretched the label, and the whole panel with it, past the window's edge. Characters that show
// as one (an emoji sequence, a letter and its marks) stay together.
QString with_long_words_breakable(const QString &text);

// Gives edit the wrap mode; true when it changed. The text it showed is taken out first, since
// laying it out in the new mode may cost the minutes the mode is chosen to spare.
bool set_wrap_mode(QTextEdit &edit, QTextOption::WrapMode mode);

} // namespace musedeck
