// Inline emoji pictures: geometry, the picture format, replacing emoji text and resizing.
#include "body_fixture.h"
#include "common/constants.h"
#include "document/body_load.h"
#include "document/body_store.h"
#include "editor/smart_paste_text_edit.h"
#include "emoji/emoji_images.h"
#include "pictures_fixture.h"

#include <glyphrun/codec.h>

#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>

using namespace shellview;

namespace {

// A cursor reports the format of the character before its position, so position + 1 reads the
// character at position. The const_cast is needed only because QTextCursor takes a non-const
// document; this helper only reads.
QTextImageFormat picture_at(const QTextDocument *doc, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    cursor.setPosition(position + 1);
    return cursor.charFormat().toImageFormat();
}

} // namespace

class TestEmojiImages : public QObject {
    Q_OBJECT

private slots:
    // Point sizes 3 and 4 expect the same glyph size and box, so the smallest sizes share one
    // geometry.
    void geometry_data()
    {
        QTest::addColumn<double>("point_size");
        QTest::addColumn<int>("glyph_px");
        QTest::addColumn<int>("box");
        QTest::newRow("3") << 3.0 << 6 << 7;
        QTest::newRow("4") << 4.0 << 6 << 7;
        QTest::newRow("8, 12.5 to even") << 8.0 << 11 << 12;
        QTest::newRow("9") << 9.0 << 12 << 14;
        QTest::newRow("10.5") << 10.5 << 14 << 16;
        QTest::newRow("11") << 11.0 << 15 << 17;
        QTest::newRow("12") << 12.0 << 16 << 18;
        QTest::newRow("14") << 14.0 << 19 << 22;
        QTest::newRow("24") << 24.0 << 32 << 36;
    }
    void geometry()
    {
        QFETCH(double, point_size);
        QFETCH(int, glyph_px);
        QFETCH(int, box);
        // The expected value is built as an aggregate of glyph pixels and box, so both fields must
        // match for the test to pass.
        QCOMPARE(emoji_geometry(point_size), (EmojiGeometry{glyph_px, box}));
    }

