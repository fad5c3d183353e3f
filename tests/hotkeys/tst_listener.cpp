// The key listener against the recording keyboard and clock: the typed buffer, matching, the
// exact erase-wait-report-insert sequence, rebuilds, failures and start/stop.

#include "fixtures.h"
#include "listener.h"

#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <future>
#include <stdexcept>
#include <utility>

using platform::KeyEvent;
using platform::Modifiers;

using testing::body_of;
using testing::lines_of;

namespace {

hotkeys::CommandEntry entry(const QString &command, const QString &text)
{
    return {command, body_of(text)};
}

// "S:" holds Shift, "C:" Ctrl, "A:" Alt; "^name" is a key-up; anything else a key-down. (In a
// test's key list, "@N" is no key: it brings window N to the front.)
KeyEvent event_of(QString token)
{
    KeyEvent event;
    event.down = true;
    while (token.size() > 2 && token[1] == u':') {
        if (token[0] == u'S')
            event.held.shift = true;
        else if (token[0] == u'C')
            event.held.ctrl = true;
        else if (token[0] == u'A')
            event.held.alt = true;
        token = token.mid(2);
    }
    if (token.size() > 1 && token.startsWith(u'^')) {
        event.down = false;
        token = token.mid(1);
    }
    event.name = token.toStdString();
    return event;
}

// "+sig" as one token per character.
QStringList chars(const QString &text)
{
    QStringList tokens;
    for (char32_t c : text.toUcs4())
        tokens << QString::fromUcs4(&c, 1);
    return tokens;
}

// The keys held, the command and its space erased, and the wait before the insertion.
QStringList erase_log(int strokes)
{
    QStringList lines{"hold"};
    for (int i = 0; i < strokes; ++i)
        lines << "key backspace"
              << "wait 10";
    return lines << "wait 200";
}

const QStringList SIG_SPACE{"+", "s", "i", "g", "space"};

} // namespace

class TestListener : public QObject {
    Q_OBJECT

    testing::FakeDesk desk;
    platform::FakeLog &log = desk.log;
    platform::FakeKeyboard &keyboard = desk.keyboard;
    platform::FakeClock &clock = desk.clock;
    hotkeys::HostCalls &host = desk.host;
    std::function<void(const glyphrun::SnippetBody &)> on_insert;
    bool insertion_succeeds = true;
    std::unique_ptr<hotkeys::Listener> listener;

    void type(const QStringList &tokens)
    {
        for (const QString &token : tokens) {
            if (token.size() > 1 && token.startsWith(u'@'))
                desk.windows.set_foreground(token.mid(1).toULongLong());
            else
                listener->handle_key(event_of(token));
        }
    }
    // "+sig" and Space through the hook, on the listener's thread, until the keys are let go.
    void expand_through_the_hook()
    {
        QVERIFY(listener->start());
        for (const QString &token : SIG_SPACE)
            keyboard.deliver(event_of(token));
        QVERIFY(log.wait_for("release"));
        listener->stop();
    }
    QStringList inserted() const
    {
        QStringList texts;
        for (const std::string &line : log.lines())
            if (line.rfind("insert ", 0) == 0)
                texts << QString::fromStdString(line.substr(7));
        return texts;
    }

private slots:
    void init()
    {
        log.clear();
        host.set(nullptr);
        desk.windows.reset();
        on_insert = nullptr;
        insertion_succeeds = true;
        listen_with(host);
    }
    // A listener that calls the host window through calls, with the commands of these tests.
    void listen_with(hotkeys::HostCalls &calls)
    {
        listener = std::make_unique<hotkeys::Listener>(
            keyboard, desk.windows, clock, calls, [this](const glyphrun::SnippetBody &b, platform::WindowHandle, auto) {
                log.add("insert " + b.encoded_text.toStdString());
                if (on_insert)
                    on_insert(b);
                return insertion_succeeds;
            });
        listener->rebuild_commands({entry("+sig", "SIG"), entry("+😀", "SMILE"), entry("+a_b", "A_B"),
                                    entry("+a@b", "A@B"), entry("+sig2", "SIG2"),
                                    entry("+" + QString(50, u'x'), "FIFTY-ONE"), entry("+λόγος", "WORD"),
                                    entry("+ΟΔΟΣ", "ROAD")});
    }
    void cleanup() { listener.reset(); }

