// The VAT number check: every country of the shipped countries file that has VAT numbers, with a
// number it takes and one it refuses; then the rules on small countries files of the tests' own
// (the matching form, prefix matching, an empty number, countries without VAT numbers).
#include "countries.h"
#include "vat_check.h"

#include <QFile>
#include <QSet>
#include <QTest>

using profile::detail::Countries;
using profile::detail::parse_countries;

namespace {

// Builds the path from the resource-root environment variable, so the test run must point it at a
// tree holding data/countries.json. A file that cannot be read stops the whole run with qFatal
// rather than failing one row, because every shipped-data test depends on it.
Countries shipped_countries()
{
    QFile file(QStringLiteral("%1/data/countries.json").arg(qEnvironmentVariable("ZUB_RESOURCE_ROOT")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the shipped countries file cannot be read");
    return parse_countries(file.readAll());
}

// One country's sample pair: the key as used in the countries file, a number that the country's
// patterns must accept, and a number in a similar style that they must refuse.
struct Example {
    const char *key;
    const char *valid; // as a user might type it
    // Read as UTF-8 in the data function, like valid; must fail the check exactly as written.
    const char *invalid;
};

// One row per country with VAT numbers in data/countries.json.
const Example EXAMPLES[] = {
    {"AT", "ATU12345678", "ATU1234567"},
    {"BE", "BE 0123.456.789", "BE2123456789"},
    {"BG", "BG1234567890", "BG12345678"},
    {"CY", "CY12345678L", "CY123456789"},
    {"CZ", "CZ1234567890", "CZ1234567"},
    {"DE", "DE123456789", "DE12345678"},
    {"DK", "DK 12 34 56 78", "DK1234567"},
    {"EE", "EE100931558", "EE200931558"},
    {"ES", "ESA12345674", "ES123456789"},
    {"FI", "FI12345671", "FI1234567"},
    {"FR", "FR40303265045", "FRIO303265045"},
    {"GR", "EL123456789", "EL12345678"},
    {"HR", "HR12345678901", "HR1234567890"},
    {"HU", "HU12345678", "HU123456789"},
    {"IE", "IE6433435F", "IE6433435"},
    {"IT", "IT12345678901", "IT1234567890"},
    {"LT", "LT123456789", "LT1234567890"},
    {"LU", "LU12345678", "LU1234567"},
    {"LV", "LV12345678901", "LV1234567890"},
    {"MT", "MT12345678", "MT1234567"},
    {"NL", "NL123456789B01", "NL123456789A01"},
    {"PL", "PL1234567890", "PL123456789"},
    {"PT", "PT123456789", "PT12345678"},
    {"RO", "RO1234567890", "RO0123"},
    {"SE", "SE123456789701", "SE123456789702"},
    {"SI", "SI12345678", "SI1234567"},
    {"SK", "SK1234567890", "SK123456789"},
    {"AE", "100123456789012", "200123456789012"},
    {"AL", "K12345678L", "A12345678L"},
    {"AU", "51 824 753 556", "5182475355"},
    {"BY", "123456789", "12345678"},
    {"CA", "123456789RT0001", "123456789RC0001"},
    {"CH", "CHE-123.456.789 MWST", "CH123456789"},
    {"GB", "GB123456789", "GB12345678"},
    {"IL", "123456789", "12345678"},
    {"IN", "27AAPFU0939F1ZV", "27AAPFU0939F1XV"},
    {"IS", "123456", "1234"},
    {"JP", "T1234567890123", "1234567890123"},
    {"KR", "123-45-67890", "123456789"},
    {"MK", "MK1234567890123", "MK123456789012"},
    {"NO", "NO123456789MVA", "NO12345678MVA"},
    {"NZ", "123-456-789", "1234567"},
    {"RS", "RS123456789", "RS12345678"},
    {"RU", "7707083893", "77070838931"},
    {"SA", "300000000000003", "300000000000004"},
    {"SG", "M90312345A", "X90312345A"},
    {"TH", "1234567890123", "123456789012"},
    {"TR", "1234567890", "123456789"},
    {"UA", "123456789012", "12345678901"},
    {"ZA", "4123456789", "5123456789"},
};

// Keys as in the countries file. Greece is keyed GR here, while its numbers in EXAMPLES start with
// EL, so a country key and the prefix of its numbers need not agree.
const QStringList EU_MEMBERS = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GR", "HR", "HU",
                                "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};

// A small countries file: Germany with one anchored pattern; countries whose pattern has no end
// anchor, no start anchor, only lower case, a broken pattern before a good one, and patterns
// given as one text; and countries without VAT numbers in each of the file's forms.
const QByteArray TEST_COUNTRIES = R"({
  "DE": {"name": "Germany", "vat_patterns": ["^DE[0-9]{9}$"], "vat_hint": "DE + 9 digits"},
  "XO": {"name": "Open-ended", "vat_patterns": ["^DE[0-9]{9}"]},
  "XA": {"name": "No start anchor", "vat_patterns": ["DE[0-9]{9}"]},
  "XL": {"name": "Lower case", "vat_patterns": ["^de[0-9]{3}$"]},
  "XB": {"name": "Broken first", "vat_patterns": ["^([0-9]$", "^[0-9]{4}$"]},
  "XT": {"name": "One text", "vat_patterns": "^[0-9]{2}$"},
  "US": {"name": "United States"},
  "XE": {"name": "Empty list", "vat_patterns": []},
  "XN": {"name": "Null", "vat_patterns": null},
  "XF": {"name": "False", "vat_patterns": false},
  "XS": {"name": "Empty text", "vat_patterns": ""},
  "PL": "Plain name"
})";

} // namespace

