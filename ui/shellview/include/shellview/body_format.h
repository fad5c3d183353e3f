#pragma once
// The font and size the user chooses from the toolbar's font and size boxes, applied to the body
// editor and marked as the user's own choice, so they are stored with the body.

#include <QString>

#include "shellview/shellview_export.h"

class QTextEdit;

namespace shellview {

// Gives the selected text the family, or, with nothing selected, the text typed next. One undo
// step; the keyboard focus goes back to the editor.
SHELLVIEW_EXPORT void apply_body_family(QTextEdit *body_field, const QString &family);

// The same for a point size (1 to 999; other sizes change nothing). Emoji pictures in the
// selection are drawn anew for the size.
SHELLVIEW_EXPORT void apply_body_size(QTextEdit *body_field, double size);

} // namespace shellview
