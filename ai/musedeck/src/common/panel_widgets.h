#pragma once
// The panel's labels and buttons, made one way everywhere: named for the style sheet, labels that
// never read their text as markup, and buttons that Return in a text field does not click.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace musedeck {

QLabel *plain_label(const QString &text, const char *object_name, QWidget *parent = nullptr);

// A pointing-hand button that is never the dialog's default.
QPushButton *panel_button(const QString &text, const char *object_name, QWidget *parent);

} // namespace musedeck
