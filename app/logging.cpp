/*
 * Defines the category, showing warnings and above by default, and logs each focus change by
 * object name or, when unnamed, class name.
 */
#include "logging.h"

#include <QApplication>
#include <QWidget>

namespace app {

Q_LOGGING_CATEGORY(lc_app, "zub.app", QtWarningMsg)

void log_focus_changes(const QApplication &app)
{
    // Checked once, so debug output enabled later logs no focus changes.
    if (!lc_app().isDebugEnabled())
        return;
    QObject::connect(&app, &QApplication::focusChanged, [](QWidget *, QWidget *now) {
        if (!now) {
            qCDebug(lc_app) << "focus on nothing";
            return;
        }
        const QString name = now->objectName();
        qCDebug(lc_app).noquote() << "focus on" << (name.isEmpty() ? now->metaObject()->className() : name) << "in"
                                  << now->window()->metaObject()->className();
    });
}

} // namespace app
