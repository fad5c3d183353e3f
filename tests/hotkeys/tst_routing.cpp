// The insertion: the road chosen for each foreground window, the clipboard road's two flavours,
// and the rule that Ctrl+V follows only a clipboard the host window really set.

#include "fixtures.h"
#include "inserter.h"

#include <hotkeys/hotkeys.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using testing::body_of;
using testing::lines_of;

namespace {

constexpr platform::WindowHandle FOREGROUND = 7;
constexpr platform::WindowHandle BODY = 11;

// Only a QObject that implements ListenerHost can be registered: a window without the calls, or
// calls without a thread to run them on, is refused by the compiler.
template <typename Window>
concept Registrable = requires(hotkeys::HostCalls &calls, Window *window)
{
    calls.set(window);
};
template <typename Window>
concept RegistrableMainWindow = requires(Window *window)
{
    hotkeys::register_main_window(window);
};

class CallsWithoutThread : public hotkeys::ListenerHost {
public:
    void increment_snippet_usage(const QString &) override {}
    bool set_clipboard_rich(const QString &, const QString &, std::function<void()>, std::function<void()>,
                            const std::function<void()> &) override
    {
        return true;
    }
};

static_assert(Registrable<testing::RecordingHost> && RegistrableMainWindow<testing::RecordingHost>);
static_assert(!Registrable<QObject> && !RegistrableMainWindow<QObject>);
static_assert(!Registrable<CallsWithoutThread> && !RegistrableMainWindow<CallsWithoutThread>);

const QStringList PASTED_HTML{"clipboard html+text", "wait 100", "key ctrl+v"};
const QStringList PASTED_TEXT{"clipboard text", "wait 100", "key ctrl+v"};

// Types the next snippet on a thread of its own, as the listener does, while this thread serves
// the clipboard; false when it was still waiting after a long while (its wait is then ended).
bool next_snippet_goes_on(hotkeys::Inserter &inserter, hotkeys::HostCalls &calls)
{
    std::atomic<bool> done{false};
    std::thread next([&] {
        inserter.type_text(body_of("Bye"));
        done = true;
    });
    const bool went_on = QTest::qWaitFor([&] { return done.load(); }, 20000);
    calls.cancel_waits(); // lets a waiting thread end, so that it can be joined
    next.join();
    return went_on;
}

} // namespace

class TestRouting : public QObject {
    Q_OBJECT

    testing::FakeDesk desk;
    platform::FakeLog &log = desk.log;
    platform::FakeKeyboard &keyboard = desk.keyboard;
    platform::FakeClock &clock = desk.clock;
    platform::FakeWindowProbe &windows = desk.windows;
    hotkeys::HostCalls &host = desk.host;
    testing::FakeOfficeRoads office{log};
    std::unique_ptr<testing::HostThread> gui;
    std::unique_ptr<hotkeys::Inserter> inserter;

    void show(const QString &window_class, const QString &title, const QString &process, const QString &focus_class)
    {
        windows.set_foreground(window_class.isNull() ? 0 : FOREGROUND);
        windows.set_window(
            FOREGROUND,
            {window_class.toStdString(), title.toStdString(), focus_class.isNull() ? 0 : BODY, process.toStdString()});
        windows.set_window(BODY, {focus_class.toStdString(), "", 0, ""});
    }

private slots:
    void init()
    {
        log.clear();
        windows.reset();
        office.word_succeeds = office.outlook_succeeds = office.outlook_pastes_with_keys = false;
        keyboard.set_send_fails(false);
        gui = std::make_unique<testing::HostThread>(log);
        host.set(&gui->host);
        inserter = std::make_unique<hotkeys::Inserter>(windows, keyboard, clock, host, office);
    }
    void cleanup()
    {
        host.set(nullptr);
        gui.reset();
    }