// The shipped_* cases run against the real countries file. The others use TEST_COUNTRIES, so each
// rule of validate_vat and country_has_vat is pinned to one small entry.
class TestVatCheck : public QObject {
    Q_OBJECT

private slots:
    // Requires the examples table and the shipped file to name exactly the same countries with
    // patterns. Adding patterns for a country without adding a row here fails, and so does
    // dropping them. Every EU member must also be among them.
    void every_country_with_vat_numbers_has_examples()
    {
        // A country counts as having VAT numbers only when its parsed pattern list is non-empty.
        QSet<QString> with_patterns;
        for (const auto &country : shipped_countries())
            if (!country.vat_patterns.isEmpty())
                with_patterns << country.key;
        QSet<QString> examined;
        for (const Example &example : EXAMPLES)
            examined << QString::fromLatin1(example.key);
        // The sets are compared, so row order and a duplicated key in EXAMPLES make no difference.
        QCOMPARE(examined, with_patterns);
        for (const QString &member : EU_MEMBERS)
            QVERIFY2(with_patterns.contains(member), qPrintable(member));
    }

    // One row per example, named by its key, so a failure names the country it concerns.
    void shipped_patterns_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("invalid");
        for (const Example &example : EXAMPLES)
            QTest::newRow(example.key) << QString::fromLatin1(example.key) << QString::fromUtf8(example.valid)
                                       << QString::fromUtf8(example.invalid);
    }

    void shipped_patterns()
    {
        QFETCH(QString, key);
        QFETCH(QString, valid);
        QFETCH(QString, invalid);
        // The file is parsed again for every row, so each row stands on its own.
        const Countries countries = shipped_countries();
        QVERIFY(profile::detail::country_has_vat(countries, key));
        // The valid number goes in as listed, with the spaces, dots and hyphens a user types (for
        // example "BE 0123.456.789"). Normalisation and the pattern together must therefore accept
        // the typed form.
        QVERIFY(profile::detail::validate_vat(countries, valid, key));
        // As typed in lower case, with blanks around it.
        QVERIFY(profile::detail::validate_vat(countries, QStringLiteral(" \t%1 ").arg(valid.toLower()), key));
        QVERIFY(!profile::detail::validate_vat(countries, invalid, key));
        // A valid number of the country with something after it.
        QVERIFY(!profile::detail::validate_vat(countries, valid + QStringLiteral("7"), key));
        // Another country's number format does not pass for this one.
        QVERIFY(!profile::detail::validate_vat(countries, QStringLiteral("ZZ%1").arg(valid), key));
    }

    // Each row traces vat_matching_form: trim white space at the ends, upper-case, then drop only
    // U+0020 spaces and hyphens inside. For example, " de 123-456-789 " is trimmed to "de
    // 123-456-789", upper-cased to "DE 123-456-789", and becomes "DE123456789".
    void matching_form_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("matched");
        QTest::newRow("blanks around, lower case, spaces and hyphens inside")
            << QStringLiteral(" de 123-456-789 ") << QStringLiteral("DE123456789");
        // The leading no-break space and tab and the trailing newline go with the trim, but the
        // no-break space inside is kept, because only U+0020 is removed there.
        QTest::newRow("any white space at the ends, only U+0020 inside")
            << QStringLiteral("\u00a0\tde\u00a0123\n") << QStringLiteral("DE\u00a0123");
        QTest::newRow("dots and slashes stay") << QStringLiteral("che.123/4") << QStringLiteral("CHE.123/4");
        // White space only, including the ideographic space U+3000, trims to an empty result.
        QTest::newRow("blank") << QStringLiteral("  \u3000 ") << QString();
    }

    void matching_form()
    {
        QFETCH(QString, typed);
        QFETCH(QString, matched);
        QCOMPARE(profile::detail::vat_matching_form(typed), matched);
    }

    // Each row names a country of TEST_COUNTRIES, a number as typed, and whether validate_vat must
    // accept it.
    void rules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<bool>("accepted");

        // Normalises to "DE123456789", which then meets DE's anchored pattern.
        QTest::newRow("typed with blanks, lower case and hyphens") << "DE"
                                                                   << " de 123-456-789 " << true;
        QTest::newRow("anchored pattern: one digit too many") << "DE"
                                                              << "DE1234567890" << false;
        QTest::newRow("anchored pattern: letters after it") << "DE"
                                                            << "DE123456789XYZ" << false;
        // XO's pattern has no "$", so it is enough for the match to start at the first character.
        // The first 11 characters "DE1234567890" fit "^DE[0-9]{9}" and the rest is ignored.
        QTest::newRow("no end anchor: a matching prefix is enough") << "XO"
                                                                    << "DE1234567890XYZ" << true;
        // A pattern without "^" is still tried from the first character only.
        QTest::newRow("no start anchor: matched from the first character") << "XA"
                                                                           << "DE123456789" << true;
        // "XDE123456789" fails, although a search anywhere in the text would have found
        // "DE123456789" from the second character.
        QTest::newRow("no start anchor: not found further in") << "XA"
                                                               << "XDE123456789" << false;
        // The number is upper-cased to "DE123" before matching and matching is case-sensitive, so
        // the lower-case pattern can never match.
        QTest::newRow("case-sensitive: a lower-case pattern never meets the upper-cased number") << "XL"
                                                                                                 << "de123" << false;
        // XB's first pattern has an unclosed group and does not compile. It is skipped instead of
        // making the whole country fail, and "^[0-9]{4}$" accepts "1234".
        QTest::newRow("a broken pattern is skipped, the next one matches") << "XB"
                                                                           << "1234" << true;
        // "1" would fit the broken pattern's "[0-9]" if it compiled, so this refusal shows that a
        // broken pattern matches nothing.
        QTest::newRow("a broken pattern matches nothing") << "XB"
                                                          << "1" << false;
        // A single string given for vat_patterns is taken as a list of one pattern.
        QTest::newRow("patterns given as one text") << "XT"
                                                    << "12" << true;

        // An empty number always passes, whatever the country.
        for (const char *key : {"DE", "XO", "US", "PL", "XE", "ZZ", ""})
            QTest::addRow("empty number, country '%s'", key) << key << "" << true;
        // White space only normalises to empty, so it passes like an empty number.
        QTest::newRow("blank number") << "DE"
                                      << " \t " << true;
        // Dropping the hyphens and the space leaves nothing, so it passes even though DE has a
        // pattern.
        QTest::newRow("only hyphens") << "DE"
                                      << "- -" << true;

        // Any other number fails where the country has no VAT numbers.
        for (const char *key : {"US", "XE", "XN", "XF", "XS", "PL", "ZZ", ""})
            QTest::addRow("no VAT numbers in '%s'", key) << key << "DE123456789" << false;
    }

    // TEST_COUNTRIES is parsed anew for each row.
    void rules()
    {
        QFETCH(QString, key);
        QFETCH(QString, vat);
        QFETCH(bool, accepted);
        QCOMPARE(profile::detail::validate_vat(parse_countries(TEST_COUNTRIES), vat, key), accepted);
    }

    // Only entries with at least one pattern string count. That includes XB, whose first pattern
    // is broken, and XL, whose pattern can never match a normalised number. A missing field, an
    // empty list, null, false, an empty string, an entry that is a plain string, an unknown key
    // and the empty key all count as no VAT numbers.
    void which_countries_have_vat_numbers()
    {
        const Countries countries = parse_countries(TEST_COUNTRIES);
        for (const char *key : {"DE", "XO", "XA", "XL", "XB", "XT"})
            QVERIFY2(profile::detail::country_has_vat(countries, QLatin1String(key)), key);
        for (const char *key : {"US", "XE", "XN", "XF", "XS", "PL", "ZZ", ""})
            QVERIFY2(!profile::detail::country_has_vat(countries, QLatin1String(key)), key);
        // An empty Countries has no country with VAT numbers.
        QVERIFY(!profile::detail::country_has_vat({}, QStringLiteral("DE")));
    }
};

QTEST_GUILESS_MAIN(TestVatCheck)
#include "tst_vat_check.moc"
