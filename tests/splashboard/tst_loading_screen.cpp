// The loading card: construction, progress texts, the status dots, the banner and its
// fallbacks, and the painted card.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "rendered.h"
#include "scoped_env.h"
#include "splashboard/loading_screen.h"
#include "splashboard/sleek_progress_bar.h"

using splashboard::LoadingScreen;

namespace {

QTimer *dot_timer(LoadingScreen &screen) { return screen.findChild<QTimer *>(); }

// Emits the timer's timeout signal by name instead of waiting 420 ms, so each call moves the dots
// exactly one step; a failing QVERIFY here only returns from this helper, and the calling test
// goes on.
void tick(LoadingScreen &screen) { QVERIFY(QMetaObject::invokeMethod(dot_timer(screen), "timeout")); }

QLabel *logo_label(LoadingScreen &screen) { return screen.findChild<QLabel *>(QStringLiteral("logo_lbl")); }

} // namespace

class TestLoadingScreen : public QObject {
    Q_OBJECT

private slots:
    // The constructor shows the card by itself, so nothing here calls show().
    void fresh_screen_is_on_show_and_centred()
    {
        LoadingScreen screen;
        QVERIFY(screen.isVisible());
        QCOMPARE(screen.windowFlags() & ~Qt::WindowType_Mask,
                 Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QVERIFY(screen.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(screen.size(), QSize(500, 290));
        QCOMPARE(screen.minimumSize(), screen.maximumSize());
        // The offscreen platform's screen is 800 x 800.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
        // Centred on the 800 x 800 screen: x = (800 - 500) / 2 = 150, y = (800 - 290) / 2 = 255.
        QCOMPARE(screen.pos(), QPoint(150, 255));

        QCOMPARE(screen.progress()->value(), 0);
        QCOMPARE(screen.progress()->width(), 404);
        QCOMPARE(screen.pct_lbl()->text(), QStringLiteral("0%"));
        QCOMPARE(screen.status_lbl()->text(), QStringLiteral("Initializing"));
        auto *version = screen.findChild<QLabel *>(QStringLiteral("ver_lbl"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("v" ZUB_PROJECT_VERSION)); // the main window shows the same
        QVERIFY(!screen.findChild<QLabel *>(QStringLiteral("tagline"))->text().isEmpty());
    }

    // The status word changes at 30, 60 and 90. The bar is held to 0..100 while the percent text
    // shows the raw value. Above 100 the word before stays, -4 reads as Initializing even after
    // 60, and falling from 95 to 45 gives the lower word again.
    void progress_texts_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("status");
        QTest::newRow("5") << 0 << 5 << 5 << "5%" << "Initializing";
        QTest::newRow("29") << 0 << 29 << 29 << "29%" << "Initializing";
        QTest::newRow("30") << 0 << 30 << 30 << "30%" << "Loading data";
        QTest::newRow("59") << 0 << 59 << 59 << "59%" << "Loading data";
        QTest::newRow("60") << 0 << 60 << 60 << "60%" << "Connecting";
        QTest::newRow("89") << 0 << 89 << 89 << "89%" << "Connecting";
        QTest::newRow("90") << 0 << 90 << 90 << "90%" << "Ready";
        QTest::newRow("100") << 0 << 100 << 100 << "100%" << "Ready";
        QTest::newRow("-4") << 60 << -4 << 0 << "-4%" << "Initializing";
        QTest::newRow("101 keeps the word before") << 30 << 101 << 100 << "101%" << "Loading data";
        QTest::newRow("150 keeps the word before") << 60 << 150 << 100 << "150%" << "Connecting";
        QTest::newRow("150 right away") << 0 << 150 << 100 << "150%" << "Initializing";
        QTest::newRow("falling back") << 95 << 45 << 45 << "45%" << "Loading data";
    }

    void progress_texts()
    {
        QFETCH(int, before);
        QFETCH(int, value);
        QFETCH(int, bar);
        QFETCH(QString, percent);
        QFETCH(QString, status);
        LoadingScreen screen;
        // A fresh card already stands at 0, so a before of 0 needs no call.
        if (before != 0)
            screen.set_progress(before);
        screen.set_progress(value);
        QCOMPARE(screen.progress()->value(), bar);
        QCOMPARE(screen.pct_lbl()->text(), percent);
        QCOMPARE(screen.status_lbl()->text(), status);
    }

    // These are the values the loader passes in turn: 5 reads Initializing, then 90 and 100 both
    // read Ready.
    void loader_values_read_initializing_then_ready()
    {
        LoadingScreen screen;
        QStringList seen;
        for (int value : {5, 90, 100}) {
            screen.set_progress(value);
            seen << screen.status_lbl()->text();
        }
        QCOMPARE(seen, (QStringList{"Initializing", "Ready", "Ready"}));
    }

    // The dots cycle through four states, none, one, two and three, so the fifth tick shows one
    // dot again.
    void dots_count_up_to_three_and_start_again()
    {
        LoadingScreen screen;
        QTimer *timer = dot_timer(screen);
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 420);

        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            tick(screen);
            seen << screen.status_lbl()->text();
        }
        QCOMPARE(seen, (QStringList{"Initializing.", "Initializing..", "Initializing...", "Initializing",
                                    "Initializing."}));
    }

