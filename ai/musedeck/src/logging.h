#pragma once
// The logging category "zub.musedeck": the road an answer took and images that fell back. Never a
// prompt, an answer, a snippet body or the key.

#include <QLoggingCategory>

namespace musedeck {

Q_DECLARE_LOGGING_CATEGORY(lc_musedeck)

} // namespace musedeck
