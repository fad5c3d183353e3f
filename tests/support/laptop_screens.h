#pragma once
// Screens side by side on the offscreen platform, as the small and scaled screens of laptops
// give them in points: 1920 x 1080 at 150 %, 1366 x 768 at 100 %, 2560 x 1600 at 200 %, a wide
// screen, and 1366 x 768 at 125 %, the shortest. Call use_laptop_screens before the application
// is made (LAPTOP_SCREENS_TEST_MAIN does); the folder must outlive it.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace testing_screens {

// Their names, as QScreen::name() gives them.
inline const QString AT_150 = QStringLiteral("1920x1080 at 150%");
inline const QString AT_100 = QStringLiteral("1366x768 at 100%");
inline const QString AT_200 = QStringLiteral("2560x1600 at 200%");
inline const QString WIDE = QStringLiteral("2560x1440 at 100%");
inline const QString AT_125 = QStringLiteral("1366x768 at 125%");

inline bool use_laptop_screens(const QTemporaryDir &folder)
{
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens": [
        {"name": "%1", "x": 0, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "dpr": 1},
        {"name": "%2", "x": 1280, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1},
        {"name": "%3", "x": 2646, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1},
        {"name": "%4", "x": 3926, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "dpr": 1},
        {"name": "%5", "x": 6486, "y": 0, "width": 1093, "height": 614, "logicalDpi": 96, "dpr": 1}]})")
                   .arg(AT_150, AT_100, AT_200, WIDE, AT_125)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    return true;
}

inline QScreen *screen_named(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    qFatal("no screen named %s", qPrintable(name));
}

// The control lies wholly inside its window, where the user can reach it.
inline bool wholly_inside(const QWidget *control, const QWidget *window)
{
    return control->isVisibleTo(window)
        && window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

// A host window on the named screen, as the main window the other windows open from.
inline void place_on(QWidget &host, const QString &name)
{
    host.setScreen(screen_named(name));
    host.move(screen_named(name)->geometry().topLeft());
}

// A data table with a row per screen: the screen's name, and the size expected on it.
inline void add_size_per_screen(QSize at_150, QSize at_100, QSize at_200, QSize wide)
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920 x 1080 at 150 %") << AT_150 << at_150;
    QTest::newRow("1366 x 768") << AT_100 << at_100;
    QTest::newRow("2560 x 1600 at 200 %") << AT_200 << at_200;
    QTest::newRow("wide screen") << WIDE << wide;
}

} // namespace testing_screens

// The main() of a test that runs on these screens.
#define LAPTOP_SCREENS_TEST_MAIN(TestObject)                                                                           \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir folder;                                                                                          \
        if (!testing_screens::use_laptop_screens(folder))                                                              \
            return 1;                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
