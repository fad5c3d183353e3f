#pragma once
// The main window module's logging category "zub.shellview": why an emoji data file or a
// "Paste with Formatting" was refused, which window image was missing. Never the text of a body
// or of the clipboard.

#include <QLoggingCategory>

namespace shellview {

Q_DECLARE_LOGGING_CATEGORY(lc_shellview)

} // namespace shellview
