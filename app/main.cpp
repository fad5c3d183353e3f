// Zub Snippets: keeps the snippet library and expands a snippet's command typed anywhere.

#include "logging.h"
#include "single_instance.h"
#include "snippet_host.h"
#include "snippet_library.h"

#include <hotkeys/hotkeys.h>
#include <platform/desktop.h>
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

// Said before Qt tries the display itself, which would end the program with an abort.
bool display_available()
{
#ifdef Q_OS_LINUX
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Zub Snippets needs an X display: set DISPLAY, or start it with scripts/run, "
                             "which uses xvfb-run when there is none.\n");
        return false;
    }
    if (!platform::desktop_reachable()) {
        std::fprintf(stderr, "Zub Snippets cannot reach the X server named by DISPLAY (%s): is it running, and may "
                             "this user connect to it?\n",
                     qgetenv("DISPLAY").constData());
        return false;
    }
#endif
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!display_available())
        return 1;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Zub Snippets");
    // Where data/ and styles/ were found, for bug reports (QT_LOGGING_RULES="zub.app.debug=true").
    qCDebug(app::lc_app).noquote() << "resource root:" << resources::resource_root();

    const app::InstanceClaim claim = app::claim_single_instance();
    if (!claim.granted) {
        std::fprintf(stderr, "%s\n", qPrintable(claim.message));
        return 1;
    }
    app::SnippetLibrary library(app::SnippetLibrary::default_path());
    if (!library.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(library.error()));
        return 1;
    }
    app::SnippetHost host(library);
    hotkeys::register_main_window(&host);
    hotkeys::rebuild_commands(library.command_entries());
    QObject::connect(&library, &app::SnippetLibrary::snippets_changed, &library,
                     [&library] { hotkeys::rebuild_commands(library.command_entries()); });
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
    // The last uses reach the file before the program ends.
    library.close();
    return result;
}
