#include "musedeck/open_ai_panel.h"

namespace musedeck {

AIPanelWindow *find_ai_panel(QWidget *host)
{
    return host ? host->findChild<AIPanelWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

AIPanelWindow *open_ai_panel(QWidget *host, std::function<QString()> get_editor_text,
                             AIPanelWindow::TextCallback apply_to_editor, bool is_dark, const QString &api_key)
{
    AIPanelWindow *panel = find_ai_panel(host);
    if (panel) {
        panel->set_theme(is_dark);
        // Closing gave up the panel's window on screen. Marked as placed, the new one opens where
        // the user left the panel instead of where the window manager puts a window of its own.
        if (panel->isHidden())
            panel->setAttribute(Qt::WA_Moved);
    } else {
        panel = new AIPanelWindow(std::move(get_editor_text), std::move(apply_to_editor), is_dark, host, api_key);
    }
    // A panel the user minimized comes back too: showing and raising leave it minimized.
    if (panel->isMinimized())
        panel->setWindowState(panel->windowState() & ~Qt::WindowMinimized);
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

} // namespace musedeck
