// The X11 window probe on a private X server, with two windows of this test's own: the title and
// the process asked for with a window's class are that window's, whichever window is asked next,
// and whichever window the last probe found in front. Keys the keyboard sends only to one window
// reach it while it is in front, and no window once another has come forward, whether the keyboard
// holds the user's keys or not, and whichever kind of probe names the window; keys due at the end
// of a pause go no sooner; a later hold holds them where the focus is then.

#include "private_x_server.h"

#include <platform/keyboard.h>
#include <platform/window.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// What the probe is asked, in order, of window 0 or 1. InFront brings the window to the front and
// asks which window is there.
enum class Ask { Class, Title, Process, Foreground, InFront };

struct Question {
    Ask ask;
    int window;
};

// Notes the keys pressed in the windows it watches, by window.
class KeyNotes : public QObject {
public:
    std::map<QObject *, QList<int>> pressed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            pressed[watched].append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
};

// A probe of another kind than the system's own: it names the window it is told is in front.
class ToldProbe final : public platform::WindowProbe {
public:
    explicit ToldProbe(platform::WindowHandle front) : front_(front) {}
    platform::WindowHandle foreground() override { return front_; }
    std::string class_name(platform::WindowHandle) override { return {}; }
    std::string title(platform::WindowHandle) override { return {}; }
    platform::WindowHandle focused_control(platform::WindowHandle) override { return 0; }
    std::string process_image(platform::WindowHandle) override { return {}; }

private:
    platform::WindowHandle front_;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Question>)
Q_DECLARE_METATYPE(platform::Sent)

class TestX11WindowProbe : public QObject {
    Q_OBJECT

    std::array<std::unique_ptr<QWidget>, 2> windows_;

