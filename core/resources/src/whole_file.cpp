#include "resources/whole_file.h"

namespace resources {

bool write_whole(QSaveFile &file, const QByteArray &text)
{
    // A failed flush leaves no mark that commit() heeds, so it is asked here.
    return file.write(text) == text.size() && file.flush();
}

} // namespace resources
