#pragma once
// The Outlook road: the snippet goes on the clipboard and is pasted with Word's
// PasteAndFormat keeping the source formatting, so fonts and sizes survive (Outlook's own
// Ctrl+V merges formatting and drops them).

#include "../office_roads.h"

#include <hotkeys/hotkeys_export.h>
#include <platform/automation.h>

namespace hotkeys {

// Pastes through the compose body's own Word window, then through Outlook's Word engine up to
// twice (the second time looked up afresh), then with one Ctrl+V. CannotStart when there is no
// host window, no Word object to paste into, or the clipboard could not be set: then nothing was
// pasted and no key was sent. NotPasted when every paste through Word failed and Ctrl+V was not
// sent either (another window had come to the front, or the key could not be sent).
HOTKEYS_TEST_EXPORT OutlookPaste outlook_keep_source_paste(platform::Automation &automation, RoadServices &services,
                                                           const glyphrun::SnippetBody &body,
                                                           platform::WindowHandle body_hwnd);

} // namespace hotkeys
