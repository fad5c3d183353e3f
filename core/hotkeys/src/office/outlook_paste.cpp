/*
 * Pastes a snippet into Outlook while keeping its source formatting, trying three roads in order:
 * the compose body's own Word selection, then Outlook's Word engine, then a Ctrl+V sent by the
 * services. The Word objects are checked before the clipboard is set, so the snippet reaches the
 * clipboard only when some paste through Word can at least be tried. Every automation failure is
 * caught and turned into a fall-through to the next road.
 */
#include "outlook_paste.h"

#include "com_access.h"

namespace hotkeys {

namespace {

constexpr int kOriginalFormatting = 16;  // wdFormatOriginalFormatting

bool paste_keeping_source(const platform::Object &selection)
{
    try {
        selection.call(u"PasteAndFormat", {kOriginalFormatting});
        return true;
    } catch (const platform::AutomationError &) {
        return false;
    }
}

// Turns a failed look-up into a null object, so callers test the result instead of catching.
platform::Object try_outlook_word_app(platform::Automation &automation)
{
    try {
        return outlook_word_app(automation);
    } catch (const platform::AutomationError &) {
        return {};
    }
}

bool paste_through_engine(const platform::Object &word)
{
    try {
        return paste_keeping_source(word.get_object(u"Selection"));
    } catch (const platform::AutomationError &) {
        return false;
    }
}

} // namespace

OutlookPaste outlook_keep_source_paste(platform::Automation &automation, RoadServices &services,
                                       const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd)
{
    if (!services.has_host_window())
        return OutlookPaste::CannotStart;
    ensure_com_initialized(automation);

    platform::Object window_selection;
    // Any automation failure while reaching the window's selection leaves it null, and the engine
    // is used instead.
    if (body_hwnd) {
        try {
            window_selection = automation.window_object(body_hwnd).get_object(u"Selection");
        } catch (const platform::AutomationError &) {
            window_selection = {};
        }
    }
    platform::Object word;
    // With no window selection, the engine is found before the clipboard is touched, so
    // CannotStart here leaves the clipboard as it was.
    if (!window_selection) {
        word = try_outlook_word_app(automation);
        if (!word)
            return OutlookPaste::CannotStart;
    }

    // Without a fresh clipboard a paste would insert whatever the user copied last.
    if (!services.set_rich_clipboard(body))
        return OutlookPaste::CannotStart;

    if (window_selection) {
        if (paste_keeping_source(window_selection))
            return OutlookPaste::Pasted;
        // The window's own paste failed, so the engine becomes the next road.
        word = try_outlook_word_app(automation);
    }
    // There are at most two engine attempts. After each failure the kept engine is dropped, and
    // only the first failure looks it up afresh, so a stale kept engine gets one retry.
    for (int attempt = 0; word && attempt < 2; ++attempt) {
        if (paste_through_engine(word))
            return OutlookPaste::Pasted;
        forget_outlook_word_app();
        word = attempt == 0 ? try_outlook_word_app(automation) : platform::Object();
    }
    // Ctrl+V is the last road, and whether it could be sent decides between Pasted and NotPasted.
    return services.send_paste() ? OutlookPaste::Pasted : OutlookPaste::NotPasted;
}

} // namespace hotkeys
