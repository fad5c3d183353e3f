// A second start while the running program holds its lock but does not answer its summons yet
// (it has just taken the lock) or any more (it is ending): the second start asks again, and
// brings the window forward once the program listens, or runs itself once the lock is let go.
// This test is the running program; the second start is the real program, offscreen.

#include "single_instance.h"
#include "window_summons.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int PATIENCE_MS = 30000;

} // namespace

class TestSecondStart : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;

    // Reads the program's error output until it holds awaited, handling this test's events
    // meanwhile; false when the program ended or stayed silent first.
    static bool await_errors(QProcess &program, QByteArray &errors, const QByteArray &awaited)
    {
        const bool seen_or_ended = QTest::qWaitFor(
            [&] {
                errors += program.readAllStandardError();
                return errors.contains(awaited) || program.state() == QProcess::NotRunning;
            },
            PATIENCE_MS);
        return seen_or_ended && errors.contains(awaited);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data_home.isValid());
        qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
    }
    void cleanup() { app::release_single_instance(); }

    void running_program_answers_late_data()
    {
        QTest::addColumn<bool>("ends"); // the running program lets its lock go instead of listening
        QTest::newRow("starting: it listens after the first summons") << false;
        QTest::newRow("ending: it lets its lock go after the first summons") << true;
    }
    void running_program_answers_late()
    {
        QFETCH(bool, ends);
        QVERIFY(app::claim_single_instance().granted);
        app::WindowSummons summons;
        QSignalSpy summoned(&summons, &app::WindowSummons::summoned);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_LOGGING_RULES", "zub.app.debug=true");
        env.insert("DISPLAY", QString()); // no keyboard to listen to: the program says so once it runs
        second.setProcessEnvironment(env);
        second.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(second.waitForStarted());
        QByteArray errors;
        const bool asked_again = await_errors(second, errors, "does not answer yet");
        if (ends)
            app::release_single_instance();
        else
            QVERIFY(summons.listen());
        const QByteArray outcome = ends ? "cannot listen" : "brought to the front";
        const bool done = asked_again && await_errors(second, errors, outcome);
        // Having run as the program, the second start holds the lock until it is ended.
        const QString holder = QString("(process %1)").arg(second.processId());
        const QString refusal = ends ? app::claim_single_instance().message : QString();
        if (ends || !done)
            second.terminate();
        const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, PATIENCE_MS);
        if (!ended)
            second.kill();
        second.waitForFinished(PATIENCE_MS);
        QVERIFY2(done, errors.constData());
        QVERIFY(ended);

        if (ends) {
            QVERIFY2(refusal.contains(holder), qPrintable(refusal));
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(summoned.size(), 0);
        } else {
            QCOMPARE(second.exitCode(), 1);
            QCOMPARE(summoned.size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestSecondStart)
#include "tst_second_start.moc"
