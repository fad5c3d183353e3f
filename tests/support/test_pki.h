#pragma once
// A certificate authority and a server certificate for 127.0.0.1, made for one test with the
// openssl program, so no key or certificate is ever committed.

#include "loopback_http_server.h"

#include <QString>

namespace loopback {

struct TestPki {
    QString ca_file;    // the authority's certificate (PEM), for the client's trust
    TlsIdentity server; // the server's certificate, signed by that authority, and its key
};

// Writes the files into folder; none when openssl is missing or fails (its output is logged).
std::optional<TestPki> make_test_pki(const QString &folder);

} // namespace loopback
