#pragma once
// The character a key types after a dead key. The hook reads keys without touching the typing
// program's keyboard state, so it never has Windows join a dead key's accent to the next letter:
// it joins them itself.

#include <string>

namespace platform::win32 {

// What a key that types `typed` makes after the dead key of `accent` (the character Windows names
// the dead key by, such as "´" or "^"): the accented letter where Unicode has one character for it
// ("é" from "´" and "e"), otherwise `typed` as it is.
std::wstring after_dead_key(wchar_t accent, const std::wstring &typed);

} // namespace platform::win32
