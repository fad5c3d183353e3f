// An expansion on a private X server whose window in front changes on the way: the listener and
// the insertion ask the real window probe, and the recording keyboard shows what was sent. The
// user's switch happens between two keys, or while the clipboard is set, as the steps run.

#include "fixtures.h"
#include "inserter.h"
#include "listener.h"
#include "private_x_server.h"

#include <QTest>
#include <QWidget>

#include <array>
#include <memory>

using testing::body_of;
using testing::lines_of;

class TestWindowChangeX11 : public QObject {
    Q_OBJECT

    std::array<std::unique_ptr<QWidget>, 2> windows_;

    // Brings the window to the front, as the user's click on it does.
    static bool bring_forward(QWidget &window)
    {
        window.activateWindow();
        return QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            windows_[i] = std::make_unique<QWidget>();
            windows_[i]->setGeometry(40 + 300 * int(i), 40, 200, 100);
            windows_[i]->show();
            QVERIFY(QTest::qWaitForWindowExposed(windows_[i].get()));
        }
    }
    void cleanupTestCase()
    {
        for (auto &window : windows_)
            window.reset();
    }

    void nothing_goes_to_a_window_brought_forward_data()
    {
        QTest::addColumn<int>("after_backspaces"); // -1: while the clipboard is set; 0: never
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("the same window throughout") << 0 << 5 << true;
        QTest::newRow("after the first Backspace") << 1 << 1 << false;
        QTest::newRow("after the last Backspace") << 5 << 5 << false;
        QTest::newRow("while the clipboard is set") << -1 << 5 << false;
    }
    void nothing_goes_to_a_window_brought_forward()
    {
        QFETCH(int, after_backspaces);
        QFETCH(int, backspaces);
        QFETCH(bool, pasted);
        QVERIFY(bring_forward(*windows_[0]));

        platform::FakeLog log;
        platform::FakeKeyboard keyboard(log);
        platform::FakeClock clock(log);
        const std::unique_ptr<platform::WindowProbe> probe = platform::make_native_window_probe();
        // The host runs on this thread, so that the calls run at once and the switch can wait
        // for the window to come forward.
        hotkeys::HostCalls host;
        testing::RecordingHost window(log);
        host.set(&window);
        testing::FakeOfficeRoads office(log);
        hotkeys::Inserter inserter(*probe, keyboard, clock, host, office);
        hotkeys::Listener listener(keyboard, *probe, clock, host,
                                   [&inserter](const glyphrun::SnippetBody &body, platform::WindowHandle front,
                                               auto due) { return inserter.type_text(body, front, due); });
        listener.rebuild_commands({{"+sig", body_of("SIG")}});

        bool switched = false;
        int sent = 0;
        keyboard.set_after_send([&](std::string_view chord) {
            if (chord == "backspace" && ++sent == after_backspaces)
                switched = bring_forward(*windows_[1]);
        });
        if (after_backspaces < 0)
            window.on_clipboard = [&] { switched = bring_forward(*windows_[1]); };

        for (const char *key : {"+", "s", "i", "g", "space"}) {
            platform::KeyEvent event;
            event.down = true;
            event.name = key;
            listener.handle_key(event);
        }
        QCOMPARE(switched, after_backspaces != 0);
        const QStringList lines = lines_of(log);
        QCOMPARE(lines.count("key backspace"), backspaces);
        QCOMPARE(lines.contains("key ctrl+v"), pasted);
        host.set(nullptr);
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestWindowChangeX11>(argc, argv);
}

#include "tst_window_change_x11.moc"
