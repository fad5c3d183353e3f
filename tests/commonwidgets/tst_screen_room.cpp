// A window sized for a wide screen opens within the room of a small or scaled one, keeping its
// layout: its least size gives way to the room, but never below what its controls need, and on a
// screen with room for it nothing changes.
#include "commonwidgets/screen_room.h"
#include "laptop_screens.h"

#include <QTest>
#include <QVBoxLayout>

using namespace testing_screens;

namespace {

// A window on the named screen whose controls need the given size.
struct Window {
    QWidget window;
    QWidget controls;

    Window(const QString &screen, QSize controls_need)
    {
        window.setScreen(screen_named(screen));
        window.move(screen_named(screen)->geometry().topLeft());
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&controls);
        controls.setMinimumSize(controls_need);
    }
};

} // namespace

class TestScreenRoom : public QObject {
    Q_OBJECT

private slots:
    void the_room_leaves_space_for_a_title_bar_data()
    {
        add_size_per_screen(QSize(1280, 680), QSize(1366, 728), QSize(1280, 760), QSize(2560, 1400));
    }
    void the_room_leaves_space_for_a_title_bar()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        Window window(screen, QSize(10, 10));
        QCOMPARE(commonwidgets::room_on_screen(window.window), size);
    }

    // A window not shown yet opens over its parent, on the parent's screen.
    void a_window_with_a_parent_has_the_room_of_its_parents_screen()
    {
        Window parent(AT_150, QSize(10, 10));
        QWidget window(&parent.window, Qt::Window);
        window.setScreen(screen_named(WIDE));
        QCOMPARE(commonwidgets::room_on_screen(window), QSize(1280, 680));
    }

    void a_window_opens_within_the_room_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("opening");   // given by resize(); empty: its size hint
        QTest::addColumn<QSize>("least");     // its least size as its builder sets it
        QTest::addColumn<QSize>("controls");  // what its controls need
        QTest::addColumn<QSize>("size");      // the size it opens at
        QTest::addColumn<QSize>("least_now"); // its least size after fitting
        QTest::newRow("room for it") << AT_150 << QSize(480, 600) << QSize(420, 560) << QSize(300, 400)
                                     << QSize(480, 600) << QSize(420, 560);
        QTest::newRow("taller than the room")
            << AT_150 << QSize(480, 740) << QSize(420, 600) << QSize(300, 400) << QSize(480, 680) << QSize(420, 600);
        QTest::newRow("taller than the room at 100 %")
            << AT_100 << QSize(480, 740) << QSize(420, 600) << QSize(300, 400) << QSize(480, 728) << QSize(420, 600);
        QTest::newRow("taller than the room at 200 %")
            << AT_200 << QSize(480, 800) << QSize(420, 600) << QSize(300, 400) << QSize(480, 760) << QSize(420, 600);
        QTest::newRow("wider than the room") << AT_150 << QSize(1500, 500) << QSize(1400, 400) << QSize(900, 300)
                                             << QSize(1280, 500) << QSize(1280, 400);
        QTest::newRow("least height taller than the room")
            << AT_150 << QSize() << QSize(430, 700) << QSize(300, 500) << QSize(430, 680) << QSize(430, 680);
        QTest::newRow("controls need more than the room")
            << AT_150 << QSize() << QSize(430, 700) << QSize(300, 690) << QSize(430, 690) << QSize(430, 690);
        QTest::newRow("a wide screen changes nothing")
            << WIDE << QSize(480, 740) << QSize(420, 700) << QSize(300, 400) << QSize(480, 740) << QSize(420, 700);
    }
    void a_window_opens_within_the_room()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, opening);
        QFETCH(QSize, least);
        QFETCH(QSize, controls);
        QFETCH(QSize, size);
        QFETCH(QSize, least_now);
        Window window(screen, controls);
        window.window.setMinimumSize(least);
        if (opening.isValid())
            window.window.resize(opening);
        commonwidgets::fit_to_room(window.window);
        window.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));
        QCOMPARE(window.window.size(), size);
        QCOMPARE(window.window.minimumSize(), least_now);
    }

    // A window of fixed width on a screen too short for it: the fit lowers its height and keeps the
    // width, however wide a label in it (a long e-mail address in the profile's header) would like to be.
    void a_fixed_width_stays_when_its_controls_would_be_wider()
    {
        Window window(AT_150, QSize(2000, 300));
        window.window.setFixedWidth(430);
        window.window.setMinimumHeight(700);
        commonwidgets::fit_to_room(window.window);
        window.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));
        QCOMPARE(window.window.size(), QSize(430, 680));
        QCOMPARE(window.window.minimumSize(), QSize(430, 680));
    }
};

LAPTOP_SCREENS_TEST_MAIN(TestScreenRoom)

#include "tst_screen_room.moc"
