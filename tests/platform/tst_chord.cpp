// The keys of a chord as every keyboard backend reads them.

#include "chord.h"

#include <QStringList>
#include <QTest>

class TestChord : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("one key") << "backspace" << QStringList{"backspace"};
        QTest::newRow("modifier and key") << "ctrl+v" << QStringList{"ctrl", "v"};
        QTest::newRow("three keys") << "ctrl+shift+z" << QStringList{"ctrl", "shift", "z"};
        QTest::newRow("a lone plus is a key") << "+" << QStringList{"+"};
        QTest::newRow("plus as the last key") << "ctrl++" << QStringList{"ctrl", "+"};
        QTest::newRow("empty chord: one empty key") << "" << QStringList{""};
        QTest::newRow("trailing plus: an empty key") << "ctrl+" << QStringList{"ctrl", ""};
    }
    void keys()
    {
        QFETCH(QString, chord);
        QFETCH(QStringList, keys);
        const std::string text = chord.toStdString();
        QStringList got;
        for (std::string_view key : platform::chord_keys(text))
            got << QString::fromUtf8(key.data(), qsizetype(key.size()));
        QCOMPARE(got, keys);
    }
};

QTEST_APPLESS_MAIN(TestChord)
#include "tst_chord.moc"
