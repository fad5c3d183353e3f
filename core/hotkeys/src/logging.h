#pragma once
// The listener's logging category "zub.hotkeys": warnings when an expansion or a clipboard call
// fails, debug detail of the road taken. Never the snippet's text, the keys typed or a title.

#include <QLoggingCategory>

namespace hotkeys {

Q_DECLARE_LOGGING_CATEGORY(lc_hotkeys)

} // namespace hotkeys
