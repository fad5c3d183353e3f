/*
 * Forwards each Office road to its automation-based paste, passing along the automation object the
 * roads were built with. It also reads Word's font names through the system's automation.
 */
#include "automation_roads.h"

#include "outlook_paste.h"
#include "word_paste.h"

#include <hotkeys/word_fonts.h>

namespace hotkeys {

bool AutomationOfficeRoads::word_rich_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                                            RoadServices &)
{
    // The road services are not needed on this road.
    return word_com_rich_paste(automation_, body, body_hwnd);
}

OutlookPaste AutomationOfficeRoads::outlook_keep_source_paste(const glyphrun::SnippetBody &body,
                                                              platform::WindowHandle body_hwnd, RoadServices &services)
{
    return hotkeys::outlook_keep_source_paste(automation_, services, body, body_hwnd);
}

// Needs no roads object, because it goes straight to the system automation.
std::optional<QStringList> get_word_font_names()
{
    return word_font_names(platform::system_automation());
}

} // namespace hotkeys
