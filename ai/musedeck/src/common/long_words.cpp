#include "common/long_words.h"

#include <QTextEdit>

namespace musedeck {
namespace {

// The longest word kept whole where it fits.
constexpr qsizetype LONGEST_WHOLE_WORD = 1000;

} // namespace

void LongWordWatch::read(QStringView added)
{
    for (qsizetype i = 0; i < added.size() && !long_word_; ++i) {
        word_at_end_ = added[i].isSpace() ? 0 : word_at_end_ + 1;
        long_word_ = word_at_end_ > LONGEST_WHOLE_WORD;
    }
}

void LongWordWatch::reset()
{
    word_at_end_ = 0;
    long_word_ = false;
}

QTextOption::WrapMode LongWordWatch::wrap_mode() const
{
    return long_word_ ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QTextOption::WrapMode wrap_mode_for(QStringView text)
{
    LongWordWatch watch;
    watch.read(text);
    return watch.wrap_mode();
}

bool set_wrap_mode(QTextEdit &edit, QTextOption::WrapMode mode)
{
    if (edit.wordWrapMode() == mode)
        return false;
    edit.document()->clear();
    edit.setWordWrapMode(mode);
    return true;
}

} // namespace musedeck
