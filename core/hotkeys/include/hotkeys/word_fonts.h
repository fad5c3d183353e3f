#pragma once
// The font names for the start program's font list, as Word itself offers them.

#include <hotkeys/hotkeys_export.h>

#include <QStringList>

#include <optional>

namespace hotkeys {

// The font names the running Word offers (Word's FontNames, which differs from the fonts
// installed in the system), in Word's order; an empty list when Word lists none. Nothing when
// Word is not running or does not answer: Word is never started for this. Any thread may call it.
HOTKEYS_EXPORT std::optional<QStringList> get_word_font_names();

} // namespace hotkeys
