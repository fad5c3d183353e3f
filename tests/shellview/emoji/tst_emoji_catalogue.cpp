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
    QStringList parts;
    for (const EmojiCategory &category : categories) {
        QStringList chars;
        for (const EmojiEntry &entry : category.emojis)
            chars << entry.c;
        parts << category.name + u'|' + category.icon + u'|' + chars.join(u' ');
    }
    return parts.join(QStringLiteral("; "));
}

const char *const absent = nullptr;

} // namespace

class TestEmojiCatalogue : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("raw");      // null: no file
        QTest::addColumn<QByteArray>("fallback"); // null: no file
        QTest::addColumn<QString>("expected");

        const QByteArray fallback_two = R"({"categories": [
            {"name": "Flags", "icon": "F", "emojis": [{"c": "🏁", "k": "flag"}]},
            {"name": "Mine", "icon": "M", "emojis": [{"c": "😀", "k": "grin"}, {"c": "", "k": "none"}]}]})";

        QTest::newRow("component and flags skipped") << QByteArray(R"({"emojis": {
                "Smileys & Emotion": {"face": [{"emoji": "😀", "name": "grinning"}, {"emoji": "😃"}]},
                "Component": {"tone": [{"emoji": "🏽", "name": "medium skin tone"}]},
                "Flags": {"flag": [{"emoji": "🏁", "name": "chequered flag"}]}}})")
                                                     << QByteArray(absent) << QStringLiteral("Smileys & Emotion|😀|😀 😃");
        QTest::newRow("group without emoji dropped, icons") << QByteArray(R"({"emojis": {
                "Empty": {"a": [{"name": "no emoji"}, {"emoji": "", "name": "blank"}]},
                "Odd": {"a": [{"emoji": "🐙"}], "b": [{"emoji": "🦑"}]},
                "Symbols": {"a": [{"emoji": "⛔"}]}}})") << QByteArray(absent)
                                                            << QStringLiteral("Odd|🐙|🐙 🦑; Symbols|❤️|⛔");
        QTest::newRow("raw missing: fallback unchanged")
            << QByteArray(absent) << fallback_two << QStringLiteral("Flags|F|🏁; Mine|M|😀 ");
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
        QTest::newRow("broken fallback") << QByteArray(absent) << QByteArray(R"({"categories": {"name": "x"}})")
                                         << QString();
        QTest::newRow("fallback of no object") << QByteArray(absent) << QByteArray("[1, 2]") << QString();
    }
    void read()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, fallback);
        QTemporaryDir dir;
        const auto write = [&](const QString &name, const QByteArray &content) {
            if (content.isNull())
                return;
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write(QStringLiteral("raw.json"), raw);
        write(QStringLiteral("fallback.json"), fallback);
        const auto categories = detail::read_emoji_categories(dir.filePath(QStringLiteral("raw.json")),
                                                              dir.filePath(QStringLiteral("fallback.json")));
        QTEST(summary(categories), "expected");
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
        QCOMPARE(detail::emoji_chars_of(categories), (QStringList{QStringLiteral("👍🏽"), QStringLiteral("👍")}));
    }

    void shipped_catalogue_is_cached()
    {
        const EmojiCategories &categories = load_emoji_categories();
        QCOMPARE(categories.size(), 8);
        QCOMPARE(categories.first().name, QStringLiteral("Smileys & Emotion"));
        QCOMPARE(&load_emoji_categories(), &categories);
        const QStringList &chars = known_emoji_chars();
        QVERIFY(chars.size() > 1500);
        QCOMPARE(&known_emoji_chars(), &chars);
        for (const QString &never : {QStringLiteral("©"), QStringLiteral("®"), QStringLiteral("™")})
            QVERIFY(!chars.contains(never));
        QVERIFY(chars.contains(QStringLiteral("❤️")));
    }
};

QTEST_GUILESS_MAIN(TestEmojiCatalogue)
#include "tst_emoji_catalogue.moc"
