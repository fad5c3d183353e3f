// The running program's end of a second start's summons: the one request line brings the window
// forward and is answered; any other input is refused and the connection closed, so a client
// that never sends a line break is not kept, nor its bytes. A second start finds the running
// program by its folder, whatever path leads there.

#include "scoped_env.h"
#include "window_summons.h"

#include <resources/user_folder.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestWindowSummons : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", data_home.path().toUtf8()); }

    void what_the_window_takes_data()
    {
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<bool>("summoned");
        QTest::newRow("the request") << QByteArrayList{"show\n"} << true;
        QTest::newRow("the request in two writes") << QByteArrayList{"sh", "ow\n"} << true;
        QTest::newRow("another line") << QByteArrayList{"hello\n"} << false;
        QTest::newRow("a megabyte without a line break") << QByteArrayList{QByteArray(1 << 20, 'x')} << false;
    }
    void what_the_window_takes()
    {
        QFETCH(QByteArrayList, writes);
        QFETCH(bool, summoned);
        app::WindowSummons summons;
        QVERIFY(summons.listen());
        QSignalSpy summons_spy(&summons, &app::WindowSummons::summoned);

        QLocalSocket client;
        client.connectToServer(app::summons_name());
        QVERIFY(client.waitForConnected());
        for (const QByteArray &bytes : writes) {
            client.write(bytes);
            QTRY_VERIFY(client.bytesToWrite() == 0 || client.state() != QLocalSocket::ConnectedState);
        }
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(summons_spy.size(), summoned ? 1 : 0);
        QCOMPARE(client.readAll(), summoned ? QByteArray("shown\n") : QByteArray());
    }

    // The running program's data folder is <scratch>/home/ZubDesk; the second start reaches it,
    // or another one, through its own XDG_DATA_HOME.
    void a_second_start_reaches_the_running_window_data()
    {
        QTest::addColumn<QString>("second_data_home"); // relative to the scratch folder
        QTest::addColumn<bool>("reached");
        QTest::newRow("the same path") << "home" << true;
        QTest::newRow("with a trailing slash") << "home/" << true;
        QTest::newRow("with a dot folder") << "./home" << true;
        QTest::newRow("through a symbolic link") << "link" << true;
        QTest::newRow("another user's folder") << "other" << false;
    }
    void a_second_start_reaches_the_running_window()
    {
        QFETCH(QString, second_data_home);
        QFETCH(bool, reached);
        QTemporaryDir scratch;
        const QString home = scratch.filePath("home");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QFile::link(home, scratch.filePath("link")));
        QVERIFY(QDir().mkpath(scratch.filePath("other")));
        app::WindowSummons summons;
        {
            const ScopedEnv running("XDG_DATA_HOME", home);
            QVERIFY(resources::ensure_user_folder());
            QVERIFY(summons.listen());
        }
        const ScopedEnv second("XDG_DATA_HOME", scratch.path() + '/' + second_data_home);
        QVERIFY(resources::ensure_user_folder());
        QLocalSocket second_start;
        second_start.connectToServer(app::summons_name());
        QCOMPARE(second_start.waitForConnected(), reached);
    }
};

QTEST_GUILESS_MAIN(TestWindowSummons)
#include "tst_window_summons.moc"
