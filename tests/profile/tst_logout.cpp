// Logout in a child process that stands in for the start program: the host is asked first, the
// session file goes, the single-instance lock is released and the program is replaced by a new run
// of itself with argument 0 its own path and the first run's other arguments once.
#include "scoped_env.h"

#include <gatehouse/session.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct LogoutRun {
    QTemporaryDir home;
    ScopedEnv data_home{"XDG_DATA_HOME", home.path()};
    QString record_path = QDir(home.path()).filePath(QStringLiteral("record.txt"));
    ScopedEnv record_env{"PROFILE_LOGOUT_RECORD", record_path};

    // Runs the child (or a copy of it) with arguments to its end; its exit code.
    int run(const QStringList &arguments, const QString &program = qEnvironmentVariable("PROFILE_LOGOUT_CHILD"))
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, arguments);
        if (!child.waitForFinished(60000))
            return -1;
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    }

    QList<QByteArray> lines() const
    {
        QFile file(record_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().split('\n') : QList<QByteArray>();
    }

    static QStringList arguments_of(const QByteArray &line)
    {
        QStringList list;
        for (const QJsonValue &value : QJsonDocument::fromJson(line).array())
            list << value.toString();
        return list;
    }
};

const QStringList ARGUMENTS = {QStringLiteral("--library"), QStringLiteral("two words"), QString(),
                               QStringLiteral("k\u00f8benhavn")};

} // namespace

class TestLogout : public QObject {
    Q_OBJECT

private slots:
    void logout_replaces_the_program_with_a_new_run()
    {
        LogoutRun logout;
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), QStringLiteral("secret")));
        QVERIFY(QFile::exists(gatehouse::session_file()));

        QCOMPARE(logout.run(ARGUMENTS), 0);

        const QList<QByteArray> lines = logout.lines();
        QCOMPARE(lines.size(), 5);
        const QString program = QFileInfo(qEnvironmentVariable("PROFILE_LOGOUT_CHILD")).canonicalFilePath();
        QCOMPARE(LogoutRun::arguments_of(lines[0]).mid(1), ARGUMENTS);
        QCOMPARE(lines[1], QByteArray("asked host"));
        QCOMPARE(lines[2], QByteArray("signed out"));
        QCOMPARE(lines[3], QByteArray("released"));
        // The new run: its own path once as argument 0, then the same arguments.
        const QStringList second = LogoutRun::arguments_of(lines[4]);
        QCOMPARE(QFileInfo(second.value(0)).canonicalFilePath(), program);
        QVERIFY(QFileInfo(second.value(0)).isAbsolute());
        QCOMPARE(second.mid(1), ARGUMENTS);
        QVERIFY(!QFile::exists(gatehouse::session_file()));
    }

    void logout_without_a_session_file_still_restarts()
    {
        LogoutRun logout;
        QCOMPARE(logout.run({}), 0);
        const QList<QByteArray> lines = logout.lines();
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2], QByteArray("signed out"));
        QCOMPARE(LogoutRun::arguments_of(lines[4]).size(), 1);
    }

    void a_host_that_refuses_keeps_the_user_signed_in()
    {
        LogoutRun logout;
        ScopedEnv refuse("PROFILE_LOGOUT_HOST", QStringLiteral("refuse"));
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), QStringLiteral("secret")));
        QCOMPARE(logout.run(ARGUMENTS), 3);
        const QList<QByteArray> lines = logout.lines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QByteArray("asked host"));
        QCOMPARE(lines[2], QByteArray("returned"));
        QVERIFY(QFile::exists(gatehouse::session_file()));
    }

    void a_new_run_that_cannot_start_ends_the_program()
    {
        // Signed out and without its lock, a run left going would expand every command a second
        // time beside the next start of the program.
        LogoutRun logout;
        ScopedEnv gone("PROFILE_LOGOUT_GONE", QStringLiteral("1"));
        const QString copy = QDir(logout.home.path()).filePath(QStringLiteral("child"));
        QVERIFY(QFile::copy(qEnvironmentVariable("PROFILE_LOGOUT_CHILD"), copy));
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), QStringLiteral("secret")));

        QCOMPARE(logout.run(ARGUMENTS, copy), 1);

        const QList<QByteArray> lines = logout.lines();
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[2], QByteArray("signed out"));
        QCOMPARE(lines[3], QByteArray("released"));
        QVERIFY2(lines[4].startsWith("told: ") && lines[4].contains("cannot be started again")
                     && lines[4].contains("closes now"),
                 lines[4].constData());
        QCOMPARE(lines[5], QByteArray("returned"));
        QVERIFY(!QFile::exists(gatehouse::session_file()));
    }
};

QTEST_GUILESS_MAIN(TestLogout)
#include "tst_logout.moc"
