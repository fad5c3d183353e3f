/*
 * Finds the folder holding data/ and styles/ by trying three places in order: ZUB_RESOURCE_ROOT,
 * then the program's folder and up to three of its parents, then the working folder. The root is
 * worked out again on every call, so each resource_path call repeats the search.
 */
#include "resources/resource_root.h"

#include "logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace resources {
namespace {

bool holds_resources(const QDir &dir) { return QFileInfo(dir.filePath(QStringLiteral("data"))).isDir(); }

// The program's folder and its parents up to three levels: bin/ beside share/ of an installed
// program, or build/<kind>/bin inside the source tree.
QString beside_program()
{
    // Without an application object the program's folder is unknown, so the search moves on to the
    // working folder.
    if (!QCoreApplication::instance())
        return {};
    QDir dir(QCoreApplication::applicationDirPath());
    // Levels 0 to 3: from /opt/x/build/release/bin it checks bin, release, build and x.
    for (int level = 0; level < 4; ++level) {
        if (holds_resources(dir))
            return dir.absolutePath();
        // cdUp fails at the filesystem root, which ends the search early.
        if (!dir.cdUp())
            break;
    }
    return {};
}

} // namespace

QString resource_root()
{
    const QString forced = qEnvironmentVariable("ZUB_RESOURCE_ROOT");
    // The variable is used even when its folder holds no data/. A relative value is made absolute
    // against the working folder.
    if (!forced.isEmpty())
        return QDir(forced).absolutePath();
    const QString installed = beside_program();
    if (!installed.isEmpty())
        return installed;
    const QString working = QDir::currentPath();
    // The working folder is returned even without data/, so later reads fail with their own errors
    // after this one warning.
    if (!holds_resources(QDir(working)))
        qCWarning(lc_resources).noquote() << QStringLiteral("no data/ folder beside the program or in the working "
                                                            "folder %1: set ZUB_RESOURCE_ROOT to the folder that "
                                                            "holds data/ and styles/")
                                                 .arg(working);
    return working;
}

QString resource_path(const QString &relative_path) { return QDir(resource_root()).filePath(relative_path); }

} // namespace resources
