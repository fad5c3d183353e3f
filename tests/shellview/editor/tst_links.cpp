// Automatic links in the body editor: addresses typed with and without a scheme become links of
// the document that follow the text, the characters after them stay plain, Ctrl+click opens
// web and mail links only, and undo takes back typing and links together.
#include "common/constants.h"
#include "document/point_sizes.h"
#include "editor/editor_fixture.h"
#include "editor/links.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

namespace {

// The links of the stored body, neighbouring pieces of one link joined: "start-end href" in
// code points of the text.
QStringList links(const HostWindow &window)
{
    const shellview::EncodedDocument stored = shellview::encode_document_full(window.bodyField->document());
    QList<glyphrun::LinkRun> joined;
    for (const glyphrun::LinkRun &run : stored.link_runs) {
        if (!joined.isEmpty() && joined.last().end == run.start && joined.last().value == run.value)
            joined.last().end = run.end;
        else
            joined.append(run);
    }
    QStringList out;
    for (const glyphrun::LinkRun &run : joined)
        out << QStringLiteral("%1-%2 %3").arg(run.start).arg(run.end).arg(run.value);
    return out;
}

// The stretches of the body that show underlined, as "start-end" in document positions.
QStringList underlined(const HostWindow &window)
{
    QStringList out;
    QTextDocument *doc = window.bodyField->document();
    int start = -1;
    const int end = doc->characterCount() - 1;
    for (int pos = 0; pos <= end; ++pos) {
        QTextCursor one(doc);
        one.setPosition(pos);
        if (pos < end)
            one.setPosition(pos + 1, QTextCursor::KeepAnchor);
        const bool on = pos < end && one.charFormat().fontUnderline();
        if (on && start < 0)
            start = pos;
        if (!on && start >= 0) {
            out << QStringLiteral("%1-%2").arg(start).arg(pos);
            start = -1;
        }
    }
    return out;
}

QTextCharFormat format_at(const HostWindow &window, int pos)
{
    QTextCursor cursor(window.bodyField->document());
    cursor.setPosition(pos + 1);
    return cursor.charFormat();
}

// Where a click lands on the boundary before position pos, in viewport coordinates.
QPoint point_at(const HostWindow &window, int pos)
{
    QTextCursor cursor(window.bodyField->document());
    cursor.setPosition(pos);
    return window.bodyField->cursorRect(cursor).center();
}

// What shows of a character's format besides a link: "bold italic 20 DejaVu Serif".
QString look(const QTextCharFormat &fmt)
{
    QStringList out;
    if (fmt.fontWeight() >= QFont::Bold)
        out << QStringLiteral("bold");
    if (fmt.fontItalic())
        out << QStringLiteral("italic");
    if (fmt.hasProperty(QTextFormat::FontPointSize))
        out << QString::number(fmt.fontPointSize());
    if (const QStringList families = fmt.fontFamilies().toStringList(); !families.isEmpty())
        out << families.first();
    return out.join(u' ');
}

// The look of every character from first to last, neighbours that look alike joined:
// "4-19 bold".
QStringList looks(const HostWindow &window, int first, int last)
{
    QStringList out;
    int from = first;
    for (int pos = first; pos <= last; ++pos) {
        if (pos < last && look(format_at(window, pos)) == look(format_at(window, from)))
            continue;
        out << QStringLiteral("%1-%2 %3").arg(from).arg(pos).arg(look(format_at(window, from)));
        from = pos;
    }
    return out;
}

} // namespace

