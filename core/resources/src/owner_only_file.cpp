/*
 * Writes through QSaveFile, so the old file is replaced only after the whole new text has been
 * written and committed.
 */
#include "resources/owner_only_file.h"

#include "resources/whole_file.h"

#include <QSaveFile>

namespace resources {

bool write_owner_only(const QString &path, const QByteArray &text, QString *error)
{
    QSaveFile file(path);
    // The && chain stops at the first failing step. Without commit, the old file stays and the new
    // text is dropped.
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && write_whole(file, text) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace resources
