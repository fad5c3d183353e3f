#pragma once
// Reaching running Office programs from the thread that automates them. Nothing here starts
// Word or Outlook: every way attaches to what is running.

#include <hotkeys/hotkeys_export.h>
#include <platform/automation.h>

namespace hotkeys {

// Prepares this thread for automation once; a second call does nothing, even after a failure.
HOTKEYS_TEST_EXPORT void ensure_com_initialized(platform::Automation &automation);

// The Word Application of classic Outlook's Word engine (behind the open compose window, else
// behind the reply being written in the main window), kept per thread after the first look-up
// because that look-up is slow. Throws AutomationError when Outlook is not running or offers
// neither; nothing is kept then. The caller has initialised the thread.
HOTKEYS_TEST_EXPORT platform::Object outlook_word_app(platform::Automation &automation);

// Drops this thread's kept Word engine of Outlook, so the next look-up asks Outlook again.
void forget_outlook_word_app();

// Forgets everything this thread knows (initialisation and the kept engine), as a new thread
// would start. For tests that use one thread with several fake programs.
HOTKEYS_TEST_EXPORT void reset_com_thread_state();

} // namespace hotkeys
