// The plus button's painting, read from its pixels: two strokes of 10 pixels around the centre
// rounded down, violet when idle and white while hovered or focused. The bevel is black here,
// so every pixel is either plus or background.
#include "window/plus_button.h"

#include <QTest>

using shellview::detail::PlusButton;

namespace {

enum class Step { Enter, Leave, FocusIn, FocusOut };

void send(PlusButton &button, Step step)
{
    switch (step) {
    case Step::Enter: {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &event);
        break;
    }
    case Step::Leave: {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&button, &event);
        break;
    }
    case Step::FocusIn:
    case Step::FocusOut: {
        QFocusEvent event(step == Step::FocusIn ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&button, &event);
        break;
    }
    }
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// "(x, y) #rrggbb" for a failure message.
QString pixel_at(const QImage &image, const QPoint &point)
{
    return u"(%1, %2) %3"_qs.arg(point.x()).arg(point.y()).arg(image.pixelColor(point).name());
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestPlusButton : public QObject {
    Q_OBJECT

private slots:
    void colour_follows_hover_and_focus_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QColor>("colour");
        const QColor idle = PlusButton::idle_colour;
        const QColor active = PlusButton::active_colour;
        using Steps = QList<Step>;
        QTest::newRow("idle") << Steps{} << idle;
        QTest::newRow("hovered") << Steps{Step::Enter} << active;
        QTest::newRow("focused") << Steps{Step::FocusIn} << active;
        QTest::newRow("hover gone, focus kept") << Steps{Step::FocusIn, Step::Enter, Step::Leave} << active;
        QTest::newRow("focus gone, hover kept") << Steps{Step::Enter, Step::FocusIn, Step::FocusOut} << active;
        QTest::newRow("both gone") << Steps{Step::Enter, Step::FocusIn, Step::Leave, Step::FocusOut} << idle;
        QTest::newRow("focus gone") << Steps{Step::FocusIn, Step::FocusOut} << idle;
    }

    void colour_follows_hover_and_focus()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QColor, colour);
        PlusButton button;
        button.setStyleSheet(u"background: #000000; border: none;"_qs);
        button.setFixedSize(36, 36);
        for (Step step : steps)
            send(button, step);
        const QImage image = button.grab().toImage();
        // Where the strokes cross, the pixel is the plus colour itself.
        const QColor centre = image.pixelColor(18, 18);
        QVERIFY2(near(centre, colour, 8), qPrintable(centre.name()));
    }

    // The strokes of 1.8 pixels stand on whole-pixel centres: on a 36-pixel button the vertical
    // one at x = 18 covers the columns 17 and 18; on a 35-pixel button, at x = 17, the columns 16
    // and 17. Each runs 5 pixels up and down from the centre.
    void strokes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("plus");
        QTest::addColumn<QList<QPoint>>("background");
        QTest::newRow("36 x 36") << QSize(36, 36) << QList<QPoint>{{18, 14}, {17, 14}, {18, 22}, {17, 22},
                                                                   {14, 18}, {14, 17}, {22, 18}, {22, 17}}
                                 << QList<QPoint>{{16, 14}, {19, 14}, {18, 10}, {18, 26}, {10, 18},
                                                  {26, 18}, {15, 15}, {21, 21}, {14, 16}, {14, 19}};
        QTest::newRow("35 wide") << QSize(35, 36) << QList<QPoint>{{17, 14}, {16, 14}, {17, 22}, {13, 18}, {21, 18}}
                                 << QList<QPoint>{{18, 14}, {15, 14}, {17, 10}, {17, 26}, {9, 18}, {25, 18}};
        QTest::newRow("40 x 30") << QSize(40, 30) << QList<QPoint>{{20, 11}, {19, 19}, {16, 15}, {24, 14}}
                                 << QList<QPoint>{{20, 7}, {20, 23}, {13, 15}, {27, 15}, {17, 12}};
    }

    void strokes()
    {
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, plus);
        QFETCH(QList<QPoint>, background);
        PlusButton button;
        button.setStyleSheet(u"background: #000000; border: none;"_qs);
        button.setFixedSize(size);
        const QImage image = button.grab().toImage();
        QCOMPARE(image.size(), size);
        for (const QPoint &point : plus)
            QVERIFY2(near(image.pixelColor(point), PlusButton::idle_colour, 40), qPrintable(pixel_at(image, point)));
        for (const QPoint &point : background)
            QVERIFY2(near(image.pixelColor(point), Qt::black, 24), qPrintable(pixel_at(image, point)));
    }

    // The bevel is the style's: the style sheet's background shows around the plus, no label.
    void bevel_from_the_style_without_label()
    {
        PlusButton button;
        button.setStyleSheet(u"background: #204080; border: none;"_qs);
        button.setText(u"X"_qs);
        button.setFixedSize(36, 36);
        const QImage image = button.grab().toImage();
        int other = 0;
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 36; ++x) {
                const bool on_plus =
                    (qAbs(x - 17.5) < 2 && qAbs(y - 18) <= 6) || (qAbs(y - 17.5) < 2 && qAbs(x - 18) <= 6);
                if (!on_plus && !near(image.pixelColor(x, y), QColor(0x20, 0x40, 0x80), 4))
                    ++other;
            }
        }
        QCOMPARE(other, 0);
    }
};

QTEST_MAIN(TestPlusButton)
#include "tst_plus_button.moc"
