// The loading card on a screen at 200 % (this test runs at a scale factor of 2): its banner is
// made in the screen's pixels, as sharp as the image allows, at the card's banner width.
#include "splashboard/loading_screen.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>

using splashboard::LoadingScreen;

class TestLoadingScreenScaled : public QObject {
    Q_OBJECT

private slots:
    void banner_is_sharp()
    {
        LoadingScreen screen;
        QCOMPARE(screen.devicePixelRatioF(), 2.0);
        const auto *logo = screen.findChild<QLabel *>(QStringLiteral("logo_lbl"));
        QVERIFY(logo);
        const QPixmap banner = logo->pixmap();
        QVERIFY(!banner.isNull());
        QCOMPARE(banner.devicePixelRatio(), 2.0);
        QCOMPARE(banner.width(), 520);
        QCOMPARE(banner.deviceIndependentSize().width(), 260.0);
        QCOMPARE(logo->width(), 260);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestLoadingScreenScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loading_screen_scaled.moc"
