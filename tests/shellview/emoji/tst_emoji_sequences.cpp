// Reading the emoji sequence file: sequences of code points in hexadecimal, comments and blank
// lines skipped, a line that is no sequence of valid code points dropped without losing the rest.
#include <QTemporaryDir>
#include <QTest>

#include "emoji/emoji_sequences.h"

using namespace shellview;

class TestEmojiSequences : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString file_with(const QByteArray &content)
    {
        const QString path = dir_.filePath(QStringLiteral("emoji_sequences.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one code point") << QByteArray("1F600\n") << QStringList{u"\U0001F600"_qs};
        QTest::newRow("sequence, lower case, tabs, CR LF")
            << QByteArray("1f44d\t1F3FD\r\n") << QStringList{u"\U0001F44D\U0001F3FD"_qs};
        QTest::newRow("comments and blank lines")
            << QByteArray("# header\n\n  \n1F1E9 1F1F0 # flag: Denmark\n") << QStringList{u"\U0001F1E9\U0001F1F0"_qs};
        QTest::newRow("last line without line feed") << QByteArray("23 FE0F 20E3") << QStringList{u"#\uFE0F\u20E3"_qs};
        QTest::newRow("bad lines dropped, the rest kept")
            << QByteArray("1F600\nzz\n1F600 ;x\nD800\n110000\n0\n-1\n1F680\n")
            << QStringList{u"\U0001F600"_qs, u"\U0001F680"_qs};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void lines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QCOMPARE(detail::read_emoji_sequences(file_with(content)), expected);
    }

    void missing_file_reads_as_none()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no emoji sequences could be read")));
        QVERIFY(detail::read_emoji_sequences(dir_.filePath(QStringLiteral("absent.txt"))).isEmpty());
    }

    // The shipped file holds Unicode's sequences: skin tones, joined emoji, flags and keycaps.
    void shipped_file_holds_every_kind()
    {
        const QStringList &sequences = unicode_emoji_sequences();
        for (const QString &sequence :
             {u"\U0001F44D\U0001F3FD"_qs, u"\U0001F469\u200D\U0001F4BB"_qs, u"\U0001F1E9\U0001F1F0"_qs, u"#\uFE0F\u20E3"_qs})
            QVERIFY2(sequences.contains(sequence), qPrintable(sequence));
        QVERIFY(!sequences.contains(u"\U0001F3FD"_qs)); // a component, not an emoji of its own
    }
};

QTEST_MAIN(TestEmojiSequences)
#include "tst_emoji_sequences.moc"
