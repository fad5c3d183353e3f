#pragma once
// The Word road: the snippet's text is written into the open document through Word's object
// model and then given real Word formatting (bold, italic, underline, families, sizes,
// paragraph spacing and line height, real lists, links and horizontal lines).

#include <glyphrun/types.h>
#include <hotkeys/hotkeys_export.h>
#include <platform/automation.h>

#include <QStringList>

#include <optional>

namespace hotkeys {

// body's line breaks are protected with Enter kept as paragraphs. body_hwnd is the focused
// "_WwG" document control or 0; without a Word object behind it the running Word is used (never
// started). True once the text is in the document, whatever became of the formatting after it;
// false when Word cannot be reached or the text cannot be written, and then nothing was written.
HOTKEYS_TEST_EXPORT bool word_com_rich_paste(platform::Automation &automation, const glyphrun::SnippetBody &body,
                                             platform::WindowHandle body_hwnd);

// The font names the running Word offers, in Word's order; nothing when Word is not running or
// does not answer.
HOTKEYS_TEST_EXPORT std::optional<QStringList> word_font_names(platform::Automation &automation);

} // namespace hotkeys
