#pragma once
// Files that only their owner may read, such as the session and the stored profile.

#include <QByteArray>
#include <QString>

#include "resources/resources_export.h"

namespace resources {

// Replaces the file at path with text atomically, readable and writable by its owner only.
// False, with the file's own error text in *error, when it cannot be written.
RESOURCES_EXPORT bool write_owner_only(const QString &path, const QByteArray &text, QString *error);

} // namespace resources
