#include "kickoff/app_loader.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "logging.h"

namespace kickoff {
namespace {

// The one place a failed start-up is told: the start program learns of it only from a
// finished without a core.
void print_loader_error(const char *message)
{
    const QByteArray line = QByteArrayLiteral("Loader error: ") + message + '\n';
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);
}

QThread *gui_thread()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        throw std::runtime_error("no application object to hand the core to");
    return application->thread();
}

} // namespace

AppLoader::AppLoader(QCoreApplication *app, MainClass main_class, QObject *splash)
    : QThread(nullptr), app(app), splash(splash), main_class(std::move(main_class))
{
}

void AppLoader::run()
{
    LoadedCore *handed_over = nullptr;
    try {
        handed_over = build_checked_core().release();
    } catch (const std::exception &error) {
        print_loader_error(error.what());
    } catch (...) {
        print_loader_error("unknown error");
    }
    emit finished(handed_over);
}

// The core when it is valid, already on the GUI thread; none when it is not valid, in which
// case it is destroyed here, on the thread it was made on.
std::unique_ptr<LoadedCore> AppLoader::build_checked_core()
{
    emit progress(5);
    qCDebug(lcKickoff) << "constructing the main class";
    std::unique_ptr<LoadedCore> window = main_class(app, splash);
    emit progress(90);
    if (!window)
        throw std::runtime_error("the main class gave no object");
    if (!window->is_valid()) {
        qCDebug(lcKickoff) << "the core is not valid; nothing is handed over";
        return nullptr;
    }
    // Only an object without a parent can move; one left behind would get no events once the
    // loader thread has ended.
    if (window->parent())
        throw std::runtime_error("the core has a parent, so it cannot move to the GUI thread");
    window->moveToThread(gui_thread());
    emit progress(100);
    qCDebug(lcKickoff) << "handing the core over";
    return window;
}

} // namespace kickoff
