/*
 * Keeps state for automation per thread: whether the thread was initialised, and Outlook's Word
 * Application once it has been found. Each thread has its own thread_local copy, so threads
 * initialise and look up Outlook independently. Forgetting or resetting touches only the calling
 * thread's copy.
 */
#include "com_access.h"

namespace hotkeys {

namespace {

struct ComThreadState {
    bool done = false;                 // initialisation was attempted on this thread
    platform::Object outlook_word;     // Outlook's Word Application, once found
};

ComThreadState &thread_state()
{
    thread_local ComThreadState state;
    return state;
}

} // namespace

void ensure_com_initialized(platform::Automation &automation)
{
    ComThreadState &state = thread_state();
    if (state.done)
        return;
    automation.initialize_thread();
    state.done = true;
}

platform::Object outlook_word_app(platform::Automation &automation)
{
    ComThreadState &state = thread_state();
    if (state.outlook_word)
        return state.outlook_word;  // not checked: a stale engine shows when it is used
    const platform::Object outlook = automation.attach(u"Outlook.Application");
    const platform::Value inspector = outlook.call(u"ActiveInspector");
    platform::Value editor;
    // An open compose window's inspector takes precedence. Without one, the reply being written
    // inline in the main window is tried.
    if (!inspector.is_empty())
        editor = inspector.as_object().get(u"WordEditor");
    else
        editor = outlook.call_object(u"ActiveExplorer").get(u"ActiveInlineResponseWordEditor");
    if (editor.is_empty())
        throw platform::AutomationError("Outlook has no message being written");
    const platform::Object word = editor.as_object().get_object(u"Application");
    // Kept only once the Application has been reached, so any throw above leaves nothing kept.
    state.outlook_word = word;
    return word;
}

void forget_outlook_word_app()
{
    thread_state().outlook_word = platform::Object();
}

void reset_com_thread_state()
{
    // Replaces the state with a fresh default: not initialised and no engine kept.
    thread_state() = ComThreadState{};
}

} // namespace hotkeys
