#pragma once
// Word gives written text, and the paragraph marks it ends, the formatting found at the cursor.
// Stamping gives every paragraph mark that ends a line of the snippet the size and family of the
// text it closes, and every run of no-break spaces and soft breaks those of the character before
// it, as typing in Word would, so no line is taller than the snippet's own.

#include "word_text.h"

#include <hotkeys/hotkeys_export.h>

namespace hotkeys {

// doc received plain at start. Each mark's and each run's Word calls are guarded: a failure
// skips the rest of that item only.
HOTKEYS_TEST_EXPORT void stamp_paragraph_marks(const platform::Object &doc, qint64 start, const QString &plain,
                                               const QList<PlainLine> &lines, const QJsonArray &font_runs,
                                               const QJsonArray &size_runs);

} // namespace hotkeys
