// The profile window is at least 700 points tall, taller than the room on a laptop screen at 150 %
// (1280 x 720 points); there it opens as tall as the room, with Save and the logout link inside
// it, and on a screen with room for it at its own size.
#include "laptop_screens.h"
#include "profile_fixture.h"

#include <QLabel>
#include <QPushButton>

using namespace testing_screens;

class TestProfileOnSmallScreens : public QObject {
    Q_OBJECT

private slots:
    void the_profile_opens_within_the_screen_data()
    {
        add_size_per_screen(QSize(430, 680), QSize(430, 700), QSize(430, 700), QSize(430, 700));
    }
    void the_profile_opens_within_the_screen()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        ProfileEnvironment env;
        QWidget host;
        place_on(host, screen);
        profile::ProfileWindow window(sample_profile(), &host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), size);
        for (const char *control : {"Header", "countryCombo", "SaveButton", "LogoutLabel"})
            QVERIFY2(wholly_inside(window.findChild<QWidget *>(QLatin1String(control)), &window), control);
    }
};

LAPTOP_SCREENS_TEST_MAIN(TestProfileOnSmallScreens)

#include "tst_profile_on_small_screens.moc"
