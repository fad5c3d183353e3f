// The application style sheet: the shipped template and palettes fit together and read well
// (text contrast of 4.5:1 or more, focus rings and graphics 3:1), tokens are filled by their
// whole names, and files that are missing or malformed give an empty sheet and a warning.
#include "resources/style_sheet.h"
#include "temporary_resource_root.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// The relative luminance of "#RRGGBB" as WCAG defines it.
double relative_luminance(const QString &colour)
{
    // Reads the two hex digits at the given offset (1, 3 and 5 skip the "#") and linearises them,
    // so "FF" gives 1.0 and "00" gives 0.0. toInt with no ok flag gives 0 for bad digits, which is
    // why palettes_name_the_same_colours checks the format.
    const auto channel = [&colour](int at) {
        const double c = colour.mid(at, 2).toInt(nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so luminance runs from 0 for black to 1 for white.
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double contrast(const QString &a, const QString &b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    // The order of the two colours does not matter. The ratio runs from 1 for equal colours to (1
    // + 0.05) / (0 + 0.05) = 21 for white against black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A palette with just two tokens, where "text" is a prefix of "text-muted", so filling by whole
// name can be told apart from filling by prefix.
const QByteArray PALETTE = R"({"text": "#111111", "text-muted": "#222222"})";

} // namespace

// Tests that build a TemporaryResourceRoot expect the sheet to come from the files given to it
// while it lives. The other tests read the shipped template and palettes.
class TestStyleSheet : public QObject {
    Q_OBJECT

private slots:
    void shipped_themes_fill_every_token_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void shipped_themes_fill_every_token()
    {
        QFETCH(bool, dark);
        // A shipped theme must load without a single warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QString sheet = resources::app_style_sheet(dark);
        QVERIFY(sheet.contains(QStringLiteral("QWidget#headerBar")));
        QVERIFY(sheet.contains(QStringLiteral("QDialog#AppDialog")));
        // Any "@" followed by a letter and then word characters or hyphens is an unfilled token. A
        // bare "@", as in a comment, is not. On failure the first leftover token is printed.
        const QRegularExpressionMatch left = QRegularExpression(QStringLiteral("@[A-Za-z][\\w-]*")).match(sheet);
        QVERIFY2(!left.hasMatch(), qPrintable(left.captured()));
    }

    void palettes_name_the_same_colours()
    {
        const QHash<QString, QString> light = resources::theme_colours(false);
        const QHash<QString, QString> dark = resources::theme_colours(true);
        // QHash keys come in no set order, so both lists are sorted before comparing. Equal names
        // also make sure the dark palette is not empty.
        QVERIFY(!light.isEmpty());
        QStringList light_names = light.keys();
        QStringList dark_names = dark.keys();
        light_names.sort();
        dark_names.sort();
        QCOMPARE(dark_names, light_names);
        // Every value must be "#RRGGBB", the form that relative_luminance reads by fixed offsets.
        const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        for (const auto &colours : {light, dark}) {
            for (auto it = colours.begin(); it != colours.end(); ++it)
                QVERIFY2(hex.match(it.value()).hasMatch(), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        }
    }

    // The pairs the style sheet puts on top of each other: text needs 4.5:1, focus rings and the
    // plus sign 3:1 against what surrounds them.
    void colours_contrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("back");
        QTest::addColumn<double>("minimum");
        struct Pair {
            const char *front;
            const char *back;
            double minimum;
        };
        const Pair pairs[] = {
            {"text", "surface", 4.5},
            {"text", "window", 4.5},
            {"text", "input", 4.5},
            {"text", "surface-alt", 4.5},
            {"text", "hover", 4.5},
            {"text", "selection", 4.5},
            {"text", "accent-soft-strong", 4.5},
            {"text-muted", "surface", 4.5},
            {"text-muted", "surface-alt", 4.5},
            {"text-muted", "input", 4.5},
            {"placeholder", "input", 4.5},
            {"accent-text", "surface", 4.5},
            {"accent-text", "input", 4.5},
            {"accent-text", "accent-soft", 4.5},
            {"accent-text", "accent-soft-strong", 4.5},
            {"accent-text", "surface-alt", 4.5},
            {"on-accent", "accent", 4.5},
            {"on-accent", "accent-hover", 4.5},
            {"on-accent", "accent-pressed", 4.5},
            {"danger", "surface", 4.5},
            {"danger", "danger-soft", 4.5},
            {"tooltip-text", "tooltip-bg", 4.5},
            {"focus", "surface", 3.0},
            {"focus", "input", 3.0},
            {"focus", "surface-alt", 3.0},
            {"focus", "accent-soft", 3.0},
            {"focus-contrast", "accent", 3.0},
            {"focus-contrast", "surface", 3.0},
        };
        // Each pair becomes one row per theme, named like "dark: text on surface". Each theme also
        // gets one row whose front is a literal colour rather than a palette name.
        for (bool dark : {false, true}) {
            for (const Pair &pair : pairs) {
                const QString name = QStringLiteral("%1: %2 on %3")
                                         .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                              QLatin1String(pair.front), QLatin1String(pair.back));
                QTest::newRow(qPrintable(name))
                    << dark << QString::fromLatin1(pair.front) << QString::fromLatin1(pair.back) << pair.minimum;
            }
            // The plus sign of the list columns keeps its own colour when idle.
            QTest::newRow(dark ? "dark: plus sign on its button" : "light: plus sign on its button")
                << dark << QStringLiteral("#7773B5") << QStringLiteral("accent-soft") << 3.0;
        }
    }

    void colours_contrast()
    {
        QFETCH(bool, dark);
        QFETCH(QString, front);
        QFETCH(QString, back);
        QFETCH(double, minimum);
        const QHash<QString, QString> colours = resources::theme_colours(dark);
        // A name that is not in the palette falls back to itself. A literal "#RRGGBB" therefore
        // passes through, while a misspelt name stays a bare word and fails the check below.
        const QString front_colour = colours.value(front, front);
        const QString back_colour = colours.value(back, back);
        QVERIFY(front_colour.startsWith(u'#') && back_colour.startsWith(u'#'));
        const double ratio = contrast(front_colour, back_colour);
        // On failure the ratio is printed with two decimals.
        QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // The parts follow each other, each with its tokens replaced by their whole names
    // ("text-muted" is no "text" followed by "-muted"); an at sign without a name stays.
    void parts_are_joined_and_filled()
    {
        const TemporaryResourceRoot root(
            {{QStringLiteral("styles/qss/app.qss"), "a { color: @text; background: @text-muted; } /* @ */"},
             {QStringLiteral("styles/qss/dialogs.qss"), "b { color: @text-muted; }"},
             {QStringLiteral("styles/qss/palette-light.json"), PALETTE}});
        // The parts follow in order, app before dialogs, each ending in a newline. "@text-muted"
        // gives #222222, not #111111 followed by "-muted", and the "@" in the comment is kept.
        // Passing false makes the sheet read palette-light.json.
        QCOMPARE(resources::app_style_sheet(false),
                 QStringLiteral("a { color: #111111; background: #222222; } /* @ */\nb { color: #222222; }\n"));
    }

    void unusable_files_give_an_empty_sheet_data()
    {
        QTest::addColumn<QByteArray>("app");
        QTest::addColumn<QByteArray>("dialogs");
        QTest::addColumn<QByteArray>("palette");
        QTest::addColumn<QString>("warning");
        // Each row spoils exactly one file. An empty content means that file is not created at
        // all, as the loop in the test shows. The warning column is a regular expression.
        const QByteArray app("a { color: @text; }");
        const QByteArray dialogs("b { color: #000000; }");
        QTest::newRow("no main part") << QByteArray() << dialogs << PALETTE
                                      << QStringLiteral("cannot read .*app\\.qss");
        QTest::newRow("no dialogs part") << app << QByteArray() << PALETTE
                                         << QStringLiteral("cannot read .*dialogs\\.qss");
        QTest::newRow("no palette") << app << dialogs << QByteArray()
                                    << QStringLiteral("cannot read .*palette-light\\.json");
        // Cut off after the colon, so it cannot be parsed.
        QTest::newRow("palette no JSON") << app << dialogs << QByteArray("{\"text\": ")
                                         << QStringLiteral("is no JSON object");
        QTest::newRow("palette an array")
            << app << dialogs << QByteArray("[\"#111111\"]") << QStringLiteral("is no JSON object");
        // A number where a colour text is expected.
        QTest::newRow("colour no text") << app << dialogs << QByteArray("{\"text\": 17}")
                                        << QStringLiteral("gives no text for \"text\"");
        QTest::newRow("token without colour")
            << QByteArray("a { color: @link; }") << dialogs << PALETTE << QStringLiteral("has no colour \"link\"");
        QTest::newRow("token without colour in the dialogs part")
            << app << QByteArray("b { color: @shadow; }") << PALETTE << QStringLiteral("has no colour \"shadow\"");
    }

    void unusable_files_give_an_empty_sheet()
    {
        QFETCH(QByteArray, app);
        QFETCH(QByteArray, dialogs);
        QFETCH(QByteArray, palette);
        QFETCH(QString, warning);
        QHash<QString, QByteArray> files;
        const std::pair<const char *, QByteArray> given[] = {{"styles/qss/app.qss", app},
                                                             {"styles/qss/dialogs.qss", dialogs},
                                                             {"styles/qss/palette-light.json", palette}};
        for (const auto &[path, content] : given) {
            // Empty content leaves the file out of the root.
            if (!content.isEmpty())
                files.insert(QLatin1String(path), content);
        }
        const TemporaryResourceRoot root(files);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        // One bad file empties the whole sheet, not just its own part.
        QCOMPARE(resources::app_style_sheet(false), QString());
    }

    void warnings_belong_to_the_resources_category()
    {
        const TemporaryResourceRoot root;
        // The rule switches off this category's warnings, while failOnWarning fails on any warning
        // that still gets through. The empty root makes both calls warn, so passing shows that
        // their warnings belong to this category. The rule is cleared again afterwards.
        QLoggingCategory::setFilterRules(QStringLiteral("zub.resources.warning=false"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QCOMPARE(resources::app_style_sheet(true), QString());
        QCOMPARE(resources::theme_colours(true), (QHash<QString, QString>()));
        QLoggingCategory::setFilterRules(QString());
    }
};

// QTEST_MAIN creates a full application object, unlike the GUI-less main of the other test files.
QTEST_MAIN(TestStyleSheet)
#include "tst_style_sheet.moc"
