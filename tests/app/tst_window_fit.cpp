// A window opens at its own size where the screen has room for it, and maximized, within the
// screen, where it has not; restored from maximized, it stays within the room too. The offscreen
// screen is 800 x 800, and the room on it leaves space for a title bar.

#include "window_fit.h"

#include <commonwidgets/screen_room.h>

#include <QScreen>
#include <QTest>
#include <QWidget>

class TestWindowFit : public QObject {
    Q_OBJECT

private slots:
    void a_window_opens_within_the_screen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("room for it") << QSize(400, 300) << false;
        QTest::newRow("as large as the screen less a title bar") << QSize(800, 760) << false;
        QTest::newRow("as large as the screen: no room for its title bar") << QSize(800, 800) << true;
        QTest::newRow("wider than the screen") << QSize(1480, 500) << true;
        QTest::newRow("taller than the screen") << QSize(600, 880) << true;
    }
    void a_window_opens_within_the_screen()
    {
        QFETCH(QSize, size);
        QFETCH(bool, maximized);
        QWidget window;
        window.resize(size);
        app::show_within_screen(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.isMaximized(), maximized);
        if (maximized)
            QVERIFY(window.screen()->availableGeometry().contains(window.geometry()));
        else
            QCOMPARE(window.size(), size);

        // The title bar's restore button must not bring back a size that runs off the screen,
        // with the editor's Save button and the title bar's own buttons beyond its edge.
        QCOMPARE(window.normalGeometry().size(), size.boundedTo(commonwidgets::room_on_screen(window)));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