    std::string expected(const Question &question) const
    {
        const QWidget &window = *windows_[std::size_t(question.window)];
        switch (question.ask) {
        case Ask::Class: return QGuiApplication::applicationName().toStdString();
        case Ask::Title: return window.windowTitle().toStdString();
        case Ask::Process: return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString();
        case Ask::Foreground:
        case Ask::InFront: break;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        for (int i = 0; i < 2; ++i) {
            windows_[std::size_t(i)] = std::make_unique<QWidget>();
            windows_[std::size_t(i)]->setWindowTitle(QStringLiteral("Window %1 – ü").arg(i));
            windows_[std::size_t(i)]->setGeometry(40 + 300 * i, 40, 200, 100);
            windows_[std::size_t(i)]->show();
            QVERIFY(QTest::qWaitForWindowExposed(windows_[std::size_t(i)].get()));
        }
    }

    void cleanupTestCase()
    {
        for (auto &window : windows_)
            window.reset();
    }

    void answers_the_window_asked_data()
    {
        QTest::addColumn<std::vector<Question>>("questions");
        using enum Ask;
        QTest::newRow("class, title, process") << std::vector<Question>{{Class, 0}, {Title, 0}, {Process, 0}};
        QTest::newRow("title and process alone") << std::vector<Question>{{Title, 1}, {Process, 1}};
        QTest::newRow("the title twice") << std::vector<Question>{{Class, 0}, {Title, 0}, {Title, 0}};
        QTest::newRow("another window after the class")
            << std::vector<Question>{{Class, 0}, {Title, 1}, {Process, 1}, {Title, 0}};
        QTest::newRow("the class of one, then of the other")
            << std::vector<Question>{{Class, 0}, {Class, 1}, {Title, 1}, {Title, 0}};
        QTest::newRow("a new probe between") << std::vector<Question>{{Class, 0}, {Foreground, 0}, {Title, 0}};
        QTest::newRow("the same window in front again")
            << std::vector<Question>{{InFront, 0}, {Class, 0}, {Title, 0}, {InFront, 0}, {Class, 0}, {Process, 0}};
        QTest::newRow("another window in front than last time") << std::vector<Question>{
            {InFront, 0}, {Class, 0}, {Title, 0}, {Process, 0}, {InFront, 1}, {Title, 1}, {Class, 1}, {Process, 1}};
        QTest::newRow("the window in front, then questions about the other")
            << std::vector<Question>{{InFront, 0}, {InFront, 1}, {Title, 0}, {Class, 1}, {Title, 1}};
    }

    void answers_the_window_asked()
    {
        QFETCH(std::vector<Question>, questions);
        const auto probe = platform::make_native_window_probe();
        for (const Question &question : questions) {
            const auto window = platform::WindowHandle(windows_[std::size_t(question.window)]->winId());
            switch (question.ask) {
            case Ask::Class: QCOMPARE(probe->class_name(window), expected(question)); break;
            case Ask::Title: QCOMPARE(probe->title(window), expected(question)); break;
            case Ask::Process: QCOMPARE(probe->process_image(window), expected(question)); break;
            case Ask::Foreground: probe->foreground(); break;
            case Ask::InFront:
                windows_[std::size_t(question.window)]->activateWindow();
                QTRY_VERIFY(windows_[std::size_t(question.window)]->isActiveWindow());
                QCOMPARE(probe->foreground(), window);
                break;
            }
        }
    }

    void keys_go_only_to_the_window_in_front_data()
    {
        QTest::addColumn<int>("front");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("own_probe");
        QTest::addColumn<platform::Sent>("sent");
        QTest::addColumn<int>("pause_ms"); // the keys are due at the end of a pause this long
        QTest::newRow("the window in front") << 0 << false << true << platform::Sent::Keys << 0;
        QTest::newRow("another window in front") << 1 << false << true << platform::Sent::WindowLeft << 0;
        QTest::newRow("the window in front, keys held") << 0 << true << true << platform::Sent::Keys << 0;
        QTest::newRow("another window in front, keys held") << 1 << true << true << platform::Sent::WindowLeft << 0;
        QTest::newRow("another probe names the window") << 0 << false << false << platform::Sent::Keys << 0;
        QTest::newRow("another probe names another window") << 1 << false << false << platform::Sent::WindowLeft << 0;
        QTest::newRow("the window in front, after a pause") << 0 << false << true << platform::Sent::Keys << 10;
        QTest::newRow("the window in front, keys held, after a pause")
            << 0 << true << true << platform::Sent::Keys << 10;
        QTest::newRow("another window in front, keys held, after a pause")
            << 1 << true << true << platform::Sent::WindowLeft << 10;
        QTest::newRow("another probe names the window, after a pause")
            << 0 << false << false << platform::Sent::Keys << 10;
    }

    // The keys are for window 0; window front is brought forward first.
    void keys_go_only_to_the_window_in_front()
    {
        QFETCH(int, front);
        QFETCH(bool, held);
        QFETCH(bool, own_probe);
        QFETCH(platform::Sent, sent);
        QFETCH(int, pause_ms);
        QWidget &in_front = *windows_[std::size_t(front)];
        in_front.activateWindow();
        QTRY_VERIFY(in_front.isActiveWindow());
        KeyNotes notes;
        for (auto &window : windows_)
            window->installEventFilter(&notes);

        const auto keyboard = platform::make_native_keyboard();
        const auto handle = [this](int window) {
            return platform::WindowHandle(windows_[std::size_t(window)]->winId());
        };
        const std::unique_ptr<platform::WindowProbe> probe =
            own_probe ? platform::make_native_window_probe() : std::make_unique<ToldProbe>(handle(front));
        if (held)
            QVERIFY(keyboard->hold_keys());
        std::optional<std::chrono::steady_clock::time_point> due;
        if (pause_ms > 0) {
            // As the listener does, the pause is slept until the look is to be asked.
            due = std::chrono::steady_clock::now() + std::chrono::milliseconds(pause_ms);
            std::this_thread::sleep_until(*due - keyboard->look_ahead());
        }
        QCOMPARE(keyboard->send_to("backspace", handle(0), *probe, due), sent);
        // The look may be answered before the pause ends; the keys never go before it.
        if (due)
            QVERIFY(std::chrono::steady_clock::now() >= *due);
        // A key sent after it reaches the window in front after the Backspace, had that been sent.
        QVERIFY(keyboard->send("esc"));
        if (held)
            QVERIFY(keyboard->release_keys());
        QTRY_VERIFY(notes.pressed[&in_front].contains(Qt::Key_Escape));
        const QList<int> expected =
            sent == platform::Sent::Keys ? QList<int>{Qt::Key_Backspace, Qt::Key_Escape} : QList<int>{Qt::Key_Escape};
        QCOMPARE(notes.pressed[&in_front], expected);
        QCOMPARE(notes.pressed[windows_[std::size_t(1 - front)].get()], QList<int>{});
    }

    // The thread that sends keys due at a pause's end can wake for their look later than it was
    // to be asked (a busy computer): the keys go late, and the looks after them are asked that
    // much earlier, up to a millisecond ahead of their keys.
    void a_look_asked_late_is_asked_earlier_next_time()
    {
        windows_[0]->activateWindow();
        QTRY_VERIFY(windows_[0]->isActiveWindow());
        KeyNotes notes;
        windows_[0]->installEventFilter(&notes);
        const auto keyboard = platform::make_native_keyboard();
        const auto probe = platform::make_native_window_probe();
        // The pause ended 5 ms ago.
        const auto due = std::chrono::steady_clock::now() - std::chrono::milliseconds(5);
        QCOMPARE(keyboard->send_to("backspace", platform::WindowHandle(windows_[0]->winId()), *probe, due),
                 platform::Sent::Keys);
        QCOMPARE(keyboard->look_ahead(), std::chrono::microseconds(1000));
        QTRY_COMPARE(notes.pressed[windows_[0].get()], QList<int>{Qt::Key_Backspace});
    }

    void a_later_hold_takes_the_keys_where_the_focus_is_now_data()
    {
        QTest::addColumn<int>("second"); // the window in front at the second hold
        QTest::newRow("the same window") << 0;
        QTest::newRow("another window") << 1;
    }

    // A hold first tries the window of the last hold: when the focus has moved since, it holds
    // the keys on the window in front now, and the keys sent go there.
    void a_later_hold_takes_the_keys_where_the_focus_is_now()
    {
        QFETCH(int, second);
        const auto keyboard = platform::make_native_keyboard();
        const auto probe = platform::make_native_window_probe();
        windows_[0]->activateWindow();
        QTRY_VERIFY(windows_[0]->isActiveWindow());
        QVERIFY(keyboard->hold_keys());
        QVERIFY(keyboard->release_keys());

        QWidget &in_front = *windows_[std::size_t(second)];
        in_front.activateWindow();
        QTRY_VERIFY(in_front.isActiveWindow());
        KeyNotes notes;
        for (auto &window : windows_)
            window->installEventFilter(&notes);
        QVERIFY(keyboard->hold_keys());
        QCOMPARE(keyboard->send_to("backspace", platform::WindowHandle(in_front.winId()), *probe),
                 platform::Sent::Keys);
        QVERIFY(keyboard->release_keys());
        QVERIFY(keyboard->send("esc"));
        QTRY_VERIFY(notes.pressed[&in_front].contains(Qt::Key_Escape));
        QCOMPARE(notes.pressed[&in_front], (QList<int>{Qt::Key_Backspace, Qt::Key_Escape}));
        QCOMPARE(notes.pressed[windows_[std::size_t(1 - second)].get()], QList<int>{});
        QVERIFY(in_front.isActiveWindow());
    }

    // A window that is gone gives empty answers, asked ahead or not.
    void window_gone()
    {
        auto gone = std::make_unique<QWidget>();
        gone->setWindowTitle(QStringLiteral("gone"));
        gone->show();
        QVERIFY(QTest::qWaitForWindowExposed(gone.get()));
        const auto window = platform::WindowHandle(gone->winId());
        const auto probe = platform::make_native_window_probe();
        QCOMPARE(probe->title(window), std::string("gone"));
        gone.reset();
        QTRY_COMPARE(probe->class_name(window), std::string());
        QCOMPARE(probe->title(window), std::string());
        QCOMPARE(probe->process_image(window), std::string());
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestX11WindowProbe>(argc, argv);
}

#include "tst_x11_window_probe.moc"
