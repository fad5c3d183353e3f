// Centring on a primary screen that is smaller than the card and does not start at (0, 0):
// halves round towards minus infinity and the screen's origin counts.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "splashboard/loading_screen.h"

class TestLoadingScreenPlacement : public QObject {
    Q_OBJECT

private slots:
    void centred_on_a_small_offset_screen()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(100, 50, 401, 201));
        splashboard::LoadingScreen screen;
        // x: 100 + floor((401 - 500) / 2) = 100 - 50; y: 50 + floor((201 - 290) / 2) = 50 - 45.
        QCOMPARE(screen.pos(), QPoint(50, 5));
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform reads its screens from a configuration file.
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "small", "x": 100, "y": 50, "width": 401, "height": 201,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TestLoadingScreenPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loading_screen_placement.moc"
