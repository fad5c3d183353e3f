// The card's shadow follows the "theme" of the user's settings file, read when a dialog is built.
#include <QGraphicsDropShadowEffect>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/app_alert.h"
#include "dialogs/app_input.h"
#include "scoped_env.h"

using dialogs::AppAlert;
using dialogs::AppInput;

namespace {

// Returns an AppInput for "input" and an AppAlert for any other string, each built without a
// parent and owned by the unique_ptr, so the dialog is destroyed when the caller's pointer goes
// out of scope.
std::unique_ptr<QDialog> build(const QString &which)
{
    if (which == QStringLiteral("input"))
        return std::make_unique<AppInput>(nullptr, QStringLiteral("T"), QStringLiteral("L"));
    return std::make_unique<AppAlert>(nullptr, QStringLiteral("info"), QStringLiteral("T"), QStringLiteral("M"));
}

} // namespace

class TestThemeShadow : public QObject {
    Q_OBJECT

private slots:
    void alpha_per_settings_file_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("settings");  // null: no file
        QTest::addColumn<int>("alpha");
        // Every case runs once for each dialog kind, so the 16 cases below give 32 rows, named
        // like "alert: dark".
        for (const QString &which : {QStringLiteral("alert"), QStringLiteral("input")}) {
            const auto row = [&which](const char *name) -> QTestData & { return QTest::addRow("%s: %s", qPrintable(which), name); };
            // Only a string value exactly equal to "dark" gives alpha 150; every other row,
            // including other letter cases, a trailing space, non-string values, a list at the top
            // level and unreadable files, expects the light alpha of 50.
            row("dark") << which << QByteArray(R"({"theme": "dark"})") << 150;
            row("dark among other keys") << which << QByteArray(R"({"language": "fr", "theme": "dark"})") << 150;
            row("light") << which << QByteArray(R"({"theme": "light"})") << 50;
            row("Dark") << which << QByteArray(R"({"theme": "Dark"})") << 50;
            row("DARK") << which << QByteArray(R"({"theme": "DARK"})") << 50;
            row("dark with a space") << which << QByteArray(R"({"theme": "dark "})") << 50;
            row("unknown theme") << which << QByteArray(R"({"theme": "solarized"})") << 50;
            row("number") << which << QByteArray(R"({"theme": 1})") << 50;
            row("null") << which << QByteArray(R"({"theme": null})") << 50;
            row("true") << which << QByteArray(R"({"theme": true})") << 50;
            row("list") << which << QByteArray(R"({"theme": ["dark"]})") << 50;
            row("missing key") << which << QByteArray(R"({"language": "en"})") << 50;
            row("top level is a list") << which << QByteArray(R"([{"theme": "dark"}])") << 50;
            row("broken JSON") << which << QByteArray(R"({"theme": "dark")") << 50;
            // An empty but non-null array, so a file of zero bytes is written; the next row's null
            // array skips the write entirely.
            row("empty file") << which << QByteArray("") << 50;
            row("missing file") << which << QByteArray() << 50;
        }
    }

    void alpha_per_settings_file()
    {
        QFETCH(QString, which);
        QFETCH(QByteArray, settings);
        QFETCH(int, alpha);
        // The settings are written before build() runs, since the dialog reads the theme while it
        // is being constructed.
        UserSettings user;
        if (!settings.isNull())
            user.write(settings);
        const std::unique_ptr<QDialog> dialog = build(which);
        QGraphicsDropShadowEffect *shadow = card_shadow(dialog.get());
        QVERIFY(shadow);
        QCOMPARE(shadow->color(), QColor(0, 0, 0, alpha));
        // Blur radius and offset are the same for both themes; only the colour's alpha differs.
        QCOMPARE(shadow->blurRadius(), 32.0);
        QCOMPARE(shadow->offset(), QPointF(0, 6));
        // The style sheet's hook agrees with the shadow: one of the two themes it has rules for.
        QCOMPARE(dialog->property("theme").toString(), alpha == 150 ? QStringLiteral("dark") : QStringLiteral("light"));
    }

    void without_a_data_home_the_home_folder_is_used()
    {
        // The per-user folder falls back to ~/.local/share/ZubDesk when XDG_DATA_HOME is unset,
        // as %LOCALAPPDATA% falls back to the user's profile on Windows.
        QTemporaryDir home;
        ScopedEnv home_folder("HOME", home.path());
        ScopedEnv no_data_home("XDG_DATA_HOME");
        // mkpath creates the whole nested folder chain, which the file below needs before it can
        // be opened for writing.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".local/share/ZubDesk"))));
        QFile file(home.filePath(QStringLiteral(".local/share/ZubDesk/settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"theme": "dark"})");
        file.close();
        // The temporary dialog from build() lives until the end of this full expression, so the
        // shadow pointer is still valid when its colour is read.
        QCOMPARE(card_shadow(build(QStringLiteral("alert")).get())->color().alpha(), 150);
    }

    void theme_is_read_when_the_dialog_is_built()
    {
        UserSettings user;
        user.write(R"({"theme": "dark"})");
        const std::unique_ptr<QDialog> built_dark = build(QStringLiteral("alert"));
        // The file is rewritten after the first dialog exists; that dialog must still show 150
        // below, which proves the theme is read once at construction and not when the shadow is
        // queried.
        user.write(R"({"theme": "light"})");
        const std::unique_ptr<QDialog> built_light = build(QStringLiteral("alert"));
        QCOMPARE(card_shadow(built_dark.get())->color().alpha(), 150);
        QCOMPARE(card_shadow(built_light.get())->color().alpha(), 50);
        // The style sheet's hook names the theme the dialog was built with.
        QCOMPARE(built_dark->property("theme").toString(), QStringLiteral("dark"));
        QCOMPARE(built_light->property("theme").toString(), QStringLiteral("light"));
    }
};

QTEST_MAIN(TestThemeShadow)
#include "tst_theme_shadow.moc"
