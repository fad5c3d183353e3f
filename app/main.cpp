// Zub Snippets: the loading screen while the library is read, then the main window that edits
// the snippets, and the listener that expands a snippet's command typed anywhere.

#include "host_core.h"
#include "host_window.h"
#include "logging.h"
#include "quit_signals.h"
#include "single_instance.h"
#include "snippet_library.h"
#include "start_claim.h"
#include "theme_choice.h"
#include "window_fit.h"
#include "window_summons.h"

#include <commonwidgets/screen_room.h>
#include <dialogs/app_alert.h>
#include <gatehouse/sign_in_gate.h>
#include <hotkeys/hotkeys.h>
#include <kickoff/app_loader.h>
#include <platform/desktop.h>
#include <relaunch/relaunch.h>
#include <resources/resource_root.h>
#include <shellview/app_theme.h>
#include <shellview/hidden_word.h>
#include <splashboard/loading_screen.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Said before Qt tries the display itself, which would end the program with an abort.
bool display_available()
{
#ifdef Q_OS_LINUX
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "Zub Snippets needs an X display: set DISPLAY, or start it with scripts/run, "
                     "which uses xvfb-run when there is none.\n");
        return false;
    }
    if (!platform::desktop_reachable()) {
        std::fprintf(stderr,
                     "Zub Snippets cannot reach the X server named by DISPLAY (%s): is it running, and may "
                     "this user connect to it?\n",
                     qgetenv("DISPLAY").constData());
        return false;
    }
#endif
    return true;
}

// The dialog that tells why this start ends, in the user's theme: started from a desktop, the
// user sees no error output.
std::unique_ptr<dialogs::AppAlert> start_failure_alert(const QString &title, const QString &message)
{
    shellview::apply_app_theme(app::dark_theme_chosen());
    return dialogs::AppAlert::error(nullptr, title, message);
}

// The window on the GUI thread once the loader has built the core; the listener starts once
// the window is registered, so its first call finds the window.
class Startup final : public QObject {
public:
    Startup(QApplication &app, app::WindowSummons &summons) : app_(app), summons_(summons)
    {
        loader_ = std::make_unique<kickoff::AppLoader>(
            &app_,
            [failure = failure_](QCoreApplication *, QObject *) -> std::unique_ptr<kickoff::LoadedCore> {
                auto core = std::make_unique<app::HostCore>(app::SnippetLibrary::default_path());
                *failure = core->load_error();
                return core;
            },
            &splash_);
        connect(loader_.get(), &kickoff::AppLoader::progress, &splash_, [this](int percent) {
            qCDebug(app::lc_app) << "loading progress" << percent;
            splash_.set_progress(percent);
        });
        connect(loader_.get(), &kickoff::AppLoader::finished, this, &Startup::show_window);
        loader_->start();
    }

    // Whether the loader is still at work and no window has come up: the loading screen was
    // closed, or a quit signal came, during the load.
    bool loading() const { return !window_ && loader_->isRunning(); }

    // Whether the loading screen was closed, or a quit signal came, in the turns it took to show
    // itself: the quit was asked before the event loop ran, and Qt drops such a quit.
    bool closed_before_start() const { return !splash_.isVisible(); }

    ~Startup() override
    {
        loader_->wait();
        // Closed while loading: the core built meanwhile still waits in its queued delivery,
        // which the ended event loop never ran. It is taken in here, to be released, not shown.
        closing_ = true;
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (!window_)
            return;
        hotkeys::stop_listener();
        hotkeys::register_main_window(nullptr);
        shellview::shutdown_word_com_instance();
        // The last uses reach the file before the program ends.
        library_->close();
    }

private:
    void show_window(kickoff::LoadedCore *loaded)
    {
        core_.reset(static_cast<app::HostCore *>(loaded));
        if (closing_)
            return;
        if (!core_) {
            splash_.close();
            report_unreadable_library();
            return;
        }
        library_ = std::make_unique<app::SnippetLibrary>(app::SnippetLibrary::default_path());
        // The listener is set up on this thread; its commands are built on the library's writer
        // thread from then on, and a command typed before they are has its Space wait for them.
        hotkeys::await_commands();
        library_->set_command_sink(
            [](const app::SnippetRecords &records) { hotkeys::rebuild_commands(app::command_entries(records)); });
        if (!library_->load(core_->take_disk(), core_->read(), core_->take_index())) {
            *failure_ = library_->error();
            splash_.close();
            report_unreadable_library();
            return;
        }
        window_ = std::make_unique<app::HostWindow>(*library_, core_->dark_theme());
        hotkeys::register_main_window(window_.get());
        // From now on a second start brings the main window to the front.
        disconnect(&summons_, &app::WindowSummons::summoned, nullptr, nullptr);
        connect(&summons_, &app::WindowSummons::summoned, window_.get(), &app::HostWindow::bring_to_front);
        window_->fit_to_screen(commonwidgets::room_on_screen(*window_));
        app::show_within_screen(*window_);
        // The picker's icons are drawn in the background from now on, so its first opening is quick.
        window_->_warm_emoji_cache();
        splash_.close();
        qCDebug(app::lc_app) << "main window shown";
        if (!hotkeys::start_command_listener()) {
            std::fprintf(stderr,
                         "Zub Snippets cannot listen to the keyboard: the X server offers no RECORD "
                         "extension or cannot be reached. Snippets can be edited but do not expand.\n");
            auto *alert = dialogs::AppAlert::warning(
                              window_.get(), QStringLiteral("Commands do not expand"),
                              QStringLiteral("Zub Snippets cannot listen to the keyboard, so typing a command does "
                                             "not insert its snippet. Your snippets can still be edited."))
                              .release();
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->open();
        } else
            std::printf("Zub Snippets is listening. Library: %s\n", qPrintable(library_->path()));
        std::fflush(stdout);
    }

