#pragma once
// The loader thread that builds the start program's core while the loading screen is on show.

#include <QThread>

#include <functional>
#include <memory>

#include "kickoff/kickoff_export.h"
#include "kickoff/loaded_core.h"

class QCoreApplication;

namespace kickoff {

// The start program's main class: builds the core from the application object and the loading
// screen (none when there is no screen). Called once, on the loader thread. A failure is an
// exception, or a null result.
using MainClass = std::function<std::unique_ptr<LoadedCore>(QCoreApplication *app, QObject *splash)>;

// Construct, connect progress and finished, start(), and keep the loader alive until its thread
// has ended (QThread::wait, or QThread's own end notification). A loader serves one start-up.
//
// Receivers on the GUI thread get, in this order: progress 5, progress 90 once the core is
// built, progress 100 when it is valid, and then finished exactly once, with the core or with
// none. A failure (an exception from the main class or from is_valid, or no object) prints one
// line "Loader error: <message>" on standard output and ends in finished with none; nothing
// escapes the thread.
class KICKOFF_EXPORT AppLoader : public QThread {
    Q_OBJECT

public:
    AppLoader(QCoreApplication *app, MainClass main_class, QObject *splash = nullptr);

signals:
    void progress(int percent);
    // The core, already living on the GUI thread, or nullptr. The receiver owns the core.
    // Hides QThread's own argument-less finished, which still fires when the thread has ended.
    void finished(kickoff::LoadedCore *core);

protected:
    void run() override;

private:
    std::unique_ptr<LoadedCore> build_checked_core();

    QCoreApplication *const app;
    QObject *const splash;
    const MainClass main_class;
};

} // namespace kickoff
