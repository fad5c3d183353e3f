#include "resources/user_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace resources {

QString user_folder()
{
#ifndef Q_OS_WIN
    // A relative XDG_DATA_HOME names no folder and is passed over, as the XDG rules ask; Qt 6.4
    // takes it from the working folder, so a start from another folder found another library.
    const QString data_home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data_home.isEmpty() && QDir::isRelativePath(data_home))
        return QDir::homePath() + QStringLiteral("/.local/share/ZubDesk");
#endif
    // GenericDataLocation is %LOCALAPPDATA% on Windows and $XDG_DATA_HOME elsewhere.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZubDesk");
}

QString user_file(const QString &name)
{
    return QDir(user_folder()).filePath(name);
}

bool ensure_user_folder()
{
    return QDir().mkpath(user_folder());
}

} // namespace resources
