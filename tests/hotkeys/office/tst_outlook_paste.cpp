// The Outlook road against a fake Outlook: reaching its Word engine, once-per-thread
// initialisation, and the retry matrix from the compose body to Ctrl+V.
#include "office_fixture.h"
#include "office/outlook_paste.h"

#include <thread>

using namespace office_test;

namespace {

enum class Compose { Inspector, InlineResponse, None };

// Outlook with its Word engine ("Engine") and, behind window 5, the compose body's own Word
// window, whose selection logs as "Compose.Selection".
struct OutlookFixture {
    static constexpr WindowHandle compose_window = 5;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    FakeAutomation com{recorder};
    std::shared_ptr<FakeObject> outlook = FakeObject::make(recorder, "Outlook");
    std::shared_ptr<FakeObject> engine = FakeObject::make(recorder, "Engine");
    std::shared_ptr<FakeObject> inline_engine = FakeObject::make(recorder, "InlineEngine");
    RecordingServices services;

    explicit OutlookFixture(Compose compose = Compose::Inspector, bool running = true)
    {
        hotkeys::reset_com_thread_state();
        for (const auto &word : {engine, inline_engine}) {
            auto selection = word->make_child(word->label() + ".Selection");
            selection->on_call(u"PasteAndFormat", [](FakeObject::Args) { return Value(); });
            word->set(u"Selection", selection->object());
        }
        auto editor_of = [&](const std::shared_ptr<FakeObject> &word) {
            auto editor = word->make_child(word->label() + "Document");
            editor->set(u"Application", word->object());
            return editor;
        };
        auto inspector = FakeObject::make(recorder, "Inspector");
        inspector->set(u"WordEditor", editor_of(engine)->object());
        auto explorer = FakeObject::make(recorder, "Explorer");
        explorer->set(u"ActiveInlineResponseWordEditor",
                      compose == Compose::InlineResponse ? Value(editor_of(inline_engine)->object()) : Value());
        outlook->on_call(u"ActiveInspector", [compose, inspector](FakeObject::Args) {
            return compose == Compose::Inspector ? Value(inspector->object()) : Value();
        });
        outlook->on_call(u"ActiveExplorer", [explorer](FakeObject::Args) { return Value(explorer->object()); });
        if (running)
            com.set_running(u"Outlook.Application", outlook->object());

        auto window = FakeObject::make(recorder, "ComposeWindow");
        auto selection = FakeObject::make(recorder, "Compose.Selection");
        selection->on_call(u"PasteAndFormat", [](FakeObject::Args) { return Value(); });
        window->set(u"Selection", selection->object());
        com.set_window(compose_window, window->object());
    }

    int attaches() const { return int(lines().count("attach(Outlook.Application)")); }
    QStringList lines() const { return qlines(recorder->lines()); }
    QStringList pastes() const { return writes_with(*recorder, "PasteAndFormat"); }
};

} // namespace

class TestOutlookPaste : public QObject {
    Q_OBJECT
private slots:
    void initialisedOncePerThread();
    void outlookWordEngine();
    void retryMatrix_data();
    void retryMatrix();
    void lastResortKeyNotSent_data();
    void lastResortKeyNotSent();
    void cannotStart();
    void everyCallFailingInTurn_data();
    void everyCallFailingInTurn();
};

void TestOutlookPaste::initialisedOncePerThread()
{
    FakeAutomation com;
    com.recorder()->fail("initialize_thread");  // a failed attempt is not repeated either
    auto twice = [&] {
        hotkeys::ensure_com_initialized(com);
        hotkeys::ensure_com_initialized(com);
    };
    std::thread(twice).join();
    QCOMPARE(com.initialize_count(), 1);
    std::thread(twice).join();
    QCOMPARE(com.initialize_count(), 2);
}

void TestOutlookPaste::outlookWordEngine()
{
    {
        OutlookFixture f(Compose::Inspector);
        QCOMPARE(label_of(hotkeys::outlook_word_app(f.com)), std::string("Engine"));
        f.recorder->clear();
        QCOMPARE(label_of(hotkeys::outlook_word_app(f.com)), std::string("Engine"));
        QVERIFY(f.recorder->accesses().empty());  // kept: Outlook is not asked again
    }
    {
        OutlookFixture f(Compose::InlineResponse);
        QCOMPARE(label_of(hotkeys::outlook_word_app(f.com)), std::string("InlineEngine"));
    }
    {   // Neither a compose window nor a reply: a failure, and nothing is kept.
        OutlookFixture f(Compose::None);
        QVERIFY_THROWS_EXCEPTION(AutomationError, hotkeys::outlook_word_app(f.com));
        QVERIFY_THROWS_EXCEPTION(AutomationError, hotkeys::outlook_word_app(f.com));
        QCOMPARE(f.attaches(), 2);
    }
    {
        OutlookFixture f(Compose::Inspector, false);
        QVERIFY_THROWS_EXCEPTION(AutomationError, hotkeys::outlook_word_app(f.com));
    }
}

