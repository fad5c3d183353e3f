// The loading card on a real X display (Xvfb, 1920 x 1080): centred, its texts readable on the
// card, with the banner and with the product name in its place. Saves loading_screen.png and
// loading_screen_fallback.png next to the test for a person to look at.
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "contrast.h"
#include "private_x_server.h"
#include "scoped_env.h"
#include "solid_window.h"
#include "splashboard/loading_screen.h"

using splashboard::LoadingScreen;

namespace {

// The card as it appears over a dark desktop: its rounded corners show what lies behind.
QImage shot(LoadingScreen &screen)
{
    const QImage grabbed = screen.grab().toImage();
    QImage composed(grabbed.size() + QSize(40, 40), QImage::Format_RGB32);
    composed.fill(QColor(0x2B, 0x30, 0x3B));
    QPainter painter(&composed);
    painter.drawImage(20, 20, grabbed);
    return composed;
}

// Moves the dots on and lets the card lay out and paint the new texts.
void tick(LoadingScreen &screen, int times)
{
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(screen.findChild<QTimer *>(), "timeout");
    QCoreApplication::processEvents();
}

void check_texts_readable(LoadingScreen &screen)
{
    const QImage image = screen.grab().toImage();
    for (QLabel *label : screen.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        const QRect area(label->mapTo(&screen, QPoint(0, 0)), label->size());
        const double ratio = text_contrast(label->palette().color(label->foregroundRole()), image.copy(area));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(label->text()).arg(ratio)));
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
}

void save(const QImage &image, const QString &name)
{
    const QString path = QDir::current().filePath(name);
    QVERIFY(image.save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

} // namespace

class TestLoadingScreenDisplay : public QObject {
    Q_OBJECT

private slots:
    void with_banner()
    {
        LoadingScreen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.pos(), QPoint(710, 395));
        screen.set_progress(90);
        tick(screen, 2);
        save(shot(screen), QStringLiteral("loading_screen.png"));
        check_texts_readable(screen);
    }

    void with_product_name()
    {
        QTemporaryDir empty_root;
        ScopedEnv root("ZUB_RESOURCE_ROOT", empty_root.path());
        LoadingScreen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.set_progress(5);
        tick(screen, 3);
        save(shot(screen), QStringLiteral("loading_screen_fallback.png"));
        check_texts_readable(screen);
    }

    // This X server runs no compositing manager, so see-through parts of a window show black: the
    // card's rounded corners stood as black specks on the desktop. The screen shows the desktop
    // there now, and the card's colours within the curve.
    void corners_show_the_desktop_without_compositing()
    {
        const QColor desktop(0x3A, 0x7B, 0xD5);
        SolidWindow behind(desktop, QRect(600, 300, 720, 480));
        behind.show();
        QVERIFY(QTest::qWaitForWindowExposed(&behind));

        LoadingScreen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const auto seen = [&screen](const QPoint &at) {
            const QPoint on = screen.mapToGlobal(at);
            return screen.screen()->grabWindow(0, on.x(), on.y(), 1, 1).toImage().pixelColor(0, 0);
        };
        const int last = screen.width() - 1;
        const int bottom = screen.height() - 1;
        QTRY_COMPARE(seen(QPoint(1, 1)), desktop);
        for (const QPoint &corner : {QPoint(last - 1, 1), QPoint(1, bottom - 1), QPoint(last - 1, bottom - 1)})
            QCOMPARE(seen(corner), desktop);
        // Just inside the curve, and at the middle of the top edge: the card.
        for (const QPoint &inside : {QPoint(8, 8), QPoint(last - 8, 8), QPoint(screen.width() / 2, 3)}) {
            const QColor card = seen(inside);
            QVERIFY2(card.lightness() > 200, qPrintable(card.name()));
        }
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestLoadingScreenDisplay>(argc, argv);
}

#include "tst_loading_screen_display.moc"
