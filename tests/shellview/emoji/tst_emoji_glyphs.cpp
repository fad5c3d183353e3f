// Emoji drawn without the painter's glyph cache come out pixel for pixel as QPainter::drawText
// draws them, centred: single emoji, sequences the font joins and ones it does not, text that
// falls back to an outline font, and an emoji wider than its square.
#include "emoji/emoji_glyphs.h"

#include <QPainter>
#include <QTest>

using namespace shellview;

namespace {

// Both paths get the same transparent canvas, render hints and font, so any pixel difference
// between the two images can only come from the drawing call itself.
QImage drawn(int side, int pixel_size, const QString &text, bool by_painter)
{
    // A premultiplied ARGB canvas filled transparent means every pixel the text does not touch is
    // exactly zero in both images.
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont font(u"Segoe UI Emoji"_qs);
    font.setPixelSize(pixel_size);
    if (by_painter) {
        painter.setFont(font);
        // The painter is given the font here, while draw_centred_text takes it as an argument and
        // is never handed the painter's font.
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    } else {
        detail::draw_centred_text(painter, QRectF(0, 0, side, side), font, text);
    }
    return canvas;
}

} // namespace

class TestEmojiGlyphs : public QObject {
    Q_OBJECT

private slots:
    void same_pixels_as_the_painter_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("pixel_size");
        QTest::addColumn<QString>("text");
        QTest::newRow("a grid icon") << 128 << 84 << u"\U0001F600"_qs;
        QTest::newRow("a category icon") << 120 << 76 << u"\U0001F431"_qs;
        QTest::newRow("small inline picture") << 48 << 44 << u"\U0001F680"_qs;
        QTest::newRow("with a variation selector") << 128 << 84 << u"\u263A\uFE0F"_qs;
        QTest::newRow("keycap") << 128 << 84 << u"1\uFE0F\u20E3"_qs;
        QTest::newRow("skin tone") << 128 << 84 << u"\U0001F44B\U0001F3FD"_qs;
        QTest::newRow("a family joined into one glyph")
            << 128 << 84 << u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
        // At 64 px, three emoji are far wider than the 72 px square, so the centred run spills
        // past both edges and the clipping must match too.
        QTest::newRow("wider than the square") << 72 << 64 << u"\U0001F600\U0001F603\U0001F604"_qs;
        QTest::newRow("text from an outline font") << 72 << 64 << u"a\u00A9b"_qs;
        // Empty text must leave the canvas untouched on both paths.
        QTest::newRow("nothing") << 128 << 84 << QString();
    }

    void same_pixels_as_the_painter()
    {
        QFETCH(int, side);
        QFETCH(int, pixel_size);
        QFETCH(QString, text);
        const QImage expected = drawn(side, pixel_size, text, true);
        const QImage actual = drawn(side, pixel_size, text, false);
        QCOMPARE(actual, expected);
        // Without this check, two blank images would also compare equal. Empty text is skipped
        // because its image is the blank canvas.
        if (!text.isEmpty())
            QVERIFY(actual != drawn(side, pixel_size, QString(), true));
    }
};

QTEST_MAIN(TestEmojiGlyphs)
#include "tst_emoji_glyphs.moc"
