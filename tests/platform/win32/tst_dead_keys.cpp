// The character a key makes after a dead key, as the keyboard hook names it: the letter joined
// with the dead key's accent where Unicode has one character for both, else the key's own.

#include "win32/win32_dead_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AfterDeadKey {
    const char *name;
    wchar_t accent;
    const wchar_t *typed;
    const wchar_t *made;
};

void PrintTo(const AfterDeadKey &c, std::ostream *out)
{
    *out << c.name;
}

class DeadKeys : public ::testing::TestWithParam<AfterDeadKey> {};

TEST_P(DeadKeys, JoinTheNextCharacter)
{
    EXPECT_EQ(platform::win32::after_dead_key(GetParam().accent, GetParam().typed), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(
    Accents, DeadKeys,
    ::testing::Values(AfterDeadKey{"acute", L'\u00B4', L"e", L"\u00E9"},
                      AfterDeadKey{"circumflex_on_a_capital", L'^', L"E", L"\u00CA"},
                      AfterDeadKey{"grave", L'`', L"a", L"\u00E0"},
                      AfterDeadKey{"diaeresis", L'\u00A8', L"u", L"\u00FC"},
                      AfterDeadKey{"tilde", L'~', L"n", L"\u00F1"},
                      AfterDeadKey{"cedilla", L'\u00B8', L"c", L"\u00E7"},
                      AfterDeadKey{"caron", L'\u02C7', L"s", L"\u0161"},
                      AfterDeadKey{"ring", L'\u00B0', L"a", L"\u00E5"},
                      AfterDeadKey{"ogonek", L'\u02DB', L"e", L"\u0119"},
                      // US International names its dead keys by the ASCII characters.
                      AfterDeadKey{"apostrophe_as_acute", L'\'', L"e", L"\u00E9"},
                      AfterDeadKey{"quote_as_diaeresis", L'"', L"o", L"\u00F6"},
                      AfterDeadKey{"combining_accent", L'\u0301', L"o", L"\u00F3"},
                      // What has no one character stays as the key types it.
                      AfterDeadKey{"no_such_letter", L'^', L"x", L"x"},
                      AfterDeadKey{"letter_already_accented", L'\u00B4', L"\u00E9", L"\u00E9"},
                      AfterDeadKey{"unknown_accent", L'#', L"e", L"e"},
                      AfterDeadKey{"two_characters", L'\u00B4', L"ae", L"ae"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
