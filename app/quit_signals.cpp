#include "quit_signals.h"

#include <dialogs/app_alert.h>
#include <dialogs/app_input.h>

#include <QApplication>
#include <QWidget>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>

#include <QSocketNotifier>

#include <unistd.h>
#endif

namespace app {

namespace {

// A question open (unsaved changes, a delete, a group's name) would be answered for the user, so
// the signal is dropped while one is open. Otherwise the main window closes first, as at a click on
// its close button: when it stays (Cancel at its question about unsaved changes) the program goes
// on as it was, its other windows (the AI panel and its conversation, the profile window) still
// open. Quitting then closes the rest, a message or the profile window left open included.
void quit_unless_asking()
{
    QWidget *open = QApplication::activeModalWidget();
    if (qobject_cast<const dialogs::AppInput *>(open))
        return;
    if (const auto *alert = qobject_cast<const dialogs::AppAlert *>(open); alert && alert->asks())
        return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->parentWidget() && !window->close())
            return;
    }
    QCoreApplication::quit();
}

#ifdef Q_OS_UNIX
int signal_pipe[2] = {-1, -1};

void on_signal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signal_pipe[1], &byte, 1);
}
#else
void on_signal(int)
{
    // Windows runs console control handlers on a thread of their own.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &quit_unless_asking, Qt::QueuedConnection);
}
#endif

} // namespace

#ifdef Q_OS_UNIX
void close_on_signals(QApplication &application)
{
    // The handler only writes to a pipe, which the new run that logout starts in this process's
    // place does not inherit. Not blocking, so that the bytes of several signals are read at once.
    if (signal_pipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char bytes[64];
        while (read(signal_pipe[0], bytes, sizeof bytes) > 0) {}
        quit_unless_asking();
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The terminal it was started from closing, or the session ending (logind sends it right after
    // SIGTERM): left to its default, it ended the program at once, before the save on its way
    // reached the file and without asking about unsaved changes. Started with nohup, it stays
    // ignored, as asked.
    struct sigaction hangup = {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}
#else
void close_on_signals(QApplication &)
{
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
}
#endif

} // namespace app
