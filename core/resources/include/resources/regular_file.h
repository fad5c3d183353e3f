#pragma once
// Reading the files the program keeps its settings, session and data in. Only a regular file (or a
// link to one) is opened: opening a FIFO put in a file's place waits for a writer that may never
// come, and a device may never end.

#include "resources/resources_export.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace resources {

// The most a settings, configuration, session or profile file is read of: the largest such file
// is a few kilobytes.
inline constexpr qint64 SMALL_FILE_LIMIT = 1024 * 1024;

// Opens file, whose name is set, for reading. False, with the reason in *error, when it names
// something other than a regular file (a folder, a FIFO, a device) or cannot be opened.
RESOURCES_EXPORT bool open_regular_file(QFile &file, QString *error);

// The whole text of the regular file at path when it holds at most limit bytes; nothing, with the
// reason in *error, otherwise.
RESOURCES_EXPORT std::optional<QByteArray> read_regular_file(const QString &path, qint64 limit, QString *error);

} // namespace resources
