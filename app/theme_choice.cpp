#include "theme_choice.h"

#include "logging.h"

#include <resources/settings.h>

namespace app {

namespace {
const QString THEME_KEY = QStringLiteral("theme");
const QString DARK = QStringLiteral("dark");
} // namespace

bool dark_theme_chosen()
{
    return resources::load_settings().value(THEME_KEY).toString() == DARK;
}

void remember_theme(bool dark)
{
    QString error;
    if (!resources::store_setting(THEME_KEY, dark ? DARK : QStringLiteral("light"), &error))
        qCWarning(lc_app).noquote() << "the theme was not remembered:" << error;
}

} // namespace app
