#pragma once
// The user's theme as the dialogs see it, and the card's shadow that follows it.

#include <QString>

class QWidget;

namespace dialogs::detail {

// The user's theme, read afresh from the settings file: "dark" or "light".
QString current_theme();

// 150 for exactly "dark", 50 for every other theme.
int shadow_alpha(const QString &theme);

// The card's soft drop shadow: blur 32, 6 px down, black with the given alpha.
void apply_shadow(QWidget *widget, int alpha);

} // namespace dialogs::detail
