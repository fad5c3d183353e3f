#include "resources/program_version.h"

namespace resources {

QString program_version()
{
    // ZUB_PROGRAM_VERSION must be a string literal, as QStringLiteral requires.
    return QStringLiteral(ZUB_PROGRAM_VERSION);
}

} // namespace resources
