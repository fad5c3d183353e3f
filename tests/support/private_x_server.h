#pragma once
// A private X server for tests that need a real display: Xvfb picks a free display number,
// writes it to the pipe named by -displayfd, and DISPLAY points at it for this process and the
// programs it starts. The server is stopped when the object goes away, or with the test however
// it ends. Like a desktop's server it never resets when its last client leaves: a reset refuses
// the next program that starts meanwhile. Its keys do not repeat: on a busy machine the release
// of a key a test types can come late enough for the key to repeat ("+ssssig").

#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <unistd.h>

class PrivateXServer
{
public:
    explicit PrivateXServer(const QString &screen = QStringLiteral("1920x1080x24"))
    {
        // A test that ends without unwinding (exit() on a bad argument, Qt Test's abort at a
        // function's time limit, a crash, CTest's kill) takes the server with it, rather than
        // leaving it running for good.
        const pid_t test = getpid();
        server_.setChildProcessModifier([test] {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != test)
                _exit(1);
        });
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-r")});
        // Xvfb says its number once it is ready, which on a loaded machine takes many seconds: the
        // wait ends on the number, or once the server has said nothing for a minute.
        if (!server_.waitForStarted(60000))
            return;
        QByteArray number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(60000))
            number += server_.readAllStandardOutput();
        number = number.trimmed();
        if (number.isEmpty())
            return;
        qputenv("DISPLAY", ":" + number);
        qputenv("QT_QPA_PLATFORM", "xcb");
        running_ = true;
    }

    ~PrivateXServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(2000);
    }

    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    bool running() const { return running_; }
    qint64 process_id() const { return server_.processId(); }

private:
    QProcess server_;
    bool running_ = false;
};

// The main() of a test that needs a real display: runs TestObject on a private X server.
template <typename TestObject>
int exec_on_private_display(int argc, char **argv)
{
    PrivateXServer display;
    if (!display.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}
