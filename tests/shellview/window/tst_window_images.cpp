// The window's icons: image files scaled to fit their square, an empty icon for a missing file
// or one that holds no image; the emoji button, the icons and the banner drawn for the screen's
// pixel ratio (this test runs at a scale factor of 2).
#include "temporary_resource_root.h"
#include "window/window_images.h"
#include "window_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray png_of(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray png_of_size(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return png_of(image);
}

// Black and white squares of 4 pixels: fine detail that an enlarged small picture loses.
QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, (x / 4 + y / 4) % 2 ? Qt::black : Qt::white);
    return image;
}

} // namespace

class TestWindowImages : public QObject {
    Q_OBJECT

private slots:
    void icon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("pixmap");
        QTest::newRow("wide image at 24") << u"Wide"_qs << 24 << QSize(24, 12);
        QTest::newRow("tall image at 20, the default") << u"Tall"_qs << 20 << QSize(10, 20);
        QTest::newRow("square image grows to 32") << u"Square"_qs << 32 << QSize(32, 32);
        QTest::newRow("name taken as written") << u"wide"_qs << 24 << QSize();
        QTest::newRow("no such file") << u"Missing"_qs << 24 << QSize();
        QTest::newRow("file holds no image") << u"Broken"_qs << 24 << QSize();
    }

    void icon()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QSize, pixmap);
        const TemporaryResourceRoot root({{u"styles/img/Wide.png"_qs, png_of_size(48, 24)},
                                          {u"styles/img/Tall.png"_qs, png_of_size(30, 60)},
                                          {u"styles/img/Square.png"_qs, png_of_size(16, 16)},
                                          {u"styles/img/Broken.png"_qs, "no image"}});
        const QIcon icon = size == 20 ? shellview::_icon(name) : shellview::_icon(name, size);
        QCOMPARE(icon.isNull(), pixmap.isEmpty());
        if (!pixmap.isEmpty())
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), pixmap);
    }

    // On a screen at 200 % an icon is drawn from its image in the screen's pixels, as sharp as the
    // image allows, not enlarged from the picture made for 100 %.
    void icons_are_sharp_on_a_scaled_screen()
    {
        const QImage image = checkerboard(96, 96);
        const TemporaryResourceRoot root({{u"styles/img/Fine.png"_qs, png_of(image)}});
        const QImage drawn = shellview::_icon(u"Fine"_qs, 24).pixmap(QSize(24, 24), 2.0).toImage();
        QImage sharp =
            image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(drawn.format());
        sharp.setDevicePixelRatio(2.0);
        QCOMPARE(drawn, sharp);
    }

    // The header's banner is 62 points high in the screen's pixels: 124 of them at 200 %.
    void banner_is_sharp_on_a_scaled_screen()
    {
        const TemporaryResourceRoot root({{u"styles/img/banner2.png"_qs, png_of(checkerboard(600, 124))}});
        HostWindow window;
        window._build_ui();
        const auto *banner = window.findChild<QLabel *>(u"bannerLogo"_qs);
        QVERIFY(banner);
        const QPixmap picture = banner->pixmap();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.height(), 124);
        QCOMPARE(picture.deviceIndependentSize().height(), 62.0);
        QCOMPARE(banner->sizeHint().height(), 62);
    }

    void emoji_button_follows_the_pixel_ratio()
    {
        HostWindow window;
        window._build_ui();
        QCOMPARE(window.devicePixelRatioF(), 2.0);
        QCOMPARE(window._tbEmoji->iconSize(), QSize(22, 22));
        const QPixmap pixmap = window._tbEmoji->icon().pixmap(QSize(22, 22), 2.0);
        QCOMPARE(pixmap.size(), QSize(44, 44));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWindowImages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_images.moc"
