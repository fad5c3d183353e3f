// The themed dialogs on a real X display (Xvfb) whose compositing manager stops and starts while
// the program runs, as when the user switches compositing off in the desktop's settings or the
// manager is restarted: each dialog follows the desktop as it is when the dialog is built. Saves
// dialog_<state>_<theme>.png next to the test for a person to look at.
#include "compositing_manager_stand_in.h"
#include "contrast.h"
#include "dialog_fixture.h"
#include "dialogs/app_alert.h"
#include "private_x_server.h"
#include "resources/resource_root.h"
#include "solid_window.h"

#include <QDir>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <optional>

using dialogs::AppAlert;

class TestCompositingManager : public QObject {
    Q_OBJECT

    UserSettings settings_;
    std::optional<CompositingManagerStandIn> manager_;

    void use_theme(const QString &theme)
    {
        settings_.write(QStringLiteral(R"({"theme": "%1"})").arg(theme).toUtf8());
        QFile sheet(resources::resource_path(QStringLiteral("styles/qss/dialogs.qss")));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }

private slots:
    // The program starts on a desktop with a compositing manager: its first windows are built
    // while the manager runs.
    void initTestCase()
    {
        manager_.emplace();
        QVERIFY(manager_->running());
    }

    // With a manager the dialog is see-through and casts its shadow; without one the window behind
    // shows round the card, never a solid margin over it, and the card's edge sets it apart from
    // that window (a main window of the theme) in place of the shadow.
    void follows_the_manager_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("composited");
        // In this order, as the desktop changes while the program runs.
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            QTest::addRow("%s, manager running", qPrintable(theme)) << theme << true;
            QTest::addRow("%s, manager stopped", qPrintable(theme)) << theme << false;
            QTest::addRow("%s, manager started again", qPrintable(theme)) << theme << true;
        }
    }

    void follows_the_manager()
    {
        QFETCH(QString, theme);
        QFETCH(bool, composited);
        if (!composited)
            manager_.reset();
        else if (!manager_)
            manager_.emplace();
        use_theme(theme);

        // The colour of the main window's columns in the theme.
        const QColor behind = theme == QStringLiteral("dark") ? QColor(0x1C, 0x1A, 0x29) : QColor(Qt::white);
        SolidWindow window(behind, QRect(200, 200, 800, 500));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        AppAlert alert(&window, QStringLiteral("question"), QStringLiteral("Delete group"),
                       QStringLiteral("Delete the group \u201cMail\u201d and the 2 snippets in it?"),
                       QStringLiteral("Delete"), QStringLiteral("Cancel"));
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));

        QGraphicsDropShadowEffect *shadow = card_shadow(&alert);
        if (composited) {
            QVERIFY(alert.testAttribute(Qt::WA_TranslucentBackground));
            QVERIFY(shadow);
            QCOMPARE(shadow->color().alpha(), theme == QStringLiteral("dark") ? 150 : 50);
            QVERIFY(alert.mask().isEmpty());
            return;
        }
        QVERIFY(!alert.mask().isEmpty());
        // What the screen shows in the margin round the card, beside each of its sides.
        const QRect card = alert.findChild<QWidget *>(QStringLiteral("_card"))->geometry();
        const QList<QPoint> margin = {
            QPoint(card.left() - 4, card.center().y()), QPoint(card.right() + 4, card.center().y()),
            QPoint(card.center().x(), card.top() - 4), QPoint(card.center().x(), card.bottom() + 4)};
        const auto on_screen = [&alert] {
            return alert.screen()->grabWindow(0, alert.x(), alert.y(), alert.width(), alert.height()).toImage();
        };
        QImage screen;
        QTRY_VERIFY2((screen = on_screen(),
                      std::all_of(margin.begin(), margin.end(),
                                  [&](const QPoint &point) { return screen.pixelColor(point) == behind; })),
                     qPrintable(QStringLiteral("the margin shows %1, not the window behind")
                                    .arg(screen.pixelColor(margin.first()).name())));
        const QColor edge = screen.pixelColor(card.left(), card.center().y());
        QVERIFY2(contrast_ratio(edge, behind) >= 3,
                 qPrintable(QStringLiteral("edge %1 against %2: %3")
                                .arg(edge.name(), behind.name())
                                .arg(contrast_ratio(edge, behind))));
        QVERIFY(!alert.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!shadow);
        const QString path = QDir::current().filePath(QStringLiteral("dialog_without_manager_%1.png").arg(theme));
        QVERIFY(screen.save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    void cleanupTestCase() { qApp->setStyleSheet(QString()); }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestCompositingManager>(argc, argv);
}

#include "tst_compositing_manager.moc"
