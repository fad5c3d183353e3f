// The AI panel opens at 480 x 740, taller than a laptop screen at 150 % (1280 x 720 points); there
// it opens as tall as the room on the screen, with its input and Send button inside it, and on a
// wide screen at its own size.
#include "laptop_screens.h"
#include "musedeck/open_ai_panel.h"
#include "panel_fixture.h"

#include <QPushButton>

using namespace testing_screens;

class TestPanelOnSmallScreens : public QObject {
    Q_OBJECT

private slots:
    void the_panel_opens_within_the_screen_data()
    {
        add_size_per_screen(QSize(480, 680), QSize(480, 728), QSize(480, 740), QSize(480, 740));
    }
    void the_panel_opens_within_the_screen()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        PanelEnvironment env;
        QWidget host;
        place_on(host, screen);
        musedeck::AIPanelWindow *panel = musedeck::open_ai_panel(&host, {}, {}, true);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(panel->size(), size);
        for (const char *control : {"AIHeader", "AIInput", "AISendBtn"})
            QVERIFY2(wholly_inside(named(panel, control), panel), control);
    }
};

LAPTOP_SCREENS_TEST_MAIN(TestPanelOnSmallScreens)

#include "tst_panel_on_small_screens.moc"
