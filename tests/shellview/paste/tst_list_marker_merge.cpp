// Lone list-marker lines of pasted plain text joined with the line below.
#include <QTest>

#include "paste/list_marker_merge.h"

using namespace shellview;

// Each row of merge_data runs through merge, which checks merge_orphan_list_markers's output
// against the expected text; no application object is needed.
class TestListMarkerMerge : public QObject {
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bullet") << "\u2022\nFirst item" << "\u2022 First item";
        // A white bullet becomes "•", and the marker line and the text line are both trimmed: "  ◦
        // " with "\tSecond  " gives "• Second".
        QTest::newRow("white bullet indented") << "  \u25E6  \n\tSecond  " << "\u2022 Second";
        QTest::newRow("paren number") << "3)\nThird" << "3. Third";
        QTest::newRow("gap breaks the pair") << "12.\n \u00A0\nText" << "12.\n \u00A0\nText";
        QTest::newRow("marker on last line") << "a\n\u2022" << "a\n\u2022";
        // The second marker line serves as the first one's text, so it is not merged again with
        // "Text" below it.
        QTest::newRow("bullet then bullet") << "\u2022\n\u25AA\nText" << "\u2022 \u25AA\nText";
        QTest::newRow("not markers") << "\u2022 text\n-\nx\n*\ny\n1.5\nz" << "\u2022 text\n-\nx\n*\ny\n1.5\nz";
        // The CR of the joined line goes with the join, leaving "\n", while the last line keeps
        // its "\r\n".
        QTest::newRow("crlf") << "1.\r\nOne\r\nTwo\r\n" << "1. One\nTwo\r\n";
        QTest::newRow("leading zeros and other digits") << "007.\nx\n\u0663)\ny" << "007. x\n\u0663. y";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one line") << "\u2022" << "\u2022";
    }
    void merge()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(merge_orphan_list_markers(text), expected);
    }
};

QTEST_APPLESS_MAIN(TestListMarkerMerge)
#include "tst_list_marker_merge.moc"
