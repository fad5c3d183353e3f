#include <platform/automation.h>

namespace platform {

namespace {

// Linux has no Word or Outlook to automate: every way to reach one fails.
class UnavailableAutomation final : public Automation {
public:
    void initialize_thread() noexcept override {}
    Object attach(TextView prog_id) override
    {
        throw AutomationError(to_utf8(prog_id) + " is not running (no automation on this system)");
    }
    Object create(TextView prog_id) override
    {
        throw AutomationError(to_utf8(prog_id) + " cannot be started (no automation on this system)");
    }
    bool installed(TextView) noexcept override { return false; }
    Object window_object(WindowHandle) override
    {
        throw AutomationError("no object model behind windows on this system");
    }
};

} // namespace

Automation &system_automation()
{
    static UnavailableAutomation automation;
    return automation;
}

} // namespace platform
