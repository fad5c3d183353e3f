// The one rule by which every window reads the user's theme from the settings.
#include "resources/settings.h"
#include "resources/user_folder.h"
#include "resources/user_theme.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using resources::Theme;

// Lets std::optional<Theme> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<Theme>)

class TestUserTheme : public QObject {
    Q_OBJECT

    QTemporaryDir data_home_;

    // Also checks that every byte was written, so a short write fails the row.
    static void write_settings(const QByteArray &content)
    {
        QVERIFY(resources::ensure_user_folder());
        QFile file(resources::user_settings_file());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

private slots:
    void init()
    {
        qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
        QDir(resources::user_folder()).removeRecursively();
    }

    // Only the exact text "dark" chooses Dark. Any other value of the key, whatever its case,
    // spacing or JSON type, chooses Light. Only an absent key means no choice.
    void chosen_theme_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<std::optional<Theme>>("chosen");
        const std::optional<Theme> none;
        QTest::newRow("dark") << QByteArray(R"({"theme": "dark"})") << std::optional(Theme::Dark);
        QTest::newRow("dark among other keys")
            << QByteArray(R"({"language": "fr", "theme": "dark"})") << std::optional(Theme::Dark);
        QTest::newRow("light") << QByteArray(R"({"theme": "light"})") << std::optional(Theme::Light);
        QTest::newRow("capital D") << QByteArray(R"({"theme": "Dark"})") << std::optional(Theme::Light);
        QTest::newRow("capitals") << QByteArray(R"({"theme": "DARK"})") << std::optional(Theme::Light);
        QTest::newRow("space before") << QByteArray(R"({"theme": " dark"})") << std::optional(Theme::Light);
        QTest::newRow("space after") << QByteArray(R"({"theme": "dark "})") << std::optional(Theme::Light);
        QTest::newRow("another name") << QByteArray(R"({"theme": "solarized"})") << std::optional(Theme::Light);
        QTest::newRow("empty text") << QByteArray(R"({"theme": ""})") << std::optional(Theme::Light);
        QTest::newRow("number") << QByteArray(R"({"theme": 1})") << std::optional(Theme::Light);
        QTest::newRow("true") << QByteArray(R"({"theme": true})") << std::optional(Theme::Light);
        // null is a present value, unlike a missing key, for which QJsonObject::value returns
        // Undefined, so null counts as choosing Light.
        QTest::newRow("null") << QByteArray(R"({"theme": null})") << std::optional(Theme::Light);
        QTest::newRow("list") << QByteArray(R"({"theme": ["dark"]})") << std::optional(Theme::Light);
        QTest::newRow("object") << QByteArray(R"({"theme": {"name": "dark"}})") << std::optional(Theme::Light);
        QTest::newRow("no theme key") << QByteArray(R"({"language": "en"})") << none;
        QTest::newRow("empty object") << QByteArray("{}") << none;
    }

    void chosen_theme()
    {
        QFETCH(QByteArray, settings);
        QFETCH(std::optional<Theme>, chosen);
        // Every row parses to an object, so object() gives its keys. The same bytes then go
        // through the settings file.
        QCOMPARE(resources::chosen_theme(QJsonDocument::fromJson(settings).object()), chosen);
        // The user's theme is the same choice read from the file, light while none is made.
        write_settings(settings);
        // With no choice made, the user's theme is Light.
        QCOMPARE(resources::user_theme(), chosen.value_or(Theme::Light));
    }

    void without_a_usable_file_the_theme_is_light_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: a folder in the file's place
        QTest::newRow("broken JSON") << QByteArray(R"({"theme": "dark")");
        QTest::newRow("a list") << QByteArray(R"([{"theme": "dark"}])");
        QTest::newRow("a folder") << QByteArray();
    }

    void without_a_usable_file_the_theme_is_light()
    {
        QFETCH(QByteArray, content);
        if (content.isNull())
            QVERIFY(QDir().mkpath(resources::user_settings_file()));
        else
            write_settings(content);
        // A warning containing "settings file" must be emitted, or the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings file")));
        QCOMPARE(resources::user_theme(), Theme::Light);
    }

    // No file gives Light, and no warning is expected.
    void without_a_file_the_theme_is_light() { QCOMPARE(resources::user_theme(), Theme::Light); }
};

QTEST_GUILESS_MAIN(TestUserTheme)
#include "tst_user_theme.moc"