    // The expected name holds the code points in lower-case hex joined by dashes, then the box in
    // logical pixels (18 for 12 pt, as in the geometry rows). It does not change with dpr; only
    // the pixmap's device size does: 18 × 1.25 = 22.5, and the test expects 22.
    void inserted_picture_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("device_px");
        QTest::newRow("grin at 1") << u"\U0001F600"_qs << 1.0 << u"emojiimg://1f600-18"_qs << 18;
        QTest::newRow("grin at 1.25") << u"\U0001F600"_qs << 1.25 << u"emojiimg://1f600-18"_qs << 22;
        QTest::newRow("heart with selector") << u"\u2764\uFE0F"_qs << 1.0 << u"emojiimg://2764-fe0f-18"_qs << 18;
    }
    void inserted_picture()
    {
        QFETCH(QString, emoji);
        QFETCH(double, dpr);
        QFETCH(QString, name);
        QFETCH(int, device_px);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insert_emoji_image(cursor, emoji, 12, dpr);
        // The picture fills one character position, and the cursor ends up just after it.
        QCOMPARE(cursor.position(), 1);
        const QTextImageFormat fmt = picture_at(&doc, 0);
        QCOMPARE(fmt.name(), name);
        // The format's width and height stay at the logical box (18), even at a device pixel ratio
        // of 1.25.
        QCOMPARE(fmt.width(), 18.0);
        QCOMPARE(fmt.height(), 18.0);
        // The picture keeps the emoji text it stands for, and its point size as a double even
        // though an int 12 was passed.
        QCOMPARE(fmt.property(EMOJI_CHAR_PROP).toString(), emoji);
        QCOMPARE(fmt.property(EMOJI_SIZE_PROP).typeId(), QMetaType::Double);
        QCOMPARE(fmt.doubleProperty(EMOJI_SIZE_PROP), 12.0);
        // The pixmap is registered as a document image resource under the same name the format
        // points to.
        const QPixmap pm = doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QPixmap>();
        QCOMPARE(pm.size(), QSize(device_px, device_px));
        // The ratio on the pixmap lets a 22 px image paint at the logical 18.
        QCOMPARE(pm.devicePixelRatio(), dpr);
    }

    void picture_inside_a_link_is_no_link()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://e.example"));
        link.setFontUnderline(true);
        link.setFontItalic(true);
        // The text goes in with a link format that is also underlined and italic, so the test can
        // tell which properties the picture drops.
        cursor.insertText(QStringLiteral("abcd"), link);
        // Position 2 is between b and c, inside the link.
        cursor.setPosition(2);
        insert_emoji_image(cursor, QStringLiteral("\U0001F600"), 12, 1);
        const QTextImageFormat fmt = picture_at(&doc, 2);
        QVERIFY(!fmt.fontUnderline());
        QVERIFY(!fmt.isAnchor());
        QVERIFY(!fmt.hasProperty(QTextFormat::AnchorHref));
        QVERIFY(fmt.fontItalic()); // the rest of the text format stays
        // After the insertion, a, b, c and d sit at 0, 1, 3 and 4 around the picture at 2, and
        // each must still carry the href.
        for (const int position : {0, 1, 3, 4}) {
            QTextCursor at(&doc);
            at.setPosition(position + 1);
            QCOMPARE(at.charFormat().anchorHref(), QStringLiteral("https://e.example"));
        }
    }

    void picture_after_a_picture_is_its_own()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insert_emoji_image(cursor, QStringLiteral("\U0001F600"), 12, 1);
        // The second picture goes in right after the first at a different size, so it must not
        // reuse the first one's format.
        insert_emoji_image(cursor, QStringLiteral("\U0001F680"), 24, 1);
        // Each entry reads emoji@point size:box, so 24 pt gives a box of 36.
        QCOMPARE(pictures_of(&doc), (QStringList{u"\U0001F600@12:18"_qs, u"\U0001F680@24:36"_qs}));
        QCOMPARE(picture_at(&doc, 1).name(), QStringLiteral("emojiimg://1f680-36"));
        // text_format applied to a picture's format must yield a plain text format without the
        // emoji property.
        QCOMPARE(text_format(picture_at(&doc, 0)).isImageFormat(), false);
        QVERIFY(!text_format(picture_at(&doc, 0)).hasProperty(EMOJI_CHAR_PROP));
    }

    void loading_turns_known_emoji_into_pictures()
    {
        SmartPasteTextEdit editor;
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
        const QString text =
            u"a"_qs + family + glyphrun::encode_run(u"b", true) + u" \u00a9 \u2122 \U0001F600 \U0001F680"_qs;
        set_body_field_from_encoded(&editor, {text, {}, runs("[[14, 15, 20]]"), {}, {}});
        QCOMPARE(pictures_of(editor.document()),
                 (QStringList{family + u"@12:18"_qs, u"\U0001F600@12:18"_qs, u"\U0001F680@20:31"_qs}));
        // The joined family becomes one picture, so a is at 0, the family at 1 and b at 2. The
        // cursor at 3 then reads b's format, which must be bold.
        QCOMPARE(editor.toPlainText(), u"a\uFFFCb \u00a9 \u2122 \uFFFC \uFFFC"_qs);
        QTextCursor at_b(editor.document());
        at_b.setPosition(3);
        QCOMPARE(at_b.charFormat().fontWeight(), int(QFont::Bold));
    }

    // Heart, eye and their longer sequences are all known: where a longer sequence breaks off,
    // the longest known emoji before the break becomes the picture and the rest stays text.
    void unfinished_sequence_falls_back_to_its_longest_known_start()
    {
        SmartPasteTextEdit editor;
        // The eye sequence stops before the final selector and the first heart sequence has x
        // after its joiner, so only their starts are known. The lone heart has no selector.
        editor.setPlainText(
            u"\u2764\uFE0F\u200Dx \u2764 \U0001F441\uFE0F\u200D\U0001F5E8 \u2764\uFE0F\u200D\U0001F525"_qs);
        replace_emojis_with_images(&editor);
        QCOMPARE(pictures_of(editor.document()),
                 (QStringList{u"\u2764\uFE0F@12:18"_qs, u"\U0001F441\uFE0F@12:18"_qs,
                              u"\u2764\uFE0F\u200D\U0001F525@12:18"_qs}));
        // The lone heart and the speech bubble without its selector stay text, and so do the
        // joiners left after a broken sequence.
        QCOMPARE(editor.toPlainText(), u"\uFFFC\u200Dx \u2764 \uFFFC\u200D\U0001F5E8 \uFFFC"_qs);
    }

    void lone_surrogate_leaves_other_emoji_to_become_pictures()
    {
        SmartPasteTextEdit editor;
        // A lone high surrogate sits between the two emoji.
        editor.setPlainText(u"\U0001F600 "_qs + QChar(0xD800) + u" \U0001F680"_qs);
        replace_emojis_with_images(&editor);
        QCOMPARE(pictures_of(editor.document()), (QStringList{u"\U0001F600@12:18"_qs, u"\U0001F680@12:18"_qs}));
        // The surrogate stays in the text unchanged, and the emoji on both sides still become
        // pictures.
        QCOMPARE(editor.toPlainText(), u"\uFFFC "_qs + QChar(0xD800) + u" \uFFFC"_qs);
    }

    void resize_pictures_in_selection()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("ab"));
        insert_emoji_image(cursor, QStringLiteral("\U0001F600"), 12, 1);
        insert_emoji_image(cursor, QStringLiteral("\U0001F600"), 12, 1);
        // An empty char format keeps cd from inheriting the picture format the cursor holds after
        // the last insert.
        cursor.insertText(QStringLiteral("cd"), QTextCharFormat());
        insert_emoji_image(cursor, QStringLiteral("\U0001F680"), 12, 1);
        const auto select = [&](int from, int to) {
            QTextCursor selection(&doc);
            selection.setPosition(from);
            selection.setPosition(to, QTextCursor::KeepAnchor);
            return selection;
        };
        // The text is a b, two grins, c d and the rocket, at positions 0 to 6. An empty selection
        // at 3 resizes nothing, so size 30 never appears.
        resize_emoji_images_in_selection(select(3, 3), 30, 1); // no selection
        // The range 1 to 6 covers b, both grins, c and d; the rocket at 6 lies outside it.
        resize_emoji_images_in_selection(select(1, 6), 24, 1); // ends right before the rocket
        QCOMPARE(pictures_of(&doc),
                 (QStringList{u"\U0001F600@24:36"_qs, u"\U0001F600@24:36"_qs, u"\U0001F680@12:18"_qs}));
        QCOMPARE(doc.toPlainText(), u"ab\uFFFC\uFFFCcd\uFFFC"_qs);
    }

    // The font's one glyph for a joined sequence, not its parts side by side: a joiner or an
    // enclosing mark taken from a text font would leave the parts.
    void joined_sequence_is_drawn_as_one_glyph_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("parts");
        QTest::newRow("heart on fire") << u"\u2764\uFE0F\u200D\U0001F525"_qs << u"\u2764\uFE0F\U0001F525"_qs;
        QTest::newRow("woman technologist") << u"\U0001F469\u200D\U0001F4BB"_qs << u"\U0001F469\U0001F4BB"_qs;
        QTest::newRow("keycap") << u"1\uFE0F\u20E3"_qs << u"1\uFE0F"_qs;
    }
    // The sequence and its parts must give different pictures, which shows the whole sequence is
    // drawn as one glyph.
    void joined_sequence_is_drawn_as_one_glyph()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, parts);
        const QImage whole = draw_emoji_pixmap(sequence, 36, 32, 1).toImage();
        // An image with only gray pixels would mean no colour glyph was drawn at all.
        QVERIFY(!whole.allGray());
        QVERIFY(whole != draw_emoji_pixmap(parts, 36, 32, 1).toImage());
    }

    void largest_size_still_renders()
    {
        // At 999 pt, the pixmap must still match the geometry's box and contain colour.
        const EmojiGeometry geometry = emoji_geometry(999);
        const QPixmap pm = emoji_inline_pixmap(QStringLiteral("\U0001F600"), 999, 1);
        QCOMPARE(pm.size(), QSize(geometry.box, geometry.box));
        QVERIFY(!pm.toImage().allGray());
    }

    // Stepping a picture's size draws it at size after size. A picture in use is drawn once, but
    // the drawn pictures stay within a bound: the least recently used give way.
    void inline_pictures_are_kept_within_a_bound()
    {
        const QString emoji = QStringLiteral("\U0001F642");
        const QPixmap small = emoji_inline_pixmap(emoji, 12, 1);
        // An equal cache key means the second call returned the stored pixmap instead of drawing
        // again.
        QCOMPARE(emoji_inline_pixmap(emoji, 12, 1).cacheKey(), small.cacheKey());
        // About 9 MB each at these sizes: a few of them hold more than the bound.
        qint64 drawn_kb = 0;
        // Each pass lowers the size, so every pixmap is a new entry. The loop counts 4 bytes per
        // pixel and stops once the running total exceeds the bound.
        for (double size = 999; drawn_kb <= detail::EMOJI_PICTURE_CACHE_KB; --size) {
            const QPixmap large = emoji_inline_pixmap(emoji, size, 1);
            drawn_kb += qint64(large.width()) * large.height() * 4 / 1024;
        }
        // The 12 pt picture was the least recently used entry, so it was evicted, and drawing it
        // again gives a new cache key.
        QVERIFY(emoji_inline_pixmap(emoji, 12, 1).cacheKey() != small.cacheKey());
    }

    void icons_are_cached()
    {
        const QIcon first = render_emoji_icon(QStringLiteral("\U0001F600"), 28, 22, 1.0);
        // A ratio of 1.004 still hits the icon made at 1.0, while 2.0 draws a new one.
        QCOMPARE(render_emoji_icon(QStringLiteral("\U0001F600"), 28, 22, 1.004).cacheKey(), first.cacheKey());
        QVERIFY(render_emoji_icon(QStringLiteral("\U0001F600"), 28, 22, 2.0).cacheKey() != first.cacheKey());
    }
};

QTEST_MAIN(TestEmojiImages)
#include "tst_emoji_images.moc"
