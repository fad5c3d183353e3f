#pragma once
// The rich-text toolbar on two rows, for an editor column too narrow for all its controls on one
// (a small or highly scaled screen).

class QWidget;

namespace shellview::detail {

// Puts the lists, emoji, undo and AI buttons of the toolbar built by _make_body_editor on a
// second row under the font, size and style controls, and makes the toolbar as high as both
// rows. A toolbar already folded is left as it is.
void fold_toolbar(QWidget &toolbar);

} // namespace shellview::detail
