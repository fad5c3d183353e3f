#pragma once
// Tips that show a user's text (a name) as it was typed.

#include <QString>

namespace app {

// The tip for a plain text: Qt reads a tip that looks like markup as rich text, which would show
// "<b>Lee</b>" bold and load a picture from any path an <img> in it names; such a text is escaped.
QString plain_tip(const QString &text);

} // namespace app
