#pragma once
// The insertion of a matched snippet: the road is chosen by the foreground window (Word, classic
// Outlook's compose body, or the clipboard with Ctrl+V for everything else).

#include "recent_slowest.h"

#include <glyphrun/types.h>
#include <hotkeys/hotkeys_export.h>
#include <platform/clock.h>
#include <platform/keyboard.h>
#include <platform/window.h>

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace hotkeys {

class HostCalls;
class OfficeRoads;

inline constexpr char WORD_WINDOW_CLASS[] = "OpusApp";
inline constexpr char OUTLOOK_WINDOW_CLASS[] = "rctrl_renwnd32";
inline constexpr char WORD_BODY_CLASS[] = "_WwG";

// How the clipboard road shapes its two flavours for the target program.
struct ClipboardOptions {
    bool line_breaks_only = false; // one paragraph with <br> between lines
    bool plain_only = false;       // no HTML flavour; empty lines become U+00A0
    bool word_html = true;         // HTML with Word's markers
    friend bool operator==(const ClipboardOptions &, const ClipboardOptions &) = default;
};

// The options for a window: title lower-cased, process the lower-cased executable name.
HOTKEYS_TEST_EXPORT ClipboardOptions clipboard_options_for(const QString &window_class, const QString &title,
                                                           const QString &process);

// The executable's file name without its folder, lower-cased.
HOTKEYS_TEST_EXPORT QString process_name_from_image(const QString &image_path);

// The HTML and plain-text flavours of a body already protected for pasting.
struct ClipboardFlavours {
    QString html; // empty: plain text only
    QString text;
};
HOTKEYS_TEST_EXPORT ClipboardFlavours clipboard_flavours(const glyphrun::SnippetBody &body,
                                                         const ClipboardOptions &options);

class HOTKEYS_TEST_EXPORT Inserter {
public:
    Inserter(platform::WindowProbe &windows, platform::Keyboard &keyboard, platform::Clock &clock, HostCalls &host,
             OfficeRoads &office);
    ~Inserter();

    // Inserts body (as stored) into the foreground program. False when nothing was pasted: no
    // host window set the clipboard, or the paste could not be sent.
    bool type_text(const glyphrun::SnippetBody &body);
    // The same into foreground, the window found in front just now: the question for it carried
    // those for its class, title and process, which need no other. With due, handed over before
    // the pause before the insertion ends: the insertion looks at the window and has the host
    // window's thread ready meanwhile, and neither sets the clipboard nor sends a key before due.
    bool type_text(const glyphrun::SnippetBody &body, platform::WindowHandle foreground,
                   std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    // How long before due type_text() wants to be handed the snippet: what its look at the window
    // and the host window's thread took of late, at the slowest, and never more than a millisecond.
    std::chrono::microseconds ahead() const;
    // Builds ahead what type_text() would build for the window in front now (the body with its
    // line breaks protected, the clipboard's flavours), so that the insertion finds it ready
    // unless the window changes meanwhile. Inserts nothing; never at the same time as type_text().
    void prepare(const glyphrun::SnippetBody &body);

    // The clipboard road: both flavours through the host window, then Ctrl+V into target, the
    // window in front when the insertion began. Without a host window, when the host did not set
    // the clipboard, or when target has left the front meanwhile, nothing is pasted. True when
    // pasted.
    bool clipboard_rich_paste(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options,
                              platform::WindowHandle target,
                              std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    // Both flavours on the clipboard and a pause of 0.1 s; true when the host set them.
    bool set_rich_clipboard(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options);
    // The same, with the pause slept until ahead before its end, which it returns; nothing when
    // the host did not set the clipboard. The host sets it no sooner than not_before.
    std::optional<std::chrono::steady_clock::time_point>
    set_rich_clipboard(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options,
                       std::chrono::microseconds ahead,
                       std::optional<std::chrono::steady_clock::time_point> not_before = std::nullopt);

private:
    class Services;
    struct Prepared;
    struct Front;

    // The window in front, given: its handle, class and lower-cased title.
    Front front(platform::WindowHandle window);
    // The clipboard road's options for the window in front.
    ClipboardOptions options_for(const Front &front);
    ClipboardFlavours flavours(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options);

    // The body as stored, with its line breaks protected for pasting.
    glyphrun::SnippetBody protected_body(const glyphrun::SnippetBody &source, bool enter_as_soft);
    bool word_road(const glyphrun::SnippetBody &source, platform::WindowHandle foreground);
    // Ctrl+V into target, the window in front when the insertion began; none when another window
    // has come to the front since. With due, no sooner than that. True when sent.
    bool send_paste(platform::WindowHandle target,
                    std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    platform::WindowHandle focused_control(platform::WindowHandle window);
    QString focused_class(platform::WindowHandle window);

    platform::WindowProbe &windows_;
    platform::Keyboard &keyboard_;
    platform::Clock &clock_;
    HostCalls &host_;
    OfficeRoads &office_;
    std::unique_ptr<Prepared> prepared_;
    // How long the looks at the window in front took, for ahead().
    RecentSlowest probes_;
};

} // namespace hotkeys
