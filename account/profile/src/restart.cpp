/*
 * Builds the next run's argument list by dropping argument 0, the executable.
 */
#include "restart.h"

namespace profile::detail {

QStringList new_run_arguments(const QStringList &current)
{
    return current.mid(1);
}

} // namespace profile::detail