void TestOutlookPaste::retryMatrix_data()
{
    QTest::addColumn<WindowHandle>("body_hwnd");
    QTest::addColumn<int>("failing");  // how many PasteAndFormat calls fail, from the first
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("pastes");
    QTest::addColumn<int>("attaches");
    QTest::addColumn<bool>("ctrl_v");
    QTest::addColumn<int>("next_attaches");  // 0 while Outlook's engine is kept for the next paste

    const QString compose = "Compose.Selection.PasteAndFormat(16)";
    const QString engine = "Engine.Selection.PasteAndFormat(16)";
    const QString failed = " !failed";
    QTest::newRow("compose body") << WindowHandle(5) << 0 << true << QStringList{compose} << 0 << false << 1;
    QTest::newRow("compose body fails, engine pastes")
        << WindowHandle(5) << 1 << true << QStringList{compose + failed, engine} << 1 << false << 0;
    QTest::newRow("stale engine, fresh one pastes")
        << WindowHandle(0) << 1 << true << QStringList{engine + failed, engine} << 2 << false << 0;
    QTest::newRow("every paste fails")
        << WindowHandle(5) << 3 << true << QStringList{compose + failed, engine + failed, engine + failed} << 2 << true << 1;
    QTest::newRow("no window, every paste fails")
        << WindowHandle(0) << 2 << true << QStringList{engine + failed, engine + failed} << 2 << true << 1;
    QTest::newRow("window without Word: the engine") << WindowHandle(6) << 0 << true << QStringList{engine} << 1 << false << 0;
    QTest::newRow("compose body fails, no Outlook")
        << WindowHandle(5) << 1 << false << QStringList{compose + failed} << 1 << true << 1;
}

void TestOutlookPaste::retryMatrix()
{
    QFETCH(WindowHandle, body_hwnd);
    QFETCH(int, failing);
    QFETCH(bool, running);
    QFETCH(QStringList, pastes);
    QFETCH(int, attaches);
    QFETCH(bool, ctrl_v);
    QFETCH(int, next_attaches);
    OutlookFixture f(Compose::Inspector, running);
    if (failing)
        f.recorder->fail("PasteAndFormat", 1, failing);
    const glyphrun::SnippetBody body = body_of("Hi");
    QCOMPARE(hotkeys::outlook_keep_source_paste(f.com, f.services, body, body_hwnd), hotkeys::OutlookPaste::Pasted);
    QCOMPARE(f.pastes(), pastes);
    QCOMPARE(f.attaches(), attaches);
    QStringList events{"clipboard:Hi"};
    if (ctrl_v)
        events.append("keys:ctrl+v");
    QCOMPARE(f.services.events, events);
    f.recorder->clear();
    hotkeys::outlook_keep_source_paste(f.com, f.services, body, 0);
    QCOMPARE(f.attaches(), next_attaches);
}

// Every paste through Word failed and the Ctrl+V after them could not be sent: nothing was
// pasted, and that is not reported as a paste.
void TestOutlookPaste::lastResortKeyNotSent_data()
{
    QTest::addColumn<WindowHandle>("body_hwnd");
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("running");
    QTest::newRow("compose body and engine fail") << WindowHandle(5) << 3 << true;
    QTest::newRow("no window, the engine fails twice") << WindowHandle(0) << 2 << true;
    QTest::newRow("compose body fails, no Outlook") << WindowHandle(5) << 1 << false;
}

void TestOutlookPaste::lastResortKeyNotSent()
{
    QFETCH(WindowHandle, body_hwnd);
    QFETCH(int, failing);
    QFETCH(bool, running);
    OutlookFixture f(Compose::Inspector, running);
    f.recorder->fail("PasteAndFormat", 1, failing);
    f.services.keys_work = false;
    QCOMPARE(hotkeys::outlook_keep_source_paste(f.com, f.services, body_of("Hi"), body_hwnd),
             hotkeys::OutlookPaste::NotPasted);
    QCOMPARE(f.services.events, (QStringList{"clipboard:Hi", "keys:ctrl+v"}));
}

