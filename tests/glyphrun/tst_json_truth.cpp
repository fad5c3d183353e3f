// Stored flags and service replies count a JSON value as true alike.
#include <glyphrun/json_truth.h>

#include <QtTest>

using glyphrun::is_truthy;

class TestJsonTruth : public QObject {
    Q_OBJECT
private slots:
    // Numbers are true unless zero, whatever their sign. Strings, arrays and objects are true
    // unless empty, whatever they contain, so "no" and [0] are true.
    void truthiness_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("truthy");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("-0.5") << QJsonValue(-0.5) << true;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("text") << QJsonValue("no") << true;
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("array") << QJsonValue(QJsonArray{0}) << true;
        QTest::newRow("empty array") << QJsonValue(QJsonArray{}) << false;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 0}}) << true;
        QTest::newRow("empty object") << QJsonValue(QJsonObject{}) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        // Looking up a missing key gives an undefined value, which counts as false, as null does.
        QTest::newRow("absent") << QJsonObject{}.value("success") << false;
    }

    void truthiness()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, truthy);
        QCOMPARE(is_truthy(value), truthy);
    }
};

QTEST_APPLESS_MAIN(TestJsonTruth)
#include "tst_json_truth.moc"