    void roads_data()
    {
        QTest::addColumn<QString>("window_class");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("focus_class");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("road_succeeds");
        QTest::addColumn<QStringList>("expected");
        const QString none;
        const QString word_exe = "C:\\Program Files\\Microsoft Office\\WINWORD.EXE";

        QTest::newRow("no foreground window") << none << none << none << none << true << false << PASTED_HTML;
        QTest::newRow("Word document body")
            << "OpusApp"
            << "Doc1 - Word" << word_exe << "_WwG" << true << true << QStringList{"word 11"};
        QTest::newRow("Word, focus elsewhere")
            << "OpusApp"
            << "Doc1 - Word" << word_exe << "NetUIHWND" << true << true << QStringList{"word 0"};
        QTest::newRow("Word unreachable: clipboard fallback")
            << "OpusApp"
            << "Doc1" << word_exe << "_WwG" << true << false << (QStringList{"word 11"} << PASTED_HTML);
        QTest::newRow("Word unreachable, no host: nothing else")
            << "OpusApp"
            << "Doc1" << word_exe << "_WwG" << false << false << QStringList{"word 11"};
        QTest::newRow("class in other letter case is not Word")
            << "opusapp"
            << "Doc1" << word_exe << "_WwG" << true << true << PASTED_HTML;
        QTest::newRow("classic Outlook compose body") << "rctrl_renwnd32"
                                                      << "Message"
                                                      << "outlook.exe"
                                                      << "_WwG" << true << true << QStringList{"outlook 11"};
        QTest::newRow("classic Outlook road cannot start")
            << "rctrl_renwnd32"
            << "Message"
            << "outlook.exe"
            << "_WwG" << true << false << (QStringList{"outlook 11"} << PASTED_HTML);
        QTest::newRow("classic Outlook compose body, no host") << "rctrl_renwnd32"
                                                               << "Message"
                                                               << "outlook.exe"
                                                               << "_WwG" << false << true << QStringList{"outlook 11"};
        QTest::newRow("classic Outlook outside a compose body") << "rctrl_renwnd32"
                                                                << "Inbox - Outlook"
                                                                << "outlook.exe"
                                                                << "SUPERGRID" << true << true << PASTED_HTML;
        QTest::newRow("LinkedIn by title, any case") << "Chrome_WidgetWin_1"
                                                     << "Feed | LinkedIn - Chrome"
                                                     << "chrome.exe" << none << true << true << PASTED_TEXT;
        QTest::newRow("LinkedIn by process") << "Chrome_WidgetWin_1"
                                             << "Messaging"
                                             << "C:\\x\\LinkedIn.exe" << none << true << true << PASTED_TEXT;
        QTest::newRow("no host: nothing") << "Notepad"
                                          << "x"
                                          << "notepad.exe" << none << false << true << QStringList{};
    }
    void roads()
    {
        QFETCH(QString, window_class);
        QFETCH(QString, title);
        QFETCH(QString, process);
        QFETCH(QString, focus_class);
        QFETCH(bool, registered);
        QFETCH(bool, road_succeeds);
        QFETCH(QStringList, expected);
        show(window_class, title, process, focus_class);
        office.word_succeeds = office.outlook_succeeds = road_succeeds;
        if (!registered)
            host.set(nullptr);
        inserter->type_text(body_of("Hello"));
        QCOMPARE(lines_of(log), expected);
    }

