#pragma once
// What the program takes from a server and how long it waits: a reply is read as it arrives and
// only up to a limit that fits its use, whatever the server sends; and the words a failure text
// uses for such limits.

#include "services/services_export.h"

#include <QByteArray>
#include <QString>

#include <chrono>

class QNetworkReply;

namespace services {

// Appends what reply has ready to body while body stays within limit bytes. False once it would
// grow past it: the rest is left unread, and the caller gives the reply up.
SERVICES_EXPORT bool read_within(QNetworkReply &reply, QByteArray &body, qsizetype limit);

// A size limit as a failure text names it: "64 KiB", "1 MiB".
SERVICES_EXPORT QString size_text(qsizetype bytes);

// A wait as a failure text names it: "1 second", "0.5 seconds", "60 seconds".
SERVICES_EXPORT QString seconds_text(std::chrono::milliseconds span);

} // namespace services
