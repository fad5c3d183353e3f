// Copy, cut and drag from the body editor: HTML and encoded plain text, and copy then paste
// back giving the same stored body.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QTest>
#include <QTimer>
#include <QTextBlock>

#include "document/body_load.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "paste_fixture.h"

#include <glyphrun/separators.h>

#include <memory>

using namespace shellview;

namespace {

// The four JSON strings are parsed in the order fonts, sizes, links, paras. Each defaults to an
// empty array, and text that does not parse as JSON also gives an empty array.
glyphrun::SnippetBody body_of(const QString &text, const QString &fonts = QStringLiteral("[]"),
                              const QString &sizes = QStringLiteral("[]"), const QString &links = QStringLiteral("[]"),
                              const QString &paras = QStringLiteral("[]"))
{
    const auto arr = [](const QString &s) { return QJsonDocument::fromJson(s.toUtf8()).array(); };
    return {text, arr(fonts), arr(sizes), arr(links), arr(paras)};
}

// Anchors at start and moves to end, makes that the editor's cursor, and returns the editor's own
// copy data. The caller owns it.
std::unique_ptr<QMimeData> copy_range(TestEditor &editor, int start, int end)
{
    QTextCursor c(editor.document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    return std::unique_ptr<QMimeData>(editor.createMimeDataFromSelection());
}

std::unique_ptr<QMimeData> copy_all(TestEditor &editor)
{
    // characterCount includes the final paragraph separator. For "abc" it is 4, so 0..3 selects
    // all of the text.
    return copy_range(editor, 0, editor.document()->characterCount() - 1);
}

} // namespace

class TestEditorCopy : public QObject {
    Q_OBJECT

private slots:
    // With nothing selected, the editor's copy must offer the same formats and text as an
    // unmodified QTextEdit.
    void withoutSelectionAsQtDoes()
    {
        TestEditor editor;
        editor.setPlainText(QStringLiteral("abc"));
        const std::unique_ptr<QMimeData> md(editor.createMimeDataFromSelection());
        // A plain QTextEdit that only makes the protected copy callable.
        struct PlainEdit : QTextEdit {
            using QTextEdit::createMimeDataFromSelection;
        };
        PlainEdit plain;
        plain.setPlainText(QStringLiteral("abc"));
        const std::unique_ptr<QMimeData> base(plain.createMimeDataFromSelection());
        QCOMPARE(md->formats(), base->formats());
        QCOMPARE(md->text(), base->text());
    }

