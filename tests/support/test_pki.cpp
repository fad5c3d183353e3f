#include "test_pki.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace loopback {
namespace {

bool run_openssl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    // openssl runs in folder, so the bare file names in arguments are read and written there.
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // Waiting up to 30 seconds; a timeout, a crash or a non-zero exit all count as failure, and
    // the merged output goes into the warning.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        qWarning("openssl %s failed: %s %s", qPrintable(arguments.join(' ')), qPrintable(openssl.errorString()),
                 openssl.readAll().constData());
        return false;
    }
    return true;
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which leave the certificate or key null below.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<TestPki> make_test_pki(const QString &folder)
{
    // Each key is a new P-256 EC key written without a passphrase (-nodes), which is why the key
    // is loaded as QSsl::Ec with no passphrase.
    const QStringList ec_key{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(QDir(folder).filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return std::nullopt;
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=IP:127.0.0.1\n");
    extensions.close();

    // The steps are joined with && because each needs the files of the one before: ca.key and
    // ca.pem, then server.key and server.csr, then server.pem; both certificates are valid for 2
    // days.
    const bool made =
        run_openssl(folder,
                    QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec_key
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                      QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                      QStringLiteral("-subj"), QStringLiteral("/CN=Zub loopback test authority"),
                                      QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                      QStringLiteral("-addext"),
                                      QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")})
        && run_openssl(folder,
                       QStringList{QStringLiteral("req")} + ec_key
                           + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                         QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                         QStringLiteral("/CN=127.0.0.1")})
        && run_openssl(folder,
                       {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                        QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                        QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});
    if (!made)
        return std::nullopt;

    TestPki pki;
    pki.ca_file = QDir(folder).filePath(QStringLiteral("ca.pem"));
    pki.server.certificate = QSslCertificate(read_file(QDir(folder).filePath(QStringLiteral("server.pem"))), QSsl::Pem);
    pki.server.key = QSslKey(read_file(QDir(folder).filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
    // A file that was read but could not be parsed also leaves these null.
    if (pki.server.certificate.isNull() || pki.server.key.isNull())
        return std::nullopt;
    return pki;
}

} // namespace loopback
