// The URL highlighter colours and underlines addresses on screen only.
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "paste_fixture.h"
#include "document/document_encoding.h"
#include "editor/url_highlighter.h"

using namespace shellview;

namespace {

// The highlighted stretches of the first block as "start+length".
QStringList highlighted(const QTextDocument &doc)
{
    QStringList out;
    // Only the first block's layout is read, and a range counts only when it is both underlined
    // and in this exact foreground colour, so any other formats on the block are ignored.
    for (const QTextLayout::FormatRange &r : doc.begin().layout()->formats()) {
        if (r.format.fontUnderline() && r.format.foreground().color() == QColor(QStringLiteral("#9B8FFF")))
            out << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
    }
    return out;
}

} // namespace

class TestUrlHighlighter : public QObject {
    Q_OBJECT

private slots:
    void highlights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ranges");
        QTest::newRow("url then text") << "see https://a.org/x, then more" << QStringList{"4+16"};
        QTest::newRow("host without path stops at comma") << "www.example.com, ok" << QStringList{"0+15"};
        // " and " is five characters, so the second address starts at 10 + 5 = 15; its upper-case
        // prefix is still expected to match.
        QTest::newRow("two urls") << "http://a.b and WWW.X.ORG/p" << QStringList{"0+10", "15+11"};
        QTest::newRow("soft break ends it") << "http://a.b\u2028next" << QStringList{"0+10"};
        QTest::newRow("single label is none") << "www.example and http://" << QStringList{};
        // The emoji is two UTF-16 units and the space a third, so the address starts at 3: ranges
        // count UTF-16 units, not characters.
        QTest::newRow("after an emoji") << "\U0001F600 www.a.org" << QStringList{"3+9"};
        QTest::newRow("before an emoji picture") << "https://a.org\uFFFCx" << QStringList{"0+13"};
    }
    void highlights()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ranges);
        QTextDocument doc;
        doc.setPlainText(text);
        (new UrlHighlighter(&doc))->rehighlight();
        QCOMPARE(highlighted(doc), ranges);
    }

    // Qt shapes a block's text afresh for each paint unless its layout keeps it; for a long
    // paragraph of addresses that kept a shown body busy with every blink of the caret.
    void keepsLongBlocksShaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("kept");
        // Each phrase is 40 characters, so 400 of them joined by spaces make one block of 40 × 400
        // + 399 = 16,399 characters.
        const QString addresses =
            QStringList(400, QStringLiteral("see https://example.org/page for details")).join(u' ');
        QTest::newRow("short line with an address") << "see https://a.org/x" << QString() << false;
        QTest::newRow("long paragraph of addresses") << addresses << QString() << true;
        QTest::newRow("long paragraph without addresses")
            << QString(addresses).remove(QStringLiteral("https://")) << QString() << true;
        // The paste lands in a block that started short, so the setting must follow an edit and
        // not only the first highlighting.
        QTest::newRow("short line grown long by a paste") << "see https://a.org/x " << addresses << true;
    }
    void keepsLongBlocksShaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, added);
        QFETCH(bool, kept);
        TestEditor editor;
        editor.setPlainText(text);
        new UrlHighlighter(editor.document());
        QCoreApplication::processEvents(); // the first highlighting runs queued
        if (!added.isEmpty())
            QTextCursor(editor.document()->lastBlock()).insertText(added);
        // The text is a single block, so the first block is the one that was set and grown.
        QCOMPARE(editor.document()->begin().layout()->cacheEnabled(), kept);
    }

    void editingRemovesColour()
    {
        TestEditor editor;
        editor.setPlainText(QStringLiteral("https://a.org"));
        new UrlHighlighter(editor.document());
        QCoreApplication::processEvents();  // the first highlighting runs queued
        QCOMPARE(highlighted(*editor.document()), QStringList{"0+13"});
        QTextCursor c(editor.document());
        c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 8);
        c.removeSelectedText();
        QVERIFY(highlighted(*editor.document()).isEmpty());
    }

    void neverStoredNorCopied()
    {
        TestEditor editor;
        // The highlighter exists before the text is set, so it has already coloured the text when
        // the stored body and the copied data are read.
        new UrlHighlighter(editor.document());
        editor.setPlainText(QStringLiteral("go www.a.org"));
        QCOMPARE(stored_body(&editor).section(u'\n', 0, 0), QStringLiteral("go www.a.org"));
        editor.selectAll();
        const std::unique_ptr<QMimeData> md(editor.createMimeDataFromSelection());
        QCOMPARE(md->text(), QStringLiteral("go www.a.org"));
        // The colour is searched case-insensitively, since the generated HTML may write the hex
        // digits in either case.
        QVERIFY(!md->html().contains(QStringLiteral("9B8FFF"), Qt::CaseInsensitive));
    }
};

QTEST_MAIN(TestUrlHighlighter)
#include "tst_url_highlighter.moc"
