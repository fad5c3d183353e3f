// Reading and validating the service configuration.
#include "service_config_fixture.h"
#include "services/service_config.h"

#include <sys/stat.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using testing_config::access_code;

namespace {

// Checked never to appear in any refusal text, including the rows that embed it in the origin.
const QString key = QStringLiteral("AIzaTestKey-123");

// A complete, valid configuration. Each invalid row changes exactly one value of it, so the
// expected reason points to that one value. The community page uses http on a loopback address and
// is accepted.
QJsonObject valid_root()
{
    return QJsonObject{{"ai_service", QJsonObject{{"origin", "https://ai.example.test"}, {"key", key}}},
                       {"account_service", testing_config::account_section(QUrl("https://accounts.example.test"))},
                       {"contact_page", "https://example.test/contact?from=app"},
                       {"idea_page", "https://example.test/ideas"},
                       {"community_page", "http://127.0.0.1:8080/community"}};
}

// root is taken by value, so the caller gets a changed copy and valid_root stays untouched.
QJsonObject with_root(QJsonObject root, const QString &member, const QJsonValue &value)
{
    root.insert(member, value);
    return root;
}

// QJsonObject::value returns a copy of the section, so the changed section has to be inserted
// again or the edit is lost.
QJsonObject with(QJsonObject root, const QString &section, const QString &member, const QJsonValue &value)
{
    QJsonObject inner = root.value(section).toObject();
    inner.insert(member, value);
    root.insert(section, inner);
    return root;
}

// Changes one entry of account_service.codes through three nested copies, writing each level back.
// An empty code is how the "code missing" row is expressed.
QJsonObject with_code(const QString &name, const QString &code)
{
    QJsonObject root = valid_root();
    QJsonObject account = root.value("account_service").toObject();
    QJsonObject codes = account.value("codes").toObject();
    codes.insert(name, code);
    account.insert("codes", codes);
    root.insert("account_service", account);
    return root;
}

// QSaveFile writes nothing at path until commit succeeds. A failed QVERIFY returns only from this
// helper.
void write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

} // namespace

class TestServiceConfig : public QObject {
    Q_OBJECT

private slots:
    void invalid_values_are_refused_without_showing_them_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");

