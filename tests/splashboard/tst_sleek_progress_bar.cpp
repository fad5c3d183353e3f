// The thin progress bar: its value and what it paints.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "rendered.h"
#include "splashboard/sleek_progress_bar.h"

using splashboard::SleekProgressBar;

namespace {

const QColor TRACK(0xEC, 0xEA, 0xFF);
const QColor FILL_START(0x9B, 0x97, 0xD0);
const QColor FILL_END(0x77, 0x73, 0xB5);

// The bar as the loading card lays it out: 404 px wide.
QImage painted(int value)
{
    SleekProgressBar bar;
    // Only the width changes: resizing to the bar's own height keeps it at 6 px, as shape()
    // requires, so the painted image is 404 x 6.
    bar.resize(404, bar.height());
    bar.setValue(value);
    return rendered(bar);
}

// Every channel must lie within the tolerance, and the pixel must be fully opaque, so a
// half-covered pixel at a rounded edge never passes; e.g. 0x9B against 0xA5 differs by 10 and
// passes at 12.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && a.alpha() == 255;
}

} // namespace

class TestSleekProgressBar : public QObject {
    Q_OBJECT

private slots:
    void shape()
    {
        SleekProgressBar bar;
        QCOMPARE(bar.value(), 0);
        // Minimum and maximum are both 6, so a layout can stretch the bar only sideways, as the
        // Expanding and Fixed policies below confirm.
        QCOMPARE(bar.height(), 6);
        QCOMPARE(bar.minimumHeight(), 6);
        QCOMPARE(bar.maximumHeight(), 6);
        QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void value_is_clamped_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("57") << 57 << 57;
        QTest::newRow("100") << 100 << 100;
        // Values outside 0..100 are clamped to the nearest end, not refused: 250 is stored as 100
        // and -1 as 0.
        QTest::newRow("250") << 250 << 100;
        QTest::newRow("-1") << -1 << 0;
    }

    void value_is_clamped()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        SleekProgressBar bar;
        bar.setValue(given);
        QCOMPARE(bar.value(), stored);
    }

    void painting_data()
    {
        // Columns probed in the middle row: start, middle and end of the bar.
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("at_start");
        QTest::addColumn<QColor>("at_middle");
        QTest::addColumn<QColor>("at_end");
        QTest::newRow("0: track only") << 0 << TRACK << TRACK << TRACK;
        // At 50 the fill covers about 202 of the 404 columns, so column 198 lies just inside its
        // right end and should show FILL_END; the gradient therefore spans the filled part only,
        // and column 399 shows the track.
        QTest::newRow("50: left half filled") << 50 << FILL_START << FILL_END << TRACK;
        // An invalid QColor means the middle column is not checked: halfway along a full bar the
        // gradient lies between its two end colours.
        QTest::newRow("100: whole width filled") << 100 << FILL_START << QColor() << FILL_END;
    }

    void painting()
    {
        QFETCH(int, value);
        QFETCH(QColor, at_start);
        QFETCH(QColor, at_middle);
        QFETCH(QColor, at_end);
        const QImage image = painted(value);
        // The middle row keeps the probes clear of the rounded corners, where pixels are partly
        // transparent.
        const int row = image.height() / 2;
        QVERIFY2(near(image.pixelColor(4, row), at_start), qPrintable(image.pixelColor(4, row).name()));
        if (at_middle.isValid())
            QVERIFY2(near(image.pixelColor(198, row), at_middle), qPrintable(image.pixelColor(198, row).name()));
        QVERIFY2(near(image.pixelColor(399, row), at_end), qPrintable(image.pixelColor(399, row).name()));
        // Rounded ends: the corners stay nearly see-through.
        QVERIFY(image.pixelColor(0, 0).alpha() < 64);
        // Column 403 and row 5 are the bottom-right corner of the 404 x 6 image, the opposite
        // corner to (0, 0).
        QVERIFY(image.pixelColor(403, 5).alpha() < 64);
    }

    void every_value_repaints()
    {
        SleekProgressBar bar;
        bar.resize(404, 6);
        // The bar must be shown and exposed, or no paint event would ever arrive to be counted.
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Each Paint event is counted, and returning false lets it through, so the bar
                // still paints.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        bar.installEventFilter(&counter);
        // The value is set to what it already is: even an unchanged value has to cause a repaint,
        // which QTRY_VERIFY waits for.
        bar.setValue(bar.value());
        QTRY_VERIFY(counter.paints > 0);
    }
};

QTEST_MAIN(TestSleekProgressBar)
#include "tst_sleek_progress_bar.moc"