// Records what the desktop was asked to open instead of starting a browser.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "zub-test"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened_, "open");
        show_with_body_focus(window_);
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "zub-test"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void typed_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected_links");
        QTest::newRow("www label without a scheme")
            << "|"
            << "see www.example.com"
            << "see www.example.com|" << QStringList{"4-19 https://www.example.com"};
        QTest::newRow("scheme in capitals keeps its own text")
            << "|"
            << "HTTPS://EXAMPLE.COM/A"
            << "HTTPS://EXAMPLE.COM/A|" << QStringList{"0-21 HTTPS://EXAMPLE.COM/A"};
        QTest::newRow("typing on at the end")
            << "|"
            << "www.example.com/abc"
            << "www.example.com/abc|" << QStringList{"0-19 https://www.example.com/abc"};
        QTest::newRow("shortened from its end") << "|"
                                                << "www.example.comx<Backspace>"
                                                << "www.example.com|" << QStringList{"0-15 https://www.example.com"};
        QTest::newRow("typed inside the address") << "|"
                                                  << "www.exmple.com<Left><Left><Left><Left><Left><Left><Left><Left>a"
                                                  << "www.exa|mple.com" << QStringList{"0-15 https://www.example.com"};
        QTest::newRow("space and a word after it") << "|"
                                                   << "www.a.org next"
                                                   << "www.a.org next|" << QStringList{"0-9 https://www.a.org"};
        QTest::newRow("soft line break ends it") << "|"
                                                 << "www.a.org<Shift+Return>next"
                                                 << "www.a.org\u21B5next|" << QStringList{"0-9 https://www.a.org"};
        QTest::newRow("after a typed emoji") << "|"
                                             << "\U0001F600 www.a.org"
                                             << "\U0001F600 www.a.org|" << QStringList{"2-11 https://www.a.org"};
        QTest::newRow("before an emoji picture") << "|[\U0001F600]"
                                                 << "www.a.org"
                                                 << "www.a.org|[\U0001F600]" << QStringList{"0-9 https://www.a.org"};
        QTest::newRow("scheme address before an emoji picture")
            << "|[\U0001F600]"
            << "https://a.org/x"
            << "https://a.org/x|[\U0001F600]" << QStringList{"0-15 https://a.org/x"};
        QTest::newRow("two addresses joined by a comma")
            << "|"
            << "www.a.org,www.b.org"
            << "www.a.org,www.b.org|" << QStringList{"0-9 https://www.a.org", "10-19 https://www.b.org"};
        QTest::newRow("in a later line") << "one\n|"
                                         << "two http://x.y"
                                         << "one\ntwo http://x.y|" << QStringList{"8-18 http://x.y"};
        QTest::newRow("no address") << "|"
                                    << "www.example and http://"
                                    << "www.example and http://|" << QStringList{};
    }

    // The visible text stays as typed; the link follows it after every keystroke.
    void typed()
    {
        QFETCH(QString, body);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QStringList, expected_links);
        set_body(window_, body);
        press(window_.bodyField, keys);
        QCOMPARE(dump(window_), text);
        QCOMPARE(links(window_), expected_links);
    }

    // What follows an address is typed without its link, colour, underline or boldness, also
    // when the caret came to the end of the address with the arrow keys.
    void text_after_an_address_is_plain_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("typed on") << "www.a.org x";
        QTest::newRow("caret moved back to the end") << "www.a.org<Left><Right> x";
    }

    void text_after_an_address_is_plain()
    {
        QFETCH(QString, keys);
        set_body(window_, QStringLiteral("|"));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        window_.bodyField->setCurrentCharFormat(bold);
        press(window_.bodyField, keys);
        QCOMPARE(links(window_), QStringList{QStringLiteral("0-9 https://www.a.org")});
        for (const int pos : {9, 10}) {
            const QTextCharFormat fmt = format_at(window_, pos);
            QVERIFY2(!fmt.isAnchor() && !fmt.fontUnderline() && !fmt.hasProperty(QTextFormat::ForegroundBrush)
                         && fmt.fontWeight() < QFont::Bold,
                     qPrintable(QStringLiteral("character %1").arg(pos)));
        }
    }

    // An address keeps the format it was typed in as it grows past where it was first linked,
    // on screen and in the stored body, read back as it was saved; what follows it is plain.
    // (The space before it is left out: a space carries no bold or italic in the stored text.)
    void address_keeps_its_typed_format_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shape"); // the typing format, as look() writes it
        QTest::newRow("bold, www label") << "www.example.com"
                                         << "bold";
        QTest::newRow("italic, scheme") << "http://example.com/a"
                                        << "italic";
        QTest::newRow("chosen size") << "www.example.com"
                                     << "20";
        QTest::newRow("chosen font, bold and italic") << "https://example.com"
                                                      << "bold italic DejaVu Serif";
    }

    void address_keeps_its_typed_format()
    {
        QFETCH(QString, address);
        QFETCH(QString, shape);
        set_body(window_, QStringLiteral("|"));
        QTextCharFormat typing;
        for (const QString &part : shape.split(u' ')) {
            if (part == u"bold")
                typing.setFontWeight(QFont::Bold);
            else if (part == u"italic")
                typing.setFontItalic(true);
            else if (part == u"20") {
                typing.setFontPointSize(20);
                typing.setProperty(shellview::EXPLICIT_SIZE_PROP, true);
            }
        }
        if (shape.endsWith(u"DejaVu Serif")) {
            typing.setFontFamilies({QStringLiteral("DejaVu Serif")});
            typing.setProperty(shellview::EXPLICIT_FONT_PROP, true);
        }
        window_.bodyField->setCurrentCharFormat(typing);
        const QString text = QStringLiteral("see ") + address + QStringLiteral(" now");
        press(window_.bodyField, text);
        const int end = 4 + int(address.size());
        const QString link = QStringLiteral("4-%1 %2").arg(end).arg(shellview::href_for_match(address));
        const QStringList expected{QStringLiteral("4-%1 %2").arg(end).arg(look(typing)),
                                   QStringLiteral("%1-%2 ").arg(end).arg(text.size())};
        QCOMPARE(links(window_), QStringList{link});
        QCOMPARE(looks(window_, 4, int(text.size())), expected);
        QCOMPARE(underlined(window_), QStringList{QStringLiteral("4-%1").arg(end)});

        window_._set_body_field_from_encoded(window_._encode_body_field());
        QCOMPARE(window_.bodyField->toPlainText(), text);
        QCOMPARE(links(window_), QStringList{link});
        QCOMPARE(looks(window_, 4, int(text.size())), expected);
    }

    // Anchors that spill past an address are cleared up to the first character without one, up
    // to the next address; a picture among them stays the picture.
    void spilled_link_formats_are_cleared()
    {
        set_body(window_, QStringLiteral("www.a.org,www.b.org, [\U0001F600]x and more|"));
        QTextDocument *doc = window_.bodyField->document();
        {
            const QSignalBlocker quiet(window_.bodyField);
            QTextCharFormat other;
            other.setAnchor(true);
            other.setAnchorHref(QStringLiteral("https://elsewhere.example/"));
            other.setFontUnderline(true);
            QTextCursor spill(doc);
            spill.setPosition(9);
            spill.setPosition(24, QTextCursor::KeepAnchor);
            spill.mergeCharFormat(other);
        }
        press(window_.bodyField, QStringLiteral("!"));
        QCOMPARE(links(window_),
                 (QStringList{QStringLiteral("0-9 https://www.a.org"), QStringLiteral("10-19 https://www.b.org")}));
        QCOMPARE(dump(window_), QStringLiteral("www.a.org,www.b.org, [\U0001F600]x and more!|"));
        const QTextCharFormat picture = format_at(window_, 21);
        QCOMPARE(shellview::picture_emoji(picture), QStringLiteral("\U0001F600"));
        QVERIFY(!picture.isAnchor());
        QVERIFY(picture.isImageFormat());
    }

    // Text typed at the edge of a link, an address or a link on other text, stays out of it,
    // also at the start of a line, where the editor would give it the format of the link's
    // first character; typed inside a link it goes into it. Links are written as the editor
    // shows them: "<text|href>".
    void typed_next_to_a_link_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("road"); // keys, or an input method's committed text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected_links");
        QTest::addColumn<QStringList>("expected_underlined");
        QTest::newRow("address at the start of the body")
            << "|<https://x.org|https://x.org>"
            << "keys"
            << "See " << QStringList{"4-17 https://x.org"} << QStringList{"4-17"};
        QTest::newRow("address at the start of a later line")
            << "first\n|<www.a.org|https://www.a.org>"
            << "keys"
            << "See " << QStringList{"10-19 https://www.a.org"} << QStringList{"10-19"};
        QTest::newRow("link on other text at the start of a line")
            << "|<docs|https://example.com/docs> here"
            << "keys"
            << "Read " << QStringList{"5-9 https://example.com/docs"} << QStringList{"5-9"};
        QTest::newRow("committed by an input method at the start of a line")
            << "|<docs|https://example.com/docs>"
            << "input method"
            << "\u00E9t\u00E9 " << QStringList{"4-8 https://example.com/docs"} << QStringList{"4-8"};
        QTest::newRow("at the end of a link on other text")
            << "see <docs|https://example.com/docs>|"
            << "keys"
            << " now" << QStringList{"4-8 https://example.com/docs"} << QStringList{"4-8"};
        QTest::newRow("at the end of a link followed by text")
            << "<docs|https://example.com/docs>| now"
            << "keys"
            << "!" << QStringList{"0-4 https://example.com/docs"} << QStringList{"0-4"};
        QTest::newRow("on a new line after a link")
            << "<docs|https://example.com/docs>|"
            << "keys"
            << "<Return>next" << QStringList{"0-4 https://example.com/docs"} << QStringList{"0-4"};
        QTest::newRow("committed by an input method at a link's end")
            << "<docs|https://example.com/docs>|"
            << "input method"
            << "\u00E9" << QStringList{"0-4 https://example.com/docs"} << QStringList{"0-4"};
        QTest::newRow("between two links")
            << "<a|https://a.example/>|<b|https://b.example/>"
            << "keys"
            << "x" << QStringList{"0-1 https://a.example/", "2-3 https://b.example/"} << QStringList{"0-1", "2-3"};
        QTest::newRow("inside a link on other text")
            << "<do|https://example.com/docs>|<cs|https://example.com/docs>"
            << "keys"
            << "X" << QStringList{"0-5 https://example.com/docs"} << QStringList{"0-5"};
        // Typed over a selection, text goes into a link only where the selection lies inside it.
        QTest::newRow("over a whole address")
            << "see |<www.a.org|https://www.a.org> now"
            << "keys"
            << "<Shift+Right><Shift+Right><Shift+Right><Shift+Right><Shift+Right><Shift+Right><Shift+Right>"
               "<Shift+Right><Shift+Right>hello"
            << QStringList{} << QStringList{};
        QTest::newRow("over a link's start")
            << "see |<docs|https://example.com/docs>"
            << "keys"
            << "<Shift+Right><Shift+Right>X" << QStringList{"5-7 https://example.com/docs"} << QStringList{"5-7"};
        QTest::newRow("over a link's end") << "<docs|https://example.com/docs>| now"
                                           << "keys"
                                           << "<Left><Left><Shift+Right><Shift+Right>X"
                                           << QStringList{"0-2 https://example.com/docs"} << QStringList{"0-2"};
        QTest::newRow("over text inside a link") << "|<docs|https://example.com/docs>"
                                                 << "keys"
                                                 << "<Right><Shift+Right><Shift+Right>XY"
                                                 << QStringList{"0-4 https://example.com/docs"} << QStringList{"0-4"};
        QTest::newRow("before a link in the middle of a line")
            << "see |<docs|https://example.com/docs>"
            << "keys"
            << "the " << QStringList{"8-12 https://example.com/docs"} << QStringList{"8-12"};
    }

    void typed_next_to_a_link()
    {
        QFETCH(QString, body);
        QFETCH(QString, road);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected_links);
        QFETCH(QStringList, expected_underlined);
        set_linked_body(body);
        if (road == u"keys") {
            press(window_.bodyField, typed);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QCoreApplication::sendEvent(window_.bodyField, &commit);
        }
        QCOMPARE(links(window_), expected_links);
        QCOMPARE(underlined(window_), expected_underlined);
    }

    // A keystroke that links nothing emits one text change, its own.
    void no_extra_text_change_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("changes");
        QTest::newRow("no address") << "hello|" << 1;
        QTest::newRow("address already linked, typing elsewhere") << "www.a.org and |" << 1;
        QTest::newRow("address grows: its link follows in the same step") << "www.a.org|" << 2;
    }

    void no_extra_text_change()
    {
        QFETCH(QString, body);
        QFETCH(int, changes);
        set_body(window_, body);
        QSignalSpy spy(window_.bodyField, &QTextEdit::textChanged);
        press(window_.bodyField, QStringLiteral("x"));
        QCOMPARE(spy.count(), changes);
    }

    // Ctrl+Z right after typing an address takes the typing back with its link; redo brings
    // both back; the link pass changes nothing while history is replayed.
    void undo_takes_back_typing_and_link()
    {
        set_body(window_, QStringLiteral("|"));
        QTextDocument *doc = window_.bodyField->document();
        press(window_.bodyField, QStringLiteral("see www.example.com"));
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        QCOMPARE(doc->toPlainText(), QString());
        QVERIFY(doc->isRedoAvailable());
        window_._tbRedo->click();
        QCOMPARE(doc->toPlainText(), QStringLiteral("see www.example.com"));
        QCOMPARE(links(window_), QStringList{QStringLiteral("4-19 https://www.example.com")});

        // A shortening Backspace is a step of its own, link included.
        press(window_.bodyField, QStringLiteral("<Backspace>"));
        QCOMPARE(links(window_), QStringList{QStringLiteral("4-18 https://www.example.co")});
        window_._tbUndo->click();
        QCOMPARE(doc->toPlainText(), QStringLiteral("see www.example.com"));
        QCOMPARE(links(window_), QStringList{QStringLiteral("4-19 https://www.example.com")});
        QVERIFY(doc->isRedoAvailable());
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        QCOMPARE(doc->toPlainText(), QString());
        // Both steps come back in turn.
        window_._tbRedo->click();
        QCOMPARE(doc->toPlainText(), QStringLiteral("see www.example.com"));
        window_._tbRedo->click();
        QCOMPARE(doc->toPlainText(), QStringLiteral("see www.example.co"));
        QCOMPARE(links(window_), QStringList{QStringLiteral("4-18 https://www.example.co")});
        QVERIFY(!doc->isRedoAvailable());
    }

    // Keys the editor handles itself that change an address's text (typed characters, a cut, a
    // paste): one Ctrl+Z takes back the change together with the links the pass changed after
    // it, so no undo leaves a link that no longer follows its text; redo brings both back.
    void undo_takes_back_editor_text_and_link_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("soft line break") << "see www.example.com<Left>"
                                         << "<Shift+Return>";
        QTest::newRow("no-break space") << "see www.example.com<Left>"
                                        << "\u00A0";
        QTest::newRow("narrow no-break space") << "see https://example.com/docs<Left>"
                                               << "\u202F";
        QTest::newRow("zero-width non-joiner") << "see https://example.com/docs<Left>"
                                               << "\u200C";
        QTest::newRow("cut from the end of an address")
            << "see www.example.com/docs<Shift+Left><Shift+Left><Shift+Left><Shift+Left><Shift+Left>"
            << "<Ctrl+X>";
        QTest::newRow("pasted at the end of an address")
            << "see www.example.com/docs<Shift+Left><Shift+Left><Shift+Left><Shift+Left><Shift+Left><Ctrl+X>"
            << "<Ctrl+V>";
    }

    void undo_takes_back_editor_text_and_link()
    {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        set_body(window_, QStringLiteral("|"));
        press(window_.bodyField, typed);
        const BodySnapshot before = snapshot(window_);
        const QStringList links_before = links(window_);
        press(window_.bodyField, key);
        const BodySnapshot after = snapshot(window_);
        QVERIFY(links(window_) != links_before);

        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        QCOMPARE(snapshot(window_).lines, before.lines);
        QCOMPARE(links(window_), links_before);
        QVERIFY(snapshot(window_) == before);
        press(window_.bodyField, QStringLiteral("<Ctrl+Shift+Z>"));
        QVERIFY(snapshot(window_) == after);
    }

    // History can hold an address that no pass has linked yet (written while the editor's
    // signals were blocked). Undoing back to it leaves it bare and keeps the redo step, however
    // the undo is asked for: the key, the toolbar or the editor's own context menu.
    void undo_never_relinks_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("keys") << "keys";
        QTest::newRow("toolbar") << "toolbar";
        QTest::newRow("context menu") << "context menu";
    }

    void undo_never_relinks()
    {
        QFETCH(QString, road);
        set_body(window_, QStringLiteral("|"));
        QTextDocument *doc = window_.bodyField->document();
        {
            const QSignalBlocker quiet(window_.bodyField);
            QTextCursor(doc).insertText(QStringLiteral("www.a.org "));
        }
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        window_.bodyField->setTextCursor(end);
        press(window_.bodyField, QStringLiteral("x"));
        QCOMPARE(links(window_), QStringList{QStringLiteral("0-9 https://www.a.org")});

        replay(road, false);
        QCOMPARE(doc->toPlainText(), QStringLiteral("www.a.org "));
        QCOMPARE(links(window_), QStringList{});
        QVERIFY(doc->isRedoAvailable());
        replay(road, true);
        QCOMPARE(doc->toPlainText(), QStringLiteral("www.a.org x"));
        QCOMPARE(links(window_), QStringList{QStringLiteral("0-9 https://www.a.org")});

        // Typing after an undo starts a step of its own, never joining an older one.
        replay(road, false);
        press(window_.bodyField, QStringLiteral("y"));
        QCOMPARE(doc->toPlainText(), QStringLiteral("www.a.org y"));
        replay(road, false);
        QCOMPARE(doc->toPlainText(), QStringLiteral("www.a.org "));
    }

    void ctrl_click_data()
    {
        QTest::addColumn<int>("click_at");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("opened");
        // Body: "go www.a.org now " with "www.a.org" bare, then the linked words "docs", "mail",
        // "file" and "other", written in ctrl_click() below.
        QTest::newRow("inside a bare address") << 6 << Qt::LeftButton << "https://www.a.org";
        QTest::newRow("right after a bare address") << 12 << Qt::LeftButton << "https://www.a.org";
        QTest::newRow("one further, after the space") << 13 << Qt::LeftButton << "";
        QTest::newRow("linked text") << 19 << Qt::LeftButton << "https://example.com/docs";
        QTest::newRow("linked text, right button") << 19 << Qt::RightButton << "https://example.com/docs";
        QTest::newRow("mail link") << 24 << Qt::LeftButton << "mailto:someone@example.com";
        QTest::newRow("file link is not opened") << 29 << Qt::LeftButton << "";
        QTest::newRow("other scheme is not opened") << 34 << Qt::LeftButton << "";
        QTest::newRow("ordinary text") << 1 << Qt::LeftButton << "";
    }

    void ctrl_click()
    {
        QFETCH(int, click_at);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, opened);
        set_body(window_, QStringLiteral("|"));
        QTextDocument *doc = window_.bodyField->document();
        {
            // Written without the editor's signals, so the address stays bare.
            const QSignalBlocker quiet(window_.bodyField);
            QTextCursor cursor(doc);
            cursor.insertText(QStringLiteral("go www.a.org now "));
            const auto linked = [&cursor](const QString &text, const QString &href) {
                QTextCharFormat link;
                link.setAnchor(true);
                link.setAnchorHref(href);
                cursor.insertText(text, link);
                cursor.insertText(QStringLiteral(" "), QTextCharFormat());
            };
            linked(QStringLiteral("docs"), QStringLiteral("https://example.com/docs"));   // 17-21
            linked(QStringLiteral("mail"), QStringLiteral("mailto:someone@example.com")); // 22-26
            linked(QStringLiteral("file"), QStringLiteral("file:///etc/passwd"));         // 27-31
            linked(QStringLiteral("other"), QStringLiteral("zub-test:run"));              // 32-37
            cursor.insertText(QStringLiteral("end"));
        }
        QCoreApplication::processEvents();
        opened_.urls.clear();
        QTextCursor start(doc);
        start.setPosition(40);
        window_.bodyField->setTextCursor(start);

        QTest::mouseClick(window_.bodyField->viewport(), button, Qt::ControlModifier, point_at(window_, click_at));
        const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)};
        QCOMPARE(opened_.urls, expected);
        // A press on a link is taken, a left click anywhere else places the caret.
        const bool on_link = click_at >= 3 && click_at <= 37 && click_at != 13;
        const int caret = window_.bodyField->textCursor().position();
        if (on_link || button != Qt::LeftButton)
            QCOMPARE(caret, 40);
        else
            QCOMPARE(caret, click_at);
    }

    void menu_after_ctrl_right_click_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QContextMenuEvent::Reason>("reason");
        QTest::addColumn<bool>("menu");
        QTest::newRow("on a link") << "see <docs|https://example.com/docs> now|" << QContextMenuEvent::Mouse << false;
        QTest::newRow("on ordinary text") << "see docs now|" << QContextMenuEvent::Mouse << true;
        QTest::newRow("menu key after the click on a link")
            << "see <docs|https://example.com/docs> now|" << QContextMenuEvent::Keyboard << true;
    }

    // The menu a right button asks for (on X as it is pressed, on Windows as it is let go) is
    // not shown when Ctrl made that click open a link; the menu key still shows it.
    void menu_after_ctrl_right_click()
    {
        QFETCH(QString, body);
        QFETCH(QContextMenuEvent::Reason, reason);
        QFETCH(bool, menu);
        set_linked_body(body);
        opened_.urls.clear();
        QWidget *viewport = window_.bodyField->viewport();
        const QPoint point = point_at(window_, 6);
        QTest::mousePress(viewport, Qt::RightButton, Qt::ControlModifier, point);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::ControlModifier, point);

        bool shown = false;
        QTimer::singleShot(0, this, [&shown] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                shown = true;
                popup->close();
            }
        });
        QContextMenuEvent event(reason, point, viewport->mapToGlobal(point), Qt::ControlModifier);
        QApplication::sendEvent(viewport, &event);
        QCoreApplication::processEvents();
        QCOMPARE(shown, menu);
        QCOMPARE(opened_.urls.size(), menu && reason == QContextMenuEvent::Mouse ? 0 : 1);
    }

