// Making the banner's white background see-through.
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "white_background.h"

using splashboard::remove_white_background;

class TestWhiteBackground : public QObject {
    Q_OBJECT

private slots:
    void pixels_data()
    {
        // Each row gives a pixel, a threshold, and whether that pixel should come out fully
        // transparent.
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("white") << qRgba(255, 255, 255, 255) << 240 << true;
        QTest::newRow("at the threshold") << qRgba(240, 240, 240, 255) << 240 << true;
        // A pixel is cleared only when each of red, green and blue reaches the threshold; one
        // channel at 239 against 240 keeps it.
        QTest::newRow("red just below") << qRgba(239, 255, 255, 255) << 240 << false;
        QTest::newRow("green just below") << qRgba(255, 239, 255, 255) << 240 << false;
        QTest::newRow("blue just below") << qRgba(255, 255, 239, 255) << 240 << false;
        // Alpha 10 does not stop the pixel from being cleared: only the colour channels are
        // compared.
        QTest::newRow("faint white: alpha plays no part") << qRgba(250, 250, 250, 10) << 240 << true;
        QTest::newRow("purple") << qRgba(0x77, 0x73, 0xB5, 255) << 240 << false;
        QTest::newRow("lower threshold") << qRgba(200, 200, 200, 255) << 200 << true;
        QTest::newRow("below a lower threshold") << qRgba(199, 220, 220, 255) << 200 << false;
    }

    void pixels()
    {
        QFETCH(QRgb, pixel);
        QFETCH(int, threshold);
        QFETCH(bool, cleared);
        // Every pixel of the 3 x 2 image is the same, so each one must come out equal to the
        // expected value.
        QImage source(3, 2, QImage::Format_ARGB32);
        source.fill(pixel);
        const QPixmap original = QPixmap::fromImage(source);
        // A copy taken before the call, used at the end to show that the input pixmap is
        // unchanged.
        const QImage before = original.toImage();

        // The result is converted to ARGB32 so that pixel() gives values that can be compared
        // exactly with qRgba.
        const QImage result = remove_white_background(original, threshold).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(result.size(), source.size());
        // A cleared pixel becomes transparent black; a kept pixel must stay exactly as it was, its
        // alpha included.
        const QRgb expected = cleared ? qRgba(0, 0, 0, 0) : pixel;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                QCOMPARE(result.pixel(x, y), expected);
        // The given pixmap is left as it was.
        QCOMPARE(original.toImage(), before);
    }

    void default_threshold_is_240()
    {
        // The source has no alpha channel, yet the cleared pixel must come out with alpha 0.
        QImage source(2, 1, QImage::Format_RGB32);
        source.setPixel(0, 0, qRgb(240, 240, 240));
        source.setPixel(1, 0, qRgb(239, 240, 240));
        const QImage result = remove_white_background(QPixmap::fromImage(source)).toImage();
        QCOMPARE(qAlpha(result.pixel(0, 0)), 0);
        QCOMPARE(result.pixel(1, 0), qRgb(239, 240, 240));
    }

    // A null pixmap gives a null pixmap back.
    void empty_pixmap_gives_an_empty_pixmap() { QVERIFY(remove_white_background(QPixmap()).isNull()); }
};

QTEST_MAIN(TestWhiteBackground)
#include "tst_white_background.moc"
