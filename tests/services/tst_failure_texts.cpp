// Failure texts as the user reads them: cut to a readable length after their secrets are hidden,
// and the words they use for a size limit and a wait.
#include "services/reply_limits.h"
#include "services/result.h"
#include "services/scrubber.h"

#include <QTest>

using services::FAILURE_TEXT_CHARS;

class TestFailureTexts : public QObject {
    Q_OBJECT

private slots:
    void long_texts_are_cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        const QString limit_long(FAILURE_TEXT_CHARS, u'a');
        QTest::newRow("short") << "500: Internal trouble"
                               << "500: Internal trouble";
        QTest::newRow("exactly the limit") << limit_long << limit_long;
        QTest::newRow("a character more") << limit_long + u'b' << limit_long + u'\u2026';
        // An emoji outside the Basic Multilingual Plane is one character and is never split.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("astral characters count once")
            << emoji.repeated(FAILURE_TEXT_CHARS + 1) << emoji.repeated(FAILURE_TEXT_CHARS) + u'\u2026';
        QTest::newRow("a megabyte") << QString(1'000'000, u'z') << QString(FAILURE_TEXT_CHARS, u'z') + u'\u2026';
    }

    void long_texts_are_cut()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(services::ServiceError(text).text(), shown);
    }

    // A secret across the place of the cut is hidden first, so no start of it is left.
    void secrets_are_hidden_before_the_cut()
    {
        const QString secret = QStringLiteral("AIzaSecretKey-0123456789");
        const QString before(FAILURE_TEXT_CHARS - 4, u'x');
        const services::Scrubber scrubber(QStringList{secret});
        const QString shown = scrubber.error(before + secret + QString(900, u'y')).text();
        QCOMPARE(shown, before + QStringLiteral("[hid\u2026"));
    }

    void limits_in_words_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("words");
        QTest::newRow("one second") << qint64(1000) << "1 second";
        QTest::newRow("the reset requests' wait") << qint64(10000) << "10 seconds";
        QTest::newRow("a minute") << qint64(60000) << "60 seconds";
        QTest::newRow("part of a second") << qint64(300) << "0.3 seconds";
        QTest::newRow("a second and a half") << qint64(1500) << "1.5 seconds";
    }

    void limits_in_words()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, words);
        QCOMPARE(services::seconds_text(std::chrono::milliseconds(milliseconds)), words);
    }

    void sizes_in_words_data()
    {
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<QString>("words");
        QTest::newRow("64 KiB") << qsizetype(64 * 1024) << "64 KiB";
        QTest::newRow("1 MiB") << qsizetype(1024 * 1024) << "1 MiB";
        QTest::newRow("16 MiB") << qsizetype(16 * 1024 * 1024) << "16 MiB";
    }

    void sizes_in_words()
    {
        QFETCH(qsizetype, bytes);
        QFETCH(QString, words);
        QCOMPARE(services::size_text(bytes), words);
    }
};

QTEST_GUILESS_MAIN(TestFailureTexts)
#include "tst_failure_texts.moc"
