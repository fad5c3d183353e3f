/*
 * Declares the Office roads built over one automation object, which is handed in at construction.
 * That object serves both the Word rich paste and the Outlook keep-source paste, so both roads
 * share it.
 */
#pragma once
// The Word and Outlook roads over late-bound automation.

#include "../office_roads.h"

#include <platform/automation.h>

namespace hotkeys {

class AutomationOfficeRoads final : public OfficeRoads {
public:
    explicit AutomationOfficeRoads(platform::Automation &automation) : automation_(automation) {}
    bool word_rich_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                         RoadServices &services) override;
    OutlookPaste outlook_keep_source_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                                           RoadServices &services) override;

private:
    // Held by reference and not owned, so the automation object must outlive the roads.
    platform::Automation &automation_;
};

} // namespace hotkeys
