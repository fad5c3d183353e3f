// Clipboard HTML in the shape Word, Outlook, PowerPoint and web pages write (fixtures written for
// these tests), pasted into an empty editor and stored: lists become "• " and "N. " lines, Word
// spacing becomes ParaSpecs, border rules separators, tables one line per row.
#include <QTest>

#include "paste_fixture.h"

class TestPasteFixtures : public QObject {
    Q_OBJECT

private slots:
    void storedBody_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fonts");
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("paras");
        QTest::newRow("word_document") << QStringLiteral("𝗤𝘂𝗮𝗿𝘁𝗲𝗿𝗹𝘆 𝗻𝗼𝘁𝗲𝘀\n• First point\n• 𝘚𝘦𝘤𝘰𝘯𝘥 point\n1. Step one\n2. Step t̲w̲o̲\n────────────────────────\nKind regards")
            << QStringLiteral("[[0,15,\"Calibri\"],[94,106,\"Calibri\"]]")
            << QStringLiteral("[[0,15,14],[16,29,11],[30,44,11],[45,56,11],[57,68,11],[94,106,11]]")
            << QStringLiteral("[]")
            << QStringLiteral("[[0,16,{\"after\":8,\"before\":0,\"line\":108}],[16,30,{\"after\":0,\"before\":0,\"line\":108}],[30,45,{\"after\":8,\"before\":0,\"line\":108}],[45,57,{\"after\":0,\"before\":0,\"line\":108}],[57,69,{\"after\":8,\"before\":0,\"line\":108}],[94,106,{\"after\":0,\"before\":0,\"exact\":true,\"line_pt\":12}]]");
        QTest::newRow("outlook_message") << QStringLiteral("Hello 𝘁𝗲𝗮𝗺,\n \nSee t̲h̲e̲ ̲r̲e̲p̲o̲r̲t̲ and code.\nSent from Outlook")
            << QStringLiteral("[[0,11,\"Aptos\"],[12,13,\"Aptos\"],[14,33,\"Aptos\"],[33,37,\"Courier New\"],[37,38,\"Aptos\"],[39,56,\"Aptos\"]]")
            << QStringLiteral("[[0,11,11],[12,13,11],[14,38,11],[39,56,9]]")
            << QStringLiteral("[[18,28,\"https://example.com/report\"]]")
            << QStringLiteral("[[14,39,{\"after\":14,\"auto_after\":true,\"auto_before\":true,\"before\":14}]]");
        QTest::newRow("powerpoint_slide") << QStringLiteral("Roadmap 𝟮𝟬𝟮𝟳\n \nShip the 𝘣𝘦𝘵𝘢")
            << QStringLiteral("[[0,12,\"Aptos\"],[15,28,\"Aptos\"]]")
            << QStringLiteral("[[0,12,28],[15,28,18]]")
            << QStringLiteral("[]")
            << QStringLiteral("[]");
        QTest::newRow("web_page") << QStringLiteral("𝗥𝗲𝗹𝗲𝗮𝘀𝗲 𝗻𝗼𝘁𝗲𝘀\nThanks 🎉 for testing t̲h̲e̲ ̲d̲o̲c̲s̲.\n• Faster start\n• 𝗦𝗺𝗮𝗹𝗹𝗲𝗿 install\n1. Download\n2. Run\nName | Size\napp | 12 MB\n────────────────────────")
            << QStringLiteral("[[0,13,\"Roboto\"]]")
            << QStringLiteral("[[0,13,16],[14,44,12]]")
            << QStringLiteral("[[35,43,\"https://example.com/docs\"]]")
            << QStringLiteral("[]");
    }

    void storedBody()
    {
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // A web page's text alternative tells what its pictures stand for.
        const QString alternative = fixture(name + QStringLiteral(".txt"));
        TestEditor editor;
        paste_html(editor, fixture(name + QStringLiteral(".html")), alternative.isEmpty() ? QString() : alternative);
        QFETCH(QString, text);
        QFETCH(QString, fonts);
        QFETCH(QString, sizes);
        QFETCH(QString, links);
        QFETCH(QString, paras);
        QCOMPARE(stored_body(&editor), QStringList({text, fonts, sizes, links, paras}).join(u'\n'));
        // A paste into a blank body leaves the caret at the start.
        QCOMPARE(editor.textCursor().position(), 0);
    }
};

QTEST_MAIN(TestPasteFixtures)
#include "tst_paste_fixtures.moc"
