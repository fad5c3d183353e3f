#include "listener.h"

#include "host_calls.h"
#include "logging.h"
#include "pauses.h"
#include "stopwatch.h"

#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace hotkeys {

using namespace std::chrono_literals;

namespace {

// The keys that end a word without being typed into it, and the keys and the click that move the
// caret: what was typed no longer stands right before it, and erasing it would take other text.
// The Windows key makes shortcuts: with Space it switches the keyboard layout, and that Space
// types nothing that could be erased. Shift and AltGr are not among them: they only change the
// next key's character ("+", capitals, "_", and on many layouts "@" or the letters of the
// language, such as "ł" or "ż").
constexpr std::array<std::string_view, 16> RESET_KEYS = {
    "enter", "tab",     "esc",       "up",   "down", "left",      "right",   "home",
    "end",   "page up", "page down", "ctrl", "alt",  "caps lock", "windows", platform::CLICK};

bool is_reset_key(const platform::KeyEvent &event)
{
    // Shift+Insert pastes, and the pasted text stands between what was typed and the caret.
    if (event.name == "insert" && event.held.shift)
        return true;
    for (std::string_view key : RESET_KEYS)
        if (event.name == key)
            return true;
    return false;
}

// The code point of a one-character name, or 0 when the name is not exactly one code point.
char32_t single_code_point(const std::string &name)
{
    if (name.empty() || name.size() > 4)
        return 0;
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (text.size() == 1 && !text[0].isSurrogate())
        return text[0].unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return 0;
}

// Says why an expansion stopped; the message never holds what was typed.
void log_failure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        qCWarning(lc_hotkeys) << "expansion stopped:" << error.what();
    } catch (...) {
        qCWarning(lc_hotkeys) << "expansion stopped by an unknown failure";
    }
}

// Keys that only choose the next key's character: Shift and AltGr (capitals, "+", "_", and on many
// layouts "@" or the letters of the language), and a dead key or Compose.
bool choosing_key(const platform::KeyEvent &event)
{
    return event.name == "shift" || event.name == "alt gr" || event.name == "compose";
}

void log_window_left(const char *moment)
{
    qCDebug(lc_hotkeys) << "another window came to the front" << moment << "- nothing more goes to it";
}

// Starts the work for the insertion that can be done ahead on a thread of its own; without a
// thread, the insertion does it all.
std::future<void> prepare_ahead(const Listener::PrepareText &prepare, const glyphrun::SnippetBody &body)
{
    if (!prepare)
        return {};
    try {
        return std::async(std::launch::async, prepare, std::cref(body));
    } catch (const std::system_error &) {
        return {};
    }
}

// Waits for the work done ahead of the insertion. A failure there is left to the insertion, which
// does the same work again and says what went wrong.
void wait_for_preparation(std::future<void> &prepared)
{
    if (!prepared.valid())
        return;
    const Stopwatch waiting;
    try {
        prepared.get();
    } catch (...) {
        qCDebug(lc_hotkeys) << "the snippet could not be prepared during the pause";
        return;
    }
    qCDebug(lc_hotkeys) << "prepared the snippet during the pause; waited for it" << waiting.microseconds() << "us";
}

} // namespace

Listener::Listener(platform::Keyboard &keyboard, platform::WindowProbe &windows, platform::Clock &clock,
                   HostCalls &host, TypeText type_text, PrepareText prepare_text, InsertionAhead insertion_ahead)
    : keyboard_(keyboard), windows_(windows), clock_(clock), host_(host), type_text_(std::move(type_text)),
      prepare_text_(std::move(prepare_text)), insertion_ahead_(std::move(insertion_ahead)),
      commands_(std::make_shared<const CommandTable>())
{
}

Listener::~Listener()
{
    stop();
}

void Listener::await_commands()
{
    std::lock_guard lock(queue_mutex_);
    awaiting_commands_ = true;
}

