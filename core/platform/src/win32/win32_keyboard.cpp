// The Windows keyboard: a low-level keyboard hook on a thread of its own whose callback only
// names the key, notes the modifiers held and hands the event on; SendInput sends keys. Windows
// silently removes a low-level hook whose callback is slow, so a watchdog puts it back when input
// arrives that the hook did not see.
//
// Keys this program sends carry its mark in dwExtraInfo: the hook lets them pass unreported. Other
// injected keys (on-screen keyboards, input methods, remote desktops) are the user's and are
// reported like typed ones. While keys are held, the hook swallows the user's keys and keeps them,
// reported as held back; pass_on() sends them, marked, in the order typed. The hook decides and
// reports under one lock, so a hold begins between two keys, never during one.

#include "chord.h"
#include "platform/keyboard.h"
#include "win32_dead_keys.h"
#include "win32_text.h"

#include <algorithm>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <windows.h>

namespace platform {

namespace {

constexpr UINT WATCHDOG_MS = 2000;
// Input newer than the hook's last event by this much means the hook is gone.
constexpr DWORD MISSED_INPUT_MS = 1000;

// The mark of this program's keys in dwExtraInfo: a signature and the process. Two programs never
// share a mark, so only this program's own keys go unreported.
ULONG_PTR own_mark()
{
    return (ULONG_PTR(0x5A55) << 48) | (ULONG_PTR(GetCurrentProcessId()) << 8) | ULONG_PTR(1);
}

bool is_down(int virtual_key)
{
    return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
}

// The key as the hook saw it, for KeyEvent::code: virtual key, scan code and extended flag.
std::uint64_t code_of(const KBDLLHOOKSTRUCT &key)
{
    return std::uint64_t(key.vkCode & 0xFFFF) | (std::uint64_t(key.scanCode & 0xFFFF) << 16)
        | (std::uint64_t((key.flags & LLKHF_EXTENDED) != 0) << 32);
}

// The keyboard input that repeats a key the hook saw, marked as this program's.
INPUT input_of(std::uint64_t code, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    const auto vk = static_cast<WORD>(code & 0xFFFF);
    input.ki.wScan = static_cast<WORD>((code >> 16) & 0xFFFF);
    if (vk == VK_PACKET) {
        input.ki.dwFlags = KEYEVENTF_UNICODE;
    } else {
        input.ki.wVk = vk;
        if ((code >> 32) & 1)
            input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    if (!down)
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
    input.ki.dwExtraInfo = own_mark();
    return input;
}

// On a layout with AltGr, Windows sends a left Ctrl of its own before the right Alt (and lets it go
// with it): its scan code carries 0x200, which no key of a keyboard has. It is part of AltGr, not
// a Ctrl the user holds.
bool is_altgr_ctrl(const KBDLLHOOKSTRUCT &key)
{
    return key.vkCode == VK_LCONTROL && key.scanCode == 0x21D;
}

// Which of Ctrl, Alt and Shift a virtual key is; -1 for any other key.
int modifier_index(DWORD vk)
{
    switch (vk) {
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return 0;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return 1;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return 2;
    default: return -1;
    }
}

// The listener's name of a key that does not type a character; nullptr for a character key.
const char *named_key(DWORD vk)
{
    switch (vk) {
    case VK_SPACE: return "space";
    case VK_BACK: return "backspace";
    case VK_RETURN: return "enter";
    case VK_TAB: return "tab";
    case VK_ESCAPE: return "esc";
    case VK_UP: return "up";
    case VK_DOWN: return "down";
    case VK_LEFT: return "left";
    case VK_RIGHT: return "right";
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return "shift";
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return "ctrl";
    case VK_MENU: case VK_LMENU: case VK_RMENU: return "alt";
    case VK_CAPITAL: return "caps lock";
    case VK_DELETE: return "delete";
    case VK_HOME: return "home";
    case VK_END: return "end";
    case VK_PRIOR: return "page up";
    case VK_NEXT: return "page down";
    case VK_INSERT: return "insert";
    case VK_LWIN: case VK_RWIN: return "windows";
    case VK_NUMLOCK: return "num lock";
    case VK_SNAPSHOT: return "print screen";
    case VK_APPS: return "menu";
    default: return nullptr;
    }
}

// What the key types on the foreground window's layout with the modifiers held, as ToUnicodeEx
// gives it: the number of characters in text, or -1 for a dead key, whose accent is then text[0].
int typed_text(const KBDLLHOOKSTRUCT &key, const Modifiers &mods, bool altgr, wchar_t (&text)[8])
{
    BYTE state[256] = {};
    if (mods.shift)
        state[VK_SHIFT] = 0x80;
    if (mods.alt || altgr)
        state[VK_MENU] = 0x80;
    // Ctrl with Alt is AltGr and picks the character; Ctrl alone would turn a letter into a
    // control character, so such a key is named by what it types without Ctrl.
    if ((mods.ctrl && mods.alt) || altgr)
        state[VK_CONTROL] = 0x80;
    if (GetKeyState(VK_CAPITAL) & 1)
        state[VK_CAPITAL] = 0x01;
    const HKL layout = GetKeyboardLayout(GetWindowThreadProcessId(GetForegroundWindow(), nullptr));
    // Flag 4: leave the keyboard state (dead keys) of the typing program untouched.
    return ToUnicodeEx(key.vkCode, key.scanCode, state, text, 8, 4, layout);
}

// The keys that leave a dead key waiting for the character it joins.
bool keeps_dead_key(DWORD vk)
{
    return modifier_index(vk) >= 0 || vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_LWIN || vk == VK_RWIN;
}

// The key's name. A dead key's press is "compose" and its accent waits in dead_key for the next
// key that types: Space then types the accent alone, a letter the letter with it.
std::string key_name(const KBDLLHOOKSTRUCT &key, const Modifiers &mods, bool altgr, bool down, wchar_t &dead_key)
{
    const wchar_t accent = dead_key;
    if (down && !keeps_dead_key(key.vkCode))
        dead_key = L'\0';
    if (const char *name = named_key(key.vkCode))
        return down && accent && key.vkCode == VK_SPACE ? win32::utf8(&accent, 1) : name;
    if (key.vkCode >= VK_F1 && key.vkCode <= VK_F24)
        return "f" + std::to_string(key.vkCode - VK_F1 + 1);
    wchar_t text[8];
    const int length = typed_text(key, mods, altgr, text);
    if (length < 0 && down) {
        dead_key = text[0];
        return "compose";
    }
    if (length <= 0 || text[0] < 0x20 || text[0] == 0x7F)
        return {};
    const std::wstring typed = down && accent ? win32::after_dead_key(accent, std::wstring(text, length))
                                              : std::wstring(text, length);
    return win32::utf8(typed.data(), static_cast<int>(typed.size()));
}

// A character sent as a packet (SendInput with KEYEVENTF_UNICODE, as on-screen keyboards, emoji
// panels and input methods send) carries its UTF-16 unit in scanCode, whatever the layout. A
// character beyond the BMP comes as two packets: the first half waits in pending_high (one for
// presses, one for releases) and the second names the character.
std::string packet_name(const KBDLLHOOKSTRUCT &key, wchar_t &pending_high)
{
    const auto unit = static_cast<wchar_t>(key.scanCode);
    if (IS_HIGH_SURROGATE(unit)) {
        pending_high = unit;
        return {};
    }
    const wchar_t high = std::exchange(pending_high, L'\0');
    if (IS_LOW_SURROGATE(unit)) {
        if (!high)
            return {};
        const wchar_t pair[] = {high, unit};
        return win32::utf8(pair, 2);
    }
    if (unit < 0x20 || unit == 0x7F)
        return {};
    return win32::utf8(&unit, 1);
}

class Win32Keyboard;
// The hook procedure runs on the hook thread, which serves one keyboard.
thread_local Win32Keyboard *hook_owner = nullptr;

class Win32Keyboard final : public Keyboard {
public:
    ~Win32Keyboard() override { remove(); }
    bool install(KeySink sink) override;
    void remove() override;
    bool send(std::string_view chord) override;
    bool hold_keys() override;
    bool pass_on(std::span<const KeyEvent> keys) override;
    bool release_keys() override;

private:
    static LRESULT CALLBACK hook_procedure(int code, WPARAM message, LPARAM data);
    void run(std::promise<bool> installed);
    bool hook();
    void check_hook();
    // On the hook thread: reports the user's key, and true when it is kept from the windows.
    bool report(const KBDLLHOOKSTRUCT &key, bool down);
    Modifiers modifiers_held(); // with hold_mutex_ held
    // Notes AltGr's keys going down and up; true when the key is one of them.
    bool track_altgr(const KBDLLHOOKSTRUCT &key, bool down);
    // Ends holding and sends what was kept (the hook is gone).
    void send_kept();
    // Removes the hook and ends its thread, with mutex_ held.
    void stop();

    std::mutex mutex_;  // serialises install and remove
    std::thread thread_;
    DWORD thread_id_ = 0;

    // Hook thread only.
    KeySink sink_;
    HHOOK hook_ = nullptr;
    DWORD last_event_ = 0;
    wchar_t pending_high_[2] = {};  // the first half of a character sent as two packets: release, press
    // Shared by the hook thread and the listener's calls.
    std::mutex hold_mutex_;
    bool holding_ = false;
    std::deque<INPUT> kept_; // kept from the windows, not passed on yet
    // Ctrl, Alt and Shift as the user's keys have them: while keys are kept, Windows' own key
    // state lags behind them. AltGr's Ctrl and right Alt count as none of them.
    bool user_down_[3] = {};
    bool altgr_ctrl_ = false; // AltGr's own Ctrl is down
    bool altgr_ = false;      // the right Alt went down as AltGr
    wchar_t dead_key_ = L'\0'; // the accent of a dead key pressed last, for the next character
};

bool Win32Keyboard::install(KeySink sink)
{
    // One lock over the removal and the new hook: an install from another thread waits for both.
    std::lock_guard lock(mutex_);
    stop();
    sink_ = std::move(sink);
    std::promise<bool> installed;
    std::future<bool> result = installed.get_future();
    thread_ = std::thread([this, promise = std::move(installed)]() mutable { run(std::move(promise)); });
    if (!result.get()) {
        thread_.join();
        sink_ = nullptr;
        return false;
    }
    return true;
}

void Win32Keyboard::remove()
{
    std::lock_guard lock(mutex_);
    stop();
}

void Win32Keyboard::stop()
{
    if (!thread_.joinable())
        return;
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
    sink_ = nullptr;
    send_kept(); // nothing swallows keys any more: what was kept goes on
}

bool Win32Keyboard::hook()
{
    hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &Win32Keyboard::hook_procedure, GetModuleHandleW(nullptr), 0);
    last_event_ = GetTickCount();
    return hook_ != nullptr;
}

void Win32Keyboard::run(std::promise<bool> installed)
{
    hook_owner = this;
    thread_id_ = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists now
    if (!hook()) {
        installed.set_value(false);
        return;
    }
    const UINT_PTR timer = SetTimer(nullptr, 0, WATCHDOG_MS, nullptr);
    installed.set_value(true);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            check_hook();
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    hook_owner = nullptr;
}

// Input the hook did not see (GetLastInputInfo also counts the mouse, so a mouse-only pause
// re-installs a working hook now and then, which is harmless).
void Win32Keyboard::check_hook()
{
    LASTINPUTINFO input{};
    input.cbSize = sizeof input;
    if (!GetLastInputInfo(&input))
        return;
    if (static_cast<LONG>(input.dwTime - last_event_) <= static_cast<LONG>(MISSED_INPUT_MS))
        return;
    UnhookWindowsHookEx(hook_);
    hook();
}

Modifiers Win32Keyboard::modifiers_held()
{
    if (holding_ || !kept_.empty())
        return {user_down_[0], user_down_[1], user_down_[2]};
    // A release the hook missed (while it was being put back) leaves no AltGr behind.
    altgr_ctrl_ = altgr_ctrl_ && is_down(VK_LCONTROL);
    altgr_ = altgr_ && is_down(VK_RMENU);
    return {is_down(VK_RCONTROL) || (is_down(VK_LCONTROL) && !altgr_ctrl_),
            is_down(VK_LMENU) || (is_down(VK_RMENU) && !altgr_), is_down(VK_SHIFT)};
}

bool Win32Keyboard::track_altgr(const KBDLLHOOKSTRUCT &key, bool down)
{
    if (is_altgr_ctrl(key)) {
        altgr_ctrl_ = down;
        return true;
    }
    if (key.vkCode != VK_RMENU || !(altgr_ctrl_ || altgr_))
        return false;
    altgr_ = down;
    return true;
}

bool Win32Keyboard::report(const KBDLLHOOKSTRUCT &key, bool down)
{
    std::lock_guard lock(hold_mutex_);
    KeyEvent event;
    event.down = down;
    event.held = modifiers_held();
    const bool altgr = altgr_ctrl_ || altgr_;
    const bool altgr_key = track_altgr(key, down);
    wchar_t &pending_high = pending_high_[down ? 1 : 0];
    if (key.vkCode == VK_PACKET) {
        event.name = packet_name(key, pending_high);
    } else {
        pending_high = L'\0';
        // Both keys of AltGr are AltGr: it picks the next key's character and makes no shortcut.
        event.name = altgr_key ? "alt gr" : key_name(key, event.held, altgr, down, dead_key_);
    }
    event.held_back = holding_;
    event.code = code_of(key);
    if (const int modifier = modifier_index(key.vkCode); modifier >= 0 && !altgr_key)
        user_down_[modifier] = down;
    if (holding_)
        kept_.push_back(input_of(event.code, down));
    try {
        if (sink_)
            sink_(std::move(event));
    } catch (...) {
        // Never let a failure reach Windows; the key still goes on (or waits to).
    }
    return holding_;
}

LRESULT CALLBACK Win32Keyboard::hook_procedure(int code, WPARAM message, LPARAM data)
{
    Win32Keyboard *self = hook_owner;
    if (code == HC_ACTION && self) {
        const auto &key = *reinterpret_cast<const KBDLLHOOKSTRUCT *>(data);
        self->last_event_ = key.time;
        if (key.dwExtraInfo == own_mark())
            return CallNextHookEx(nullptr, code, message, data);
        if (self->report(key, message == WM_KEYDOWN || message == WM_SYSKEYDOWN))
            return 1;
    }
    return CallNextHookEx(nullptr, code, message, data);
}

// Keys that share a virtual key with another one of the keyboard, and tell themselves apart by the
// 0xE0 prefix of their scan code: the right Ctrl and Alt, the Windows keys, and Delete (not the
// keypad's).
bool is_extended(WORD vk)
{
    return vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_LWIN || vk == VK_RWIN || vk == VK_DELETE;
}

// A virtual key that no key has and that no program reads.
constexpr WORD MASK_KEY = 0xE8;

// The virtual keys of a chord: "ctrl", "alt", "shift", named keys, or one character.
bool virtual_keys(std::string_view chord, std::vector<WORD> &keys)
{
    for (std::string_view part : chord_keys(chord)) {
        WORD vk = 0;
        if (part == "ctrl") vk = VK_CONTROL;
        else if (part == "alt") vk = VK_MENU;
        else if (part == "shift") vk = VK_SHIFT;
        else if (part == "backspace") vk = VK_BACK;
        else if (part == "enter") vk = VK_RETURN;
        else if (part == "tab") vk = VK_TAB;
        else if (part == "esc") vk = VK_ESCAPE;
        else if (part == "space") vk = VK_SPACE;
        else if (part == "delete") vk = VK_DELETE;
        else if (part.size() == 1 && part[0] >= 'a' && part[0] <= 'z') vk = WORD(part[0] - 'a' + 'A');
        else if (part.size() == 1 && part[0] >= '0' && part[0] <= '9') vk = WORD(part[0]);
        if (!vk)
            return false;
        keys.push_back(vk);
    }
    return true;
}

bool Win32Keyboard::send(std::string_view chord)
{
    std::vector<WORD> keys;
    if (!virtual_keys(chord, keys))
        return false;
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = flags | (is_extended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
        input.ki.dwExtraInfo = own_mark();
        inputs.push_back(input);
    };
    // A modifier the user holds down would turn Ctrl+V into Ctrl+Shift+V: it comes up for the
    // chord and goes down again after it, as the user still holds it.
    std::vector<WORD> lifted;
    bool opens_menus = false;
    for (WORD vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN}) {
        if (is_down(vk)) {
            lifted.push_back(vk);
            opens_menus = opens_menus || modifier_index(vk) == 1 || vk == VK_LWIN || vk == VK_RWIN;
        }
    }
    // An Alt or Windows key let go right after its press opens the window's menu or the Start
    // menu: a key that does nothing stands between, both before this release and before the
    // user's own, after the press that puts the key back.
    const auto mask = [&] {
        if (opens_menus) {
            add(MASK_KEY, 0);
            add(MASK_KEY, KEYEVENTF_KEYUP);
        }
    };
    mask();
    for (WORD vk : lifted)
        add(vk, KEYEVENTF_KEYUP);
    for (WORD vk : keys)
        add(vk, 0);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        add(*it, KEYEVENTF_KEYUP);
    for (WORD vk : lifted)
        add(vk, 0);
    mask();
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool Win32Keyboard::hold_keys()
{
    std::lock_guard control(mutex_);
    if (!thread_.joinable())
        return false;  // no hook to take the keys
    std::lock_guard lock(hold_mutex_);
    if (!holding_ && kept_.empty()) {
        const Modifiers now = modifiers_held();
        user_down_[0] = now.ctrl;
        user_down_[1] = now.alt;
        user_down_[2] = now.shift;
    }
    holding_ = true;
    return true;
}

bool Win32Keyboard::pass_on(std::span<const KeyEvent> keys)
{
    std::vector<INPUT> inputs;
    {
        std::lock_guard lock(hold_mutex_);
        for (const KeyEvent &key : keys) {
            if (!key.held_back) {
                inputs.push_back(input_of(key.code, key.down));
            } else if (!kept_.empty()) {
                inputs.push_back(kept_.front());
                kept_.pop_front();
            }
        }
    }
    if (inputs.empty())
        return true;
    // Sent while the keys that follow them are still kept: SendInput puts them ahead of any key
    // the user types from now on.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool Win32Keyboard::release_keys()
{
    std::lock_guard lock(hold_mutex_);
    // Every kept key was reported when it was kept: the listener has it and passes it on.
    if (!kept_.empty())
        return false;
    holding_ = false;
    return true;
}

void Win32Keyboard::send_kept()
{
    std::vector<INPUT> rest;
    {
        std::lock_guard lock(hold_mutex_);
        holding_ = false;
        rest.assign(kept_.begin(), kept_.end());
        kept_.clear();
    }
    if (!rest.empty())
        SendInput(static_cast<UINT>(rest.size()), rest.data(), sizeof(INPUT));
}

} // namespace

std::unique_ptr<Keyboard> make_native_keyboard()
{
    return std::make_unique<Win32Keyboard>();
}

} // namespace platform
