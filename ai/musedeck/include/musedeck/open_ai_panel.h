#pragma once
// The start program's one call for its AI button: open the AI panel of the main window.

#include "musedeck/ai_panel_window.h"
#include "musedeck/musedeck_export.h"

namespace musedeck {

// Shows host's AI panel and brings it to the front. The first call builds it as a child of host,
// so it lives as long as host (closing it only hides it and clears its conversation); later calls
// show that same panel again with the theme switched to is_dark. The callbacks and the key given
// on the first call stay in use: get_editor_text returns the body of the snippet being edited now
// (plain text), apply_to_editor replaces that body with the given plain text, and an empty
// api_key means the service configuration's key. The host also calls set_theme when its theme
// changes, reset_librarian_session when another snippet is opened, and snippet_changed_outside
// when someone else changed or deleted the snippet open.
MUSEDECK_EXPORT AIPanelWindow *open_ai_panel(QWidget *host, std::function<QString()> get_editor_text,
                                             AIPanelWindow::TextCallback apply_to_editor, bool is_dark,
                                             const QString &api_key = {});

// host's AI panel, or none while it has not been opened yet.
MUSEDECK_EXPORT AIPanelWindow *find_ai_panel(QWidget *host);

} // namespace musedeck
