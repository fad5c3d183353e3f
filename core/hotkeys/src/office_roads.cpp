#include "office_roads.h"

namespace hotkeys {

namespace {

// Used where no Office automation is available: both roads report that they cannot start.
class UnavailableOfficeRoads final : public OfficeRoads {
public:
    bool word_rich_paste(const glyphrun::SnippetBody &, platform::WindowHandle, RoadServices &) override
    {
        return false;
    }
    bool outlook_keep_source_paste(const glyphrun::SnippetBody &, platform::WindowHandle,
                                   RoadServices &) override
    {
        return false;
    }
};

} // namespace

std::unique_ptr<OfficeRoads> make_office_roads()
{
    return std::make_unique<UnavailableOfficeRoads>();
}

} // namespace hotkeys
