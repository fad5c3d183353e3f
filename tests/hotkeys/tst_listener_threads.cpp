// The listener under concurrency: keys arrive through the hook's queue on the listener thread
// while another thread rebuilds the table. No host window here: Qt's own event queue is not
// instrumented, so ThreadSanitizer cannot see the order it gives.

#include "fixtures.h"
#include "inserter.h"
#include "listener.h"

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
                                   [&insertions](const glyphrun::SnippetBody &, platform::WindowHandle, auto) {
                                       ++insertions;
                                       return true;
                                   });
        QVERIFY(listener.start());

        std::atomic<bool> snapshots_whole{true};
        std::thread rebuilder([&] {
            for (int round = 0; round < 300; ++round) {
                QList<hotkeys::CommandEntry> entries;
                for (int i = 0; i < 50; ++i)
                    entries.append(
                        {QString("+cmd%1").arg(i), {QString("body %1 %2").arg(i).arg(round), {}, {}, {}, {}}});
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

    // The program listens before its commands are built: a command typed in that time, whole or
    // finished after they arrive, is looked up in them, erased once and expanded once.
    void command_typed_before_the_commands_are_built_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("whole command") << QStringList{"+", "s", "i", "g", "space"} << QStringList{};
        QTest::newRow("finished after") << QStringList{"+", "s", "i"} << QStringList{"g", "space"};
    }

    void command_typed_before_the_commands_are_built()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        testing::FakeDesk desk;
        std::mutex inserted_mutex;
        QStringList inserted;
        hotkeys::Listener listener(desk.keyboard, desk.windows, desk.clock, desk.host,
                                   [&](const glyphrun::SnippetBody &body, platform::WindowHandle, auto) {
                                       std::lock_guard lock(inserted_mutex);
                                       inserted << body.encoded_text;
                                       return true;
                                   });
        listener.await_commands();
        QVERIFY(listener.start());
        for (const QString &key : before)
            desk.keyboard.deliver({true, key.toStdString(), {}});
        // The characters are handled; the Space, if typed, is being handled or is next.
        const QString typed = before.contains("space") ? "+sig" : before.join(QString());
        QTRY_COMPARE_WITH_TIMEOUT(listener.typed(), typed, 20000);
        listener.rebuild_commands({{"+sig", testing::body_of("SIG")}});
        for (const QString &key : after)
            desk.keyboard.deliver({true, key.toStdString(), {}});
        QTRY_COMPARE_WITH_TIMEOUT(([&] {
                                      std::lock_guard lock(inserted_mutex);
                                      return inserted;
                                  }()),
                                  QStringList{"SIG"}, 20000);
        listener.stop();
        QCOMPARE(testing::lines_of(desk.log).count("key backspace"), 5);
    }

    // The inserter builds a snippet on a thread of its own during the pause, and the insertion
    // reads what it built on the listener's thread: ThreadSanitizer sees the hand-over. Without a
    // host window the insertion stops at the clipboard, after reading the prepared body.
    void snippets_prepared_during_the_pause()
    {
        testing::FakeDesk desk;
        testing::FakeOfficeRoads office(desk.log);
        hotkeys::Inserter inserter(desk.windows, desk.keyboard, desk.clock, desk.host, office);
        std::atomic<int> insertions{0};
        hotkeys::Listener listener(
            desk.keyboard, desk.windows, desk.clock, desk.host,
            [&](const glyphrun::SnippetBody &body, platform::WindowHandle front, auto due) {
                const bool inserted = inserter.type_text(body, front, due);
                ++insertions;
                return inserted;
            },
            [&](const glyphrun::SnippetBody &body) { inserter.prepare(body); });
        QList<hotkeys::CommandEntry> entries;
        for (int i = 0; i < 3; ++i)
            entries.append({QString("+s%1").arg(i), testing::body_of(QString("line %1\nnext").arg(i))});
        listener.rebuild_commands(entries);
        desk.windows.set_foreground(7);
        desk.windows.set_window(7, {"Notepad", "Untitled", 0, "notepad.exe"});
        QVERIFY(listener.start());
        constexpr int EXPANSIONS = 12;
        for (int i = 0; i < EXPANSIONS; ++i)
            for (const QString &key : {QString("+"), QString("s"), QString::number(i % 3), QString("space")})
                desk.keyboard.deliver({true, key.toStdString(), {}});
        QTRY_COMPARE_WITH_TIMEOUT(insertions.load(), EXPANSIONS, 20000);
        listener.stop();
    }

    // Stopping ends a Space's wait for commands that never come.
    void stop_while_a_space_waits_for_the_commands()
    {
        testing::FakeDesk desk;
        std::atomic<int> insertions{0};
        hotkeys::Listener listener(desk.keyboard, desk.windows, desk.clock, desk.host,
                                   [&insertions](const glyphrun::SnippetBody &, platform::WindowHandle, auto) {
                                       ++insertions;
                                       return true;
                                   });
        listener.await_commands();
        QVERIFY(listener.start());
        for (const char *key : {"+", "s", "i", "g", "space"})
            desk.keyboard.deliver({true, key, {}});
        QTRY_COMPARE_WITH_TIMEOUT(listener.typed(), "+sig", 20000);
        listener.stop();
        QCOMPARE(insertions.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestListenerThreads)
#include "tst_listener_threads.moc"