    void typing_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("inserted");
        const QStringList sig = chars("+sig") << "space";

        QTest::newRow("command and space") << sig << "" << QStringList{"SIG"};
        QTest::newRow("capitals match the lower-case trigger")
            << (chars("+SIG") << "space") << "" << QStringList{"SIG"};
        QTest::newRow("capitals ending in sigma match the final sigma")
            << (chars("+ΛΌΓΟΣ") << "space") << "" << QStringList{"WORD"};
        QTest::newRow("a command in capitals matches its word in small letters")
            << (chars("+οδος") << "space") << "" << QStringList{"ROAD"};
        QTest::newRow("a word before the command")
            << (chars("hello") << "space" << sig) << "hello+sig" << QStringList{};
        for (const char *reset : {"enter", "tab", "esc", "up", "down", "left", "right", "home", "end", "page up",
                                  "page down", "ctrl", "alt", "caps lock", "windows", "click"})
            QTest::newRow(qPrintable(QString("reset by ") + reset))
                << (chars("hello") << reset << sig) << "" << QStringList{"SIG"};
        // The caret moved away from the command (Home, then a Space to indent the line): the
        // Backspaces would erase the text before the caret now, and the snippet land there.
        for (const char *move : {"home", "end", "page up", "page down", "left", "click"})
            QTest::newRow(qPrintable(QString("command, then the caret moved by ") + move))
                << (chars("+sig") << move << "space") << "" << QStringList{};
        // Shift+Insert pastes: the pasted text stands between the command and the caret, and the
        // Backspaces would erase it instead of the command.
        QTest::newRow("shift+insert pastes after the command") << (chars("+si") << "S:insert"
                                                                                << "g"
                                                                                << "space")
                                                               << "g" << QStringList{};
        QTest::newRow("shift+insert before a command") << (QStringList{"S:insert"} << sig) << "" << QStringList{"SIG"};
        // On a US layout "+" needs Shift; every further Shift press must leave the buffer alone.
        QTest::newRow("shift pressed before each shifted character")
            << QStringList{"shift", "S:+", "s", "shift", "S:I", "g", "space"} << "" << QStringList{"SIG"};
        QTest::newRow("shift per letter of a command in capitals")
            << QStringList{"shift", "S:+", "shift", "S:S", "shift", "S:I", "shift", "S:G", "space"} << ""
            << QStringList{"SIG"};
        QTest::newRow("underscore needs shift")
            << QStringList{"shift", "S:+", "a", "shift", "S:_", "b", "space"} << "" << QStringList{"A_B"};
        QTest::newRow("digit needs shift (French layout)")
            << QStringList{"shift", "S:+", "s", "i", "g", "shift", "S:2", "space"} << "" << QStringList{"SIG2"};
        // German "@" and Polish letters need AltGr, which is no Alt: the command goes on.
        QTest::newRow("altgr before each character it makes")
            << QStringList{"+", "a", "alt gr", "@", "^alt gr", "b", "space"} << "" << QStringList{"A@B"};
        QTest::newRow("altgr alone leaves the buffer") << (chars("+s") << "alt gr"
                                                                       << "^alt gr")
                                                       << "+s" << QStringList{};
        QTest::newRow("shift alone leaves the buffer") << (chars("+s") << "shift"
                                                                       << "^shift")
                                                       << "+s" << QStringList{};
        QTest::newRow("ctrl+space is no trigger") << (chars("+sig") << "C:space") << "+sig" << QStringList{};
        QTest::newRow("alt+space is no trigger") << (chars("+sig") << "A:space") << "+sig" << QStringList{};
        // Windows+Space switches the layout (Windows, GNOME, the X option grp:win_space_toggle): the
        // window gets no space, and a sixth Backspace would take the character before the command.
        QTest::newRow("windows+space is no trigger") << (chars("+sig") << "windows"
                                                                       << "space")
                                                     << "" << QStringList{};
        // Erasing would take the other window's text: nothing is inserted.
        QTest::newRow("window changed before the last character")
            << (QStringList{"@1", "+", "s", "i", "@2", "g"} << "space") << "g" << QStringList{};
        QTest::newRow("window changed before the space") << (QStringList{"@1"} << chars("+sig") << "@2"
                                                                               << "space")
                                                         << "" << QStringList{};
        QTest::newRow("window changed and back while typing")
            << (QStringList{"@1", "+", "s", "@2", "i", "@1", "g"} << "space") << "g" << QStringList{};
        QTest::newRow("same window throughout") << (QStringList{"@7"} << sig) << "" << QStringList{"SIG"};
        QTest::newRow("ctrl held: not recorded")
            << QStringList{"C:+", "s", "i", "g", "space"} << "sig" << QStringList{};
        QTest::newRow("alt held: not recorded") << QStringList{"+", "A:s", "i", "g", "space"} << "+ig" << QStringList{};
        QTest::newRow("backspace on empty buffer") << QStringList{"backspace"} << "" << QStringList{};
        QTest::newRow("backspace fixes a typo") << (chars("+sigx") << "backspace"
                                                                   << "space")
                                                << "" << QStringList{"SIG"};
        QTest::newRow("backspace removes a whole emoji") << (chars("a😀") << "backspace") << "a" << QStringList{};
        QTest::newRow("emoji trigger") << (chars("+😀") << "space") << "" << QStringList{"SMILE"};
        QTest::newRow("space on empty buffer") << QStringList{"space"} << "" << QStringList{};
        QTest::newRow("other named keys change nothing") << (chars("+s") << "delete"
                                                                         << "f5"
                                                                         << "insert")
                                                         << "+s" << QStringList{};
        QTest::newRow("key-ups change nothing") << (chars("+s") << "^enter"
                                                                << "^x")
                                                << "+s" << QStringList{};
        QTest::newRow("nameless key changes nothing") << (chars("+s") << "") << "+s" << QStringList{};
        QString sixty;
        for (int i = 0; i < 60; ++i)
            sixty += QChar(u'a' + i % 26);
        QTest::newRow("buffer keeps the last 50") << chars(sixty) << sixty.right(50) << QStringList{};
        QTest::newRow("trigger of 51 never matches")
            << (chars("+" + QString(50, u'x')) << "space") << QString(50, u'x') << QStringList{};
    }
    void typing()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        QFETCH(QStringList, inserted);
        type(keys);
        QCOMPARE(listener->typed(), typed);
        QCOMPARE(this->inserted(), inserted);
    }

    // Erase, wait, report, then insert; no lock held meanwhile (the host runs on another thread).
    // The window counts the use during the pause, on its own thread: the report has its own log.
    void match_log()
    {
        platform::FakeLog uses;
        testing::HostThread gui(uses);
        host.set(&gui.host);
        on_insert = [&](const glyphrun::SnippetBody &) {
            log.add("uses before: " + lines_of(uses).join(',').toStdString());
        };
        type(chars("+sig") << "space");
        QCOMPARE(lines_of(log),
                 erase_log(5) << "insert SIG"
                              << "uses before: use +sig"
                              << "release");
        host.set(nullptr);
    }

    void preparation_during_the_pause_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("prepared") << false;
        QTest::newRow("preparation failed: the insertion does the work itself") << true;
    }

    // The work for the insertion done ahead runs while the listener pauses (it sees the pause
    // begin), and the insertion starts only once it has finished, failed or not.
    void preparation_during_the_pause()
    {
        QFETCH(bool, fails);
        listener = std::make_unique<hotkeys::Listener>(
            keyboard, desk.windows, clock, host,
            [this](const glyphrun::SnippetBody &b, platform::WindowHandle, auto) {
                log.add("insert " + b.encoded_text.toStdString());
                return true;
            },
            [this, fails](const glyphrun::SnippetBody &b) {
                const bool in_the_pause = log.wait_for("wait 200", std::chrono::seconds(5));
                log.add((in_the_pause ? "prepared in the pause " : "prepared outside the pause ")
                        + b.encoded_text.toStdString());
                if (fails)
                    throw std::runtime_error("preparation failed");
            });
        listener->rebuild_commands({entry("+sig", "SIG")});
        type(chars("+sig") << "space");
        QCOMPARE(lines_of(log),
                 erase_log(5) << "prepared in the pause SIG"
                              << "insert SIG"
                              << "release");
    }

    // A command typed while an expansion runs is handled once it is over: its keys go on to the
    // window one by one as they are handled, so the command and its Space stand there when the
    // erase starts, and the keyboard stays held throughout.
    void command_typed_during_an_expansion()
    {
        bool typed_on = false;
        on_insert = [this, &typed_on](const glyphrun::SnippetBody &) {
            if (std::exchange(typed_on, true))
                return;
            for (const QString &token : SIG_SPACE)
                keyboard.deliver(event_of(token));
        };
        expand_through_the_hook();
        QStringList expected = erase_log(5) << "insert SIG";
        for (const QString &token : SIG_SPACE)
            expected << "pass " + token;
        expected << erase_log(5).mid(1) << "insert SIG"
                 << "release";
        QCOMPARE(lines_of(log), expected);
    }

    // Keys typed so soon after the Space that they reached the window before the keyboard was
    // held: characters are erased with the command and typed again after the snippet; any other
    // key changed the text in an unknown way, and the command stays as it is.
    void keys_past_the_hold_data()
    {
        QTest::addColumn<QStringList>("past");
        QTest::addColumn<QStringList>("after_hold");
        QTest::newRow("a character") << QStringList{"t", "^t"}
                                     << (erase_log(6).mid(1) << "insert SIG"
                                                             << "again t"
                                                             << "release");
        QTest::newRow("a capital") << QStringList{"shift", "S:T"}
                                   << (erase_log(6).mid(1) << "insert SIG"
                                                           << "again shift"
                                                           << "again T"
                                                           << "release");
        // German "@" and Polish letters need AltGr, which changes no text of its own.
        QTest::newRow("a character typed with altgr") << QStringList{"alt gr", "@", "^@", "^alt gr"}
                                                      << (erase_log(6).mid(1) << "insert SIG"
                                                                              << "again alt gr"
                                                                              << "again @"
                                                                              << "release");
        QTest::newRow("two spaces") << QStringList{"space", "space"}
                                    << (erase_log(7).mid(1) << "insert SIG"
                                                            << "again space"
                                                            << "again space"
                                                            << "release");
        QTest::newRow("backspace") << QStringList{"backspace"} << QStringList{"release"};
        QTest::newRow("enter") << QStringList{"t", "enter"} << QStringList{"release"};
        QTest::newRow("ctrl+z") << QStringList{"C:z"} << QStringList{"release"};
    }
    void keys_past_the_hold()
    {
        QFETCH(QStringList, past);
        QFETCH(QStringList, after_hold);
        keyboard.set_before_hold([&] {
            for (const QString &token : past)
                keyboard.deliver(event_of(token));
        });
        expand_through_the_hook();
        keyboard.set_before_hold(nullptr);
        QCOMPARE(lines_of(log), QStringList{"hold"} + after_hold);
    }

    // The user brings another window to the front, or clicks elsewhere into the text, while the
    // command is erased: the Backspaces left would erase the text now before the caret and the
    // snippet land there, as would the keys typed past the hold when typed again. Nothing more is
    // sent; the held keys go on as usual.
    void window_brought_forward_during_the_erase_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("after_backspaces");
        QTest::addColumn<QStringList>("past");
        QTest::addColumn<QStringList>("expected");
        for (const QString move : {"window", "click"}) {
            const QByteArray how = move.toUtf8();
            QTest::addRow("%s: after the first Backspace", how.constData())
                << move << 1 << QStringList{} << (erase_log(1).first(3) << "release");
            QTest::addRow("%s: after the fourth Backspace", how.constData())
                << move << 4 << QStringList{} << (erase_log(4).first(9) << "release");
            QTest::addRow("%s: after the last Backspace, before the insertion", how.constData())
                << move << 5 << QStringList{} << (erase_log(5) << "release");
            QTest::addRow("%s: keys typed past the hold are not typed again there", how.constData())
                << move << 2 << QStringList{"t", "^t"} << (erase_log(2).first(5) << "release");
        }
    }
    void window_brought_forward_during_the_erase()
    {
        QFETCH(QString, move);
        QFETCH(int, after_backspaces);
        QFETCH(QStringList, past);
        QFETCH(QStringList, expected);
        desk.windows.set_foreground(1);
        keyboard.set_before_hold([&] {
            for (const QString &token : past)
                keyboard.deliver(event_of(token));
        });
        int backspaces = 0;
        keyboard.set_after_send([&](std::string_view chord) {
            if (chord != "backspace" || ++backspaces != after_backspaces)
                return;
            if (move == "window")
                desk.windows.set_foreground(2);
            else
                keyboard.deliver(event_of(platform::CLICK));
        });
        expand_through_the_hook();
        keyboard.set_before_hold(nullptr);
        keyboard.set_after_send(nullptr);
        QCOMPARE(lines_of(log), expected);
    }

    // The host window's thread is busy for longer than the listener waits (a large library shown
    // right after the start, on a loaded machine), or the insertion puts nothing in: the erased
    // command is typed back with its Space, as the user typed it, before anything typed after it.
    // Typed back into another window, or after a click moved the caret, it would land elsewhere.
    void command_typed_back_when_nothing_goes_in_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("after_erase");
        const QStringList back{"again +", "again s", "again i", "again g", "again space", "release"};
        // A window whose thread is busy has no clipboard set either; a road that needs no window
        // (Word's) still inserts.
        QTest::newRow("window thread busy") << "busy" << SIG_SPACE << (QStringList{"insert SIG"} + back);
        QTest::newRow("shift for the plus, a letter taken back")
            << "busy" << QStringList{"shift", "S:+", "S:^+", "^shift", "s", "x", "^x", "backspace", "i", "g", "space"}
            << (QStringList{"insert SIG", "again shift"} + back);
        QTest::newRow("window thread busy, inserted all the same")
            << "busy, inserted" << SIG_SPACE << QStringList{"insert SIG", "release"};
        QTest::newRow("nothing pasted") << "insertion" << SIG_SPACE << (QStringList{"insert SIG"} + back);
        QTest::newRow("nothing pasted, another window in front")
            << "window left" << SIG_SPACE << QStringList{"insert SIG", "release"};
        QTest::newRow("nothing pasted, a click since") << "click" << SIG_SPACE << QStringList{"insert SIG", "release"};
    }
    void command_typed_back_when_nothing_goes_in()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, after_erase);
        const bool busy_thread = failure.startsWith("busy");
        // A busy thread is given up on soon; a free one always answers in time, also under load.
        hotkeys::HostCalls calls(busy_thread ? std::chrono::milliseconds(100) : hotkeys::HOST_ANSWER_PATIENCE);
        listen_with(calls);
        const auto back_to_the_desk = qScopeGuard([this] { listen_with(host); });
        // The window counts the use during the pause, on its own thread: it has its own log.
        platform::FakeLog uses;
        testing::HostThread gui(uses);
        calls.set(&gui.host);
        std::promise<void> busy_until;
        bool busy = true;
        const auto free_the_thread = [&] {
            if (std::exchange(busy, false))
                busy_until.set_value();
        };
        const auto free_at_end = qScopeGuard(free_the_thread);
        if (busy_thread)
            QMetaObject::invokeMethod(&gui.host, [done = busy_until.get_future().share()] { done.wait(); });
        insertion_succeeds = failure == "busy, inserted";
        on_insert = [&](const glyphrun::SnippetBody &) {
            if (failure == "window left")
                desk.windows.set_foreground(2);
            if (failure == "click")
                keyboard.deliver(event_of(platform::CLICK));
        };
        if (failure == "click")
            QVERIFY(listener->start());
        for (const QString &token : keys) {
            if (failure == "click")
                keyboard.deliver(event_of(token));
            else
                listener->handle_key(event_of(token));
        }
        if (failure == "click") {
            QVERIFY(log.wait_for("release"));
            listener->stop();
        }
        free_the_thread();
        // The use report given up on never counts late, once the thread is free again.
        QMetaObject::invokeMethod(
            &gui.host, [] {}, Qt::BlockingQueuedConnection);
        QCOMPARE(lines_of(log), erase_log(5) + after_erase);
        QCOMPARE(lines_of(uses), busy_thread ? QStringList{} : QStringList{"use +sig"});
    }

    // When the keyboard cannot be held the expansion goes on all the same.
    void expansion_without_held_keys()
    {
        keyboard.set_hold_fails(true);
        type(chars("+sig") << "space");
        keyboard.set_hold_fails(false);
        QStringList expected = erase_log(5) << "insert SIG";
        expected[0] = "hold failed";
        QCOMPARE(lines_of(log), expected);
    }

    // A second registration replaces the first; none leaves no window.
    void registration_replaces()
    {
        platform::FakeLog other_log;
        testing::HostThread first(other_log);
        testing::HostThread second(log);
        host.set(&first.host);
        host.set(&second.host);
        type(chars("+sig") << "space");
        QCOMPARE(lines_of(other_log), QStringList{});
        QVERIFY(lines_of(log).contains("use +sig"));
        host.set(nullptr);
        QVERIFY(!host.registered());
    }

    void no_host_no_report()
    {
        type(chars("+sig") << "space");
        QCOMPARE(lines_of(log),
                 erase_log(5) << "insert SIG"
                              << "release");
    }

    // "İ" lower-cases to two code points; the user typed one, so one Backspace erases it.
    void erase_counts_typed_code_points()
    {
        listener->rebuild_commands({entry("+İ", "DOTTED")});
        QCOMPARE(hotkeys::trigger_for("+İ").toUcs4().size(), 3);
        type(chars("+İ") << "space");
        QCOMPARE(lines_of(log),
                 erase_log(3) << "insert DOTTED"
                              << "release");
    }

    // Lower-casing as Unicode does it: a capital sigma that ends a word is the final sigma.
    void lower_casing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lowered");
        QTest::newRow("no sigma") << "+SİG" << QString("+si\u0307g");
        QTest::newRow("at the end of a word") << "+ΟΔΟΣ" << QString("+οδος");
        QTest::newRow("inside a word and at its end") << "+ΣΟΦΟΣ" << QString("+σοφος");
        QTest::newRow("alone") << "+Σ" << QString("+σ");
        QTest::newRow("before an accent and a letter") << "+ΟΣ\u0301Α" << QString("+οσ\u0301α");
        QTest::newRow("after a letter and an accent") << "+ΟΔΟ\u0301Σ" << QString("+οδο\u0301\u03C2");
        QTest::newRow("before an apostrophe that ends the word") << "+ΟΔΟΣ'" << QString("+οδος'");
        QTest::newRow("next to an emoji") << "+ΟΔΟΣ😀" << QString("+οδος😀");
    }
    void lower_casing()
    {
        QFETCH(QString, text);
        QFETCH(QString, lowered);
        QCOMPARE(hotkeys::lower_cased(text), lowered);
        QCOMPARE(hotkeys::trigger_for(text), lowered);
    }

    void rebuild_data()
    {
        QTest::addColumn<QList<hotkeys::CommandEntry>>("entries");
        QTest::addColumn<QStringList>("triggers");
        QTest::addColumn<QString>("sig_text");
        QTest::newRow("plus added, lower-cased, later duplicate wins")
            << QList<hotkeys::CommandEntry>{entry("Sig", "first"), entry("+SIG", "second")} << QStringList{"+sig"}
            << "second";
        QTest::newRow("empty command or text skipped")
            << QList<hotkeys::CommandEntry>{entry("", "x"), entry("+a", ""), entry("+sig", "kept")}
            << QStringList{"+sig"} << "kept";
        QTest::newRow("empty library") << QList<hotkeys::CommandEntry>{} << QStringList{} << "";
    }
    void rebuild()
    {
        QFETCH(QList<hotkeys::CommandEntry>, entries);
        QFETCH(QStringList, triggers);
        QFETCH(QString, sig_text);
        listener->rebuild_commands(entries);
        const auto table = listener->commands();
        QStringList keys = table->keys();
        keys.sort();
        QCOMPARE(keys, triggers);
        QCOMPARE(table->value("+sig").encoded_text, sig_text);
    }

    void rebuild_keeps_para_runs()
    {
        hotkeys::CommandEntry with_para = entry("+p", "P");
        with_para.body.para_runs = QJsonArray{QJsonValue(QJsonArray{0, 1, QJsonObject{{"before", 6}}})};
        listener->rebuild_commands({with_para, entry("+q", "Q")});
        QCOMPARE(listener->commands()->value("+p"), with_para.body);
        QVERIFY(listener->commands()->value("+q").para_runs.isEmpty());
    }

    void rebuild_empties_buffer()
    {
        type(chars("+si"));
        listener->rebuild_commands({entry("+sig", "SIG")});
        type(QStringList{"g", "space"});
        QCOMPARE(inserted(), QStringList{});
        QCOMPARE(listener->typed(), "g");
    }

    // A snapshot stays whole while a rebuild replaces the table.
    void snapshot_survives_rebuild()
    {
        const auto before = listener->commands();
        listener->rebuild_commands({});
        QCOMPARE(before->value("+sig").encoded_text, "SIG");
        QVERIFY(listener->commands()->isEmpty());
    }

    void failing_insertion_does_not_escape()
    {
        on_insert = [](const glyphrun::SnippetBody &) { throw std::runtime_error("insertion failed"); };
        QTest::ignoreMessage(QtWarningMsg, "expansion stopped: insertion failed");
        type(chars("+sig") << "space");
        QCOMPARE(listener->typed(), "");
        log.clear();
        type(QStringList{"space"}); // must not erase the user's text again
        QCOMPARE(lines_of(log), QStringList{});
    }

    void failing_erase_stops_the_match()
    {
        keyboard.set_send_fails(true);
        QTest::ignoreMessage(QtWarningMsg, "expansion stopped: Backspace could not be sent to erase the command");
        type(chars("+sig") << "space");
        keyboard.set_send_fails(false);
        QCOMPARE(lines_of(log), (QStringList{"hold", "key backspace", "release"}));
        QCOMPARE(listener->typed(), "");
    }

    void start_and_stop()
    {
        listener->stop(); // without a hook: nothing
        QVERIFY(!keyboard.installed());
        QVERIFY(listener->start());
        QVERIFY(listener->start());
        QVERIFY(keyboard.installed());
        QVERIFY(listener->listening());
        for (const QString &token : SIG_SPACE)
            keyboard.deliver(event_of(token));
        QTRY_COMPARE(inserted(), QStringList{"SIG"});
        listener->stop();
        QVERIFY(!keyboard.installed());
        QVERIFY(!listener->listening());
        QVERIFY(!keyboard.deliver(event_of("x")));
        // The table survives a stop.
        QVERIFY(listener->start());
        log.clear();
        for (const QString &token : SIG_SPACE)
            keyboard.deliver(event_of(token));
        QTRY_COMPARE(inserted(), QStringList{"SIG"});
    }

    // The host lives on this thread, which is busy stopping the listener and runs no events:
    // the use report is abandoned instead of waiting forever, and the insertion does not start.
    void stop_while_waiting_for_host()
    {
        platform::FakeLog host_log;
        testing::RecordingHost gui(host_log);
        host.set(&gui);
        QVERIFY(listener->start());
        for (const QString &token : SIG_SPACE)
            keyboard.deliver(event_of(token));
        // Held, erased and waited: the use report is next, and this thread does not answer it.
        QVERIFY(log.wait_for("wait 200"));
        listener->stop();
        QCOMPARE(inserted(), QStringList{});
        QCoreApplication::processEvents(); // the abandoned call must not run late
        QCOMPARE(lines_of(host_log), QStringList{});
        host.set(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestListener)
#include "tst_listener.moc"
