#pragma once
// Writes a scratch document parsed from pasted HTML into the body editor at the caret, keeping
// only what the editor's conventions hold: separator lines, Word paragraph spacing (Word's HTML
// only), list items as literal "• " and "N. " markers, and per fragment bold, italic, underline,
// an explicit family and point size and a link. Styled letters of the stored form in the text
// become real bold, italic and underline.

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <optional>

namespace shellview {

// A copy of the editor's cursor that stands on no separator: a caret on a rule is first moved
// to the line below it, and a selection that ends on a rule is first removed, the rule with it
// (the result becomes the editor's cursor).
QTextCursor cursor_off_separator(QTextEdit *editor);

struct PastedDocument {
    const QTextDocument *doc = nullptr;
    bool word_spacing = false; // the HTML was Word's: blocks carry measured ParaSpecs
    double default_size = 0;   // point size of the scratch document's default font
    // The texts that replace the document's images (U+FFFC) in order; "" drops one, and an
    // image beyond the list is dropped too.
    QStringList image_texts;
    // A family and a size that are the editor's defaults in this HTML, not explicit choices.
    QString implicit_family;
    std::optional<double> implicit_size;
};

// Qt's HTML import keeps no start number of an ordered list before Qt 6.6: this rewrite carries
// each "<ol start=N>" through the import in the list's number prefix, where the writer reads it.
QString carry_list_starts(const QString &html);

// Writes the document through one cursor, which becomes the editor's cursor at the end.
void write_pasted_blocks(QTextEdit *editor, const PastedDocument &pasted);

} // namespace shellview