void Listener::rebuild_commands(const QList<CommandEntry> &entries)
{
    std::shared_ptr<const CommandTable> table = build_command_table(entries);
    const qsizetype commands = table->size();
    bool first = false;
    {
        std::lock_guard lock(queue_mutex_);
        first = awaiting_commands_;
    }
    {
        std::lock_guard lock(lock_);
        commands_.swap(table);
        // A word typed while the first commands were built was typed for them.
        if (!first)
            forget_typed();
    }
    qCDebug(lc_hotkeys) << "commands ready:" << commands;
    {
        std::lock_guard lock(queue_mutex_);
        awaiting_commands_ = false;
    }
    queue_changed_.notify_all();
    // The old table goes when the last reader drops it; here that is after the locks are released.
}

bool Listener::wait_for_commands()
{
    std::unique_lock lock(queue_mutex_);
    queue_changed_.wait(lock, [this] { return !awaiting_commands_ || stopping_; });
    return !stopping_;
}

QString Listener::typed() const
{
    std::lock_guard lock(lock_);
    return QString::fromUcs4(typed_.data(), qsizetype(typed_.size()));
}

std::shared_ptr<const CommandTable> Listener::commands() const
{
    std::lock_guard lock(lock_);
    return commands_;
}

void Listener::handle_key(const platform::KeyEvent &event) noexcept
{
    try {
        if (event.held_back)
            unpassed_.push_back(event);
        // The command and its Space reach the window before the Space is looked at: the erase
        // takes them from there.
        if (event.down && event.name == "space")
            pass_on_handled();
        process(event);
    } catch (...) {
        // A failure never reaches the hook; the buffer starts afresh.
        try {
            log_failure(std::current_exception());
            std::lock_guard lock(lock_);
            forget_typed();
        } catch (...) {
        }
    }
    try {
        settle();
    } catch (...) {
        try {
            log_failure(std::current_exception());
        } catch (...) {
        }
    }
}

void Listener::pass_on_handled()
{
    if (unpassed_.empty())
        return;
    const std::vector<platform::KeyEvent> keys = std::exchange(unpassed_, {});
    if (!keyboard_.pass_on(keys))
        qCWarning(lc_hotkeys) << "keys typed during an expansion could not be sent on";
}

void Listener::settle()
{
    if (!holding_ && unpassed_.empty())
        return;
    {
        // Keys still waiting are handled first, and go on together with these.
        std::lock_guard lock(queue_mutex_);
        if (!queue_.empty())
            return;
    }
    pass_on_handled();
    if (holding_ && keyboard_.release_keys())
        holding_ = false;
}

void Listener::process(const platform::KeyEvent &event)
{
    const std::string &name = event.name;
    if (!event.down || choosing_key(event)) {
        note_key_between(event);
        return;
    }

    if (const char32_t c = single_code_point(name)) {
        // Shift is allowed: on many layouts "+" and capitals need it. Ctrl and Alt make shortcuts.
        if (event.held.ctrl || event.held.alt)
            return;
        // A word typed partly in another window is no command of this one: it starts afresh.
        const platform::WindowHandle window = windows_.foreground();
        std::lock_guard lock(lock_);
        if (typed_.empty() || window != typed_in_) {
            // The Shift or AltGr just pressed for this character stays with it.
            typed_.clear();
            typed_keys_.clear();
            typed_in_ = window;
        }
        typed_.push_back(c);
        keys_since_typed_.push_back(event);
        typed_keys_.push_back(std::exchange(keys_since_typed_, {}));
        if (typed_.size() > TYPED_LIMIT) {
            typed_.erase(0, typed_.size() - TYPED_LIMIT);
            typed_keys_.erase(typed_keys_.begin(), typed_keys_.end() - TYPED_LIMIT);
        }
        return;
    }
    if (name == "backspace") {
        std::lock_guard lock(lock_);
        if (!typed_.empty()) {
            typed_.pop_back();
            typed_keys_.pop_back();
        }
        keys_since_typed_.clear();
        return;
    }
    if (name == "space") {
        // Ctrl+Space and Alt+Space belong to the program in front (completion, input methods).
        if (event.held.ctrl || event.held.alt)
            return;
        // A command typed right after the start is looked up in the library's commands, not in
        // the empty table that stands in while they are built.
        if (!wait_for_commands())
            return;
        const Stopwatch matching;
        std::shared_ptr<const CommandTable> table;
        std::u32string typed;
        std::vector<platform::KeyEvent> typed_keys;
        {
            std::lock_guard lock(lock_);
            table = commands_;
            typed = typed_;
            for (const std::vector<platform::KeyEvent> &keys : typed_keys_)
                typed_keys.insert(typed_keys.end(), keys.begin(), keys.end());
            typed_keys.insert(typed_keys.end(), keys_since_typed_.begin(), keys_since_typed_.end());
        }
        if (typed.empty())
            return;
        const QString trigger = lower_cased(QString::fromUcs4(typed.data(), qsizetype(typed.size())));
        const auto hit = table->constFind(trigger);
        if (hit == table->constEnd())
            return;
        // The user types on while the window is looked at: the keyboard is held first. Typed in
        // another window, the word is not erased: the first Backspace goes only to the window it
        // was typed in.
        hold_keys();
        match(std::move(typed_keys), typed.size(), event, trigger, hit.value(), matching.microseconds());
        return;
    }
    if (is_reset_key(event)) {
        std::lock_guard lock(lock_);
        forget_typed();
    }
}

