// The listener under concurrency: keys arrive through the hook's queue on the listener thread
// while another thread rebuilds the table. No host window here: Qt's own event queue is not
// instrumented, so ThreadSanitizer cannot see the order it gives.

#include "fixtures.h"

#include <hotkeys/listener.h>

#include <QTest>

#include <atomic>
#include <thread>

class TestListenerThreads : public QObject {
    Q_OBJECT

private slots:
    void rebuild_while_keys_arrive()
    {
        platform::FakeLog log;
        platform::FakeKeyboard keyboard(log);
        platform::FakeClock clock(log);
        hotkeys::HostCalls host;
        std::atomic<int> insertions{0};
        platform::FakeWindowProbe windows;
        hotkeys::Listener listener(keyboard, windows, clock, host,
                                   [&insertions](const glyphrun::SnippetBody &) { ++insertions; });
        QVERIFY(listener.start());

        std::atomic<bool> snapshots_whole{true};
        std::thread rebuilder([&] {
            for (int round = 0; round < 300; ++round) {
                QList<hotkeys::CommandEntry> entries;
                for (int i = 0; i < 50; ++i)
                    entries.append({QString("+cmd%1").arg(i), {QString("body %1 %2").arg(i).arg(round), {}, {}, {}, {}}});
                entries.append({"+sig", {"SIG", {}, {}, {}, {}}});
                listener.rebuild_commands(entries);
                const auto snapshot = listener.commands();
                if (snapshot->size() != 51 || !snapshot->contains("+sig"))
                    snapshots_whole = false;
                (void)listener.typed();
            }
        });
        const char *const keys[] = {"+", "s", "i", "g", "space", "x", "backspace", "enter"};
        for (int i = 0; i < 300; ++i)
            for (const char *key : keys)
                keyboard.deliver({true, key, {}});
        rebuilder.join();
        QVERIFY(snapshots_whole);
        // Once the rebuilds are over, a command typed alone always matches.
        for (const char *key : {"enter", "+", "s", "i", "g", "space"})
            keyboard.deliver({true, key, {}});
        QTRY_VERIFY_WITH_TIMEOUT(insertions > 0, 20000);
        listener.stop();
    }
};

QTEST_GUILESS_MAIN(TestListenerThreads)
#include "tst_listener_threads.moc"
