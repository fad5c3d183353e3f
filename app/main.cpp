// Zub Snippets: keeps the snippet library and expands a snippet's command typed anywhere.

#include "logging.h"
#include "snippet_host.h"
#include "snippet_library.h"

#include <hotkeys/hotkeys.h>
#include <resources/resource_root.h>

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
int signal_pipe[2] = {-1, -1};

void on_signal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signal_pipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop; the handler only writes to a pipe.
void quit_on_signals(QCoreApplication &app)
{
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
#else
void on_signal(int)
{
    // Windows runs console control handlers on a thread of their own.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void quit_on_signals(QCoreApplication &)
{
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
}
#endif

bool display_available()
{
#ifdef Q_OS_LINUX
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform.startsWith("xcb")) && qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
#endif
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!display_available()) {
        std::fprintf(stderr, "Zub Snippets needs an X display: set DISPLAY, or start it with scripts/run, "
                             "which uses xvfb-run when there is none.\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Zub Snippets");
    // Where data/ and styles/ were found, for bug reports (QT_LOGGING_RULES="zub.app.debug=true").
    qCDebug(app::lc_app).noquote() << "resource root:" << resources::resource_root();

    app::SnippetLibrary library(app::SnippetLibrary::default_path());
    if (!library.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(library.error()));
        return 1;
    }
    app::SnippetHost host(library);
    hotkeys::register_main_window(&host);
    hotkeys::rebuild_commands(library.command_entries());
    if (!hotkeys::start_command_listener()) {
        std::fprintf(stderr, "Zub Snippets cannot listen to the keyboard: the X server offers no RECORD "
                             "extension or cannot be reached.\n");
        hotkeys::register_main_window(nullptr);
        return 1;
    }
    quit_on_signals(app);
    std::printf("Zub Snippets is listening. Library: %s\n", qPrintable(library.path()));
    std::fflush(stdout);

    const int result = app.exec();
    hotkeys::stop_listener();
    hotkeys::register_main_window(nullptr);
    return result;
}