void Listener::forget_typed()
{
    typed_.clear();
    typed_keys_.clear();
    keys_since_typed_.clear();
}

void Listener::note_key_between(const platform::KeyEvent &event)
{
    std::lock_guard lock(lock_);
    keys_since_typed_.push_back(event);
    if (keys_since_typed_.size() > KEYS_BETWEEN_LIMIT)
        keys_since_typed_.erase(keys_since_typed_.begin());
}

void Listener::match(std::vector<platform::KeyEvent> typed_keys, std::size_t typed, const platform::KeyEvent &space,
                     const QString &trigger, const glyphrun::SnippetBody &body, long long found_in)
{
    // Said once the keys that erase the command have gone, not between the hold and them.
    const auto log_found = [found_in] {
        qCDebug(lc_hotkeys) << "found the command and held the keyboard in" << found_in << "us";
    };
    // Keys typed so soon after the Space that they reached the window first stand after the
    // command there: characters are erased with it and typed again after the snippet; a key that
    // did something else (a Backspace, a new line, a move) leaves the command as it stands.
    const std::vector<platform::KeyEvent> past = keys_past_the_hold();
    std::size_t past_characters = 0;
    for (const platform::KeyEvent &key : past) {
        // Shift and AltGr only choose the next key's character.
        if (!key.down || key.name == "shift" || key.name == "alt gr")
            continue;
        if ((single_code_point(key.name) || key.name == "space") && !key.held.ctrl && !key.held.alt) {
            ++past_characters;
            continue;
        }
        log_found();
        qCWarning(lc_hotkeys) << "a key right after the command changed the text in front; it is not expanded";
        return;
    }
    // Emptied however the match ends, so a later Space cannot erase the user's text again.
    struct EmptyBufferAtEnd {
        Listener &listener;
        ~EmptyBufferAtEnd()
        {
            std::lock_guard lock(listener.lock_);
            listener.forget_typed();
        }
    } empty_at_end{*this};
    // What was erased of the keys past the hold comes back after the snippet, whatever happens,
    // unless the place they were typed in has gone: its window left the front, or a click moved
    // the caret. When the snippet could not go in, the command and its Space come back before
    // them: the user's typing is never lost.
    struct TypeAgainAtEnd {
        platform::Keyboard &keyboard;
        const std::vector<platform::KeyEvent> &keys;
        std::vector<platform::KeyEvent> command;
        bool place_left = false;
        ~TypeAgainAtEnd()
        {
            if (place_left)
                return;
            command.insert(command.end(), keys.begin(), keys.end());
            if (!command.empty() && !keyboard.pass_on(command))
                qCWarning(lc_hotkeys) << "keys typed right after a command could not be typed again";
        }
    } type_again{keyboard_, past, {}};
    const auto type_command_back = [&] {
        type_again.command = std::move(typed_keys);
        type_again.command.push_back(space);
        platform::KeyEvent space_up = space;
        space_up.down = false;
        type_again.command.push_back(space_up);
        // Typed again as they were first typed, not as keys held back now.
        for (platform::KeyEvent &key : type_again.command)
            key.held_back = false;
    };

    // One stroke per code point the user typed (lower-casing can lengthen the trigger), plus the space.
    Pauses pauses(clock_);
    const Stopwatch erasing;
    if (!clear_typed(typed + 1 + past_characters, pauses)) {
        log_found();
        type_again.place_left = true;
        return;
    }
    const long long sending = erasing.microseconds() - pauses.microseconds();
    // The pause before the insertion begins as the Backspaces end. The window counts the use
    // during it, not on the insertion's way, and the snippet is prepared meanwhile: handing both
    // over takes part of the pause, not time after it. So does writing the debug log.
    const auto pause_began = std::chrono::steady_clock::now();
    log_found();
    std::optional<HostAnswer> use;
    if (host_.registered())
        use = host_.increment_snippet_usage(trigger);
    std::future<void> prepared = prepare_ahead(prepare_text_, body);
    // The look at the window in front before the insertion is answered in the pause's last
    // stretch; the insertion begins when the pause ends. Where the keyboard looks ahead of its
    // keys, the insertion is handed over earlier still, by as long as it takes to ready itself
    // (its look at the window, the host window's thread waking to set the clipboard), and begins
    // at the pause's end all the same.
    const std::chrono::microseconds look_ahead = keyboard_.look_ahead();
    const std::chrono::microseconds readying =
        look_ahead > 0us && insertion_ahead_ ? insertion_ahead_() : std::chrono::microseconds::zero();
    const auto insertion_due = pauses.sleep_ahead(pause_began, 200ms, look_ahead + readying);
    wait_for_preparation(prepared);
    qCDebug(lc_hotkeys) << "erased the command: sent the Backspaces in" << sending << "us, paused"
                        << pauses.microseconds() << "us";
    if (use) {
        const Stopwatch waiting;
        if (use->wait())
            qCDebug(lc_hotkeys) << "the host window counted the use; waited for its answer" << waiting.microseconds()
                                << "us";
        else
            qCWarning(lc_hotkeys) << "the use of a snippet was not counted: the host window did not answer";
    }
    if (stop_requested())
        return;
    if (clicked("before the insertion") || !typed_in_front("before the insertion")) {
        type_again.place_left = true;
        return;
    }
    qCDebug(lc_hotkeys) << "a command matched; inserting its snippet";
    bool inserted = false;
    if (readying > 0us) {
        inserted = type_text_(body, typed_in_, insertion_due);
    } else {
        pauses.rest_of(insertion_due, look_ahead);
        inserted = type_text_(body, typed_in_, std::nullopt);
    }
    if (inserted)
        return;
    if (clicked("after the insertion failed") || !typed_in_front("after the insertion failed")) {
        type_again.place_left = true;
        return;
    }
    qCWarning(lc_hotkeys) << "the snippet could not be inserted; the command is typed back";
    type_command_back();
}

