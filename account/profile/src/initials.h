#pragma once
// The user's initials for the avatar, taken from the full name. Characters are code points, so a
// letter outside the Basic Multilingual Plane counts as one.

#include "profile/profile_export.h"

#include <QString>

namespace profile::detail {

// The first count code points of text (all of it when it is shorter).
QString first_code_points(const QString &text, int count);

// None for an empty or blank name; for one word its first two characters (one for a one-letter
// word); for several words the first character of the first and of the last word. Words are
// separated by runs of white space.
PROFILE_TEST_EXPORT QString initials_of(const QString &full_name);

} // namespace profile::detail
