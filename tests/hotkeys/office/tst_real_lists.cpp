// Bullet and numbered lines written into the fake Word become real lists.
#include "office_fixture.h"
#include "office/real_lists.h"

using namespace office_test;
using hotkeys::apply_real_lists;
using hotkeys::Strip;

namespace {

// A Word document that already holds plain as the Word road writes it, at position 0.
struct Written {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    FakeWord word;
    explicit Written(const QString &plain, const Text &after = Text()) : word(recorder, hotkeys::word_text(plain) + after) {}
    QList<Strip> lists(const QString &plain) { return apply_real_lists(word.document(), 0, plain); }
    QString text() const { return qtext(word.text()); }
    Value list_of(std::size_t index) const
    {
        const ParagraphProps p = word.paragraph_at(index);
        auto it = p.find(u"List");
        return it == p.end() ? Value() : it->second;
    }
};

} // namespace

Q_DECLARE_METATYPE(QList<Strip>)

class TestRealLists : public QObject {
    Q_OBJECT
private slots:
    void noListLineNoWordCall();
    void bulletsThenNumbers();
    void strips_data();
    void strips();
    void blankLineSeparatesLists();
    void emptyLastItem_data();
    void emptyLastItem();
    void newMarkTakesTheFontBeforeIt();
    void failingGroupLeavesTheOthers();
};

void TestRealLists::noListLineNoWordCall()
{
    Written w("a\n 1. b\n2.c");
    QVERIFY(w.lists("a\n 1. b\n2.c").isEmpty());
    QVERIFY(w.recorder->accesses().empty());
}

void TestRealLists::bulletsThenNumbers()
{
    const QString plain = u"• a\n• b\n7. c\n8. d"_qs;
    Written w(plain);
    QCOMPARE(w.lists(plain), (QList<Strip>{{13, 3}, {8, 3}, {4, 2}, {0, 2}}));
    QCOMPARE(w.text(), QString("a\rb\rc\rd\r"));
    QCOMPARE(w.list_of(0), Value(u"bullet"));
    QCOMPARE(w.list_of(2), Value(u"bullet"));
    QCOMPARE(w.list_of(4), Value(u"number"));  // Word's default numbering decides the start
    QCOMPARE(w.list_of(6), Value(u"number"));
    QCOMPARE(w.word.paragraph_at(0).at(u"SpaceAfter"), Value(0));
    // Marks are rewritten between and after items, never before the first line or after the
    // last one.
    QCOMPARE(writes_with(*w.recorder, ".Text=\"\\r\""),
             QStringList({"Range(7,8).Text=\"\\r\"", "Range(12,13).Text=\"\\r\"", "Range(3,4).Text=\"\\r\"",
                          "Range(7,8).Text=\"\\r\""}));
    QVERIFY(!writes_with(*w.recorder, "ApplyNumberDefault()").isEmpty());
}

void TestRealLists::strips_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QList<Strip>>("strips");
    QTest::addColumn<QString>("text");
    QTest::newRow("an empty item") << u"• \nx"_qs << QList<Strip>{{0, 2}} << "\rx\r";
    QTest::newRow("two-digit number") << "12. a" << QList<Strip>{{0, 4}} << "a\r";
    QTest::newRow("emoji before moves by two units") << u"\U0001F600\n• a"_qs << QList<Strip>{{3, 2}}
                                                     << u"\U0001F600\ra\r"_qs;
    // A sans-serif bold digit is one character but two UTF-16 units: the whole prefix goes.
    QTest::newRow("bold digits") << u"\U0001D7ED. a\n\U0001D7EE. b"_qs << QList<Strip>{{6, 4}, {0, 4}} << "a\rb\r";
    QTest::newRow("not list lines") << u" • a\n•a\n1.a\n1 . a"_qs << QList<Strip>{}
                                    << u" • a\r•a\r1.a\r1 . a\r"_qs;
}

void TestRealLists::strips()
{
    QFETCH(QString, plain);
    QFETCH(QList<Strip>, strips);
    QFETCH(QString, text);
    Written w(plain);
    QCOMPARE(w.lists(plain), strips);
    QCOMPARE(w.text(), text);
}

void TestRealLists::blankLineSeparatesLists()
{
    const QString plain = u"• a\n\n• b"_qs;
    Written w(plain);
    QCOMPARE(w.lists(plain), (QList<Strip>{{5, 2}, {0, 2}}));
    QCOMPARE(w.text(), QString("a\r\rb\r"));
    QCOMPARE(writes_with(*w.recorder, "ApplyBulletDefault").size(), 2);
    QCOMPARE(w.list_of(2), Value());  // the blank line stays an ordinary paragraph
}

// An item holding only its marker is empty once the marker goes: its paragraph begins where
// the item's text would have ended, and is a list item all the same.
void TestRealLists::emptyLastItem_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("paragraphs"); // each paragraph's list, "-" for none
    QTest::newRow("alone") << u"• "_qs << QStringList{"bullet"};
    QTest::newRow("after an item, then text") << u"• a\n• \nx"_qs << QStringList{"bullet", "bullet", "-"};
    QTest::newRow("ending the text") << u"1. a\n2. "_qs << QStringList{"number", "number"};
    QTest::newRow("every item empty") << u"1. \n2. \n3. "_qs << QStringList{"number", "number", "number"};
    QTest::newRow("after an emoji") << u"• \U0001F600\n• "_qs << QStringList{"bullet", "bullet"};
    QTest::newRow("before a numbered group") << u"• a\n• \n1. b"_qs << QStringList{"bullet", "bullet", "number"};
}

void TestRealLists::emptyLastItem()
{
    QFETCH(QString, plain);
    QFETCH(QStringList, paragraphs);
    Written w(plain);
    w.lists(plain);
    QStringList lists;
    for (qsizetype i = 0; i < w.text().size(); ++i) {
        if (w.text()[i] == u'\r') {
            const Value list = w.list_of(std::size_t(i));
            lists.append(list.is_empty() ? "-" : qtext(list.as_string()));
        }
    }
    QCOMPARE(lists, paragraphs);
}

void TestRealLists::newMarkTakesTheFontBeforeIt()
{
    const QString plain = u"• a\n• b"_qs;
    Written w(plain);
    const Object font = w.word.document().call_object(u"Range", {2, 3}).get_object(u"Font");
    font.put(u"Size", 20.0);
    font.put(u"Name", u"Georgia");
    w.lists(plain);
    QCOMPARE(w.word.format_at(1).size, 20.0);  // the mark after "a", once its prefix went
    QCOMPARE(qtext(w.word.format_at(1).name), QString("Georgia"));
}

void TestRealLists::failingGroupLeavesTheOthers()
{
    const QString plain = u"• a\nx\n1. b\n2. c"_qs;
    {
        Written w(plain);
        w.recorder->fail("ApplyNumberDefault");
        // The numbered group's strips happened before Word refused its format, and count.
        QCOMPARE(w.lists(plain), (QList<Strip>{{11, 3}, {6, 3}, {0, 2}}));
        QCOMPARE(w.text(), QString("a\rx\rb\rc\r"));
        QCOMPARE(w.list_of(0), Value(u"bullet"));
        QCOMPARE(w.list_of(4), Value());
    }
    {   // A failing font copy skips only that copy.
        Written w(plain);
        w.recorder->fail("Size", 1, Recorder::always);
        QCOMPARE(w.lists(plain).size(), 3);
        QCOMPARE(w.list_of(4), Value(u"number"));
    }
}

QTEST_GUILESS_MAIN(TestRealLists)
#include "tst_real_lists.moc"