    // The library file cannot be used: said on the error output and in a dialog, and the
    // program ends without touching the file.
    void report_unreadable_library()
    {
        const QString message = failure_->isEmpty() ? QStringLiteral("The program could not start.") : *failure_;
        std::fprintf(stderr, "%s\n", qPrintable(message));
        auto *alert = start_failure_alert(QStringLiteral("The snippet library cannot be read"),
                                          message
                                              + QStringLiteral("\n\nMend or move the file, then start "
                                                               "Zub Snippets again."))
                          .release();
        alert->setAttribute(Qt::WA_DeleteOnClose);
        connect(alert, &QDialog::finished, &app_, [] { QCoreApplication::exit(1); });
        alert->open();
    }

    QApplication &app_;
    // Written on the loader thread before finished is sent, read after it arrives.
    std::shared_ptr<QString> failure_ = std::make_shared<QString>();
    splashboard::LoadingScreen splash_;
    std::unique_ptr<kickoff::AppLoader> loader_;
    std::unique_ptr<app::HostCore> core_;
    std::unique_ptr<app::SnippetLibrary> library_;
    std::unique_ptr<app::HostWindow> window_;
    app::WindowSummons &summons_;
    bool closing_ = false;
};

// Until the main window is up, a second start brings forward what this run shows: the sign-in
// window with a box or window over it, or the loading screen. A window hidden by a language
// switch stays hidden.
void bring_shown_windows_to_front()
{
    QWidget *in_use = QApplication::activeModalWidget();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        if (!in_use)
            in_use = window;
    }
    if (in_use) {
        in_use->raise();
        in_use->activateWindow();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!display_available())
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zub Snippets");
    // Where data/ and styles/ were found, for bug reports (QT_LOGGING_RULES="zub.app.debug=true").
    qCDebug(app::lc_app).noquote() << "resource root:" << resources::resource_root();
    app::log_focus_changes(app);

    const app::StartClaim claim = app::claim_or_summon();
    if (!claim.lock.granted) {
        std::fprintf(stderr, "%s%s\n", qPrintable(claim.lock.message),
                     claim.summoned ? " Its window was brought to the front." : "");
        // A running program's window coming forward says enough; anything else is said here.
        if (!claim.summoned)
            start_failure_alert(QStringLiteral("Zub Snippets cannot start"), claim.lock.message)->exec();
        return 1;
    }
    app::close_on_signals(app);
    app::WindowSummons summons;
    QObject::connect(&summons, &app::WindowSummons::summoned, &app, bring_shown_windows_to_front);
    summons.listen();
    const auto let_go = [&summons] {
        summons.close();
        app::release_single_instance();
    };
    // A sign-in or logout hands over to a new run, which must be able to take the lock and the
    // summons' name.
    relaunch::set_single_instance_release(let_go);
    if (const std::optional<int> status = gatehouse::run_sign_in_gate())
        return *status;
    int result = 0;
    {
        Startup startup(app, summons);
        if (!startup.closed_before_start())
            result = app.exec();
        if (startup.loading()) {
            // Closed during the load: waiting for the loader kept the program running unseen, and
            // a new start turned away, until a large library or a slow disk was read. The loader
            // only reads (a missing library it makes is written whole or not at all), so the
            // program ends now without it, once a new start can take the lock and the name.
            qCDebug(app::lc_app) << "closed while loading: ending without waiting for the loader";
            let_go();
            std::fflush(nullptr);
            std::_Exit(result);
        }
    }
    return result;
}
