#pragma once
// The signed-in user's profile as last saved to the account service, kept in profile.json in the
// per-user folder so that the profile window opens with it: the service's sign-in reply carries
// only the e-mail address. The file holds one user's values under their e-mail address and is
// readable by its owner only, like the session. It goes when that user logs out, or when someone
// else signs in, so that nothing of one user stays on the computer for the next.

#include <profile/profile_window.h>

#include <QString>

#include <optional>

namespace app {

QString profile_file();

// The values stored for the user signed in with email (compared without regard to case), or none
// when nothing is stored for that address or the file cannot be read (logged). Another user's
// stored profile is deleted; one that cannot be read is left alone.
std::optional<profile::ProfileValues> read_stored_profile(const QString &email);

// Replaces the stored values with these, under their e-mail address. False, with the reason in
// error, when the file cannot be written; the earlier file then stays as it was.
bool store_profile(const profile::ProfileValues &values, QString *error = nullptr);

// Deletes the stored profile, whoever's it is. False, with the reason in error, when it stays.
bool forget_stored_profile(QString *error = nullptr);

} // namespace app