void TestOutlookPaste::cannotStart()
{
    const glyphrun::SnippetBody body = body_of("Hi");
    {   // No host window: nothing at all, not even the initialisation.
        OutlookFixture f;
        f.services.host = false;
        QCOMPARE(hotkeys::outlook_keep_source_paste(f.com, f.services, body, OutlookFixture::compose_window),
                 hotkeys::OutlookPaste::CannotStart);
        QVERIFY(f.recorder->accesses().empty());
        QVERIFY(f.services.events.isEmpty());
    }
    {   // No window and no Outlook: the clipboard is left alone for the clipboard road.
        OutlookFixture f(Compose::Inspector, false);
        QCOMPARE(hotkeys::outlook_keep_source_paste(f.com, f.services, body, 0), hotkeys::OutlookPaste::CannotStart);
        QVERIFY(f.services.events.isEmpty());
    }
    {   // This system has no Outlook.
        RecordingServices services;
        hotkeys::reset_com_thread_state();
        QCOMPARE(hotkeys::outlook_keep_source_paste(platform::system_automation(), services, body,
                                                    OutlookFixture::compose_window),
                 hotkeys::OutlookPaste::CannotStart);
        QVERIFY(services.events.isEmpty());
    }
    {   // The clipboard could not be set: pasting would insert what the user copied last.
        OutlookFixture f;
        f.services.clipboard_works = false;
        QCOMPARE(hotkeys::outlook_keep_source_paste(f.com, f.services, body, OutlookFixture::compose_window),
                 hotkeys::OutlookPaste::CannotStart);
        QVERIFY(f.pastes().isEmpty());
        QCOMPARE(f.services.events, QStringList{"clipboard:Hi"});
    }
}

// Outlook may refuse any call of the road, or go away between two of them. Each row makes one
// call fail, or every call from it on. Whatever fails, nothing escapes to the hook thread, and
// the snippet goes in at most once: a road that cannot start has touched neither the clipboard
// nor the keys; one that pasted did so by one PasteAndFormat or by one Ctrl+V, never both.
void TestOutlookPaste::everyCallFailingInTurn_data()
{
    QTest::addColumn<WindowHandle>("body_hwnd");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("gone");
    for (const WindowHandle body_hwnd : {WindowHandle(OutlookFixture::compose_window), WindowHandle(0)}) {
        OutlookFixture clean;
        clean.recorder->fail("PasteAndFormat", 1, Recorder::always); // every retry's call is listed
        hotkeys::outlook_keep_source_paste(clean.com, clean.services, body_of("Hi"), body_hwnd);
        const QStringList calls = qlines(clean.recorder->lines()).replaceInStrings(" !failed", "");
        for (int i = 0; i < int(calls.size()); ++i) {
            for (const bool gone : {false, true}) {
                QTest::addRow("window %d, %s %d: %s", int(body_hwnd), gone ? "Outlook gone from call" : "call", i,
                              qPrintable(calls[i]))
                    << body_hwnd << i << gone;
            }
        }
    }
}

void TestOutlookPaste::everyCallFailingInTurn()
{
    QFETCH(WindowHandle, body_hwnd);
    QFETCH(int, index);
    QFETCH(bool, gone);
    OutlookFixture f;
    f.recorder->fail_access(std::size_t(index), gone ? Recorder::always : 1);
    hotkeys::OutlookPaste result = hotkeys::OutlookPaste::CannotStart;
    QVERIFY_THROWS_NO_EXCEPTION(result =
                                    hotkeys::outlook_keep_source_paste(f.com, f.services, body_of("Hi"), body_hwnd));

    const qsizetype pasted = f.pastes().size() - f.pastes().filter("!failed").size();
    const qsizetype keys = f.services.events.count("keys:ctrl+v");
    switch (result) {
    case hotkeys::OutlookPaste::CannotStart: QVERIFY(f.services.events.isEmpty()); break;
    case hotkeys::OutlookPaste::Pasted:
        QCOMPARE(f.services.events.count("clipboard:Hi"), 1);
        QCOMPARE(pasted + keys, 1);
        break;
    case hotkeys::OutlookPaste::NotPasted: QFAIL("the keys work here"); break;
    }
}

QTEST_GUILESS_MAIN(TestOutlookPaste)
#include "tst_outlook_paste.moc"
