#pragma once
// Dynamic properties that an application style sheet selects on. Qt applies a changed property
// only when the widget is polished again, so every change goes through here.

#include "commonwidgets/commonwidgets_export.h"

#include <QVariant>

class QWidget;

namespace commonwidgets {

// Sets the property and polishes the widget again, so its look follows at once.
COMMONWIDGETS_EXPORT void set_style_hook(QWidget *widget, const char *property, const QVariant &value);

// Polishes the widget and everything inside it again: after a property that descendant rules
// select on has changed on the widget.
COMMONWIDGETS_EXPORT void repolish_tree(QWidget *widget);

} // namespace commonwidgets