private:
    // A body of one or more lines in which "<text|href>" is a link as the editor makes it and
    // "|" elsewhere the caret; written without the editor's signals, so no link pass runs.
    void set_linked_body(const QString &description)
    {
        set_body(window_, QStringLiteral("|"));
        QTextDocument *doc = window_.bodyField->document();
        static const QRegularExpression link_re(QStringLiteral("<([^|>]*)\\|([^>]*)>"));
        int caret = -1;
        {
            const QSignalBlocker quiet(window_.bodyField);
            QTextCursor cursor(doc);
            const auto plain = [&](QStringView text) {
                for (const QChar c : text) {
                    if (c == u'|')
                        caret = cursor.position();
                    else if (c == u'\n')
                        cursor.insertBlock();
                    else
                        cursor.insertText(QString(c), QTextCharFormat());
                }
            };
            qsizetype at = 0;
            for (auto it = link_re.globalMatch(description); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                plain(QStringView(description).sliced(at, m.capturedStart() - at));
                cursor.insertText(m.captured(1), shellview::detail::link_format(m.captured(2)));
                at = m.capturedEnd();
            }
            plain(QStringView(description).sliced(at));
        }
        QTextCursor placed(doc);
        placed.setPosition(caret);
        window_.bodyField->setTextCursor(placed);
    }

    // Undo or redo asked for by the keys, the toolbar button or the editor's context menu.
    void replay(const QString &road, bool redo)
    {
        if (road == u"keys") {
            press(window_.bodyField, redo ? QStringLiteral("<Ctrl+Shift+Z>") : QStringLiteral("<Ctrl+Z>"));
        } else if (road == u"toolbar") {
            (redo ? window_._tbRedo : window_._tbUndo)->click();
        } else {
            const std::unique_ptr<QMenu> menu(window_.bodyField->createStandardContextMenu());
            auto *action = menu->findChild<QAction *>(redo ? QStringLiteral("edit-redo") : QStringLiteral("edit-undo"));
            QVERIFY(action);
            action->trigger();
        }
    }

    HostWindow window_;
    OpenedLinks opened_;
};

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
