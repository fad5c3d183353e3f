#pragma once
// The body editor's paste and drop: HTML first (normalised, parsed by Qt into a scratch document
// and written by the pasted block writer) unless it holds no text beside a plain text that does,
// else plain text (list markers merged, styled letters decoded into real bold, italic and
// underline, typed rules made separators), else Markdown as written, as plain text, else Qt's own.

#include "shellview/shellview_export.h"

#include <QMimeData>
#include <QStringList>
#include <QTextEdit>

#include <functional>

namespace shellview {

// True for data with HTML or text, which the editor inserts itself even though Qt's rich-text
// paste is off; otherwise what Qt's own test says.
bool can_insert_pasted(const QMimeData *source, const std::function<bool(const QMimeData *)> &qt_can_insert);

// Inserts source into the editor, turns the emoji it brought into pictures, re-spaces the whole
// document and, after a paste into a blank body or over the whole body, puts the caret at the
// start (a snippet expanded in place of its command excepted: the caret stays after it). The
// paste is one undo step. qt_insert is QTextEdit's own insertion, used for data with
// neither HTML nor text.
void insert_pasted_mime(QTextEdit *editor, const QMimeData *source,
                        const std::function<void(const QMimeData *)> &qt_insert);

// The HTML as it goes to Qt's import: clean-ups, tables and border rules, list start numbers,
// Word spacing for Word's HTML, style rules without the declarations the import cannot use and,
// where they select by tag and class alone, written into the elements they match.
SHELLVIEW_TEST_EXPORT QString normalized_paste_html(const QString &src_html);

// One text per image (U+FFFC) of doc_text, in order: the stretch of src_text that the comparison
// aligns with a run of images, shared out between them; "" for an image aligned otherwise.
SHELLVIEW_TEST_EXPORT QStringList image_replacement_texts(const QString &doc_text, const QString &src_text);

} // namespace shellview