void Listener::hold_keys()
{
    // The user's keys typed from now on would be erased by the Backspaces or land inside the
    // snippet: they are held, and go on once this listener has handled them, after the insertion
    // however it ends.
    if (holding_)
        return;
    holding_ = keyboard_.hold_keys();
    if (!holding_)
        qCDebug(lc_hotkeys) << "the keyboard cannot be held: keys typed during the expansion go on at once";
}

std::vector<platform::KeyEvent> Listener::keys_past_the_hold()
{
    std::vector<platform::KeyEvent> past;
    std::lock_guard lock(queue_mutex_);
    for (const platform::KeyEvent &event : queue_) {
        if (event.held_back)
            break;
        past.push_back(event);
    }
    return past;
}

bool Listener::clear_typed(std::size_t strokes, Pauses &pauses)
{
    // Each Backspace's look at the window in front is answered during the pause before it, and the
    // key goes when the pause ends.
    std::optional<std::chrono::steady_clock::time_point> due;
    std::chrono::steady_clock::time_point sent_at;
    for (std::size_t i = 0; i < strokes; ++i) {
        if (i > 0)
            due = pauses.sleep_ahead(sent_at, 10ms, keyboard_.look_ahead());
        if (clicked("while the command was erased"))
            return false;
        switch (keyboard_.send_to("backspace", typed_in_, windows_, due)) {
        case platform::Sent::Keys: break;
        case platform::Sent::WindowLeft: log_window_left("while the command was erased"); return false;
        case platform::Sent::Failed: throw std::runtime_error("Backspace could not be sent to erase the command");
        }
        sent_at = std::chrono::steady_clock::now();
    }
    pauses.sleep(10ms);
    return true;
}

