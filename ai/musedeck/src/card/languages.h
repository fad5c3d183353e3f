#pragma once
// The target languages of the translation picker: a flag and the English name that replaces
// "{language}" in a translation prompt.

#include <QStringView>

#include <array>

namespace musedeck {

struct TargetLanguage {
    QStringView flag;
    QStringView name;
};

inline constexpr std::array<TargetLanguage, 10> LANGUAGES{{
    {u"\U0001F1EC\U0001F1E7", u"English"},
    {u"\U0001F1EA\U0001F1F8", u"Spanish"},
    {u"\U0001F1EB\U0001F1F7", u"French"},
    {u"\U0001F1E9\U0001F1EA", u"German"},
    {u"\U0001F1EE\U0001F1F9", u"Italian"},
    {u"\U0001F1F5\U0001F1F9", u"Portuguese"},
    {u"\U0001F1F3\U0001F1F1", u"Dutch"},
    {u"\U0001F1E9\U0001F1F0", u"Danish"},
    {u"\U0001F1EF\U0001F1F5", u"Japanese"},
    {u"\U0001F1E8\U0001F1F3", u"Chinese"},
}};

} // namespace musedeck
