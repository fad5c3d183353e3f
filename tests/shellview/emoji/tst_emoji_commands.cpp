// The main window's emoji commands: the picker opened by the toolbar's emoji button in the theme
// the settings ask for, a picked emoji put into the body as a picture the size of the text at the
// caret, and the picker's life from opening to deletion.
#include "body_fixture.h"
#include "common/constants.h"
#include "emoji/emoji_images.h"
#include "emoji/emoji_picker_style.h"
#include "picker_fixture.h"
#include "scoped_env.h"
#include "window/window_fixture.h"

#include <glyphrun/codec.h>
#include <glyphrun/separators.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace shellview;

namespace {

QJsonObject settings_of(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

struct BuiltWindow {
    HostWindow window;
    BuiltWindow() { window._build_ui(); }
};

// The picture format at a document position, and the text the body stores.
QTextImageFormat picture_at(QTextEdit *editor, int position)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().toImageFormat();
}

} // namespace

class TestEmojiCommands : public QObject {
    Q_OBJECT

private slots:
    void theme_follows_the_settings_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << settings_of(R"({"theme": "dark"})") << true;
        QTest::newRow("light") << settings_of(R"({"theme": "light"})") << false;
        QTest::newRow("no theme") << settings_of(R"({"language": "en"})") << true;
        QTest::newRow("no settings") << QJsonObject() << true;
        QTest::newRow("another name") << settings_of(R"({"theme": "solarized"})") << false;
        QTest::newRow("not a text") << settings_of(R"({"theme": 1})") << false;
    }

    void theme_follows_the_settings()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(bool, dark);
        BuiltWindow built;
        int reads = 0;
        built.window.settings_source = [&] {
            ++reads;
            return settings;
        };
        built.window._tbEmoji->click();
        EmojiPicker *picker = visible_picker(built.window);
        QVERIFY(picker);
        QCOMPARE(picker->styleSheet(), emoji_style(dark));
        QCOMPARE(reads, 1);
    }

    // Without a source of its own the window reads the user's settings file, afresh at each
    // opening; one that cannot be read gives the dark palette.
    void theme_comes_from_the_settings_file()
    {
        QTemporaryDir home;
        ScopedEnv data_home("XDG_DATA_HOME", home.path());
        QVERIFY(QDir(home.path()).mkpath(u"ZubDesk"_qs));
        const auto write_settings = [&](const QByteArray &content) {
            QFile file(home.filePath(u"ZubDesk/settings.json"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        };
        BuiltWindow built;
        const auto opened_dark = [&] {
            built.window._fmt_emoji();
            EmojiPicker *picker = visible_picker(built.window);
            const bool dark = picker && picker->styleSheet() == emoji_style(true);
            delete picker;
            return dark;
        };
        QVERIFY(opened_dark());
        write_settings(R"({"theme": "light"})");
        QVERIFY(!opened_dark());
        write_settings("{\"theme\": \"li");
        QVERIFY(opened_dark());
    }

    void pick_inserts_a_picture_sized_to_the_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonArray>("size_runs");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("point_size");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty body: the default size")
            << QString() << QJsonArray() << 0 << 0 << 12.0 << u"\U0001F600"_qs;
        QTest::newRow("after text of 18 pt")
            << u"Hello"_qs << runs("[[0, 5, 18]]") << 5 << 5 << 18.0 << u"Hello\U0001F600"_qs;
        QTest::newRow("before text of 18 pt takes the size before the caret")
            << u"ab"_qs << runs("[[1, 2, 18]]") << 1 << 1 << 12.0 << u"a\U0001F600b"_qs;
        QTest::newRow("after a picture of 24 pt")
            << u"Go \U0001F680"_qs << runs("[[3, 4, 24]]") << 4 << 4 << 24.0 << u"Go \U0001F680\U0001F600"_qs;
        QTest::newRow("a selection is replaced")
            << u"abc"_qs << runs("[[0, 3, 16]]") << 1 << 2 << 16.0 << u"a\U0001F600c"_qs;
    }

    void pick_inserts_a_picture_sized_to_the_text()
    {
        QFETCH(QString, text);
        QFETCH(QJsonArray, size_runs);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(double, point_size);
        QFETCH(QString, stored);
        BuiltWindow built;
        QTextEdit *body = built.window.bodyField;
        built.window._set_body_field_from_encoded({text, {}, size_runs, {}, {}});
        QTextCursor cursor = body->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        body->setTextCursor(cursor);

        built.window._pick_emoji(u"\U0001F600"_qs);

        const int start = std::min(anchor, position);
        QCOMPARE(body->textCursor().position(), start + 1);
        QVERIFY(!body->textCursor().hasSelection());
        const QTextImageFormat picture = picture_at(body, start);
        QVERIFY(picture.isValid());
        QCOMPARE(picture.stringProperty(EMOJI_CHAR_PROP), u"\U0001F600"_qs);
        QCOMPARE(picture.doubleProperty(EMOJI_SIZE_PROP), point_size);
        QCOMPARE(picture.width(), double(emoji_geometry(point_size).box));
        QVERIFY(!picture.fontUnderline());
        QCOMPARE(glyphrun::decode_runs(built.window._encode_body_field().encoded_text).plain, stored);
    }

    // Picked on a separator line, the picture goes to the line below it, as typed text does, and
    // one undo takes it and the new line away.
    void pick_on_a_rule_goes_below_it_data()
    {
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("stored");
        const QString rule = u"a\n"_qs + glyphrun::SEPARATOR_LINE;
        QTest::newRow("text below") << u"\nb"_qs << rule + u"\n\U0001F600\nb"_qs;
        QTest::newRow("empty line below") << u"\n\nb"_qs << rule + u"\n\U0001F600\nb"_qs;
        QTest::newRow("last line") << QString() << rule + u"\n\U0001F600"_qs;
    }

    void pick_on_a_rule_goes_below_it()
    {
        QFETCH(QString, below);
        QFETCH(QString, stored);
        BuiltWindow built;
        QTextEdit *body = built.window.bodyField;
        built.window._set_body_field_from_encoded({u"a\n"_qs + glyphrun::SEPARATOR_LINE + below});
        const glyphrun::SnippetBody before = built.window._encode_body_field();
        body->setTextCursor(QTextCursor(body->document()->findBlockByNumber(1)));

        built.window._pick_emoji(u"\U0001F600"_qs);
        QCOMPARE(built.window._encode_body_field().encoded_text, stored);
        QCOMPARE(body->textCursor().block().blockNumber(), 2);

        body->undo();
        QCOMPARE(body_json(built.window._encode_body_field()), body_json(before));
    }

    // Picked over a selection made up from a rule, the picture replaces the selection and the
    // rule, as typed text does, and never sits on the rule; one undo brings both back.
    void pick_over_a_selection_up_from_a_rule()
    {
        BuiltWindow built;
        QTextEdit *body = built.window.bodyField;
        built.window._set_body_field_from_encoded({u"a\n\n"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs});
        const glyphrun::SnippetBody before = built.window._encode_body_field();
        QTextCursor selection(body->document()->findBlockByNumber(2));
        selection.setPosition(body->document()->findBlockByNumber(1).position(), QTextCursor::KeepAnchor);
        body->setTextCursor(selection);

        built.window._pick_emoji(u"\U0001F600"_qs);
        QCOMPARE(built.window._encode_body_field().encoded_text, u"a\n\U0001F600\nb"_qs);

        body->undo();
        QCOMPARE(body_json(built.window._encode_body_field()), body_json(before));
    }

    // A click inserts on the next turn of the event loop; the picker stays open on its page for
    // more, and Esc then closes it and gives the body editor the focus back.
    void picker_stays_open_for_more_picks()
    {
        BuiltWindow built;
        HostWindow &window = built.window;
        window.settings_source = [] { return QJsonObject(); };
        window.show();
        window._tbEmoji->click();
        QPointer<EmojiPicker> picker = visible_picker(window);
        QVERIFY(picker);
        next_turn();
        picker->category_buttons()[1]->click();
        next_turn();

        const QList<QPushButton *> buttons = shown_buttons(*picker);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(window.bodyField->document()->characterCount(), 1);
        next_turn();
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        next_turn();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->pages()->currentIndex(), 1);
        QCOMPARE(window.bodyField->textCursor().position(), 2);
        const QList<EmojiEntry> &shown = load_emoji_categories()[1].emojis;
        QCOMPARE(glyphrun::decode_runs(window._encode_body_field().encoded_text).plain, shown[0].c + shown[1].c);

        QTest::keyClick(picker->focusWidget(), Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
        QCOMPARE(window.focusWidget(), window.bodyField);
        next_turn();
        QVERIFY(picker.isNull());
    }

    // A hundred openings of the picker itself are tested on a small catalogue; here, what the
    // window adds to each opening.
    void openings_from_the_window_leave_nothing_behind()
    {
        BuiltWindow built;
        HostWindow &window = built.window;
        window.settings_source = [] { return QJsonObject(); };
        const qsizetype objects = window.findChildren<QObject *>().size();
        for (int i = 0; i < 10; ++i) {
            window._fmt_emoji();
            QPointer<EmojiPicker> picker = visible_picker(window);
            QVERIFY(picker);
            picker->reject();
            next_turn();
            QVERIFY(picker.isNull());
        }
        QCOMPARE(window.findChildren<QObject *>().size(), objects);
    }
};

QTEST_MAIN(TestEmojiCommands)
#include "tst_emoji_commands.moc"