bool Listener::clicked(const char *moment)
{
    {
        std::lock_guard lock(queue_mutex_);
        // Every event still queued came after the command's Space.
        if (std::none_of(queue_.begin(), queue_.end(),
                         [](const platform::KeyEvent &event) { return event.down && event.name == platform::CLICK; }))
            return false;
    }
    qCDebug(lc_hotkeys) << "a click came" << moment << "- nothing more goes to the window";
    return true;
}

bool Listener::typed_in_front(const char *moment)
{
    if (windows_.foreground() == typed_in_)
        return true;
    log_window_left(moment);
    return false;
}

bool Listener::start()
{
    std::lock_guard control(control_mutex_);
    if (hooked_) {
        keyboard_.remove();
        hooked_ = false;
    }
    if (!worker_.joinable()) {
        {
            std::lock_guard lock(queue_mutex_);
            stopping_ = false;
        }
        worker_ = std::thread([this] { run(); });
    }
    hooked_ = keyboard_.install([this](platform::KeyEvent event) {
        {
            std::lock_guard lock(queue_mutex_);
            queue_.push_back(std::move(event));
        }
        queue_changed_.notify_one();
    });
    if (!hooked_) {
        qCWarning(lc_hotkeys) << "the keyboard hook could not be installed";
        stop_worker();
    }
    return hooked_;
}

void Listener::stop()
{
    std::lock_guard control(control_mutex_);
    if (hooked_) {
        keyboard_.remove();
        hooked_ = false;
    }
    stop_worker();
}

void Listener::stop_worker()
{
    if (!worker_.joinable())
        return;
    {
        std::lock_guard lock(queue_mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queue_changed_.notify_one();
    // An insertion may be waiting for the GUI thread, which may be the one stopping us.
    host_.cancel_waits();
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();
    } else {
        worker_.join();
        // The keyboard let go of what it held when its hook was removed.
        holding_ = false;
        unpassed_.clear();
    }
    host_.allow_waits();
}

bool Listener::stop_requested()
{
    std::lock_guard lock(queue_mutex_);
    return stopping_;
}

bool Listener::listening() const
{
    std::lock_guard control(control_mutex_);
    return hooked_;
}

void Listener::run()
{
    for (;;) {
        platform::KeyEvent event;
        {
            std::unique_lock lock(queue_mutex_);
            // While keys are held, the hold is tried again now and then: the keyboard may have
            // had keys on their way when it was last asked.
            while (!stopping_ && queue_.empty()) {
                if (!holding_) {
                    queue_changed_.wait(lock);
                } else if (!queue_changed_.wait_for(lock, 100ms, [this] { return stopping_ || !queue_.empty(); })) {
                    lock.unlock();
                    settle();
                    lock.lock();
                }
            }
            if (stopping_)
                return;
            event = std::move(queue_.front());
            queue_.pop_front();
        }
        handle_key(event);
    }
}

} // namespace hotkeys
