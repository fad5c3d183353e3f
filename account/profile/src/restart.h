#pragma once
// The arguments of the run that replaces this one at logout.

#include <QStringList>

namespace profile::detail {

// current is this run's argument list with the executable first (QCoreApplication::arguments());
// the new run gets everything after it, once. Argument 0 of the new run is the executable's path,
// which the restart puts in front itself.
QStringList new_run_arguments(const QStringList &current);

} // namespace profile::detail
