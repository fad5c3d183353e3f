// The editor footer's counters: characters and words as a word processor counts them once the
// body has been pasted there.
#include "document/document_encoding.h"
#include "document/paragraph_spacing.h"
#include "shellview/main_ui.h"

#include <glyphrun/counts.h>

#include <QLabel>
#include <QTextEdit>

namespace shellview {

void MainUI::_update_counts()
{
    const QTextDocument *doc = bodyField->document();
    const QString text = real_text_for_counting(doc);
    const glyphrun::WordCounts counts = glyphrun::real_word_char_counts(text, spaced_block_flags(doc));
    charCountLabel->setText(QStringLiteral("Characters: ") + QString::number(counts.characters));
    wordCountLabel->setText(QStringLiteral("Words: ") + QString::number(counts.words));
}

} // namespace shellview
