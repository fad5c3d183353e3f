// Emoji sequences in the body: a stored or pasted skin-tone, joined, flag or keycap sequence is
// one picture, and storing, copying and dropping the body give back exactly its code points.
#include <QTest>
#include <QTextDocumentFragment>
#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>

#include "body_fixture.h"
#include "pictures_fixture.h"
#include "paste_fixture.h"
#include "document/body_load.h"

#include <memory>

using namespace shellview;

namespace {

// The pictures of emoji at the body's default size.
QStringList at_default_size(const QStringList &emojis)
{
    QStringList pictures;
    for (const QString &emoji : emojis)
        pictures << emoji + u"@12:18"_qs;
    return pictures;
}

const QString THUMB_TONED = u"\U0001F44D\U0001F3FD"_qs;
const QString TECHNOLOGIST = u"\U0001F469\u200D\U0001F4BB"_qs;
const QString FAMILY = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs;
const QString DENMARK = u"\U0001F1E9\U0001F1F0"_qs;
const QString KEYCAP_ONE = u"1\uFE0F\u20E3"_qs;
const QString HEART_ON_FIRE = u"\u2764\uFE0F\u200D\U0001F525"_qs;
const QString WOMAN = u"\U0001F469"_qs;
const QString DINOSAUR = u"\U0001F996"_qs;
const QString GRIN = u"\U0001F600"_qs;
const QString TONE = u"\U0001F3FD"_qs;

} // namespace

class TestEmojiSequencePictures : public QObject {
    Q_OBJECT

    static void add_bodies()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("skin tone") << u"ok "_qs + THUMB_TONED + u" ok"_qs << QStringList{THUMB_TONED};
        QTest::newRow("profession and family") << TECHNOLOGIST + u" "_qs + FAMILY << QStringList{TECHNOLOGIST, FAMILY};
        QTest::newRow("flag and keycap") << DENMARK + KEYCAP_ONE << QStringList{DENMARK, KEYCAP_ONE};
        QTest::newRow("sequence, then an emoji") << HEART_ON_FIRE + GRIN << QStringList{HEART_ON_FIRE, GRIN};
        QTest::newRow("lone skin tone stays text") << u"a"_qs + TONE + u"b"_qs << QStringList{};
        QTest::newRow("broken joined sequence") << WOMAN + u"\u200D"_qs + DINOSAUR << QStringList{WOMAN, DINOSAUR};
    }

private slots:
    void load_shows_one_picture_each_and_stores_back_unchanged_data() { add_bodies(); }
    void load_shows_one_picture_each_and_stores_back_unchanged()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pictures);
        // Bold around the emoji and a size after them: the run positions count the sequences'
        // code points one by one.
        const QString stored = glyphrun::encode_run(u"Go", true) + u" "_qs + text + u" big"_qs;
        const qsizetype length = glyphrun::code_point_count(stored);
        const glyphrun::SnippetBody body{stored, {}, QJsonArray{QJsonValue(QJsonArray{length - 3, length, 20})}, {}, {}};
        TestEditor editor;
        set_body_field_from_encoded(&editor, body);
        QCOMPARE(pictures_of(editor.document()), at_default_size(pictures));
        // Each picture adds a size run of its own; the text and the runs after the pictures
        // come back unchanged.
        const glyphrun::SnippetBody stored_again = encode_body_field(&editor);
        QCOMPARE(stored_again.encoded_text, stored);
        QCOMPARE(stored_again.size_runs.last(), body.size_runs.last());
    }

    void copy_gives_back_the_code_points_data() { add_bodies(); }
    void copy_gives_back_the_code_points()
    {
        QFETCH(QString, text);
        TestEditor editor;
        set_body_field_from_encoded(&editor, {text, {}, {}, {}, {}});
        editor.selectAll();
        const std::unique_ptr<QMimeData> copied(editor.createMimeDataFromSelection());
        QCOMPARE(copied->text(), text);
        QCOMPARE(QTextDocumentFragment::fromHtml(copied->html()).toPlainText(), text);
    }

    void paste_shows_one_picture_each_data()
    {
        add_bodies();
    }
    void paste_shows_one_picture_each()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pictures);
        for (const bool as_html : {false, true}) {
            TestEditor editor;
            editor.insertPlainText(u"before  after"_qs);
            QTextCursor caret = editor.textCursor();
            caret.setPosition(7);
            editor.setTextCursor(caret);
            QMimeData md;
            if (as_html)
                md.setHtml(u"<p>"_qs + text.toHtmlEscaped() + u"</p>"_qs);
            md.setText(text);
            editor.insertFromMimeData(&md);
            QCOMPARE(pictures_of(editor.document()), at_default_size(pictures));
            QCOMPARE(encode_body_field(&editor).encoded_text, u"before "_qs + text + u" after"_qs);
            // The pictures came with the paste: one undo takes both back.
            editor.undo();
            QCOMPARE(editor.toPlainText(), u"before  after"_qs);
        }
    }

    // Emoji text around the pasted text is left as it is: only the paste is looked at.
    void paste_converts_only_what_it_inserts()
    {
        TestEditor editor;
        editor.insertPlainText(THUMB_TONED + u" "_qs);
        QMimeData md;
        md.setText(DENMARK);
        editor.insertFromMimeData(&md);
        QCOMPARE(pictures_of(editor.document()), at_default_size({DENMARK}));
        QCOMPARE(editor.toPlainText(), THUMB_TONED + u" \uFFFC"_qs);
    }
};

QTEST_MAIN(TestEmojiSequencePictures)
#include "tst_emoji_sequence_pictures.moc"
