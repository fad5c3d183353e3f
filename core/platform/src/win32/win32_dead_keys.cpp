#include "win32_dead_keys.h"

#include <windows.h>

#include <iterator>

namespace platform::win32 {

namespace {

struct Accent {
    wchar_t spacing;   // as a dead key names it
    wchar_t combining; // as it joins a letter
};

// The accents of the dead keys of Windows' layouts, with the ASCII stand-ins that some of them
// (US International) name theirs by.
constexpr Accent ACCENTS[] = {
    {L'`', L'\u0300'},      {L'\u00B4', L'\u0301'}, {L'\'', L'\u0301'},     {L'^', L'\u0302'},
    {L'~', L'\u0303'},      {L'\u02DC', L'\u0303'}, {L'\u00AF', L'\u0304'}, {L'\u02D8', L'\u0306'},
    {L'\u02D9', L'\u0307'}, {L'\u00A8', L'\u0308'}, {L'"', L'\u0308'},      {L'\u02DA', L'\u030A'},
    {L'\u00B0', L'\u030A'}, {L'\u02DD', L'\u030B'}, {L'\u02C7', L'\u030C'}, {L'\u00B8', L'\u0327'},
    {L'\u02DB', L'\u0328'},
};

wchar_t combining_of(wchar_t accent)
{
    if (accent >= L'\u0300' && accent <= L'\u036F')
        return accent;
    for (const Accent &known : ACCENTS)
        if (known.spacing == accent)
            return known.combining;
    return 0;
}

} // namespace

std::wstring after_dead_key(wchar_t accent, const std::wstring &typed)
{
    const wchar_t combining = combining_of(accent);
    if (!combining || typed.size() != 1)
        return typed;
    const std::wstring joined = typed + combining;
    wchar_t composed[4];
    const int length = NormalizeString(NormalizationC, joined.c_str(), static_cast<int>(joined.size()), composed,
                                       static_cast<int>(std::size(composed)));
    return length == 1 ? std::wstring(composed, 1) : typed;
}

} // namespace platform::win32