    void flavours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("plain");
        // Positions count editor characters, where each stored styled letter is one letter: the
        // second body is "ab\nplain\na", 10 long, so 0..10 is all of it.
        QTest::newRow("inside one paragraph") << "\U0001D5EE\U0001D5EF and more\nnext" << 0 << 10
                                              << "\U0001D5EE\U0001D5EF and mor";
        QTest::newRow("styled line padded, last not") << "\U0001D5EE\U0001D5EF\nplain\n\U0001D5EE" << 0 << 10
                                                      << "\U0001D5EE\U0001D5EF \nplain\n\U0001D5EE";
        QTest::newRow("soft break is a line feed") << "a\u2028b" << 0 << 3 << "a\nb";
        QTest::newRow("underlined soft break leaves no mark on the next line")
            << "a\u0332\u2028\u0332b\u0332" << 0 << 3 << "a\u0332 \nb\u0332";
    }
    void flavours()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, plain);
        TestEditor editor;
        set_body_field_from_encoded(&editor, body_of(text));
        const std::unique_ptr<QMimeData> md = copy_range(editor, start, end);
        // Exactly these two formats, in this order: HTML first, then the encoded plain text.
        QCOMPARE(md->formats(), (QStringList{"text/html", "text/plain"}));
        QCOMPARE(md->text(), plain);
    }

    void linkAddresses_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("plain");
        // A link whose text is its address, with or without a trailing slash, shows only once in
        // the plain text. Any other text gets the address added in parentheses.
        QTest::newRow("its own address") << "https://x.org/" << "https://x.org/" << "see https://x.org/ now";
        QTest::newRow("address without slash") << "https://x.org" << "https://x.org/" << "see https://x.org now";
        QTest::newRow("other text") << "docs" << "https://x.org" << "see docs (https://x.org) now";
    }
    void linkAddresses()
    {
        QFETCH(QString, shown);
        QFETCH(QString, href);
        QFETCH(QString, plain);
        TestEditor editor;
        // The link is built directly with a cursor, not from a stored body. The empty format after
        // it keeps " now" from joining the link.
        QTextCursor c(editor.document());
        c.insertText(QStringLiteral("see "));
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(href);
        c.insertText(shown, link);
        c.insertText(QStringLiteral(" now"), QTextCharFormat());
        const std::unique_ptr<QMimeData> md = copy_all(editor);
        QCOMPARE(md->text(), plain);
        // The HTML keeps the href exactly as set, trailing slash or not.
        QVERIFY(md->html().contains(QStringLiteral("<a href=\"") + href + QStringLiteral("\">")));
    }

    void htmlCarriesDefaultsOnBody()
    {
        TestEditor editor;
        set_body_field_from_encoded(&editor, body_of(QStringLiteral("plain text")));
        const QString html = copy_all(editor)->html();
        // Plain text with no runs still names the default font and size, plus the Word document
        // marker.
        QVERIFY(html.contains(QStringLiteral("font-family:'Segoe UI';")));
        QVERIFY(html.contains(QStringLiteral("font-size:12pt;")));
        QVERIFY(html.contains(QStringLiteral("Word.Document")));
    }

    // The same fragment rule as the insertion's: the head and its styles stay outside the
    // fragment, where Windows' HTML format takes them as context.
    void htmlMarksTheBodysContentAsFragment()
    {
        TestEditor editor;
        set_body_field_from_encoded(&editor, body_of(QStringLiteral("plain text")));
        const QString html = copy_all(editor)->html();
        // Only one start marker. It must come after a body tag opened after the head closes, and
        // directly after a tag's closing bracket.
        QCOMPARE(html.count(QStringLiteral("<!--StartFragment-->")), 1);
        const qsizetype start = html.indexOf(QStringLiteral("<!--StartFragment-->"));
        QVERIFY2(html.lastIndexOf(QStringLiteral("<body"), start) > html.lastIndexOf(QStringLiteral("</head>"), start),
                 qPrintable(html));
        QVERIFY2(html.sliced(0, start).endsWith(u'>'), qPrintable(html));
        // The end marker must sit just before the body closes, after the start marker.
        QVERIFY2(html.indexOf(QStringLiteral("<!--EndFragment--></body>")) > start, qPrintable(html));
    }

    void startsOnSeparator()
    {
        TestEditor editor;
        set_body_field_from_encoded(&editor, body_of(QStringLiteral("a\n") + glyphrun::SEPARATOR_LINE + QStringLiteral("\nb")));
        QVERIFY(is_separator_block(editor.document()->findBlockByNumber(1)));
        // Block 1 is the separator line between "a" and "b". The copy starts at its first
        // position.
        const int rule = editor.document()->findBlockByNumber(1).position();
        const std::unique_ptr<QMimeData> md = copy_range(editor, rule, editor.document()->characterCount() - 1);
        QVERIFY(md->text().startsWith(glyphrun::SEPARATOR_LINE));
        const QString body = md->html().section(QStringLiteral("<body"), 1);
        const QString content = body.section(QStringLiteral("<!--StartFragment-->"), 1);
        // The HTML fragment must open with a rule, not a paragraph holding the separator's
        // characters.
        QVERIFY2(content.startsWith(QStringLiteral("<hr")), qPrintable(body));
    }

    void midParagraphKeepsSpacing()
    {
        TestEditor editor;
        // The spacing run 0..11 covers "first line" and its line break, with 9pt after it.
        set_body_field_from_encoded(&editor, body_of(QStringLiteral("first line\nsecond"), "[]", "[]", "[]",
                                                     R"([[0,11,{"before":0,"after":9}]])"));
        // The selection 3..14 starts inside the first line and ends in the second. The partly
        // copied paragraph still carries its 9pt bottom margin.
        const QString html = copy_range(editor, 3, 14)->html();
        QVERIFY2(html.contains(QStringLiteral("<p style=\"margin:0pt 0 9pt 0;\">")), qPrintable(html));
    }

    // Whole lines taken with their line break (Shift+Down from a line's start) and pasted at
    // the start or in the middle of another line: the line break ends the pasted line and the
    // rest of the line follows unchanged.
    void wholeLinesPastedAmidText_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("lines");
        // "one\ntwo\n" makes 8 the start of "three" and 10 the point after "th".
        QTest::newRow("start of a line") << 8 << "one|two|one|two|three";
        QTest::newRow("middle of a line") << 10 << "one|two|thone|two|ree";
    }
    void wholeLinesPastedAmidText()
    {
        QFETCH(int, caret);
        QFETCH(QString, lines);
        TestEditor editor;
        set_body_field_from_encoded(&editor, body_of(QStringLiteral("one\ntwo\nthree")));
        // 0..8 takes "one\ntwo\n", the first two lines together with their line breaks.
        const std::unique_ptr<QMimeData> md = copy_range(editor, 0, 8);
        QTextCursor c(editor.document());
        c.setPosition(caret);
        editor.setTextCursor(c);
        editor.insertFromMimeData(md.get());
        QCOMPARE(editor.toPlainText().replace(u'\n', u'|'), lines);
    }

    // Copy and cut through the clipboard and a drag through Qt's drag object all carry what the
    // editor builds for the selection.
    void cutCopyAndDragAgree()
    {
        // The size run [0,3,16] puts 16pt on the first three characters. The check below makes
        // sure the copy carries a non-default size.
        const glyphrun::SnippetBody body = body_of(QStringLiteral("\U0001D5EE b\nline two"), "[]", "[[0,3,16]]");
        TestEditor editor;
        // Shown and exposed, because the drag below needs a real viewport under the mouse.
        editor.resize(400, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        set_body_field_from_encoded(&editor, body);
        const std::unique_ptr<QMimeData> built = copy_all(editor);
        QVERIFY2(built->html().contains(QStringLiteral("font-size:16")), qPrintable(built->html()));

        // A null QMimeData gives an empty list, so a missing clipboard or drag never matches the
        // expected list.
        const auto carried = [](const QMimeData *md) {
            return md ? QStringList{md->formats().join(u','), md->html(), md->text()} : QStringList{};
        };
        const QStringList expected = carried(built.get());

        editor.copy();
        QCOMPARE(carried(QGuiApplication::clipboard()->mimeData()), expected);
        // Cleared so that the cut check below cannot pass on the data this copy left.
        QGuiApplication::clipboard()->clear();

        // A press inside the selection and a move beyond the drag distance start a drag.
        QStringList dragged;
        // A zero timer runs only once events are processed, which the drag's own blocking loop
        // does while the drag is open. The lambda records what the drag carries and cancels the
        // drag, so the test goes on.
        QTimer::singleShot(0, &editor, [&] {
            if (QDrag *drag = editor.viewport()->findChild<QDrag *>()) {
                dragged = carried(drag->mimeData());
                QDrag::cancel();
            }
        });
        // Just right of the document's start, inside the whole selection that copy_all left in
        // place.
        const QPoint inside = editor.cursorRect(QTextCursor(editor.document())).center() + QPoint(4, 0);
        QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, inside);
        // Three drag distances away, well past the threshold at which the editor starts a drag.
        QTest::mouseMove(editor.viewport(), inside + QPoint(3 * QApplication::startDragDistance(), 40));
        QTRY_VERIFY(!dragged.isEmpty());
        QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, inside);
        QCOMPARE(dragged, expected);

        editor.selectAll();
        // The cut must carry the same data as the copy and leave the editor empty.
        editor.cut();
        QCOMPARE(carried(QGuiApplication::clipboard()->mimeData()), expected);
        QCOMPARE(editor.toPlainText(), QString());
    }

    // Copy then paste back into an empty editor stores the same five items.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fonts");
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("paras");
        QTest::newRow("styles, font, size, link")
            << "H\u0332i\u0332 \U0001D5EF\U0001D5FC\U0001D5F9\U0001D5F1 \U0001D622\U0001D635 web site"
            << R"([[8,10,"Georgia"]])" << "[[0,2,18]]" << R"([[11,19,"https://example.com/"]])" << "[]";
        QTest::newRow("lists and a separator")
            << QStringLiteral("Intro\n\u2022 one\n\u2022 two\n1. first\n2. second\n") + glyphrun::SEPARATOR_LINE
                   + QStringLiteral("\nEnd")
            << "[]" << "[]" << "[]" << "[]";
        // The list starts at 3, so the stored numbers must survive instead of being renumbered
        // from 1.
        QTest::newRow("numbered from three") << "Steps\n3. three\n4. four" << "[]" << "[]" << "[]" << "[]";
        // A line may start with an order or tracking number, larger than any integer type.
        QTest::newRow("numbered from beyond 32 bits") << "Order\n12345678901. sent\n12345678902. paid" << "[]"
                                                      << "[]" << "[]" << "[]";
        // Numbers too large for 64 bits must come back digit for digit.
        QTest::newRow("numbered from beyond 64 bits") << "123456789012345678901234. tracked" << "[]" << "[]" << "[]"
                                                      << "[]";
        // Lines that do not count on from the line above keep their own numbers.
        QTest::newRow("numbered with years") << "2019. Founded in Aarhus\n2024. Moved to Berlin"
                                             << "[]"
                                             << "[]"
                                             << "[]"
                                             << "[]";
        // 10 does not follow 2, so "10." and "11." keep their own numbers.
        QTest::newRow("numbered with a gap") << "1. one\n2. two\n10. ten\n11. eleven"
                                             << "[]"
                                             << "[]"
                                             << "[]"
                                             << "[]";
        // Spacing runs use both forms: a relative line height, and an exact line height in points.
        QTest::newRow("paragraph spacing")
            << "Dear team,\nThanks\nBye" << "[]" << "[]" << "[]"
            << R"([[0,11,{"after":8,"before":0,"line":108}],[11,18,{"after":0,"before":6,"exact":true,"line_pt":15}]])";
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, fonts);
        QFETCH(QString, sizes);
        QFETCH(QString, links);
        QFETCH(QString, paras);
        TestEditor source;
        set_body_field_from_encoded(&source, body_of(text, fonts, sizes, links, paras));
        // The stored form is taken before copying, so the editor's own storing is the reference
        // for the round trip.
        const QString original = stored_body(&source);
        const std::unique_ptr<QMimeData> md = copy_all(source);
        TestEditor target;
        // An empty target editor, so the stored body after the paste comes only from the copied
        // data.
        target.insertFromMimeData(md.get());
        QCOMPARE(stored_body(&target), original);
    }
};

// A full application is built, since the tests use widgets, the clipboard and a drag.
QTEST_MAIN(TestEditorCopy)
#include "tst_editor_copy.moc"