        const auto text = [](const QJsonObject &root) { return QJsonDocument(root).toJson(); };
        // The document ends after a member name; the reason gives the byte position where parsing
        // failed.
        QTest::newRow("not JSON") << QByteArray("{\"ai_service\":") << "at byte";
        QTest::newRow("not an object") << QByteArray("[]") << "must hold a JSON object";
        QTest::newRow("unknown member") << text(with(valid_root(), "ai_service", "host", "x"))
                                        << "unknown member \"host\"";
        QTest::newRow("http to a remote host")
            << text(with(valid_root(), "ai_service", "origin", "http://ai.example.test")) << "must use https";
        QTest::newRow("origin with a path")
            << text(with(valid_root(), "ai_service", "origin", "https://ai.example.test/v1")) << "without path";
        QTest::newRow("origin with a query")
            << text(with(valid_root(), "ai_service", "origin", "https://ai.example.test?key=" + key)) << "without path";
        // The user info holds the key, so the refusal text must not echo the origin.
        QTest::newRow("origin with user info")
            << text(with(valid_root(), "ai_service", "origin", "https://me:" + key + "@ai.example.test"))
            << "not an address with a host";
        // CR and LF fall outside printable ASCII, so the key is refused.
        QTest::newRow("key with a line break")
            << text(with(valid_root(), "ai_service", "key", key + "\r\nX-Other: 1")) << "printable ASCII";
        QTest::newRow("key missing") << text(with(valid_root(), "ai_service", "key", QJsonValue::Null))
                                     << "needs \"key\"";
        QTest::newRow("account base with a path")
            << text(with(valid_root(), "account_service", "base", "https://accounts.example.test/api"))
            << "without path";
        // mid(1) drops the first character, leaving 53 of the required 54.
        QTest::newRow("code too short") << text(with_code("reset_password", access_code(1).mid(1)))
                                        << "codes.reset_password must be 54";
        // The length stays 54 but the last two characters are replaced, so the format is checked,
        // not only the length.
        QTest::newRow("code without the equals signs")
            << text(with_code("reset_password", access_code(1).chopped(2) + "AA")) << "must be 54";
        QTest::newRow("code with a slash")
            << text(with_code("reset_password", "/" + access_code(1).mid(1))) << "must be 54";
        QTest::newRow("two codes alike") << text(with_code("update_profile", access_code(0)))
                                         << "same as another access code";
        // An empty code is reported as missing, not as too short.
        QTest::newRow("code missing") << text(with_code("change_password", QString())) << "needs \"change_password\"";
        QTest::newRow("contact page over http")
            << text(with_root(valid_root(), "contact_page", "http://example.test/c")) << "contact_page must use https";
        QTest::newRow("idea page over http")
            << text(with_root(valid_root(), "idea_page", "http://example.test/i")) << "idea_page must use https";
        QTest::newRow("idea page not a text")
            << text(with_root(valid_root(), "idea_page", true)) << "\"idea_page\" must be a text";
        QTest::newRow("community page without a host")
            << text(with_root(valid_root(), "community_page", "https:///c")) << "community_page is not an address";
        QTest::newRow("registration page over http")
            << text(with(valid_root(), "account_service", "register_page", "http://accounts.example.test/new"))
            << "account_service.register_page must use https";
        QTest::newRow("registration page not a text")
            << text(with(valid_root(), "account_service", "register_page", 3)) << "needs \"register_page\"";
        // ca_file names a file that does not exist next to the configuration, which refuses the
        // whole configuration.
        QTest::newRow("authorities file missing") << text([] {
            QJsonObject r = valid_root();
            r.insert("ca_file", "missing.pem");
            return r;
        }()) << "cannot be read";
    }

    // Each refusal must name the reason and the configuration's path, and must hold neither the
    // key nor the first 20 characters of any access code.
    void invalid_values_are_refused_without_showing_them()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        // The path is only passed along to the messages; parse reads no file here.
        const auto config = services::ServiceConfig::parse(json, QStringLiteral("/home/u/services.json"));
        QVERIFY(!config);
        const QString text = config.error().text();
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("/home/u/services.json")), qPrintable(text));
        QVERIFY2(!text.contains(key), qPrintable(text));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(!text.contains(access_code(i).left(20)), qPrintable(text));
    }

    void valid_values_are_read()
    {
        const auto config = services::ServiceConfig::parse(QJsonDocument(valid_root()).toJson(), "services.json");
        QVERIFY2(config, qPrintable(config ? QString() : config.error().text()));
        QCOMPARE(config->ai()->origin, QUrl("https://ai.example.test"));
        QCOMPARE(config->ai()->key, key);
        QCOMPARE(config->contact_page().value(), QUrl("https://example.test/contact?from=app"));
        QCOMPARE(config->idea_page().value(), QUrl("https://example.test/ideas"));
        QCOMPARE(config->community_page().value(), QUrl("http://127.0.0.1:8080/community"));
        // The access code is appended as it is, its equals signs included.
        const QUrl login = config->account()->url(services::AccountEndpoint::ValidateLogin);
        // FullyEncoded shows the code exactly as configured, so it is appended without
        // percent-encoding.
        QCOMPARE(login.toString(QUrl::FullyEncoded),
                 "https://accounts.example.test/api/validate_login_v2?code=" + access_code(0));
        QCOMPARE(config->account()->url(services::AccountEndpoint::UpdateProfile).path(),
                 QStringLiteral("/api/update_profile_v2"));
        // register_page is optional and stays empty when the configuration does not give it.
        QVERIFY(!config->account()->register_page);
        const auto with_page =
            services::ServiceConfig::parse(QJsonDocument(with(valid_root(), "account_service", "register_page",
                                                              "https://accounts.example.test/join?l=en"))
                                               .toJson(),
                                           "services.json");
        QCOMPARE(with_page->account()->register_page.value(), QUrl("https://accounts.example.test/join?l=en"));
        // The configuration's scrubber knows the key and every access code, here code 3.
        const QString scrubbed = config->scrubber().clean(key + " " + access_code(3));
        QCOMPARE(scrubbed, QStringLiteral("[hidden] [hidden]"));
    }

    void loopback_addresses_may_use_http_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("127.0.0.1") << "http://127.0.0.1:8080" << true;
        QTest::newRow("127.1.2.3") << "http://127.1.2.3" << true;
        QTest::newRow("::1") << "http://[::1]:9000/" << true;
        QTest::newRow("localhost") << "http://LOCALHOST:9000" << true;
        QTest::newRow("private address") << "http://192.168.1.2" << false;
        QTest::newRow("a name that starts like localhost") << "http://localhost.example.test" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
    }

    void loopback_addresses_may_use_http()
    {
        QFETCH(QString, origin);
        QFETCH(bool, accepted);
        const auto config = services::ServiceConfig::parse(
            QJsonDocument(with(valid_root(), "ai_service", "origin", origin)).toJson(), "services.json");
        QCOMPARE(config.ok(), accepted);
    }

    // An empty object parses successfully. Each accessor then fails on its own, with a text naming
    // the missing part and the file where it can be configured.
    void each_absent_service_says_where_to_configure_it()
    {
        const auto config = services::ServiceConfig::parse("{}", QStringLiteral("/cfg/services.json"));
        QVERIFY(config);
        for (const QString &text :
             {config->ai().error().text(), config->account().error().text(), config->contact_page().error().text(),
              config->idea_page().error().text(), config->community_page().error().text()}) {
            QVERIFY2(text.contains(QStringLiteral("is not configured")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("/cfg/services.json")), qPrintable(text));
        }
        QVERIFY(config->ai().error().text().contains(QStringLiteral("AI service")));
        QVERIFY(config->idea_page().error().text().contains(QStringLiteral("\"idea_page\"")));
        QVERIFY(config->community_page().error().text().contains(QStringLiteral("\"community_page\"")));
    }

    void file_comes_from_the_user_folder_or_the_override()
    {
        QTemporaryDir home;
        // The user file is resolved under XDG_DATA_HOME. The override variable is cleared first so
        // that a value from the surrounding environment cannot change the path.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        qunsetenv("ZUB_SERVICES_FILE");
        const QString user_file = home.path() + QStringLiteral("/ZubDesk/services.json");
        QCOMPARE(services::ServiceConfig::file_path(), user_file);

        auto missing = services::ServiceConfig::load();
        QVERIFY(!missing);
        // A missing user file is a failure of load, with this exact text.
        QCOMPARE(missing.error().text(), QStringLiteral("No service configuration: %1 does not exist.").arg(user_file));

        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/ZubDesk")));
        write(user_file, QJsonDocument(valid_root()).toJson());
        QVERIFY(services::ServiceConfig::load());

        const QString other = home.filePath(QStringLiteral("other.json"));
        // The override replaces the user file entirely: only contact_page is set, so ai() fails
        // even though the user file is valid.
        write(other, "{\"contact_page\": \"https://example.test/other\"}");
        qputenv("ZUB_SERVICES_FILE", other.toUtf8());
        const auto overridden = services::ServiceConfig::load();
        QVERIFY(overridden);
        QCOMPARE(overridden->contact_page().value(), QUrl("https://example.test/other"));
        QVERIFY(!overridden->ai());
        // Environment variables outlive this slot, so the override is cleared for the slots that
        // follow.
        qunsetenv("ZUB_SERVICES_FILE");
    }

    // Neither file is opened unless it is a regular file: a pipe nobody writes to would hold the
    // start for good.
    void files_that_cannot_be_read_are_refused_data()
    {
        QTest::addColumn<QString>("name"); // which file is odd: the configuration or its authorities
        QTest::addColumn<QString>("kind"); // "folder", "fifo" or "large"
        QTest::addColumn<QString>("reason");
        QTest::newRow("configuration is a folder") << "services.json"
                                                   << "folder"
                                                   << "a folder, not a file";
        QTest::newRow("configuration is a pipe") << "services.json"
                                                 << "fifo"
                                                 << "not a regular file";
        QTest::newRow("configuration is too large") << "services.json"
                                                    << "large"
                                                    << "larger than 1024 KiB";
        QTest::newRow("authorities are a folder") << "ca.pem"
                                                  << "folder"
                                                  << "a folder, not a file";
        QTest::newRow("authorities are a pipe") << "ca.pem"
                                                << "fifo"
                                                << "not a regular file";
        QTest::newRow("authorities are too large") << "ca.pem"
                                                   << "large"
                                                   << "larger than 8192 KiB";
    }
    void files_that_cannot_be_read_are_refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString config = folder.filePath("services.json");
        write(config, QJsonDocument(with_root(valid_root(), "ca_file", "ca.pem")).toJson());
        // For the services.json rows, the valid file written above is removed and replaced by the
        // odd one. For the ca.pem rows, the configuration stays valid and points at the odd
        // authorities file.
        const QString odd = folder.filePath(name);
        QFile::remove(odd);
        if (kind == "folder")
            QVERIFY(QDir().mkpath(odd));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        else
            write(odd, QByteArray(9 * 1024 * 1024, ' '));
        qputenv("ZUB_SERVICES_FILE", config.toUtf8());
        const auto refused = services::ServiceConfig::load();
        // Cleared right after load and before the checks, so a failing check cannot leave the
        // override set for later slots.
        qunsetenv("ZUB_SERVICES_FILE");
        QVERIFY(!refused);
        QVERIFY2(refused.error().text().contains(reason), qPrintable(refused.error().text()));
    }

    void extra_authorities_add_to_the_system_trust()
    {
        QTemporaryDir folder;
        // The file can be read but holds no certificate, and this alone refuses the configuration.
        write(folder.filePath("not-pem.pem"), "not a certificate");
        QJsonObject root = valid_root();
        root.insert("ca_file", "not-pem.pem");
        auto refused = services::ServiceConfig::parse(QJsonDocument(root).toJson(), folder.filePath("services.json"));
        QVERIFY(!refused);
        QVERIFY(refused.error().text().contains(QStringLiteral("holds no PEM certificate")));

        const auto plain = services::ServiceConfig::parse("{}", folder.filePath("services.json"));
        // Without ca_file, the TLS settings match the platform defaults in both authorities and
        // verify mode, so the configuration adds nothing and loosens nothing.
        QCOMPARE(plain->tls().caCertificates(), QSslConfiguration::defaultConfiguration().caCertificates());
        QCOMPARE(plain->tls().peerVerifyMode(), QSslConfiguration::defaultConfiguration().peerVerifyMode());
    }
};

QTEST_GUILESS_MAIN(TestServiceConfig)
#include "tst_service_config.moc"
