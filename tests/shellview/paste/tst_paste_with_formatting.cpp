// "Paste with Formatting": the context-menu action, and the paste through the fake Word that
// gives the user's clipboard back byte for byte, also when the conversion fails.
#include "fake_word.h"
#include "paste/paste_with_formatting.h"
#include "paste_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <optional>

using namespace shellview;

namespace {

using Formats = QList<QPair<QString, QByteArray>>;

// What a PDF reader offers: RTF, plain text and a private format, no HTML.
Formats pdf_reader_clipboard()
{
    // The private entry holds non-text bytes that begin with a zero byte. The explicit length 3
    // keeps all three, where the one-argument QByteArray constructor would stop at the zero. Entry
    // 1 is the RTF, which the success test compares with the bytes the fake Word opened.
    return {{"text/plain", "Converted text"},
            {"text/rtf", "{\\rtf1\\ansi{\\b Converted} text\\par}"},
            {"application/x-reader-private", QByteArray("\x00\x01\xfe", 3)}};
}

void put_on_clipboard(const Formats &formats)
{
    // The QMimeData has no parent because the clipboard takes ownership of it in setMimeData; the
    // next put replaces and frees it.
    auto *md = new QMimeData;
    for (const auto &[name, bytes] : formats)
        md->setData(name, bytes);
    QGuiApplication::clipboard()->setMimeData(md);
}

// Reads every format back, in the order the clipboard's QMimeData lists them. The QList
// comparisons against a Formats list are order sensitive, so restoring the right bytes in a
// different order would still fail.
Formats clipboard_formats()
{
    Formats out;
    const QMimeData *md = QGuiApplication::clipboard()->mimeData();
    for (const QString &name : md->formats())
        out.append({name, md->data(name)});
    return out;
}

} // namespace

class TestPasteWithFormatting : public QObject {
    Q_OBJECT

private slots:
    // Each row is a clipboard given by format names. A name ending in '=' stands for that format
    // with empty bytes, so "empty rtf" has text/rtf present but empty and must not enable the
    // action.
    void enabled_data()
    {
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<bool>("wordAvailable");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("rtf and text") << true << true << QStringList{"text/plain", "text/rtf"} << true;
        QTest::newRow("html beside rtf") << true << true << QStringList{"text/html", "text/rtf"} << false;
        QTest::newRow("text only") << true << true << QStringList{"text/plain"} << false;
        QTest::newRow("disabled editor") << false << true << QStringList{"text/plain", "text/rtf"} << false;
        QTest::newRow("empty rtf") << true << true << QStringList{"text/rtf="} << false;
        QTest::newRow("no word") << true << false << QStringList{"text/plain", "text/rtf"} << false;
    }
    void enabled()
    {
        QFETCH(bool, editorEnabled);
        QFETCH(bool, wordAvailable);
        QFETCH(QStringList, formats);
        QFETCH(bool, enabled);
        QMimeData md;
        for (const QString &f : formats)
            md.setData(f.section(u'=', 0, 0), f.endsWith(u'=') ? QByteArray() : QByteArray("x"));
        QCOMPARE(paste_with_formatting_available(editorEnabled, wordAvailable, &md), enabled);
    }

