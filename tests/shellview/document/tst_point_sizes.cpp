// Point sizes and link addresses.
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>

#include "common/constants.h"
#include "document/point_sizes.h"

using namespace shellview;

// Registers std::optional<double> so pasted_point_size_data can use it as a column type and QTEST
// can compare it.
Q_DECLARE_METATYPE(std::optional<double>)

class TestPointSizes : public QObject {
    Q_OBJECT

private slots:
    void href_for_match_data()
    {
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("href");
        QTest::newRow("scheme in capitals") << "HTTPS://Example.COM/A" << "HTTPS://Example.COM/A";
        QTest::newRow("http") << "http://a.b" << "http://a.b";
        QTest::newRow("www") << "www.Example.com" << "https://www.Example.com";
    }
    void href_for_match()
    {
        QFETCH(QString, match);
        QTEST(shellview::href_for_match(match), "href");
    }

    // fmt_size writes at most one decimal, rounding the stored double half to even, and gives an
    // empty string for infinity. 10.25 is exact in binary, so it is a true tie.
    void fmt_size_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << 12.0 << "12";
        QTest::newRow("10.5") << 10.5 << "10.5";
        QTest::newRow("10.25 tie to even") << 10.25 << "10.2";
        QTest::newRow("10.35") << 10.35 << "10.3";  // the double lies below 10.35
        QTest::newRow("10.26") << 10.26 << "10.3";
        QTest::newRow("11.95") << 11.95 << "11.9";  // the double lies below 11.95
        // 9.999 rounds to 10.0 and is written without the decimal.
        QTest::newRow("9.999") << 9.999 << "10";
        QTest::newRow("infinite") << qInf() << "";
    }
    void fmt_size()
    {
        QFETCH(double, size);
        QTEST(shellview::fmt_size(size), "text");
    }

    // The emoji size property wins over the image's own 30 pt font size. A format with no size
    // takes the document's 16 px font, which is 12 pt at 3/4 pt per px. An image without the
    // property keeps its own 9 pt.
    void fragment_point_size_of_emoji_and_pixel_default()
    {
        QTextDocument doc;
        QFont font;
        font.setPixelSize(16);
        doc.setDefaultFont(font);
        QTextImageFormat emoji;
        emoji.setFontPointSize(30);
        emoji.setProperty(EMOJI_SIZE_PROP, 18.0);
        QCOMPARE(fragment_point_size(emoji, &doc), 18.0);
        QCOMPARE(fragment_point_size(QTextCharFormat(), &doc), 12.0);
        QTextImageFormat other_image;
        other_image.setFontPointSize(9);
        QCOMPARE(fragment_point_size(other_image, &doc), 9.0);
    }

    // Each SizeSlice holds a start, an end and a point size. "abcd" sits at 0 to 4 at the 12 pt
    // default, "ef" at 4 to 6 at 20 pt, and "gh" at 7 to 9.
    void selection_point_sizes()
    {
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        QTextCursor cursor(&doc);
        QTextCharFormat big;
        big.setFontPointSize(20);
        cursor.insertText(QStringLiteral("abcd"));
        cursor.insertText(QStringLiteral("ef"), big);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("gh"), QTextCharFormat());
        const auto select = [&](int from, int to) {
            QTextCursor selection(&doc);
            selection.setPosition(from);
            selection.setPosition(to, QTextCursor::KeepAnchor);
            return shellview::selection_point_sizes(selection);
        };
        QCOMPARE(select(1, 3), (QList<SizeSlice>{{1, 3, 12.0}}));
        // An empty selection yields no slices.
        QCOMPARE(select(2, 2), QList<SizeSlice>{});
        // The block separator at 6 belongs to no slice.
        QCOMPARE(select(3, 9), (QList<SizeSlice>{{3, 4, 12.0}, {4, 6, 20.0}, {7, 9, 12.0}}));
    }

    // pasted_point_size rounds to the nearest half point with halves going up (10.25 to 10.5,
    // 10.24 to 10.0). It converts pixels at 3/4 (15 px is 11.25, then 11.5) and maps size
    // adjustments 1, 2 and 3 to 14, 16 and 20 pt.
    void pasted_point_size_data()
    {
        QTest::addColumn<int>("property");  // 0: none
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("family");
        QTest::addColumn<std::optional<double>>("expected");
        const auto none = std::optional<double>();
        const QString sans = QStringLiteral("DejaVu Sans");
        const int pt = QTextFormat::FontPointSize;
        const int px = QTextFormat::FontPixelSize;
        const int adj = QTextFormat::FontSizeAdjustment;
        QTest::newRow("10.3") << pt << 10.3 << sans << std::optional(10.5);
        QTest::newRow("10.25 up") << pt << 10.25 << sans << std::optional(10.5);
        QTest::newRow("10.24") << pt << 10.24 << sans << std::optional(10.0);
        QTest::newRow("16 px") << px << 16.0 << sans << std::optional(12.0);
        QTest::newRow("15 px") << px << 15.0 << sans << std::optional(11.5);
        QTest::newRow("heading 3") << adj << 3.0 << sans << std::optional(20.0);
        QTest::newRow("heading 2") << adj << 2.0 << sans << std::optional(16.0);
        QTest::newRow("heading 1") << adj << 1.0 << sans << std::optional(14.0);
        QTest::newRow("small, 9 pt font") << adj << -1.0 << sans << std::optional(9.0);
        // Without any size, a fixed-pitch family gives 10 pt, while a proportional one gives none.
        QTest::newRow("fixed pitch") << 0 << 0.0 << QStringLiteral("DejaVu Sans Mono") << std::optional(10.0);
        QTest::newRow("proportional") << 0 << 0.0 << sans << none;
        // Results above 999 or at 0 are rejected: 999.3 rounds to 999.5 and 0.2 rounds to 0. NaN
        // also gives none.
        QTest::newRow("1000") << pt << 1000.0 << sans << none;
        QTest::newRow("999.2") << pt << 999.2 << sans << std::optional(999.0);
        QTest::newRow("999.3") << pt << 999.3 << sans << none;
        QTest::newRow("0.2") << pt << 0.2 << sans << none;
        QTest::newRow("0.25") << pt << 0.25 << sans << std::optional(0.5);
        QTest::newRow("not a number") << pt << qQNaN() << sans << none;
    }
    void pasted_point_size()
    {
        // A format without a size of its own has the application font's size (9 pt here).
        QFont app_font = QApplication::font();
        app_font.setPointSize(9);
        QApplication::setFont(app_font);
        QFETCH(int, property);
        QFETCH(double, value);
        QFETCH(QString, family);
        QTextCharFormat fmt;
        fmt.setFontFamilies({family});
        // Adjustment and pixel sizes are stored as integers and point sizes as doubles; property 0
        // leaves the format without a size.
        if (property == QTextFormat::FontSizeAdjustment || property == QTextFormat::FontPixelSize) {
            fmt.setProperty(property, int(value));
        } else if (property != 0) {
            fmt.setProperty(property, value);
        }
        QTEST(shellview::pasted_point_size(fmt, 12.0), "expected");
    }
};

QTEST_MAIN(TestPointSizes)
#include "tst_point_sizes.moc"
