#pragma once
// The texts of the sign-in windows in the language chosen there, looked up by the program's one
// rule for interface texts. Loaded once per sign-in window and shared with the password windows it
// opens.

#include <resources/language_texts.h>

#include <memory>

namespace gatehouse {

using resources::LanguageTexts;
using SharedTexts = std::shared_ptr<const LanguageTexts>;

} // namespace gatehouse
