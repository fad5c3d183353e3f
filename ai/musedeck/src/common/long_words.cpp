#include "common/long_words.h"

#include <commonwidgets/breakable_word.h>
#include <glyphrun/unicode_space.h>

#include <QTextEdit>

namespace musedeck {
namespace {

// The longest word kept whole where it fits.
constexpr qsizetype LONGEST_WHOLE_WORD = 1000;

// The longest word a label keeps whole: far less than a line of the panel's narrowest label holds.
constexpr qsizetype LONGEST_LABEL_WORD = 24;

bool is_space_at(const QString &text, qsizetype i)
{
    return glyphrun::is_unicode_space(text.at(i).unicode());
}

// The word, breakable between its characters when it is too long to keep whole.
void append_word(QString &out, QStringView word)
{
    if (word.size() <= LONGEST_LABEL_WORD) {
        out += word;
        return;
    }
    out += commonwidgets::breakable_anywhere(word);
}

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

QString with_long_words_breakable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        const bool space = is_space_at(text, i);
        while (end < text.size() && is_space_at(text, end) == space)
            ++end;
        const QStringView run = QStringView(text).sliced(i, end - i);
        if (space)
            out += run;
        else
            append_word(out, run);
        i = end;
    }
    return out;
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
