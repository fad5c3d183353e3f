/*
 * Data-driven checks of real_word_char_counts, which counts characters and words in a text given
 * one spaced flag per line. Line breaks themselves count nothing, but a blank line between
 * paragraphs is counted as filler unless its line is flagged spaced. A flag list of the wrong
 * length is ignored. A separator line counts nothing, while typed hyphens count as ordinary text.
 */
#include <glyphrun/counts.h>
#include <glyphrun/separators.h>

#include <QtTest>

using namespace glyphrun;
using namespace Qt::Literals::StringLiterals;

class TestCounts : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
};

void TestCounts::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("spaced");
    QTest::addColumn<qsizetype>("characters");
    QTest::addColumn<qsizetype>("words");

    const QString rule = SEPARATOR_LINE;
    QTest::newRow("empty") << "" << QList<bool>{} << qsizetype(0) << qsizetype(0);
    QTest::newRow("paragraph break counts nothing") << "a\nb" << QList<bool>{} << qsizetype(2) << qsizetype(2);
    // a\n\nb counts six characters: the two letters plus four for the blank line.
    QTest::newRow("blank line becomes counted filler") << "a\n\nb" << QList<bool>{} << qsizetype(6) << qsizetype(2);
    QTest::newRow("spaced blank line keeps its paragraph") << "a\n\nb" << QList<bool>{false, true, false}
                                                           << qsizetype(2) << qsizetype(2);
    QTest::newRow("flags of another length are ignored") << "a\n\nb" << QList<bool>{false, true} << qsizetype(6)
                                                         << qsizetype(2);
    QTest::newRow("separator line") << "a\n" + rule << QList<bool>{} << qsizetype(1) << qsizetype(1);
    QTest::newRow("typed hyphens are text") << "---" << QList<bool>{} << qsizetype(3) << qsizetype(1);
    // An emoji followed by a variation selector counts as one character, and an emoji outside the
    // BMP also counts once.
    QTest::newRow("variation selector") << "\U0001F44D\uFE0F" << QList<bool>{} << qsizetype(1) << qsizetype(1);
    QTest::newRow("emoji outside the BMP") << "\U0001F600 x" << QList<bool>{} << qsizetype(3) << qsizetype(2);
    // The bullet and its space count as characters but not as a word, while the "1." of a numbered
    // line counts as a word.
    QTest::newRow("bullet line") << "\u2022 word" << QList<bool>{} << qsizetype(6) << qsizetype(1);
    QTest::newRow("numbered line") << "1. word" << QList<bool>{} << qsizetype(7) << qsizetype(2);
    // En and em dashes split words and count as characters; a hyphen joins its neighbours into one
    // word.
    QTest::newRow("en dash splits") << "a\u2013b" << QList<bool>{} << qsizetype(3) << qsizetype(2);
    QTest::newRow("em dash splits") << "a\u2014b" << QList<bool>{} << qsizetype(3) << qsizetype(2);
    QTest::newRow("hyphen joins") << "a-b" << QList<bool>{} << qsizetype(3) << qsizetype(1);
    QTest::newRow("trailing spaces count") << "ab  " << QList<bool>{} << qsizetype(4) << qsizetype(1);
    // U+2028 and U+001F each count as a character and split words; U+200B counts as a character
    // but joins.
    QTest::newRow("soft break counts and splits") << "a\u2028b" << QList<bool>{} << qsizetype(3) << qsizetype(2);
    QTest::newRow("information separator splits") << "a\x1f" "b" << QList<bool>{} << qsizetype(3) << qsizetype(2);
    QTest::newRow("zero width space joins") << "a\u200Bb" << QList<bool>{} << qsizetype(3) << qsizetype(1);
}

void TestCounts::counts()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, spaced);
    QFETCH(qsizetype, characters);
    QFETCH(qsizetype, words);
    const WordCounts counts = real_word_char_counts(text, spaced);
    QCOMPARE(counts.characters, characters);
    QCOMPARE(counts.words, words);
}

QTEST_GUILESS_MAIN(TestCounts)
#include "tst_counts.moc"
