// The session file that marks a signed-in user: written whole for its owner only, the password
// never readable in it, read back the same way; and whether the program must ask for a sign-in.
#include "gatehouse/session.h"
#include "gatehouse/sign_in_gate.h"
#include "sign_in_fixture.h"

#include <sys/stat.h>

#include <QFileInfo>

#include <functional>

// The metatype declaration lets std::function be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(std::function<void(const QString &, const QString &)>)

namespace {

int mode_of(const QString &path)
{
    struct stat info {};
    // The mask keeps the permission bits together with setuid, setgid and sticky, so any extra bit
    // makes the comparison with 0600 fail. If stat fails, the result is -1.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops any longer earlier content. A failed open returns from this helper only, and
    // the test function goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The password holds non-ASCII characters and a space, so its UTF-8 and Base64 forms differ from a
// plain ASCII text and can both be searched for.
const QString password = QStringLiteral("p\u00e4ss w\u00f8rd-2024!");

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void written_for_the_owner_and_read_back()
    {
        SignInEnvironment env;
        // Before any write the environment holds no session, so reading must give nothing.
        QVERIFY(!gatehouse::read_session());
        QString error;
        QVERIFY2(gatehouse::write_session(QStringLiteral("ana@example.test"), password, &error), qPrintable(error));

        const QString path = gatehouse::session_file();
        QCOMPARE(path, QDir(env.user_folder()).filePath(QStringLiteral("session.json")));
        // The session file and the separate session.key must both be readable and writable by the
        // owner only.
        QCOMPARE(mode_of(path), 0600);
        QCOMPARE(mode_of(QDir(env.user_folder()).filePath(QStringLiteral("session.key"))), 0600);

        // One line: "email", then "password", which holds nothing readable of the password.
        const QByteArray text = read_file(path);
        QVERIFY(!text.contains('\n'));
        const QJsonObject stored = QJsonDocument::fromJson(text).object();
        // Exactly two keys are allowed, so no extra field may carry the password.
        QCOMPARE(stored.keys().size(), 2);
        // QJsonObject keeps its keys sorted, so the stored order can be checked only on the raw
        // text.
        QVERIFY(text.indexOf("\"email\"") < text.indexOf("\"password\""));
        QCOMPARE(stored.value("email").toString(), QStringLiteral("ana@example.test"));
        const QByteArray protected_password = stored.value("password").toString().toLatin1();
        // Three forms are searched for: the UTF-8 password, its Base64, and a piece of it in
        // UTF-8. Each is searched for both in the raw file and in the Base64-decoded password
        // value.
        for (const QByteArray &readable :
             {password.toUtf8(), password.toUtf8().toBase64(), QByteArray("w\xc3\xb8rd")}) {
            QVERIFY(!text.contains(readable));
            QVERIFY(!QByteArray::fromBase64(protected_password).contains(readable));
        }

        const auto session = gatehouse::read_session();
        QVERIFY(session);
        QCOMPARE(session->email, QStringLiteral("ana@example.test"));
        // The password read back equals the one written, so what is stored can be turned back with
        // the key file.
        QCOMPARE(session->password, password);
    }

    void a_second_sign_in_replaces_the_session()
    {
        SignInEnvironment env;
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), password));
        QVERIFY(gatehouse::write_session(QStringLiteral("bo@example.test"), QStringLiteral("other")));
        QCOMPARE(gatehouse::read_session()->email, QStringLiteral("bo@example.test"));
        QCOMPARE(gatehouse::read_session()->password, QStringLiteral("other"));
        // After the second write, only the two usual files match session*, so replacing a session
        // leaves no extra file behind.
        QCOMPARE(QDir(env.user_folder()).entryList({QStringLiteral("session*")}, QDir::Files),
                 (QStringList{QStringLiteral("session.json"), QStringLiteral("session.key")}));
    }

    void a_session_that_cannot_be_read_back_is_none_data()
    {
        // Each row damages a valid session. Its function gets the session file path first and the
        // key path second.
        QTest::addColumn<std::function<void(const QString &, const QString &)>>("damage");
        using Damage = std::function<void(const QString &, const QString &)>;
        QTest::newRow("not JSON") << Damage(
            [](const QString &session, const QString &) { write_file(session, "{\"email\": "); });
        QTest::newRow("password missing") << Damage(
            [](const QString &session, const QString &) { write_file(session, R"({"email": "ana@example.test"})"); });
        QTest::newRow("password not Base64") << Damage([](const QString &session, const QString &) {
            write_file(session, R"({"email": "ana@example.test", "password": "*not base64*"})");
        });
        QTest::newRow("password in the clear") << Damage([](const QString &session, const QString &) {
            // The value is valid Base64 but was not written with the stored key, so it must be
            // refused.
            write_file(session, R"({"email": "ana@example.test", "password": "cGFzc3dvcmQ="})");
        });
        QTest::newRow("key gone") << Damage([](const QString &, const QString &key) { QFile::remove(key); });
        // The key file is replaced by 32 bytes that differ from the key the session was written
        // with.
        QTest::newRow("another key") << Damage(
            [](const QString &, const QString &key) { write_file(key, QByteArray(32, 'k')); });
        // A pipe that nobody writes to, in either file's place, must not hold the start.
        QTest::newRow("session file a pipe") << Damage([](const QString &session, const QString &) {
            QVERIFY(QFile::remove(session));
            // Opening a FIFO for reading blocks until something writes to it, so read_session must
            // refuse it without waiting.
            QCOMPARE(::mkfifo(QFile::encodeName(session).constData(), 0600), 0);
        });
        QTest::newRow("key a pipe") << Damage([](const QString &, const QString &key) {
            QVERIFY(QFile::remove(key));
            QCOMPARE(::mkfifo(QFile::encodeName(key).constData(), 0600), 0);
        });
        QTest::newRow("session file too large") << Damage([](const QString &session, const QString &) {
            // 2 << 20 is 2,097,152 'x' bytes inside an otherwise valid JSON text.
            write_file(session, R"({"email": "ana@example.test", "note": ")" + QByteArray(2 << 20, 'x') + R"("})");
        });
    }

    void a_session_that_cannot_be_read_back_is_none()
    {
        QFETCH(std::function<void(const QString &, const QString &)>, damage);
        SignInEnvironment env;
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), password));
        damage(gatehouse::session_file(), QDir(env.user_folder()).filePath(QStringLiteral("session.key")));
        // QTest fails the row if no warning matching this pattern is logged, so each kind of
        // damage must be reported, not just ignored.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the session file .* is not used"));
        QVERIFY(!gatehouse::read_session());
    }

    void removed_at_logout()
    {
        SignInEnvironment env;
        // Removing when no session exists still counts as success.
        QVERIFY(gatehouse::remove_session());
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), password));
        QVERIFY(gatehouse::remove_session());
        QVERIFY(!QFileInfo::exists(gatehouse::session_file()));
    }

    void sign_in_is_needed_data()
    {
        // Rows set whether a configuration file exists, whether a session exists, and the expected
        // answer.
        QTest::addColumn<QByteArray>("services"); // empty: no configuration file
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("needed");
        const QByteArray account =
            QJsonDocument(
                QJsonObject{{"account_service", testing_config::account_section(QUrl("https://a.example.test"))}})
                .toJson();
        QTest::newRow("no configuration") << QByteArray() << false << false;
        QTest::newRow("no account service")
            << QJsonDocument(QJsonObject{{"contact_page", "https://example.test/c"}}).toJson() << false << false;
        // Together with the next row: a sign-in is needed only when an account service is
        // configured and no session exists.
        QTest::newRow("account service, no session") << account << false << true;
        QTest::newRow("account service and a session") << account << true << false;
    }

    void sign_in_is_needed()
    {
        QFETCH(QByteArray, services);
        QFETCH(bool, session);
        QFETCH(bool, needed);
        SignInEnvironment env;
        if (!services.isEmpty())
            write_file(qEnvironmentVariable("ZUB_SERVICES_FILE"), services);
        if (session)
            QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), password));
        QCOMPARE(gatehouse::needs_sign_in(), needed);
    }

    void an_invalid_configuration_counts_as_none()
    {
        SignInEnvironment env;
        // This account_service section has only an http base. It must be reported as not valid and
        // treated as no configuration, so no sign-in is asked for.
        write_file(
            qEnvironmentVariable("ZUB_SERVICES_FILE"),
            QJsonDocument(QJsonObject{{"account_service", QJsonObject{{"base", "http://a.example.test"}}}}).toJson());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not valid"));
        QVERIFY(!gatehouse::needs_sign_in());
    }

    void an_unreadable_session_asks_again()
    {
        SignInEnvironment env;
        env.write_services(
            QJsonObject{{"account_service", testing_config::account_section(QUrl("https://a.example.test"))}});
        // No write_session ran here, so the user folder has to be created by hand.
        QDir().mkpath(env.user_folder());
        // The session file is written by hand and no key file exists, so the session cannot be
        // read back. With an account service configured, the user must be asked to sign in again.
        write_file(gatehouse::session_file(), R"({"email": "ana@example.test", "password": "AAAA"})");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not used"));
        QVERIFY(gatehouse::needs_sign_in());
    }
};

// The session tests need no display, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
