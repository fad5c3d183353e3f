// Where the AI panel opens again on a real X display with a window manager: closing the panel
// gives up its window on screen, and the window manager places a new one wherever it likes.
#include "desktop_driver.h"
#include "musedeck/open_ai_panel.h"
#include "panel_fixture.h"
#include "private_x_server.h"

namespace {

QString window_id(const QWidget &window)
{
    return QString::number(window.winId());
}

musedeck::AIPanelWindow *open_panel(QWidget &host)
{
    return musedeck::open_ai_panel(
        &host, [] { return QStringLiteral("Dear customer"); }, [](const QString &) {}, true);
}

} // namespace

class TestPanelPlaceX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(window_manager_.started()); }

    // The user drags the panel beside the editor, closes it with its window's close key and
    // opens it again with the AI button: it comes back where the user left it.
    void a_closed_panel_opens_where_the_user_left_it()
    {
        PanelEnvironment environment;
        QWidget host;
        host.resize(640, 480);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        musedeck::AIPanelWindow *panel = open_panel(host);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QPoint placed = desktop::geometry_of(window_id(*panel)).topLeft();
        const QPoint left_at(placed.x() < 600 ? 900 : 200, 150);

        QVERIFY(desktop::run(QStringLiteral("xdotool"),
                             {QStringLiteral("windowmove"), QStringLiteral("--sync"), window_id(*panel),
                              QString::number(left_at.x()), QString::number(left_at.y())}));
        QTRY_COMPARE_WITH_TIMEOUT(panel->geometry().topLeft(), left_at, desktop::PATIENCE_MS);
        QVERIFY(desktop::run(QStringLiteral("xdotool"),
                             {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window_id(*panel)}));
        QVERIFY(desktop::press_keys(QStringLiteral("alt+F4")));
        QTRY_VERIFY_WITH_TIMEOUT(panel->isHidden(), desktop::PATIENCE_MS);

        QCOMPARE(open_panel(host), panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Qt learns where the window manager put the new window from the window manager itself.
        QTRY_COMPARE_WITH_TIMEOUT(panel->geometry().topLeft(), left_at, desktop::PATIENCE_MS);
        QCOMPARE(desktop::geometry_of(window_id(*panel)).topLeft(), left_at);
    }

private:
    desktop::WindowManager window_manager_;
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestPanelPlaceX11>(argc, argv);
}

#include "tst_panel_place_x11.moc"
