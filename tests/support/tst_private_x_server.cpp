// The private X server ends with its test, also when the test ends without unwinding: the same
// program, started again as a test that opens a server and then exits or aborts, leaves no
// server behind.
#include "private_x_server.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The program as such a test: it opens a server, says its display and process and ends as told.
int end_with_a_server(const char *how)
{
    PrivateXServer display;
    if (!display.running())
        return 2;
    std::printf("%s %lld\n", qgetenv("DISPLAY").constData(), display.process_id());
    std::fflush(stdout);
    if (std::strcmp(how, "abort") == 0)
        std::abort();
    std::exit(1);
}

// The server of display ":n" listens on this socket while it runs, and removes it as it ends.
QString socket_file(const QByteArray &display)
{
    return QStringLiteral("/tmp/.X11-unix/X%1").arg(QString::fromLatin1(display.mid(1)));
}

} // namespace

class TestPrivateXServer : public QObject {
    Q_OBJECT

private slots:
    void server_ends_with_its_test_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("exit, as on a bad argument") << "exit";
        QTest::newRow("abort, as at a time limit") << "abort";
    }
    void server_ends_with_its_test()
    {
        QFETCH(QString, how);
        QProcess test;
        test.start(QCoreApplication::applicationFilePath(), {"--end-with-a-server", how});
        QVERIFY(test.waitForFinished(60000));
        const QList<QByteArray> said = test.readAllStandardOutput().trimmed().split(' ');
        QVERIFY2(said.size() == 2 && said[0].startsWith(':'), test.readAllStandardError().constData());
        const QByteArray display = said[0];
        const QString socket = socket_file(display);
        const bool ended = QTest::qWaitFor([&] { return !QFile::exists(socket); }, 10000);
        if (!ended)
            ::kill(pid_t(said[1].toLongLong()), SIGTERM); // so that a failure leaves nothing running either
        QVERIFY2(ended, qPrintable(display + " still runs after its test ended"));
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--end-with-a-server") == 0)
        return end_with_a_server(argv[2]);
    QCoreApplication app(argc, argv);
    TestPrivateXServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_private_x_server.moc"
