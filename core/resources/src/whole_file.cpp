#include "resources/whole_file.h"

namespace resources {

bool write_whole(QSaveFile &file, const QByteArray &text)
{
    // A write or a flush that the disk cuts short sets no reason: what is left is tried once
    // more, and the disk refuses it with its reason ("No space left on device").
    for (qsizetype written = 0; written < text.size();) {
        const qint64 more = file.write(text.constData() + written, text.size() - written);
        if (more <= 0)
            return false;
        written += more;
    }
    // commit() does not heed a failed flush: it is asked here.
    if (file.flush())
        return true;
    file.flush();
    return false;
}

} // namespace resources
