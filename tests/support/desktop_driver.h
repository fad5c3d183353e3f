#pragma once
// Driving the windows of other programs on the test's X server the way a user does: a window
// manager, finding windows with xdotool and where they lie with xwininfo, the mouse and the keys.

#include <QHash>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>

namespace desktop {

// How long a step on the test's desktop may take: long enough that a loaded machine never fails
// it, short enough that a real fault shows.
inline constexpr int PATIENCE_MS = 30000;

// Waits for a tool to end while this process goes on handling its own events: the tool may type
// into one of the test's windows, and the program it drives may meanwhile ask the test for the
// clipboard it owns.
inline bool finished(QProcess &process, int timeout_ms = 60000)
{
    if (!process.waitForStarted())
        return false;
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeout_ms)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit;
}

inline bool run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return finished(tool) && tool.exitCode() == 0;
}

// What xdotool prints, trimmed.
inline QString xdotool_output(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    finished(xdotool);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// The visible windows of process pid, optionally only those whose title matches the regular
// expression title.
inline QStringList windows_of(qint64 pid, const QString &title = {})
{
    QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                       QString::number(pid)};
    // Every criterion must match, not just one of them.
    if (!title.isEmpty())
        search << QStringLiteral("--all") << QStringLiteral("--name") << title;
    return xdotool_output(search).split(u'\n', Qt::SkipEmptyParts);
}

// The window the window manager made active.
inline QString active_window()
{
    return xdotool_output({QStringLiteral("getactivewindow")});
}

// The window that takes the keys; without a window manager, the only sign of which is in front.
inline QString focused_window()
{
    return xdotool_output({QStringLiteral("getwindowfocus")});
}

// Where the window's inside lies on the screen; xwininfo counts the window manager's frame
// once, where xdotool's geometry counts it twice.
inline QRect geometry_of(const QString &id)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    finished(xwininfo);
    QHash<QString, int> values;
    for (const QString &line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split(u'\n')) {
        const QStringList pair = line.split(u':');
        if (pair.size() == 2)
            values[pair[0].trimmed()] = pair[1].trimmed().toInt();
    }
    return {values[QStringLiteral("Absolute upper-left X")], values[QStringLiteral("Absolute upper-left Y")],
            values[QStringLiteral("Width")], values[QStringLiteral("Height")]};
}

inline bool click_at(QPoint screen)
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screen.x()),
                QString::number(screen.y()), QStringLiteral("click"), QStringLiteral("1")});
}

inline bool type_text(const QString &text)
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// Keys one after the other, separated by spaces ("Tab Tab").
inline bool press_keys(const QString &keys)
{
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys.split(u' '));
}

// openbox for as long as the object lives; started() waits until it manages the screen and takes
// its keys.
class WindowManager {
public:
    ~WindowManager()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(2000);
    }

    bool started()
    {
        process_.start(QStringLiteral("openbox"), {});
        if (!process_.waitForStarted())
            return false;
        // A window manager announces itself on the root window.
        if (!QTest::qWaitFor([] { return root_property("_NET_SUPPORTING_WM_CHECK").contains("window id"); }, 10000))
            return false;
        // openbox announces itself before it takes its key bindings, and a key pressed in between
        // (Alt+F4) goes to the window in front instead. Its show-desktop key, pressed until it
        // acts, tells when it has taken them; a second press puts the desktop back.
        const bool keys_taken = QTest::qWaitFor(
            [] {
                if (showing_desktop())
                    return true;
                return press_keys(QStringLiteral("super+d")) && QTest::qWaitFor(showing_desktop, 2000);
            },
            PATIENCE_MS);
        return keys_taken && press_keys(QStringLiteral("super+d"))
            && QTest::qWaitFor([] { return !showing_desktop(); }, PATIENCE_MS);
    }

private:
    static QByteArray root_property(const char *name)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QLatin1String(name)});
        finished(xprop);
        return xprop.readAllStandardOutput();
    }

    static bool showing_desktop() { return root_property("_NET_SHOWING_DESKTOP").trimmed().endsWith("= 1"); }

    QProcess process_;
};

} // namespace desktop
