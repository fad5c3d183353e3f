// Finding the emoji that become pictures, with the program's own data files: every sequence of
// Unicode's list is one match, longest first, and what is no sequence falls back to its parts.
#include <QTest>

#include "emoji/emoji_finder.h"
#include "emoji/emoji_sequences.h"

using namespace shellview;

namespace {

// The text with every match of the picture finder in brackets.
QString marked(const QString &text)
{
    QString out = text;
    const QList<EmojiMatch> matches = picture_emoji_finder().find_all(text);
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        out.insert(match->start + match->length, u']');
        out.insert(match->start, u'[');
    }
    return out;
}

} // namespace

class TestEmojiFinder : public QObject {
    Q_OBJECT

private slots:
    void longest_known_emoji_at_each_place_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Skin tones.
        QTest::newRow("thumbs up, medium skin tone") << u"a\U0001F44D\U0001F3FDb"_qs << u"a[\U0001F44D\U0001F3FD]b"_qs;
        QTest::newRow("two toned hands back to back")
            << u"\U0001F44D\U0001F3FD\U0001F44B\U0001F3FF"_qs << u"[\U0001F44D\U0001F3FD][\U0001F44B\U0001F3FF]"_qs;
        // Joined (ZWJ) sequences.
        QTest::newRow("family of four") << u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_qs
                                        << u"[\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466]"_qs;
        QTest::newRow("woman technologist") << u"\U0001F469\u200D\U0001F4BB"_qs << u"[\U0001F469\u200D\U0001F4BB]"_qs;
        QTest::newRow("toned technologist")
            << u"\U0001F469\U0001F3FD\u200D\U0001F4BB"_qs << u"[\U0001F469\U0001F3FD\u200D\U0001F4BB]"_qs;
        QTest::newRow("kiss, two tones")
            << u"\U0001F469\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468\U0001F3FF"_qs
            << u"[\U0001F469\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468\U0001F3FF]"_qs;
        QTest::newRow("heart on fire") << u"\u2764\uFE0F\u200D\U0001F525"_qs << u"[\u2764\uFE0F\u200D\U0001F525]"_qs;
        // Flags.
        QTest::newRow("flag") << u"\U0001F1E9\U0001F1F0"_qs << u"[\U0001F1E9\U0001F1F0]"_qs;
        QTest::newRow("two flags back to back")
            << u"\U0001F1E9\U0001F1F0\U0001F1EB\U0001F1F7"_qs << u"[\U0001F1E9\U0001F1F0][\U0001F1EB\U0001F1F7]"_qs;
        QTest::newRow("odd regional indicator left over")
            << u"\U0001F1E9\U0001F1F0\U0001F1EB x"_qs << u"[\U0001F1E9\U0001F1F0]\U0001F1EB x"_qs;
        QTest::newRow("Scotland (tag sequence)")
            << u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"_qs
            << u"[\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F]"_qs;
        // Keycaps; the digits and signs alone are text.
        QTest::newRow("keycaps") << u"#\uFE0F\u20E3 1\uFE0F\u20E3"_qs << u"[#\uFE0F\u20E3] [1\uFE0F\u20E3]"_qs;
        QTest::newRow("digits and signs alone") << u"1 # * 10"_qs << u"1 # * 10"_qs;
        QTest::newRow("keycap without selector") << u"1\u20E3"_qs << u"1\u20E3"_qs;
        QTest::newRow("never turned into pictures") << u"\u00A9 \u00AE \u2122"_qs << u"\u00A9 \u00AE \u2122"_qs;
        // A sequence followed directly by another emoji.
        QTest::newRow("toned thumb, then a face")
            << u"\U0001F44D\U0001F3FD\U0001F600"_qs << u"[\U0001F44D\U0001F3FD][\U0001F600]"_qs;
        QTest::newRow("technologist, then a flag")
            << u"\U0001F469\u200D\U0001F4BB\U0001F1E9\U0001F1F0"_qs << u"[\U0001F469\u200D\U0001F4BB][\U0001F1E9\U0001F1F0]"_qs;
        // A lone skin-tone modifier is no emoji of its own, nor part of an emoji that takes none.
        QTest::newRow("lone skin tone") << u"a\U0001F3FD b"_qs << u"a\U0001F3FD b"_qs;
        QTest::newRow("skin tone after a face") << u"\U0001F600\U0001F3FD"_qs << u"[\U0001F600]\U0001F3FD"_qs;
        // Broken joined sequences fall back to their valid parts, longest first.
        QTest::newRow("unknown joined pair")
            << u"\U0001F469\u200D\U0001F996"_qs << u"[\U0001F469]\u200D[\U0001F996]"_qs;
        QTest::newRow("trailing joiner") << u"\U0001F469\u200D x"_qs << u"[\U0001F469]\u200D x"_qs;
        QTest::newRow("toned, cut after the joiner")
            << u"\U0001F469\U0001F3FD\u200D"_qs << u"[\U0001F469\U0001F3FD]\u200D"_qs;
        QTest::newRow("family cut short")
            << u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200Dx"_qs
            << u"[\U0001F468\u200D\U0001F469\u200D\U0001F467]\u200Dx"_qs;
        QTest::newRow("tone inside a toneless sequence")
            << u"\U0001F441\uFE0F\U0001F3FD\u200D\U0001F5E8\uFE0F"_qs
            << u"[\U0001F441\uFE0F]\U0001F3FD\u200D[\U0001F5E8\uFE0F]"_qs;
    }
    void longest_known_emoji_at_each_place()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(marked(text), expected);
    }

    // Every sequence of the shipped list is found whole, also between two others of its kind.
    void every_listed_sequence_is_one_match()
    {
        const QStringList &sequences = unicode_emoji_sequences();
        QVERIFY(sequences.size() > 3000);
        for (const QString &sequence : sequences) {
            const QString text = u"x"_qs + sequence + sequence;
            const QList<EmojiMatch> expected{{1, sequence.size()}, {1 + sequence.size(), sequence.size()}};
            QVERIFY2(picture_emoji_finder().find_all(text) == expected, qPrintable(sequence));
        }
    }

    void finder_without_emoji_finds_nothing()
    {
        const EmojiFinder none{QStringList{}};
        QVERIFY(none.empty());
        QVERIFY(none.find_all(u"\U0001F600"_qs).isEmpty());
    }
};

QTEST_MAIN(TestEmojiFinder)
#include "tst_emoji_finder.moc"
