// The emoji catalogue: data files, fallback, known characters and their pattern.
#include "emoji/emoji_catalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace shellview;

namespace {

// "name|icon|c c c" per category, joined by "; ".
QString summary(const EmojiCategories &categories)
{
    // Within a category the entries are joined by single spaces, so an entry with empty text shows
    // as a trailing space, as in "Mine|M|😀 ".
    QStringList parts;
    for (const EmojiCategory &category : categories) {
        QStringList chars;
        for (const EmojiEntry &entry : category.emojis)
            chars << entry.c;
        parts << category.name + u'|' + category.icon + u'|' + chars.join(u' ');
    }
    return parts.join(QStringLiteral("; "));
}

// QByteArray built from this null pointer is a null array, which read_files takes to mean that the
// file is not written.
const char *const absent = nullptr;

// The catalogue of a raw and a fallback file of these contents (null: no such file).
EmojiCategories read_files(const QByteArray &raw, const QByteArray &fallback)
{
    // The directory and its files are removed when read_files returns, so the catalogue is read
    // inside the return expression, before that happens.
    QTemporaryDir dir;
    const QString raw_path = dir.filePath(QStringLiteral("raw.json"));
    const QString fallback_path = dir.filePath(QStringLiteral("fallback.json"));
    for (const auto &[path, content] : {std::pair{raw_path, raw}, std::pair{fallback_path, fallback}}) {
        QFile file(path);
        // Only a null array skips the file; an empty but non-null one still creates an empty file,
        // and a failed write aborts the run.
        if (!content.isNull() && (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()))
            qFatal("cannot write %s", qPrintable(path));
    }
    // The reader always gets both paths, whether or not a file exists at them.
    return detail::read_emoji_categories(raw_path, fallback_path);
}

// A raw file of groups holding the given numbers of emoji.
QByteArray raw_file_of(const QList<qsizetype> &group_sizes)
{
    QByteArrayList groups;
    for (qsizetype g = 0; g < group_sizes.size(); ++g) {
        // Every entry is the same apple, so only the counts matter to the tests that use it.
        const QByteArray entry = R"({"emoji": "🍎", "name": "apple"})";
        const QByteArray entries = QByteArrayList(group_sizes[g], entry).join(',');
        // Groups are named G0, G1 and so on, each holding one subgroup "s" with its list of
        // entries.
        groups << "\"G" + QByteArray::number(g) + "\": {\"s\": [" + entries + "]}";
    }
    return "{\"emojis\": {" + groups.join(',') + "}}";
}

// The number of emoji of each category.
QList<qsizetype> sizes_of(const EmojiCategories &categories)
{
    QList<qsizetype> sizes;
    for (const EmojiCategory &category : categories)
        sizes << category.emojis.size();
    return sizes;
}

} // namespace

