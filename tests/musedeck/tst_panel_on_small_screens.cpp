// The AI panel opens at 480 x 740, taller than a laptop screen at 150 % (1280 x 720 points); there
// it opens as tall as the room on the screen, with its input and Send button inside it, and on a
// wide screen at its own size. What a quick action opens below the rows is scrolled into view.
#include "card/action_row.h"
#include "laptop_screens.h"
#include "musedeck/open_ai_panel.h"
#include "panel_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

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

    // As short as on a 1366 x 768 screen at 125 % (the panel's least height), the conversation's
    // view ends about the last quick action, and the language picker opens below it.
    void the_language_picker_opens_in_view()
    {
        PanelEnvironment env;
        QWidget host;
        place_on(host, AT_100);
        musedeck::AIPanelWindow *panel = musedeck::open_ai_panel(&host, {}, {}, true);
        panel->resize(480, 560);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        musedeck::ActionRow *translate = nullptr;
        for (auto *row : panel->findChildren<musedeck::ActionRow *>())
            if (named<QLabel>(row, "ActionRowTitle")->text() == QStringLiteral("Translate"))
                translate = row;
        QVERIFY(translate);
        // The user reads the panel from the top, after it has scrolled to its end on opening.
        auto *area = panel->findChild<QScrollArea *>();
        QScrollBar *bar = area->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        const int content_end = bar->maximum();
        QTest::mouseClick(translate, Qt::LeftButton);
        QTRY_VERIFY(bar->maximum() > content_end); // the picker has its place

        const QWidget *view = area->viewport();
        const auto in_view = [view](const QWidget *widget) {
            return view->rect().contains(QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()));
        };
        const QList<QPushButton *> languages = panel->findChildren<QPushButton *>(QStringLiteral("AILangBtn"));
        QVERIFY(!languages.isEmpty());
        QTRY_VERIFY(in_view(languages.last()));
        QVERIFY(in_view(named(panel, "AILangTitle")));
    }
};

LAPTOP_SCREENS_TEST_MAIN(TestPanelOnSmallScreens)

#include "tst_panel_on_small_screens.moc"
