#pragma once
// Masks what is typed into a password field and adds an eye button at its end that shows or
// hides the text.

#include "commonwidgets/commonwidgets_export.h"

class QAction;
class QLineEdit;

namespace commonwidgets {

// Sets the field to password echo and adds the toggle; the toggle's action (object name
// "passwordToggle", checked while the text shows) is returned. Apply once per field.
COMMONWIDGETS_EXPORT QAction *add_password_toggle(QLineEdit *line_edit);

} // namespace commonwidgets
