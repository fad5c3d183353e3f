// The automation values, the recording fake and the backend of this system.
#include <platform/automation.h>
#include <platform_fakes/fake_automation.h>
#include <platform_fakes/fake_office.h>

#include <QTest>

using namespace platform;
using namespace platform::fake;

class TestAutomation : public QObject {
    Q_OBJECT
private slots:
    void valueKinds();
    void fakeRecordsAndFails();
    void fakeAutomationServices();
    void systemHasNoOfficeHere();
    void fakeWordEditsItsDocument();
};

void TestAutomation::valueKinds()
{
    QCOMPARE(Value().kind(), Value::Kind::Empty);
    QCOMPARE(Value(true).kind(), Value::Kind::Boolean);
    QCOMPARE(Value(7).kind(), Value::Kind::Integer);
    QCOMPARE(Value(7L).as_real(), 7.0);
    QCOMPARE(Value(10.5).kind(), Value::Kind::Real);
    QCOMPARE(Value(u"x").as_string(), Text(u"x"));
    QCOMPARE(Value(Object()).kind(), Value::Kind::Empty);  // a null object is nothing
    QCOMPARE(Value(12.0).as_int(), 12);
    QVERIFY_THROWS_EXCEPTION(AutomationError, Value(12.5).as_int());
    QVERIFY_THROWS_EXCEPTION(AutomationError, Value(1).as_bool());  // no numbers as booleans
    QVERIFY_THROWS_EXCEPTION(AutomationError, Value(true).as_int());
    QVERIFY_THROWS_EXCEPTION(AutomationError, Value().as_object());
    QVERIFY_THROWS_EXCEPTION(AutomationError, Object().get(u"Anything"));
    QCOMPARE(to_utf8(u"a\u00e9\U0001F600"), std::string("a\xc3\xa9\xf0\x9f\x98\x80"));
}

void TestAutomation::fakeRecordsAndFails()
{
    auto rec = std::make_shared<Recorder>();
    auto doc = FakeObject::make(rec, "");
    auto font = doc->make_child("Range(3,8).Font");
    font->set(u"Bold", false).set(u"Size", 11.0);
    doc->on_call(u"Range", [font](FakeObject::Args) { return Value(font->object()); });
    Object d = doc->object();

    Object f = d.call_object(u"Range", {3, 8});
    f.put(u"Bold", true);
    f.put(u"Size", 18.0);
    QCOMPARE(f.get(u"Bold").as_bool(), true);
    QCOMPARE(rec->writes(), (std::vector<std::string>{"Range(3,8)", "Range(3,8).Font.Bold=true",
                                                      "Range(3,8).Font.Size=18.0"}));
    QVERIFY_THROWS_EXCEPTION(AutomationError, f.put(u"Colour", 1));  // unknown member

    rec->fail("Bold", 3);  // Bold was accessed twice so far
    QVERIFY_THROWS_EXCEPTION(AutomationError, f.put(u"Bold", false));
    f.put(u"Bold", false);
    QCOMPARE(font->value(u"Bold"), Value(false));
    QCOMPARE(describe(Value(u"a\r\v\"")), std::string("\"a\\r\\v\\\"\""));
}

void TestAutomation::fakeAutomationServices()
{
    FakeAutomation com;
    auto word = FakeObject::make(com.recorder(), "Word");
    QVERIFY_THROWS_EXCEPTION(AutomationError, com.attach(u"Word.Application"));
    com.set_running(u"Word.Application", word->object());
    QCOMPARE(com.attach(u"Word.Application"), word->object());
    QVERIFY_THROWS_EXCEPTION(AutomationError, com.window_object(42));
    com.set_window(42, word->object());
    QCOMPARE(com.window_object(42), word->object());
    int made = 0;
    QVERIFY(!com.installed(u"Word.Application"));
    com.set_creatable(u"Word.Application", [&] { ++made; return word->object(); });
    QVERIFY(com.installed(u"Word.Application"));
    QCOMPARE(made, 0);
    com.create(u"Word.Application");
    QCOMPARE(made, 1);
    com.initialize_thread();
    QCOMPARE(com.initialize_count(), 1);
}

void TestAutomation::systemHasNoOfficeHere()
{
    Automation &com = system_automation();
    com.initialize_thread();
    QVERIFY_THROWS_EXCEPTION(AutomationError, com.attach(u"Word.Application"));
    QVERIFY_THROWS_EXCEPTION(AutomationError, com.create(u"Word.Application"));
    QVERIFY(!com.installed(u"Word.Application"));
    QVERIFY_THROWS_EXCEPTION(AutomationError, com.window_object(1));
}

void TestAutomation::fakeWordEditsItsDocument()
{
    auto rec = std::make_shared<Recorder>();
    FakeWord word(rec, u"Hello world", 6);  // the final paragraph mark is added
    QVERIFY(word.text() == Text(u"Hello world\r"));
    const Object doc = word.document();

    // Inserted text takes the formatting of the character before it.
    doc.call_object(u"Range", {0, 5}).get_object(u"Font").put(u"Bold", true);
    doc.call_object(u"Range", {5, 6}).put(u"Text", u"\r, ");
    QVERIFY(word.text() == Text(u"Hello\r, world\r"));
    QVERIFY(word.format_at(5).bold && word.format_at(7).bold && !word.format_at(8).bold);
    QCOMPARE(doc.call_object(u"Range", {0, 2}).get_object(u"Font").get(u"Bold"), Value(true));
    QCOMPARE(doc.call_object(u"Range", {0, 9}).get_object(u"Font").get(u"Bold"), Value(9999999));  // mixed

    // Paragraph settings live on the marks; a paragraph is found from any position in it.
    const Object second = doc.call_object(u"Range", {8, 8}).get_object(u"Paragraphs").item({1}).as_object();
    second.put(u"SpaceAfter", 3.0);
    QCOMPARE(word.paragraph_at(6).at(u"SpaceAfter"), Value(3.0));
    QCOMPARE(word.paragraph_at(0).at(u"SpaceAfter"), Value(8.0));
    QCOMPARE(second.get_object(u"Range").get(u"Text"), Value(u", world\r"));

    // Word refuses what it would refuse.
    QVERIFY_THROWS_EXCEPTION(AutomationError, doc.call_object(u"Range", {3, 99}));
    QVERIFY_THROWS_EXCEPTION(AutomationError, doc.call_object(u"Range", {0, 1}).get_object(u"Font").put(u"Size", 0.0));
    doc.get_object(u"Styles").call(u"Add", {u"S", 1});
    QVERIFY_THROWS_EXCEPTION(AutomationError, doc.get_object(u"Styles").call(u"Add", {u"S", 1}));
    QVERIFY(word.added_styles() == std::vector<Text>{u"S"});

    // The selection and the application are reached as Word's object model has them.
    QCOMPARE(word.window().get_object(u"Selection").get(u"Start"), Value(6));
    QCOMPARE(word.application().get_object(u"ActiveDocument"), doc);
}

QTEST_GUILESS_MAIN(TestAutomation)
#include "tst_automation.moc"
