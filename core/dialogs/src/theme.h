#pragma once
// The user's theme as the dialogs see it, and the card's shadow that follows it.

#include <QString>

class QWidget;

namespace dialogs::detail {

// The "theme" of the user's settings file, read afresh: any text the file holds there, else
// "light" (no file, broken JSON, no such key, a value that is not text).
QString current_theme();

// 150 for exactly "dark", 50 for every other theme.
int shadow_alpha(const QString &theme);

// The card's soft drop shadow: blur 32, 6 px down, black with the given alpha.
void apply_shadow(QWidget *widget, int alpha);

} // namespace dialogs::detail
