#include "office_roads.h"

#include "office/automation_roads.h"

namespace hotkeys {

// The roads drive Word and Outlook through the system's automation; where there is none
// (Linux), attaching fails and both roads report that they cannot start.
std::unique_ptr<OfficeRoads> make_office_roads()
{
    return std::make_unique<AutomationOfficeRoads>(platform::system_automation());
}

} // namespace hotkeys
