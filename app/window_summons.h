#pragma once
// A second start of the program asks the running one to bring its window to the front, through
// a local socket that only this user can reach.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace app {

// The running program's end: emits summoned() when a second start asks for the window.
class WindowSummons final : public QObject {
    Q_OBJECT

public:
    explicit WindowSummons(QObject *parent = nullptr);

    // Starts listening; false when the name cannot be taken (the second start then only hears
    // that the program runs).
    bool listen();
    // Stops listening and frees the name for a new run of the program.
    void close();

signals:
    void summoned();

private:
    QLocalServer server_;
};

// The second start's end: asks the running program to show its window; true when it answered.
bool summon_running_window();

// The socket's name: one per user folder, so that two users of one machine never meet, whatever
// path leads to the folder.
QString summons_name();

} // namespace app
