#pragma once
// What the alert and the input dialog share: the transparent frameless window with one
// shadowed card, and the button row at the card's foot.

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dialogs::detail {

// Makes dialog the frameless, modal, see-through "AppDialog" window holding the card "_card",
// whose shadow follows the user's theme; returns the card's layout to fill. The dialog's
// "theme" property names the theme for the style sheet. Where the desktop cannot show see-through
// parts the window is cut to the card instead, without a shadow, and carries the property "cut".
QVBoxLayout *build_card_frame(QDialog *dialog);

// A word-wrapped label named for the style sheet that shows its text as written: a name holding
// "<b>", "&amp;" or "<img src=...>" is not taken for markup (nor the picture it names read).
QLabel *text_label(const QString &text, const char *object_name);

// A right-aligned row, 10 px between buttons; add_button appends a caption with its object
// name ("_secondary" or "_primary") and a pointing-hand cursor.
QHBoxLayout *button_row();
QPushButton *add_button(QHBoxLayout *row, const QString &caption, const char *object_name);

} // namespace dialogs::detail
