// Failure texts lose URL queries and every secret, however the secret is spelled.
#include "services/scrubber.h"

#include <QTest>

// Each row runs Scrubber::clean with its own list of secrets and compares the whole result.
class TestScrubber : public QObject {
    Q_OBJECT

private slots:
    void clean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("expected");

        const QStringList code{QStringLiteral("abc-DEF==")};
        // The query is removed from "?" up to the next space, which takes the secret with it,
        // while the text after the URL stays.
        QTest::newRow("Qt transfer error with the URL")
            << "Error transferring https://127.0.0.1:4431/api/validate_login_v2?code=abc-DEF== - server replied: Bad"
            << code << "Error transferring https://127.0.0.1:4431/api/validate_login_v2 - server replied: Bad";
        // The encoded "=" matches in both spellings, %3d and %3D.
        QTest::newRow("percent-encoded secret, either case")
            << "key abc-DEF%3d%3D leaked" << code << "key [hidden] leaked";
        QTest::newRow("secret outside any URL") << "bad code abc-DEF== given" << code << "bad code [hidden] given";
        // With no secrets at all, the query is still cut from a target that has no scheme or host.
        QTest::newRow("error page echoes the request target")
            << "<p>The URL /v1beta/models/x:streamGenerateContent?alt=sse&key=K1 was not found.</p>" << QStringList{}
            << "<p>The URL /v1beta/models/x:streamGenerateContent was not found.</p>";
        // The fragment is dropped, and the closing quote after it is kept.
        QTest::newRow("quoted link with a fragment")
            << "see \"https://h/p#frag\" now" << QStringList{} << "see \"https://h/p\" now";
        QTest::newRow("empty secret is ignored") << "plain text" << QStringList{QString()} << "plain text";
        // The longer secret is hidden whole; no "-long" tail is left behind after the shorter one.
        QTest::newRow("a secret inside a longer secret")
            << "K1 and K1-long" << QStringList{"K1", "K1-long"} << "[hidden] and [hidden]";
        QTest::newRow("a percent-encoded secret inside a longer one")
            << "K=1 and K=1&long encoded: K%3D1 and K%3D1%26long" << QStringList{"K=1", "K=1&long"}
            << "[hidden] and [hidden] encoded: [hidden] and [hidden]";
        // A "?" with no URL text around it is left as it is.
        QTest::newRow("plain question stays")
            << "Connection refused. Retry?" << QStringList{} << "Connection refused. Retry?";
    }

    void clean()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, secrets);
        QFETCH(QString, expected);
        QCOMPARE(services::Scrubber(secrets).clean(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestScrubber)
#include "tst_scrubber.moc"
