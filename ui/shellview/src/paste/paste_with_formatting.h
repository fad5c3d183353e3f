#pragma once
// "Paste with Formatting": a clipboard that offers RTF and no HTML is converted through the
// hidden Word and pasted through the editor's own paste; afterwards the clipboard gets back every
// format it held. Without RTF, or when the conversion fails, the ordinary paste runs instead.

#include "paste/rtf_conversion.h"
#include "shellview/shellview_export.h"

#include <QMenu>
#include <QMimeData>

#include <functional>

namespace shellview {

// The action's text in the editor's context menu.
extern const QString PASTE_WITH_FORMATTING_TEXT;

// Whether the action is enabled: an enabled editor, a Word to convert with (without one the
// action could only do the ordinary paste, and nothing at all for RTF alone), no HTML on the
// clipboard and RTF with at least one byte.
SHELLVIEW_TEST_EXPORT bool paste_with_formatting_available(bool editor_enabled, bool word_available,
                                                           const QMimeData *clipboard);

// Adds the action to the menu, right before the first entry whose text (without "&", trimmed,
// lower-cased) starts with "paste", else at the end. Returns the action, owned by the menu.
SHELLVIEW_TEST_EXPORT QAction *add_paste_with_formatting_action(QMenu *menu, bool enabled);

struct PasteRoads {
    std::function<void(const QMimeData *)> insert; // the editor's insertFromMimeData
    std::function<void()> paste;                   // the editor's ordinary paste
};

// Runs the conversion and the paste; a failed or impossible conversion falls back to the
// ordinary paste with the clipboard restored to what the user had, never Word's copy.
SHELLVIEW_TEST_EXPORT void paste_with_formatting(HiddenWordRtfConverter &converter, const PasteRoads &roads);

} // namespace shellview
