// The running program's end of a second start's summons: the one request line brings the window
// forward and is answered; any other input is refused and the connection closed, so a client
// that never sends a line break is not kept, nor its bytes.

#include "window_summons.h"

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
};

QTEST_GUILESS_MAIN(TestWindowSummons)
#include "tst_window_summons.moc"
