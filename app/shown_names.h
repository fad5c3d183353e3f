#pragma once
// A user's name for a snippet or group as the window shows it: in list rows and in messages.

#include <QString>

namespace app {

// What a row or a message shows for a name that draws nothing (a snippet stored without one), so
// the user can see and pick it; the name stays as stored.
inline const QString BLANK_NAME = QStringLiteral("(no name)");

// Whether the text draws nothing: empty, or only spaces, line breaks and invisible marks.
bool draws_blank(const QString &text);

// The name inside a message, in quotes. A long one shows its start (a file may hold one a megabyte
// long, which a message would lay out for seconds), and one holding right-to-left letters or
// direction marks is isolated, so that they never reorder the message's own words.
QString quoted_name(const QString &name);

} // namespace app
