#pragma once
// Files replaced whole or not at all. QSaveFile's commit() replaces the old file even when the
// text it buffered could not all reach the new one (a full disk), leaving it empty or cut short.

#include "resources/resources_export.h"

#include <QByteArray>
#include <QSaveFile>

namespace resources {

// Writes text into file, open for writing, and out of Qt's buffer onto the disk. False when any
// of it was not written (the file's errorString() says why): the file must then not be committed.
RESOURCES_EXPORT bool write_whole(QSaveFile &file, const QByteArray &text);

} // namespace resources
