#pragma once
// The session file that marks a signed-in user: session.json in the per-user folder, one line of
// JSON with "email" and "password", the password protected for the current user (DPAPI on
// Windows, AES-256-GCM under the per-user key file session.key elsewhere) and Base64-encoded. The
// file is written whole and only its owner may read it.

#include "gatehouse/gatehouse_export.h"

#include <QString>

#include <optional>

namespace gatehouse {

struct Session {
    QString email;
    QString password;
};

// The session file's path.
GATEHOUSE_EXPORT QString session_file();

// Writes the session file in place of any earlier one. False, with the reason in error (which
// never holds the password), when it cannot be written.
GATEHOUSE_EXPORT bool write_session(const QString &email, const QString &password, QString *error = nullptr);

// The signed-in user, or none when there is no session file or it cannot be read back (damaged,
// or written by another user or on another computer); the reason for the latter is logged.
GATEHOUSE_EXPORT std::optional<Session> read_session();

// Deletes the session file (at logout); true when there is none afterwards.
GATEHOUSE_EXPORT bool remove_session();

} // namespace gatehouse
