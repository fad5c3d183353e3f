// The editor footer's counters: characters and words as a word processor counts them once the
// body has been pasted there.
#include "document/document_encoding.h"
#include "document/paragraph_spacing.h"
#include "shellview/main_ui.h"

#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/counts.h>
#include <glyphrun/unicode_space.h>

#include <QLabel>
#include <QTextEdit>

namespace shellview {
namespace {

bool holds_combining_mark(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        if (QChar::combiningClass(glyphrun::next_code_point(text, i)) != 0)
            return true;
    }
    return false;
}

// What is pasted is the stored body, which keeps no white space at either end: Enter after the
// last line, blank lines before the first and spaces around the text are not counted. Its
// letters are pasted as the stored body decodes them: a letter and the accents that the editor
// holds apart (e and U+0301, as some programs copy them) become the one accented letter they
// make. The paragraph spacing flags follow the lines that remain.
glyphrun::WordCounts counts_as_stored(QString text, const QList<bool> &spaced)
{
    if (holds_combining_mark(text))
        text = glyphrun::decode_runs(text).plain;
    const glyphrun::TrimBounds kept = glyphrun::unicode_trim_bounds(text);
    const QString stored = text.sliced(kept.begin, kept.end - kept.begin);
    const qsizetype lines_before = QStringView(text).first(kept.begin).count(u'\n');
    return glyphrun::real_word_char_counts(stored, spaced.mid(lines_before, stored.count(u'\n') + 1));
}

} // namespace

void MainUI::_update_counts()
{
    const QTextDocument *doc = bodyField->document();
    const glyphrun::WordCounts counts = counts_as_stored(real_text_for_counting(doc), spaced_block_flags(doc));
    charCountLabel->setText(QStringLiteral("Characters: ") + QString::number(counts.characters));
    wordCountLabel->setText(QStringLiteral("Words: ") + QString::number(counts.words));
}

} // namespace shellview
