#pragma once
// The key listener: the typed buffer, matching on Space, erasing the command and handing the
// snippet to the insertion. Events from the hook are queued and handled one at a time on a
// listener thread of its own. From an expansion's Space on, the user's keys are held back, and
// each goes on to the window only once the listener has handled it: a command typed during an
// expansion is in the window, and nothing typed after it, when its own Space is handled.

#include <glyphrun/types.h>
#include <hotkeys/command_table.h>
#include <hotkeys/hotkeys_export.h>
#include <platform/clock.h>
#include <platform/keyboard.h>
#include <platform/window.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hotkeys {

class HostCalls;
class Pauses;

// The typed buffer keeps this many code points at most.
inline constexpr std::size_t TYPED_LIMIT = 50;
// The keys between two characters that are kept to type them again (releases, Shift, AltGr).
inline constexpr std::size_t KEYS_BETWEEN_LIMIT = 16;

class HOTKEYS_TEST_EXPORT Listener {
public:
    // Inserts the snippet into the window the command was typed in, found in front just now. With
    // due, handed over before the pause before the insertion ends: the insertion readies itself
    // meanwhile and begins no sooner than due. False when nothing went in because the host window
    // did not put the snippet on the clipboard: the command is typed back where it was erased.
    using TypeText = std::function<bool(const glyphrun::SnippetBody &, platform::WindowHandle front,
                                        std::optional<std::chrono::steady_clock::time_point> due)>;
    // How long before the pause's end the insertion wants to be handed over to be ready by then.
    using InsertionAhead = std::function<std::chrono::microseconds()>;
    // Work for the insertion that can be done ahead: it runs on a thread of its own during the
    // pause before the insertion, which starts once it has finished.
    using PrepareText = std::function<void(const glyphrun::SnippetBody &)>;

    Listener(platform::Keyboard &keyboard, platform::WindowProbe &windows, platform::Clock &clock, HostCalls &host,
             TypeText type_text, PrepareText prepare_text = {}, InsertionAhead insertion_ahead = {});
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // The commands are being built: a Space waits for them rather than finding none.
    void await_commands();
    // Builds the new table completely, then swaps it in and empties the buffer; the first table
    // awaited keeps the buffer, which was typed for it.
    void rebuild_commands(const QList<CommandEntry> &entries);
    // Installs the hook (replacing an installed one) and starts the listener thread.
    bool start();
    // Removes the hook, abandons a wait on the host window and joins the listener thread.
    void stop();
    bool listening() const;

    // One key event, as the listener thread handles it. Never throws.
    void handle_key(const platform::KeyEvent &event) noexcept;

    QString typed() const;
    std::shared_ptr<const CommandTable> commands() const;

private:
    void process(const platform::KeyEvent &event);
    // False when the listener stops first.
    bool wait_for_commands();
    // typed_keys: the keys that typed the command's typed code points, and space the Space after
    // it, to type them back when the snippet cannot be inserted. found_in: how long finding the command and
    // holding the keyboard took, in microseconds.
    void match(std::vector<platform::KeyEvent> typed_keys, std::size_t typed, const platform::KeyEvent &space,
               const QString &trigger, const glyphrun::SnippetBody &body, long long found_in);
    // Empties the typed buffer; with lock_ held.
    void forget_typed();
    // A key release, or a key that only chooses the next key's character, typed since the last
    // character.
    void note_key_between(const platform::KeyEvent &event);
    // Holds the user's keys unless they are held already.
    void hold_keys();
    // The keys typed after the Space that reached the window before the hold took effect.
    std::vector<platform::KeyEvent> keys_past_the_hold();
    // Sends the Backspaces; false, with fewer sent, once the window typed in has left the front
    // or a click has come.
    bool clear_typed(std::size_t strokes, Pauses &pauses);
    // The user may bring another window to the front at any moment, and the keys and the snippet
    // that follow would go to it: false, said in the debug log, when the one typed in has gone.
    bool typed_in_front(const char *moment);
    // The keyboard's hold leaves the mouse free, and a click may move the caret: the Backspaces
    // would erase the text before it and the snippet land there. True, said in the debug log,
    // once a click has come since the command's Space.
    bool clicked(const char *moment);
    // Sends the held-back keys handled so far on to the window.
    void pass_on_handled();
    // Once no event waits: passes on what was handled and ends the hold.
    void settle();
    void run();
    void stop_worker(); // with control_mutex_ held
    bool stop_requested();

    platform::Keyboard &keyboard_;
    platform::WindowProbe &windows_;
    platform::Clock &clock_;
    HostCalls &host_;
    TypeText type_text_;
    PrepareText prepare_text_;
    InsertionAhead insertion_ahead_;

    // Guards the table pointer and the typed buffer; never held while erasing, waiting or inserting.
    mutable std::mutex lock_;
    std::shared_ptr<const CommandTable> commands_;
    std::u32string typed_;
    // The keys that typed each code point of the buffer: those since the code point before (its
    // key's release, a Shift or AltGr for this one), ending with its own key's press; and the keys
    // since the last one. Typed again in order, they give the same characters.
    std::vector<std::vector<platform::KeyEvent>> typed_keys_;
    std::vector<platform::KeyEvent> keys_since_typed_;
    // The foreground window the buffer was typed in.
    platform::WindowHandle typed_in_ = 0;

    // The thread that handles the events: whether the keyboard holds the user's keys for it, and
    // the held-back keys it has handled but not yet passed on.
    bool holding_ = false;
    std::vector<platform::KeyEvent> unpassed_;

    // The queue between the hook's thread and the listener thread.
    std::mutex queue_mutex_;
    std::condition_variable queue_changed_;
    std::deque<platform::KeyEvent> queue_;
    bool stopping_ = false;
    bool awaiting_commands_ = false;

    mutable std::mutex control_mutex_; // serialises start and stop
    std::thread worker_;
    bool hooked_ = false;
};

} // namespace hotkeys