    void progress_starts_the_dots_again()
    {
        // After two ticks the label shows two dots. set_progress then writes the bare word, and
        // the next tick starts again from one dot.
        LoadingScreen screen;
        tick(screen);
        tick(screen);
        screen.set_progress(40);
        QCOMPARE(screen.status_lbl()->text(), QStringLiteral("Loading data"));
        tick(screen);
        QCOMPARE(screen.status_lbl()->text(), QStringLiteral("Loading data."));
        // The timer runs on: progress does not restart it.
        QVERIFY(dot_timer(screen)->isActive());
    }

    void closing_stops_the_dots()
    {
        LoadingScreen screen;
        QTimer *timer = dot_timer(screen);
        // close() returns true when the card accepts the close. Afterwards the label still shows
        // its word without dots, as no tick ran.
        QVERIFY(screen.close());
        QVERIFY(!screen.isVisible());
        QVERIFY(!timer->isActive());
        QCOMPARE(screen.status_lbl()->text(), QStringLiteral("Initializing"));
    }

    // The banner is scaled to 260 pixels wide, keeping its aspect. A 1000 x 400 source, for
    // example, gives 260 x 104.
    void banner_without_its_white_background()
    {
        LoadingScreen screen;
        QLabel *logo = logo_label(screen);
        QVERIFY(logo);
        QVERIFY(logo->text().isEmpty());
        const QPixmap banner = logo->pixmap();
        QVERIFY(!banner.isNull());
        QCOMPARE(banner.width(), 260);
        // The test reads the same source file through ZUB_RESOURCE_ROOT, only to compute the
        // expected height.
        const QPixmap source(QDir(qEnvironmentVariable("ZUB_RESOURCE_ROOT")).filePath("styles/img/banner.png"));
        QCOMPARE(banner.height(), qRound(source.height() * 260.0 / source.width()));
        // The white around the artwork is gone.
        QCOMPARE(banner.toImage().pixelColor(0, 0).alpha(), 0);
    }

    void without_banner_the_product_name_shows()
    {
        QTemporaryDir empty_root;
        // The resource root points at an empty folder while the card is built, so no banner file
        // is found.
        ScopedEnv root("ZUB_RESOURCE_ROOT", empty_root.path());
        LoadingScreen screen;
        QLabel *logo = logo_label(screen);
        QCOMPARE(logo->text(), QStringLiteral("Zub Snippets"));
        QVERIFY(logo->pixmap().isNull());
        QVERIFY(logo->styleSheet().contains(QStringLiteral("font-size:22px; font-weight:700;color:#1C1C2E")));
    }

    // A banner file that exists but holds no image gives neither the name text nor a pixmap,
    // unlike a missing file.
    void unreadable_banner_leaves_the_label_empty()
    {
        QTemporaryDir broken_root;
        QVERIFY(QDir(broken_root.path()).mkpath(QStringLiteral("styles/img")));
        QFile banner(broken_root.filePath(QStringLiteral("styles/img/banner.png")));
        QVERIFY(banner.open(QIODevice::WriteOnly));
        banner.write("not a picture");
        banner.close();
        ScopedEnv root("ZUB_RESOURCE_ROOT", broken_root.path());
        LoadingScreen screen;
        QLabel *logo = logo_label(screen);
        QVERIFY(logo->text().isEmpty());
        QVERIFY(logo->pixmap().isNull());
    }

    void card_is_rounded_and_shaded()
    {
        LoadingScreen screen;
        // The card is 500 x 290, so the four sampled points lie one pixel inside each corner,
        // outside the rounding.
        const QImage image = rendered(screen);
        // Outside the rounded corners the window stays see-through.
        for (const QPoint corner : {QPoint(1, 1), QPoint(498, 1), QPoint(1, 288), QPoint(498, 288)})
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
        // White at the top, lavender at the bottom, opaque in between.
        const QColor top = image.pixelColor(60, 4);
        // Red and green may be 0xFE rather than 0xFF to allow for the gradient just below the top
        // edge.
        QVERIFY2(top.red() >= 0xFE && top.green() >= 0xFE && top.alpha() == 255, qPrintable(top.name()));
        const QColor bottom = image.pixelColor(60, 287);
        // Within 2 of 0xF3 in red and 0xFA in blue, so rounding in the gradient does not fail the
        // test.
        QVERIFY2(qAbs(bottom.red() - 0xF3) <= 2 && qAbs(bottom.blue() - 0xFA) <= 2, qPrintable(bottom.name()));
        // A faint purple line runs along the edge.
        const QColor edge = image.pixelColor(250, 0);
        // At the middle of the top row, the edge line is partly opaque and leans to blue over
        // green.
        QVERIFY2(edge.alpha() > 0 && edge.blue() > edge.green(), qPrintable(edge.name(QColor::HexArgb)));
    }
};

// QTEST_MAIN runs each slot in turn, calling every test that has a _data function once per row.
QTEST_MAIN(TestLoadingScreen)
#include "tst_loading_screen.moc"
