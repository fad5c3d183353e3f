#pragma once
// What leaves the body editor on copy, cut and drag: real HTML built as the snippet insertion
// builds it, and the stored encoded text (styled letters, underline marks, link addresses written
// out) as plain text.

#include <QMimeData>
#include <QTextCursor>

namespace shellview {

// The MIME data of the cursor's selection, HTML then plain text; null without a selection. The
// caller owns the result.
QMimeData *selection_mime_data(const QTextCursor &cursor);

} // namespace shellview
