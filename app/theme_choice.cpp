/*
 * Reads and stores the user's light or dark choice through the shared settings helpers; a failed
 * store is only logged.
 */
#include "theme_choice.h"

#include "logging.h"

#include <resources/settings.h>
#include <resources/user_theme.h>

namespace app {

bool dark_theme_chosen()
{
    return resources::user_theme() == resources::Theme::Dark;
}

void remember_theme(bool dark)
{
    QString error;
    // The setting holds the resources library's name for the theme, not a bare flag.
    const QString theme = resources::theme_name(dark ? resources::Theme::Dark : resources::Theme::Light);
    if (!resources::store_setting(QStringLiteral("theme"), theme, &error))
        qCWarning(lc_app).noquote() << "the theme was not remembered:" << error;
}

} // namespace app