    // Rows pair whether the fake Word exists with whether the menu entry must show as enabled.
    void editorMenu_data()
    {
        QTest::addColumn<bool>("wordInstalled");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("word installed") << true << true;
        // Neither the action nor the ordinary paste could take RTF alone: the action did nothing.
        QTest::newRow("no word") << false << false;
    }
    // The editor's own context menu, for a clipboard of RTF alone (a word processor's copy as
    // some programs offer it).
    void editorMenu()
    {
        QFETCH(bool, wordInstalled);
        QFETCH(bool, enabled);
        FakeWord word;
        platform::fake::FakeAutomation without_word;
        // Without Word, the converter gets an automation object from which no Word can be created,
        // so only the availability check differs between the rows.
        HiddenWordRtfConverter converter(wordInstalled ? word.automation : without_word);
        TestEditor editor;
        editor.set_rtf_converter(&converter);
        editor.show();
        put_on_clipboard({{"text/rtf", "{\\rtf1\\ansi{\\b Converted} text\\par}"}});

        // Stays empty if no popup appears or it has no such entry, so QCOMPARE then fails instead
        // of passing on a default false.
        std::optional<bool> shown_enabled;
        // The zero-delay timer runs once an event loop next turns, which here is the menu's loop
        // opened by the context-menu event. It records the entry's state and closes the menu so
        // that sendEvent can return.
        QTimer::singleShot(0, this, [&shown_enabled] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("Paste with Formatting"))
                    shown_enabled = action->isEnabled();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), editor.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&editor, &event);
        QCOMPARE(shown_enabled, std::optional(enabled));
        // Building the menu decides availability from the clipboard alone, so Word must not have
        // been started even when the entry is enabled.
        QCOMPARE(word.started, 0);
    }

    void placement_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("index");
        // The new entry goes just before the Paste entry, which is matched with its '&' mnemonic
        // and tab shortcut ignored, giving index 2 here. "no paste entry" has no match, so the
        // entry is appended at index 2, the end. " P&aste special" shows that leading spaces and a
        // mid-word '&' still match, giving index 1.
        QTest::newRow("before paste with shortcut") << QStringList{"&Undo\tCtrl+Z", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Delete"} << 2;
        QTest::newRow("no paste entry") << QStringList{"&Kopieren", "&Einf\u00FCgen"} << 2;
        QTest::newRow("spaces and ampersands") << QStringList{"Cut", " P&aste special"} << 1;
    }
    void placement()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, index);
        QMenu menu;
        for (const QString &e : entries)
            menu.addAction(e);
        QAction *action = add_paste_with_formatting_action(&menu, true);
        QCOMPARE(menu.actions().indexOf(action), index);
        QCOMPARE(action->text(), QStringLiteral("Paste with Formatting"));
    }

    void standardMenuHasTheAction()
    {
        TestEditor editor;
        std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        add_paste_with_formatting_action(menu.get(), false);
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << QString(a->text()).remove(u'&').section(u'\t', 0, 0);
        const qsizetype ours = texts.indexOf(QStringLiteral("Paste with Formatting"));
        QVERIFY(ours >= 0);
        // QList::value returns an empty string past the end, so an entry placed last fails the
        // comparison instead of reading out of range.
        QCOMPARE(texts.value(ours + 1), QStringLiteral("Paste"));
    }

    void successRestoresEveryFormat()
    {
        FakeWord word;
        HiddenWordRtfConverter converter(word.automation);
        TestEditor editor;
        editor.set_rtf_converter(&converter);
        put_on_clipboard(pdf_reader_clipboard());
        editor.paste_with_formatting();
        QCOMPARE(editor.toPlainText(), QStringLiteral("Converted text"));
        // The first fragment of the first block is "Converted", which the RTF sets bold, so its
        // weight shows the formatting came through Word's HTML.
        QCOMPARE(editor.document()->begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        // Every format the reader offered, including the private bytes, must be back on the
        // clipboard after Word's copy replaced it.
        QCOMPARE(clipboard_formats(), pdf_reader_clipboard());
        QCOMPARE(word.opened_bytes, pdf_reader_clipboard()[1].second);
    }

    // Word's copy replaced the clipboard before the conversion failed: the user's data comes
    // back first and the ordinary paste pastes it.
    void failureRestoresThenPastesOrdinarily()
    {
        FakeWord word;
        // Close is set to fail, so the conversion fails after Word's copy has already taken the
        // clipboard.
        word.recorder->fail("Close", 1, platform::fake::Recorder::always);
        HiddenWordRtfConverter converter(word.automation);
        TestEditor editor;
        editor.set_rtf_converter(&converter);
        Formats user = pdf_reader_clipboard();
        // Different from the RTF's text, so the pasted text proves it came from the restored user
        // clipboard and not from the conversion.
        user[0].second = "user's own text";
        put_on_clipboard(user);
        editor.paste_with_formatting();
        QCOMPARE(clipboard_formats(), user);
        QCOMPARE(editor.toPlainText(), QStringLiteral("user's own text"));
        // A failed conversion must not leave a Word instance behind.
        QCOMPARE(word.running(), 0);
    }

    void withoutRtfPastesOrdinarily()
    {
        FakeWord word;
        HiddenWordRtfConverter converter(word.automation);
        put_on_clipboard({{"text/plain", "plain"}});
        int pasted = 0, inserted = 0;
        // The callbacks are an insert of converted MIME data and the ordinary paste. Plain text
        // alone takes the ordinary path once, inserts nothing and never starts Word.
        paste_with_formatting(converter, {[&](const QMimeData *) { ++inserted; }, [&] { ++pasted; }});
        QCOMPARE(pasted, 1);
        QCOMPARE(inserted, 0);
        QCOMPARE(word.started, 0);
    }

    void withoutTextTheHtmlGoesAlone()
    {
        FakeWord word;
        HiddenWordRtfConverter converter(word.automation);
        put_on_clipboard({{"text/rtf", "{\\rtf1 x}"}});
        QStringList formats;
        // Only RTF is on the clipboard, so the inserted data carries the converted HTML and no
        // text/plain beside it.
        paste_with_formatting(converter, {[&](const QMimeData *md) { formats = md->formats(); }, [] {}});
        QCOMPARE(formats, QStringList{QStringLiteral("text/html")});
    }
};

// QTEST_MAIN supplies main and the application object that the clipboard and widgets need.
QTEST_MAIN(TestPasteWithFormatting)
#include "tst_paste_with_formatting.moc"
