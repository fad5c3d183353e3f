#include "resources/user_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace resources {

QString user_folder()
{
    // GenericDataLocation is %LOCALAPPDATA% on Windows and $XDG_DATA_HOME elsewhere.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZubDesk");
}

QString user_file(const QString &name) { return QDir(user_folder()).filePath(name); }

bool ensure_user_folder() { return QDir().mkpath(user_folder()); }

} // namespace resources
