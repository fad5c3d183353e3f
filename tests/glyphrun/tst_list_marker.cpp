// The list marker a line starts with: its kind, its length in UTF-16 units (what Word deletes)
// and a numbered marker's digits (what the HTML list numbers from).

#include <glyphrun/positions.h>

#include <QTest>

using glyphrun::ListMarker;

// Registers the enum with the meta-type system so it can serve as a QTest column and a QFETCH
// type.
Q_DECLARE_METATYPE(ListMarker::Kind)

class TestListMarker : public QObject {
    Q_OBJECT

private slots:
    void marker_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ListMarker::Kind>("kind");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QString>("number");
        QTest::newRow("bullet") << QString::fromUcs4(U"\u2022 a") << ListMarker::Kind::Bullet << qsizetype(2)
                                << QString();
        // Length 4 covers "12. ": the two digits, the full stop and the space.
        QTest::newRow("number") << QString("12. a") << ListMarker::Kind::Number << qsizetype(4) << QString("12");
        // Each of the two digits lies outside the BMP, so 2 + 2 + stop + space gives 6, while
        // number keeps both digits.
        QTest::newRow("sans-serif bold digits are two units each")
            << QString::fromUcs4(U"\U0001D7ED\U0001D7EE. a") << ListMarker::Kind::Number << qsizetype(6)
            << QString::fromUcs4(U"\U0001D7ED\U0001D7EE");
        // Without the space after the stop there is no marker, and length stays 0.
        QTest::newRow("number without space") << QString("1.a") << ListMarker::Kind::None << qsizetype(0) << QString();
        QTest::newRow("letter first") << QString::fromUcs4(U"\u00e91. a") << ListMarker::Kind::None << qsizetype(0)
                                      << QString();
        QTest::newRow("empty") << QString() << ListMarker::Kind::None << qsizetype(0) << QString();
    }
    void marker()
    {
        QFETCH(QString, line);
        QFETCH(ListMarker::Kind, kind);
        QFETCH(qsizetype, length);
        QFETCH(QString, number);
        const ListMarker marker = glyphrun::list_marker(line);
        QCOMPARE(marker.kind, kind);
        QCOMPARE(marker.length, length);
        // A marker without digits compares equal to the row's null QString, since QString treats
        // null and empty as equal.
        QCOMPARE(marker.number.toString(), number);
    }
};

QTEST_APPLESS_MAIN(TestListMarker)
#include "tst_list_marker.moc"