    // The HTML form the clipboard road chooses for the program in front.
    void clipboard_form_for_target_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("form");
        QTest::newRow("anything else") << "Untitled - Notepad"
                                       << "C:\\Windows\\notepad.exe"
                                       << "word";
        QTest::newRow("Teams") << "Chat | Microsoft Teams"
                               << "C:\\x\\ms-teams.exe"
                               << "unmarked";
        QTest::newRow("new Outlook") << "Mail - Jane"
                                     << "C:\\x\\olk.exe"
                                     << "unmarked";
        QTest::newRow("Outlook on the web") << "Mail - Jane - Outlook"
                                            << "C:\\x\\msedge.exe"
                                            << "unmarked";
        QTest::newRow("ChatGPT") << "ChatGPT"
                                 << "C:\\x\\chrome.exe"
                                 << "word";
        QTest::newRow("LinkedIn") << "Feed | LinkedIn"
                                  << "C:\\x\\chrome.exe"
                                  << "none";
    }
    void clipboard_form_for_target()
    {
        QFETCH(QString, title);
        QFETCH(QString, process);
        QFETCH(QString, form);
        show("Chrome_WidgetWin_1", title, process, QString());
        inserter->type_text(body_of("Hello"));
        const QString html = gui->host.html;
        QCOMPARE(html.isEmpty(), form == "none");
        QCOMPARE(html.contains("Word.Document"), form == "word");
    }

    // What was prepared ahead for one window never goes to another that came to the front since:
    // the insertion builds the form of the window in front when it starts.
    void preparation_for_another_window_data()
    {
        QTest::addColumn<QString>("prepared_title");
        QTest::addColumn<QString>("inserted_title");
        QTest::addColumn<QString>("form");
        QTest::newRow("LinkedIn, then a plain page") << "Feed | LinkedIn"
                                                     << "News"
                                                     << "word";
        QTest::newRow("a plain page, then LinkedIn") << "News"
                                                     << "Feed | LinkedIn"
                                                     << "none";
        QTest::newRow("Teams, then a plain page") << "Chat | Microsoft Teams"
                                                  << "News"
                                                  << "word";
        QTest::newRow("the same window") << "News"
                                         << "News"
                                         << "word";
    }
    void preparation_for_another_window()
    {
        QFETCH(QString, prepared_title);
        QFETCH(QString, inserted_title);
        QFETCH(QString, form);
        const glyphrun::SnippetBody body = body_of("Hello\nWorld");
        show("Chrome_WidgetWin_1", prepared_title, "C:\\x\\chrome.exe", QString());
        inserter->prepare(body);
        QCOMPARE(lines_of(log), QStringList{});
        show("Chrome_WidgetWin_1", inserted_title, "C:\\x\\chrome.exe", QString());
        inserter->type_text(body);
        QCOMPARE(gui->host.html.isEmpty(), form == "none");
        QCOMPARE(gui->host.html.contains("Word.Document"), form == "word");
    }

    // Focus and process are only asked where a road needs them.
    void probes_asked_only_when_needed()
    {
        show("Notepad", "Untitled", "notepad.exe", "Edit");
        inserter->type_text(body_of("Hello"));
        QCOMPARE(windows.asked("focus"), 0);
        QCOMPARE(windows.asked("process"), 1);
        show("OpusApp", "Doc1", "winword.exe", "_WwG");
        office.word_succeeds = true;
        inserter->type_text(body_of("Hello"));
        QCOMPARE(windows.asked("process"), 1);
    }

    // Word gets real paragraphs; the other roads get soft breaks between ordinary lines.
    void word_gets_paragraphs()
    {
        show("OpusApp", "Doc1", "winword.exe", "_WwG");
        office.word_succeeds = true;
        inserter->type_text(body_of("A\nB"));
        QCOMPARE(office.last_body.encoded_text, "A\nB");
        show("rctrl_renwnd32", "Message", "outlook.exe", "_WwG");
        office.outlook_succeeds = true;
        inserter->type_text(body_of("A\nB"));
        QCOMPARE(office.last_body.encoded_text, QString("A") + QChar(0x2028) + "B");
    }

    void clipboard_options_data()
    {
        QTest::addColumn<QString>("window_class");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("process");
        QTest::addColumn<bool>("line_breaks_only");
        QTest::addColumn<bool>("plain_only");
        QTest::addColumn<bool>("word_html");
        QTest::newRow("anything else") << "Notepad"
                                       << "notes"
                                       << "notepad.exe" << false << false << true;
        QTest::newRow("empty") << ""
                               << ""
                               << "" << false << false << true;
        QTest::newRow("LinkedIn title") << "x"
                                        << "feed | linkedin"
                                        << "" << false << true << true;
        QTest::newRow("LinkedIn without the bar") << "x"
                                                  << "linkedin feed"
                                                  << "" << false << false << true;
        QTest::newRow("LinkedIn process") << "x"
                                          << ""
                                          << "linkedin.exe" << false << true << true;
        QTest::newRow("Teams process") << "x"
                                       << "chat"
                                       << "ms-teams.exe" << true << false << false;
        QTest::newRow("Teams title") << "x"
                                     << "chat | microsoft teams"
                                     << "" << true << false << false;
        QTest::newRow("new Outlook") << "x"
                                     << "mail"
                                     << "olk.exe" << false << false << false;
        QTest::newRow("Outlook on the web") << "x"
                                            << "mail - outlook"
                                            << "msedge.exe" << false << false << false;
        QTest::newRow("classic Outlook title") << "rctrl_renwnd32"
                                               << "inbox - outlook"
                                               << "outlook.exe" << false << false << true;
        QTest::newRow("ChatGPT") << "x"
                                 << "chatgpt - chrome"
                                 << "chrome.exe" << true << false << true;
        QTest::newRow("several targets at once") << "x"
                                                 << "chatgpt | linkedin"
                                                 << "" << true << true << true;
    }
    void clipboard_options()
    {
        QFETCH(QString, window_class);
        QFETCH(QString, title);
        QFETCH(QString, process);
        QFETCH(bool, line_breaks_only);
        QFETCH(bool, plain_only);
        QFETCH(bool, word_html);
        const hotkeys::ClipboardOptions options = hotkeys::clipboard_options_for(window_class, title, process);
        QCOMPARE(options.line_breaks_only, line_breaks_only);
        QCOMPARE(options.plain_only, plain_only);
        QCOMPARE(options.word_html, word_html);
    }

    void process_name_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("name");
        QTest::newRow("Windows path") << "C:\\Program Files\\Teams\\MS-Teams.exe"
                                      << "ms-teams.exe";
        QTest::newRow("no backslash") << "Code.EXE"
                                      << "code.exe";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("Linux path") << "/usr/bin/xterm"
                                    << "xterm";
    }
    void process_name()
    {
        QFETCH(QString, image);
        QFETCH(QString, name);
        QCOMPARE(hotkeys::process_name_from_image(image), name);
    }

    void flavours_data()
    {
        const QChar nbsp(0x00A0);
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain_only");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain only: empty line kept") << "A\n\nB" << true << QString("A\n") + nbsp + "\nB";
        QTest::newRow("plain only: trailing break") << "A\n" << true << QString("A\n") + nbsp;
        QTest::newRow("plain only: empty text") << "" << true << QString(nbsp);
        QTest::newRow("rich: empty line stays empty") << "A\n\nB" << false << "A\n\nB";
        QTest::newRow("soft break is a line break") << QString("A") + QChar(0x2028) + "B" << false << "A\nB";
        QTest::newRow("spaces are not empty") << "A\n \nB" << true << "A\n \nB";
    }
    void flavours()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain_only);
        QFETCH(QString, plain);
        hotkeys::ClipboardOptions options;
        options.plain_only = plain_only;
        const hotkeys::ClipboardFlavours flavours = hotkeys::clipboard_flavours(body_of(text), options);
        QCOMPARE(flavours.text, plain);
        QCOMPARE(flavours.html.isEmpty(), plain_only);
    }

    // Bold travels as styled letters in the plain flavour and as formatting in the HTML.
    void bold_in_both_flavours()
    {
        const QString bold_hi = QString::fromUcs4(U"\U0001D5DB\U0001D5F6"); // sans-serif bold "Hi"
        const hotkeys::ClipboardFlavours flavours = hotkeys::clipboard_flavours(body_of(bold_hi), {});
        QCOMPARE(flavours.text, bold_hi);
        QVERIFY(flavours.html.contains("Hi"));
        QVERIFY(!flavours.html.contains(bold_hi));
        QVERIFY(flavours.html.contains("bold", Qt::CaseInsensitive) || flavours.html.contains("<b>"));
    }

    void links_in_plain_flavour()
    {
        glyphrun::SnippetBody body = body_of("Site");
        body.link_runs = QJsonArray{QJsonValue(QJsonArray{0, 4, "https://example.org"})};
        QVERIFY(hotkeys::clipboard_flavours(body, {}).text.contains("https://example.org"));
        body.link_runs = {};
        QCOMPARE(hotkeys::clipboard_flavours(body, {}).text, "Site");
    }

    // Ctrl+V would paste whatever the user had copied before (perhaps a password).
    void no_paste_without_fresh_clipboard()
    {
        show("Notepad", "x", "notepad.exe", QString());
        gui->host.clipboard_succeeds = false;
        QTest::ignoreMessage(QtWarningMsg, "the host window did not set the clipboard: nothing is pasted");
        inserter->type_text(body_of("Hello"));
        QCOMPARE(lines_of(log), QStringList{"clipboard html+text"});

        // A window that went away while registered sets nothing either.
        log.clear();
        gui.reset();
        QVERIFY(!host.registered());
        QTest::ignoreMessage(QtWarningMsg, "no host window is registered: the snippet cannot go on the clipboard");
        inserter->type_text(body_of("Hello"));
        QCOMPARE(lines_of(log), QStringList{});
    }

    // The Outlook road put the snippet on the clipboard, but its Ctrl+V could not be sent: the
    // clipboard road would only set the clipboard and send the key once more.
    void outlook_paste_key_not_sent()
    {
        show("rctrl_renwnd32", "Message", "outlook.exe", "_WwG");
        office.outlook_succeeds = office.outlook_pastes_with_keys = true;
        keyboard.set_send_fails(true);
        QTest::ignoreMessage(QtWarningMsg, "Ctrl+V could not be sent: the snippet is on the clipboard only");
        inserter->type_text(body_of("Hello"));
        QCOMPARE(lines_of(log), QStringList{"outlook 11"} << PASTED_HTML);
    }

    // A library edited by hand may hold run items that are not runs; they cannot move with
    // the text, and every road skips them, so the body goes in without them.
    void malformed_run_items_left_out()
    {
        glyphrun::SnippetBody body = body_of("A\n\nB");
        body.font_runs = QJsonArray{QJsonArray{3, 4, "Arial"}, QJsonArray{0, 1.5, "Verdana"}, QJsonArray{0, 1}};
        const char *warning = "A snippet's run lists hold items that are not runs; it is inserted without them.";
        show("OpusApp", "Doc1", "winword.exe", "_WwG");
        office.word_succeeds = true;
        QTest::ignoreMessage(QtWarningMsg, warning);
        inserter->type_text(body);
        QCOMPARE(lines_of(log), QStringList{"word 11"});
        QCOMPARE(office.last_body.font_runs, (QJsonArray{QJsonValue(QJsonArray{5, 6, "Arial"})}));

        log.clear();
        show("Notepad", "x", "notepad.exe", QString());
        QTest::ignoreMessage(QtWarningMsg, warning);
        inserter->type_text(body);
        QCOMPARE(lines_of(log), PASTED_HTML);
        QVERIFY(gui->host.html.contains("font-family:'Arial'"));
        QVERIFY(!gui->host.html.contains("Verdana"));
    }

    // A snippet edited between two expansions goes out as edited, not as the first one was built.
    void edited_snippet_built_afresh()
    {
        show("Notepad", "x", "notepad.exe", QString());
        glyphrun::SnippetBody body = body_of("Hello");
        body.font_runs = QJsonArray{QJsonValue(QJsonArray{0, 5, "Arial"})};
        inserter->type_text(body);
        QVERIFY(gui->host.html.contains("font-family:'Arial'"));
        body.font_runs = QJsonArray{QJsonValue(QJsonArray{0, 5, "Georgia"})};
        inserter->type_text(body);
        QVERIFY(gui->host.html.contains("font-family:'Georgia'"));
        QVERIFY(!gui->host.html.contains("Arial"));
        inserter->type_text(body_of("Bye"));
        QCOMPARE(gui->host.text, "Bye");
    }

    // The next snippet replaces the last one on the clipboard only once a program has read it
    // (the target's paste) or the paste patience has passed: a target that reads late must not
    // paste the next expansion's text. A failed set leaves nothing to wait for, and stopping the
    // listener ends the wait.
    void next_snippet_waits_for_the_last_paste_data()
    {
        QTest::addColumn<bool>("last_read_at_once");
        QTest::addColumn<bool>("last_set");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("patience_ms");
        QTest::addColumn<bool>("next_set");
        constexpr int LONG = 3'600'000;
        QTest::newRow("read before the next") << true << true << "" << LONG << true;
        QTest::newRow("set failed, nothing to read") << false << false << "" << LONG << true;
        QTest::newRow("read while the next waits") << false << true << "paste" << LONG << true;
        QTest::newRow("another program copied while the next waits") << false << true << "copy" << LONG << true;
        QTest::newRow("listener stopped while the next waits") << false << true << "cancel" << LONG << false;
        QTest::newRow("never read") << false << true << "" << 300 << true;
    }
    void next_snippet_waits_for_the_last_paste()
    {
        QFETCH(bool, last_read_at_once);
        QFETCH(bool, last_set);
        QFETCH(QString, meanwhile);
        QFETCH(int, patience_ms);
        QFETCH(bool, next_set);
        hotkeys::HostCalls calls(hotkeys::HOST_ANSWER_PATIENCE, std::chrono::milliseconds(patience_ms));
        calls.set(&gui->host);
        gui->host.pasted_at_once = last_read_at_once;
        gui->host.clipboard_succeeds = last_set;
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(calls.set_clipboard_rich("<b>last</b>", "last").has_value(), last_set);
        gui->host.clipboard_succeeds = true;

        std::atomic<int> next{-1};
        std::thread listener_thread([&] { next = calls.set_clipboard_rich("<b>next</b>", "next").has_value(); });
        if (meanwhile == "paste")
            gui->host.paste_now();
        else if (meanwhile == "copy")
            gui->host.take_over();
        else if (meanwhile == "cancel")
            calls.cancel_waits();
        const bool went_on = QTest::qWaitFor([&] { return next != -1; }, 20000);
        calls.cancel_waits(); // a wait still running ends, so that the thread can be joined
        listener_thread.join();
        QVERIFY(went_on);
        QCOMPARE(next == 1, next_set);
        // The last snippet stayed on the clipboard until it was read, or for the whole patience.
        if (meanwhile.isEmpty() && last_set && !last_read_at_once)
            QVERIFY(waited.elapsed() >= patience_ms);
        QStringList expected{"clipboard html+text"};
        if (meanwhile == "paste")
            expected << "pasted";
        else if (meanwhile == "copy")
            expected << "taken over";
        if (next_set)
            expected << "clipboard html+text";
        QCOMPARE(lines_of(log), expected);
        QCOMPARE(gui->host.text, next_set ? "next" : "last");
    }

    // A window that takes longer than the paste patience to set the clipboard (its thread busy
    // on a loaded machine) still leaves the target the whole patience after the Ctrl+V to read
    // the snippet: the next one, if nothing read it, replaces it only then.
    void paste_patience_runs_from_the_ctrl_v()
    {
        constexpr std::chrono::milliseconds PATIENCE(500);
        hotkeys::HostCalls calls(hotkeys::HOST_ANSWER_PATIENCE, PATIENCE);
        calls.set(&gui->host);
        hotkeys::Inserter patient(windows, keyboard, clock, calls, office);
        show("Notepad", "x", "notepad.exe", QString());
        gui->host.pasted_at_once = false;
        QElapsedTimer since_set;
        since_set.start();
        gui->host.on_clipboard = [&] {
            while (since_set.elapsed() <= PATIENCE.count())
                std::this_thread::sleep_for(PATIENCE / 10);
        };
        patient.type_text(body_of("Hello"));
        gui->host.on_clipboard = nullptr;
        QCOMPARE(lines_of(log), PASTED_HTML);

        log.clear();
        QVERIFY(next_snippet_goes_on(patient, calls));
        // The Ctrl+V went out once the set had taken the patience; the wait took another.
        QVERIFY2(since_set.elapsed() >= 2 * PATIENCE.count(), qPrintable(QString::number(since_set.elapsed())));
        QCOMPARE(lines_of(log), PASTED_HTML);
        calls.set(nullptr);
    }

    // A target lagging behind (busy, or on a loaded machine) pastes for a Ctrl+V only after the
    // patience, when the next snippet has replaced the one it was sent for: that paste gets the
    // next snippet. It is not taken for the next snippet's own paste, which the snippet after
    // still waits for, so the lag costs that one paste and not every one after it. The target
    // pastes in turn: lagging by more than the patience, it pastes the second's Ctrl+V only
    // after the late paste, and the snippet after waits the patience from that.
    void a_late_paste_is_not_the_next_snippets_own_data()
    {
        QTest::addColumn<bool>("lagging");
        QTest::addColumn<bool>("own_paste");
        QTest::newRow("its own paste follows") << false << true;
        QTest::newRow("no paste follows") << false << false;
        QTest::newRow("lagging past the patience, its own paste follows") << true << true;
        QTest::newRow("lagging past the patience, no paste follows") << true << false;
    }
    void a_late_paste_is_not_the_next_snippets_own()
    {
        QFETCH(bool, lagging);
        QFETCH(bool, own_paste);
        constexpr std::chrono::milliseconds PATIENCE(2000);
        hotkeys::HostCalls calls(hotkeys::HOST_ANSWER_PATIENCE, PATIENCE);
        calls.set(&gui->host);
        gui->host.pasted_at_once = false;
        QVERIFY(calls.set_clipboard_rich("<b>first</b>", "first"));
        calls.paste_sent();
        // Nothing reads the first: the second replaces it once the patience has passed.
        QVERIFY(calls.set_clipboard_rich("<b>second</b>", "second"));
        calls.paste_sent();
        QElapsedTimer since_ctrl_v;
        since_ctrl_v.start();
        if (lagging)
            QVERIFY(QTest::qWaitFor([&] { return since_ctrl_v.elapsed() > PATIENCE.count(); }, 20000));
        // The target's paste for the first Ctrl+V comes now.
        QTest::ignoreMessage(QtWarningMsg,
                             "a paste came so late that it read the next snippet: the expansion before "
                             "got that one; the next snippet's own paste is waited for");
        QCOMPARE(gui->host.paste_now(), "second");

        QElapsedTimer waited;
        waited.start();
        std::atomic<bool> third_set{false};
        std::thread listener_thread([&] { third_set = calls.set_clipboard_rich("<b>third</b>", "third").has_value(); });
        // The second stays on the clipboard for its own paste, however long ago its Ctrl+V was.
        const bool third_waited = !lagging || !QTest::qWaitFor([&] { return third_set.load(); }, PATIENCE.count() / 4);
        const QString own_paste_got = own_paste ? gui->host.paste_now() : QString("second");
        const bool went_on = QTest::qWaitFor([&] { return third_set.load(); }, 20000);
        calls.cancel_waits(); // a wait still running ends, so that the thread can be joined
        listener_thread.join();
        QVERIFY(third_waited);
        QCOMPARE(own_paste_got, "second");
        QVERIFY(went_on);
        // Without its own paste the second stayed on the clipboard for the whole patience.
        if (!own_paste)
            QVERIFY2(waited.elapsed() >= PATIENCE.count(), qPrintable(QString::number(waited.elapsed())));
        QStringList expected{"clipboard html+text", "clipboard html+text", "pasted"};
        if (own_paste)
            expected << "pasted";
        expected << "clipboard html+text";
        QCOMPARE(lines_of(log), expected);
        QCOMPARE(gui->host.text, "third");
        calls.set(nullptr);
    }

    // The user brings another window to the front while the clipboard is set (or, on the Outlook
    // road, while Word fails to paste, as when the message is closed): Ctrl+V would paste the
    // snippet into it. Nothing is pasted, and the next snippet does not wait for this one to be
    // read, as no paste was asked for.
    void insertion_handed_over_ahead_data()
    {
        QTest::addColumn<int>("due_in_ms");
        QTest::newRow("before the pause ends") << 50;
        QTest::newRow("after the pause ended") << -5;
    }

    // The listener hands the insertion over before the pause before it ends, so that the window
    // is looked at and the host window's thread is awake by then: the clipboard is set no sooner
    // than the pause's end all the same, and Ctrl+V follows by the whole pause after the setting
    // began, which the window's check that the clipboard took the snippet is part of.
    void insertion_handed_over_ahead()
    {
        QFETCH(int, due_in_ms);
        platform::SystemClock real_clock;
        hotkeys::Inserter timed(windows, keyboard, real_clock, host, office);
        show("Notepad", "x", "notepad.exe", QString());
        std::chrono::steady_clock::time_point set_at;
        std::chrono::steady_clock::time_point pasted_at;
        gui->host.on_clipboard = [&] { set_at = std::chrono::steady_clock::now(); };
        keyboard.set_after_send([&](std::string_view chord) {
            if (chord == "ctrl+v")
                pasted_at = std::chrono::steady_clock::now();
        });
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(due_in_ms);
        timed.type_text(body_of("Hello"), FOREGROUND, due);
        gui->host.on_clipboard = nullptr;
        keyboard.set_after_send(nullptr);
        QCOMPARE(lines_of(log), (QStringList{"clipboard html+text", "key ctrl+v"}));
        QVERIFY(set_at >= due);
        QVERIFY(pasted_at - std::max(due, gui->host.ready_at) >= std::chrono::milliseconds(100));
    }

    void no_paste_into_a_window_brought_forward_data()
    {
        QTest::addColumn<qulonglong>("front_meanwhile");
        QTest::addColumn<bool>("outlook");
        QTest::newRow("another window") << qulonglong(FOREGROUND + 1) << false;
        QTest::newRow("no window") << qulonglong(0) << false;
        QTest::newRow("Outlook's last resort, another window") << qulonglong(FOREGROUND + 1) << true;
        QTest::newRow("Outlook's last resort, no window") << qulonglong(0) << true;
    }
    void no_paste_into_a_window_brought_forward()
    {
        QFETCH(qulonglong, front_meanwhile);
        QFETCH(bool, outlook);
        hotkeys::HostCalls calls(hotkeys::HOST_ANSWER_PATIENCE, std::chrono::hours(1));
        calls.set(&gui->host);
        hotkeys::Inserter patient(windows, keyboard, clock, calls, office);
        if (outlook)
            show("rctrl_renwnd32", "Message", "outlook.exe", "_WwG");
        else
            show("Notepad", "x", "notepad.exe", QString());
        office.outlook_succeeds = office.outlook_pastes_with_keys = true;
        gui->host.pasted_at_once = false;
        gui->host.on_clipboard = [&] { windows.set_foreground(front_meanwhile); };
        patient.type_text(body_of("Hello"));
        gui->host.on_clipboard = nullptr;
        QStringList first{"clipboard html+text", "wait 100"};
        if (outlook)
            first.prepend("outlook 11");
        QCOMPARE(lines_of(log), first);

        log.clear();
        show("Notepad", "x", "notepad.exe", QString());
        QVERIFY(next_snippet_goes_on(patient, calls));
        QCOMPARE(lines_of(log), PASTED_HTML);
        calls.set(nullptr);
    }

    // A window whose thread no longer answers gives up the call after the answer patience, so the
    // user's held keys go on; the abandoned call never runs late.
    void hung_window_gives_up()
    {
        platform::FakeLog window_log;
        testing::RecordingHost window(window_log); // on this thread, which runs no events meanwhile
        hotkeys::HostCalls calls(std::chrono::milliseconds(200));
        calls.set(&window);
        std::atomic<int> counted{-1};
        std::thread listener_thread([&] { counted = calls.increment_snippet_usage("+sig").wait(); });
        listener_thread.join();
        QCOMPARE(counted.load(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(lines_of(window_log), QStringList{});
    }

    void clipboard_receives_both_flavours()
    {
        show("Notepad", "x", "notepad.exe", QString());
        inserter->type_text(body_of("Hello"));
        QCOMPARE(gui->host.text, "Hello");
        QVERIFY(gui->host.html.contains("Hello"));
    }
};

QTEST_GUILESS_MAIN(TestRouting)
#include "tst_routing.moc"
