#pragma once
// The Word and Outlook roads of an insertion, as the routing calls them. The routing hands each
// road a body whose line breaks are already protected; a road that cannot start says so without
// having done anything, and the routing falls back to the clipboard road; one that started and
// failed is not followed by another.

#include <glyphrun/types.h>
#include <platform/window.h>

#include <memory>

namespace hotkeys {

// What the insertion offers a road besides the body: the host window's clipboard and Ctrl+V.
class RoadServices {
public:
    virtual ~RoadServices() = default;
    // True while a host window is registered.
    virtual bool has_host_window() const = 0;
    // Puts the body on the clipboard through the host window, as Word-flavoured HTML and plain
    // text, then pauses 0.1 s. True only when the host window really set the clipboard.
    virtual bool set_rich_clipboard(const glyphrun::SnippetBody &body) = 0;
    // Sends Ctrl+V to the window that was in front when the insertion began. False when another
    // window has come to the front since (no key is sent then: it would paste into that window)
    // or the key could not be sent.
    virtual bool send_paste() = 0;
};

// How the Outlook road ended.
enum class OutlookPaste {
    CannotStart, // nothing was done: the clipboard is untouched and no key was sent
    Pasted,      // pasted through Word, or the last-resort Ctrl+V was sent
    NotPasted,   // the snippet is on the clipboard, but the last-resort Ctrl+V was not sent
};

class OfficeRoads {
public:
    virtual ~OfficeRoads() = default;
    // Word's main window is in front. body_hwnd is its focused "_WwG" document control, or 0.
    // True when the text was written into the document (some formatting may have failed).
    virtual bool word_rich_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                                 RoadServices &services) = 0;
    // Classic Outlook with the focus in the compose body body_hwnd.
    virtual OutlookPaste outlook_keep_source_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                                                   RoadServices &services) = 0;
};

// The roads of this build. Where Word and Outlook cannot be automated they never start.
std::unique_ptr<OfficeRoads> make_office_roads();

} // namespace hotkeys