class TestEmojiCatalogue : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("raw");      // null: no file
        QTest::addColumn<QByteArray>("fallback"); // null: no file
        QTest::addColumn<QString>("expected");

        // The second category holds an entry with empty text, which the rows below expect the
        // fallback to keep.
        const QByteArray fallback_two = R"({"categories": [
            {"name": "Flags", "icon": "F", "emojis": [{"c": "🏁", "k": "flag"}]},
            {"name": "Mine", "icon": "M", "emojis": [{"c": "😀", "k": "grin"}, {"c": "", "k": "none"}]}]})";

        // The group of skin tones and the flag group are expected to be left out; the entry with
        // no name is kept, and the icon is the first emoji.
        QTest::newRow("component and flags skipped") << QByteArray(R"({"emojis": {
                "Smileys & Emotion": {"face": [{"emoji": "😀", "name": "grinning"}, {"emoji": "😃"}]},
                "Component": {"tone": [{"emoji": "🏽", "name": "medium skin tone"}]},
                "Flags": {"flag": [{"emoji": "🏁", "name": "chequered flag"}]}}})")
                                                     << QByteArray(absent) << QStringLiteral("Smileys & Emotion|😀|😀 😃");
        // The group whose entries all lack a usable emoji disappears, the subgroups of Odd merge
        // in order, and Symbols is expected to get an icon that is none of its own emoji.
        QTest::newRow("group without emoji dropped, icons") << QByteArray(R"({"emojis": {
                "Empty": {"a": [{"name": "no emoji"}, {"emoji": "", "name": "blank"}]},
                "Odd": {"a": [{"emoji": "🐙"}], "b": [{"emoji": "🦑"}]},
                "Symbols": {"a": [{"emoji": "⛔"}]}}})") << QByteArray(absent)
                                                            << QStringLiteral("Odd|🐙|🐙 🦑; Symbols|❤️|⛔");
        QTest::newRow("raw missing: fallback unchanged")
            << QByteArray(absent) << fallback_two << QStringLiteral("Flags|F|🏁; Mine|M|😀 ");
        // Group C is an array, not an object, so reading stops there: A and B are kept and the
        // fallback is not used, while the next row fails before any group and gets the fallback.
        QTest::newRow("raw fails in third group: partial, no fallback")
            << QByteArray(R"({"emojis": {"A": {"s": [{"emoji": "🍎"}]}, "B": {"s": [{"emoji": "🍌"}]},
                             "C": [{"emoji": "🍒"}], "D": {"s": [{"emoji": "🍇"}]}}})")
            << fallback_two << QStringLiteral("A|🍎|🍎; B|🍌|🍌");
        QTest::newRow("raw fails in first group: fallback") << QByteArray(R"({"emojis": {"A": {"s": {"emoji": "🍎"}}}})")
                                                            << fallback_two << QStringLiteral("Flags|F|🏁; Mine|M|😀 ");
        QTest::newRow("raw not JSON: fallback")
            << QByteArray("{\"emojis\": ") << fallback_two << QStringLiteral("Flags|F|🏁; Mine|M|😀 ");
        QTest::newRow("raw not UTF-8: fallback")
            << QByteArray("{\"emojis\": {\"A\": {\"s\": [{\"emoji\": \"\xff\"}]}}}") << fallback_two
            << QStringLiteral("Flags|F|🏁; Mine|M|😀 ");
        QTest::newRow("both missing") << QByteArray(absent) << QByteArray(absent) << QString();
        // A fallback whose categories are not an array gives an empty catalogue, not a partial
        // one.
        QTest::newRow("broken fallback") << QByteArray(absent) << QByteArray(R"({"categories": {"name": "x"}})")
                                         << QString();
        QTest::newRow("fallback of no object") << QByteArray(absent) << QByteArray("[1, 2]") << QString();

        // LONG stands for a text longer than any emoji, MOST for one of the most characters kept.
        const QString most = u"🍎"_qs.repeated(detail::MAX_EMOJI_CODE_POINTS);
        const auto filled = [&most](const char *json) {
            // The overlong text has one code point more than the limit, while MOST is exactly at
            // the limit and is expected to be kept.
            const QByteArray overlong = u"🍐"_qs.repeated(detail::MAX_EMOJI_CODE_POINTS + 1).toUtf8();
            return QByteArray(json).replace("LONG", overlong).replace("MOST", most.toUtf8());
        };
        // A's first entry is dropped and MOST becomes both its icon and its only emoji; B loses
        // its only entry and so disappears.
        QTest::newRow("raw: texts longer than any emoji left out")
            << filled(R"({"emojis": {"A": {"s": [{"emoji": "LONG"}, {"emoji": "MOST"}]},
                                     "B": {"s": [{"emoji": "LONG"}]}}})")
            << fallback_two << u"A|"_qs + most + u'|' + most;
        // M's overlong icon is dropped and its expected icon is 🍎, its first kept emoji; N, left
        // with nothing, disappears.
        QTest::newRow("fallback: texts longer than any emoji left out")
            << QByteArray(absent)
            << filled(R"({"categories": [{"name": "M", "icon": "LONG", "emojis": [{"c": "LONG"}, {"c": "🍎"}]},
                                         {"name": "N", "emojis": [{"c": "LONG"}]}]})")
            << u"M|🍎|🍎"_qs;
    }
    void read()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, fallback);
        QTEST(summary(read_files(raw, fallback)), "expected");
    }

    void large_catalogues_are_cut_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("fallback");
        QTest::addColumn<QList<qsizetype>>("sizes");

        const qsizetype most = detail::MAX_EMOJI_ENTRIES;
        const qsizetype row = detail::MAX_EMOJI_CATEGORIES;
        QTest::newRow("a hundred thousand emoji in one group")
            << raw_file_of({100'000}) << QByteArray(absent) << QList<qsizetype>{most};
        // The first two groups hold most − 2 emoji, leaving room for 2 of the third group's 5; the
        // fourth group is dropped entirely rather than kept empty.
        QTest::newRow("the last groups past the limit")
            << raw_file_of({most - 10, 8, 5, 7}) << QByteArray(absent) << QList<qsizetype>{most - 10, 8, 2};
        // A total exactly at the limit is kept whole.
        QTest::newRow("as many as the limit: whole")
            << raw_file_of({most - 1, 1}) << QByteArray(absent) << QList<qsizetype>{most - 1, 1};
        // Row + 50 one-emoji groups are cut to the first row of them.
        QTest::newRow("more groups than the row holds")
            << raw_file_of(QList<qsizetype>(row + 50, 1)) << QByteArray(absent) << QList<qsizetype>(row, 1);

        QByteArrayList categories(row + 1, R"({"name": "C", "icon": "C", "emojis": [{"c": "🍎", "k": "apple"}]})");
        categories << R"({"name": "Many", "emojis": [)" + QByteArrayList(most, R"({"c": "🍐"})").join(',') + "]}";
        // The category count is cut at row, so the large category "Many" at the end is never
        // reached.
        QTest::newRow("fallback of too many categories")
            << QByteArray(absent) << "{\"categories\": [" + categories.join(',') + "]}" << QList<qsizetype>(row, 1);
        // Removing row − 1 of the row + 2 entries leaves two one-emoji categories and "Many", so
        // the emoji limit, not the category limit, does the cutting: 1 + 1 + (most − 2) = most.
        categories.remove(0, row - 1);
        QTest::newRow("fallback of too many emoji")
            << QByteArray(absent) << "{\"categories\": [" + categories.join(',') + "]}"
            << QList<qsizetype>{1, 1, most - 2};
    }
    void large_catalogues_are_cut()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, fallback);
        QTEST(sizes_of(read_files(raw, fallback)), "sizes");
    }

    void known_chars_are_distinct_longest_first_without_exclusions()
    {
        const EmojiCategories categories{
            {QStringLiteral("A"),
             {},
             {{QStringLiteral("👍"), {}}, {QStringLiteral("©"), {}}, {QStringLiteral("™"), {}}}},
            {QStringLiteral("B"),
             {},
             {{QStringLiteral("👍"), {}},
              {QStringLiteral("👍🏽"), {}},
              {QStringLiteral("®"), {}},
              {QString(), {}}}}};
        // The duplicate 👍 appears once, 👍🏽 comes before its prefix 👍 (longest first), and ©, ™, ®
        // and the empty text are left out.
        QCOMPARE(detail::emoji_chars_of(categories), (QStringList{QStringLiteral("👍🏽"), QStringLiteral("👍")}));
    }

    void shipped_catalogue_is_cached()
    {
        const EmojiCategories &categories = load_emoji_categories();
        // This reads the shipped catalogue, so the count and the first name follow that data.
        QCOMPARE(categories.size(), 8);
        QCOMPARE(categories.first().name, QStringLiteral("Smileys & Emotion"));
        // Comparing addresses checks that the second call returns the same cached object rather
        // than a rebuilt one.
        QCOMPARE(&load_emoji_categories(), &categories);
        const QStringList &chars = known_emoji_chars();
        QVERIFY(chars.size() > 1500);
        QCOMPARE(&known_emoji_chars(), &chars);
        for (const QString &never : {QStringLiteral("©"), QStringLiteral("®"), QStringLiteral("™")})
            QVERIFY(!chars.contains(never));
        // The heart is expected with the two code points shown, so entries keep their variation
        // selector.
        QVERIFY(chars.contains(QStringLiteral("❤️")));
    }
};

// QTEST_GUILESS_MAIN creates only a core application, enough here since no widgets are built.
QTEST_GUILESS_MAIN(TestEmojiCatalogue)
#include "tst_emoji_catalogue.moc"
