#pragma once
// The body editor's document in stored form: bold, italic and underline as styled letters,
// explicit families and sizes, links, emoji pictures as their characters, paragraph specs and
// separator blocks as SEPARATOR_LINE lines.

#include "shellview/shellview_export.h"

#include <glyphrun/types.h>

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace shellview {

// Offsets count code points of decode_runs(text).plain. Runs are made per fragment and never
// merged; a paragraph run also covers the line feed after its paragraph.
struct EncodedDocument {
    QString text;
    QList<glyphrun::FontRun> font_runs;
    QList<glyphrun::SizeRun> size_runs;
    QList<glyphrun::LinkRun> link_runs;
    QList<glyphrun::ParaRun> para_runs;
    friend bool operator==(const EncodedDocument &, const EncodedDocument &) = default;
};

// The whole document, untrimmed. Only reads the document.
SHELLVIEW_TEST_EXPORT EncodedDocument encode_document_full(const QTextDocument *doc);
// The text as the counters count it: letters as the editor holds them (not decomposed), emoji
// pictures as their characters, soft line breaks kept as U+2028, a separator as SEPARATOR_LINE.
SHELLVIEW_TEST_EXPORT QString real_text_for_counting(const QTextDocument *doc);
// A block's text as the editor holds it, with each emoji picture written as its characters;
// other pictures stay U+FFFC.
QString text_with_emoji(const QTextBlock &block);

} // namespace shellview
