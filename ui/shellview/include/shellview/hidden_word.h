#pragma once
// The hidden Word that converts RTF for "Paste with Formatting" is kept between conversions.

#include "shellview/shellview_export.h"

namespace shellview {

// Quits the hidden Word of the process, if one runs; the host window calls it when the program
// exits, so that no hidden Word process outlives the program.
SHELLVIEW_EXPORT void shutdown_word_com_instance();

} // namespace shellview
