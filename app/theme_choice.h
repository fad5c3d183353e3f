#pragma once
// The light or dark theme the user chose, kept as "theme" in the per-user settings file, where
// the themed dialogs and the emoji picker read it too.

namespace app {

// True when the settings say "dark"; light otherwise, also without a settings file.
bool dark_theme_chosen();
// Remembers the choice; a failure is logged, since the window already shows the theme.
void remember_theme(bool dark);

} // namespace app
