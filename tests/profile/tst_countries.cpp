// The countries file: read in file order, afresh at every call; a file that cannot be used is no
// countries; and the shipped file itself (every country, "Other" last, patterns that compile).
#include "countries.h"
#include "profile_fixture.h"

#include <QRegularExpression>
#include <QTest>

using profile::detail::Countries;
using profile::detail::load_countries;

namespace {

// Turns the list into its keys in list order, so a QCOMPARE can check which countries were read
// and in what order.
QStringList keys_of(const Countries &countries)
{
    QStringList keys;
    for (const auto &country : countries)
        keys << country.key;
    return keys;
}

} // namespace

class TestCountries : public QObject {
    Q_OBJECT

private slots:
    void file_order_is_kept()
    {
        ProfileEnvironment env;
        env.write_countries(R"({"ES": {"name": "Spain"}, "DK": {"name": "Denmark"}, "Other": "Other"})");
        // "Other" is a plain string, not an object, and still keeps its place in file order.
        QCOMPARE(keys_of(load_countries()), (QStringList{"ES", "DK", "Other"}));
    }

    void every_call_reads_the_file_again()
    {
        ProfileEnvironment env;
        env.write_countries(R"({"DK": {"name": "Denmark"}})");
        // Both calls use the same environment, so the second result can only come from reading the
        // rewritten file.
        QCOMPARE(load_countries().size(), size_t(1));
        env.write_countries(R"({"DK": {"name": "Denmark"}, "SE": {"name": "Sweden"}})");
        QCOMPARE(load_countries().size(), size_t(2));
    }

    // Rows for unusable_files_give_no_countries, paired by QtTest's _data suffix. present false
    // removes the file, and the content is then ignored.
    void unusable_files_give_no_countries_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("invalid JSON") << QByteArray(R"({"DK": {"name": "Denmark"})") << true;
        QTest::newRow("a list, not an object") << QByteArray(R"([{"DK": "Denmark"}])") << true;
        QTest::newRow("a text") << QByteArray(R"("Denmark")") << true;
        // An invalid byte inside one name makes the whole file unusable, not just that entry.
        QTest::newRow("broken UTF-8") << QByteArray("{\"DK\": \"D\xe6nmark\"}") << true;
    }

    void unusable_files_give_no_countries()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        ProfileEnvironment env;
        if (present)
            env.write_countries(content);
        else
            QFile::remove(profile::detail::countries_file());
        QVERIFY(load_countries().empty());
    }

    void member_forms()
    {
        // parse_countries works on bytes directly, so these cases need no file or environment.
        const Countries countries = profile::detail::parse_countries(R"({
            "DE": {"name": "Germany", "vat_patterns": ["^DE[0-9]{9}$", 7, "^X$"], "vat_hint": "DE + 9 digits"},
            "PL": "Plain name",
            "NN": {"vat_patterns": ["^1$"]},
            "NUM": 42,
            "NUL": null,
            "ODD": {"name": 5}
        })");
        QCOMPARE(keys_of(countries), (QStringList{"DE", "PL", "NN", "NUM", "NUL", "ODD"}));
        QCOMPARE(countries[0].name, QStringLiteral("Germany"));
        QCOMPARE(countries[0].vat_patterns, (QStringList{"^DE[0-9]{9}$", "^X$"})); // items that are no text are skipped
        QCOMPARE(countries[0].vat_hint, QStringLiteral("DE + 9 digits"));
        QCOMPARE(countries[1].name, QStringLiteral("Plain name"));
        QVERIFY(countries[1].vat_patterns.isEmpty());
        QCOMPARE(countries[2].name, QStringLiteral("NN")); // an object without a name shows its key
        // A number used as the value becomes its text; a null or a non-text name falls back to the
        // key, as in the rows below.
        QCOMPARE(countries[3].name, QStringLiteral("42"));
        QCOMPARE(countries[4].name, QStringLiteral("NUL"));
        QCOMPARE(countries[5].name, QStringLiteral("ODD"));
    }

    void shipped_file()
    {
        // Reads the real resource root named by ZUB_RESOURCE_ROOT, not a copy, so this checks what
        // ships.
        QFile file(QStringLiteral("%1/data/countries.json").arg(qEnvironmentVariable("ZUB_RESOURCE_ROOT")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Countries countries = profile::detail::parse_countries(file.readAll());

        // Every ISO 3166-1 country (249 in Debian's list) and "Other", which is last.
        QCOMPARE(countries.size(), size_t(250));
        QCOMPARE(countries.back().key, QStringLiteral("Other"));
        QCOMPARE(countries.back().name, QStringLiteral("Other"));
        QSet<QString> keys;
        const QRegularExpression two_letters(QStringLiteral("^[A-Z]{2}$"));
        // i + 1 stops before the last entry, which is "Other" and has no two-letter key.
        for (size_t i = 0; i + 1 < countries.size(); ++i) {
            const auto &country = countries[i];
            QVERIFY2(two_letters.match(country.key).hasMatch(), qPrintable(country.key));
            QVERIFY(!keys.contains(country.key));
            keys << country.key;
            QVERIFY(!country.name.isEmpty() && country.name != country.key);
            for (const QString &pattern : country.vat_patterns) {
                const QRegularExpression expression(pattern);
                QVERIFY2(expression.isValid(),
                         qPrintable(country.key + QStringLiteral(": ") + expression.errorString()));
                // Each pattern must end in $, so that trailing characters are not accepted.
                QVERIFY2(pattern.endsWith(QLatin1Char('$')), qPrintable(pattern));
            }
            // A hint is present exactly when patterns are: a country has both or neither.
            QCOMPARE(country.vat_hint.isEmpty(), country.vat_patterns.isEmpty());
        }
        // A few known codes as spot checks beyond the count.
        for (const char *key : {"DK", "DE", "GB", "US", "AX", "CI"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        // Sorted by name as a reader expects: the Åland Islands between Afghanistan and Albania.
        QCOMPARE(keys_of(countries).mid(0, 3), (QStringList{"AF", "AX", "AL"}));
    }
};

// The parsing needs no widgets, so no QApplication is created.
QTEST_GUILESS_MAIN(TestCountries)
#include "tst_countries.moc"
