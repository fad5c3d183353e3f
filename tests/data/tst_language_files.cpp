// The program's language files under data/: each holds every text that the sign-in windows, the
// profile window and the AI panel look up, and the four translations leave nothing in English
// except names and words that are written the same in that language.
#include <prompts/prompts.h>
#include <resources/language.h>
#include <resources/resource_root.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// A text's place in a language file: the name of a top-level section and a key inside it.
// required_keys joins the two as "section/key".
struct TextKey {
    const char *section;
    const char *key;
};

// The texts the windows take from the language file.
const TextKey WINDOW_KEYS[] = {
    // Sign-in, forgotten and reset password, registration.
    {"titles", "login_window"},
    {"titles", "missing_fields"},
    {"titles", "invalid_credentials"},
    {"titles", "login_error"},
    {"titles", "login_successful"},
    {"titles", "forgot_password"},
    {"titles", "reset_password"},
    {"titles", "error"},
    {"titles", "warning"},
    {"titles", "register"},
    {"labels", "choose_language"},
    {"labels", "your_email"},
    {"labels", "your_password"},
    {"labels", "forgot_password"},
    {"labels", "enter_code"},
    {"labels", "new_password"},
    {"labels", "confirm_new_password"},
    {"buttons", "login"},
    {"buttons", "register"},
    {"buttons", "send_code"},
    {"buttons", "reset"},
    {"alerts", "missing_fields"},
    {"alerts", "invalid_credentials"},
    {"alerts", "login_error"},
    {"alerts", "login_successful"},
    {"alerts", "code_sent"},
    {"alerts", "reset_error"},
    {"alerts", "reset_success"},
    {"alerts", "code_invalid"},
    {"alerts", "password_mismatch"},
    {"alerts", "register_unavailable"},
    // Profile.
    {"labels", "first_name"},
    {"labels", "phone"},
    {"labels", "adr1"},
    {"labels", "adr2"},
    {"labels", "zip"},
    {"labels", "city"},
    {"labels", "state"},
    {"labels", "vat"},
    {"labels", "company"},
    {"labels", "country"},
    {"labels", "select_country"},
    {"labels", "logout"},
    {"labels", "languages_available"},
    {"buttons", "save"},
    {"alerts", "profile_success"},
    {"alerts", "vat_not_supported"},
    {"alerts", "country_not_available"},
    // AI panel (its quick actions' keys come from the prompts library).
    {"labels", "musedeck_title"},
    {"labels", "ai_status_online"},
    {"labels", "ai_status_offline"},
    {"labels", "ai_clear_btn"},
    {"labels", "ai_send_btn"},
    {"labels", "ai_input_placeholder"},
    {"labels", "ai_thinking"},
    {"labels", "ai_applied_badge"},
    {"labels", "ai_header"},
    {"labels", "ai_subheader"},
    {"labels", "ai_librarian_header"},
    {"labels", "ai_librarian_subheader"},
    {"labels", "ai_tab_general"},
    {"labels", "ai_tab_sales"},
    {"labels", "ai_tab_support"},
    {"labels", "ai_tab_librarian"},
    {"labels", "ai_lang_title"},
    {"labels", "ai_librarian_refine_placeholder"},
    {"labels", "ai_librarian_suggestion"},
    {"labels", "ai_librarian_cancel"},
    {"labels", "ai_librarian_replace"},
    {"labels", "ai_librarian_idle_hint"},
    {"labels", "ai_librarian_loading"},
    {"labels", "ai_librarian_over_limit"},
    {"labels", "ai_librarian_applied"},
    {"labels", "ai_librarian_refining"},
    {"labels", "ai_librarian_unavailable"},
    {"labels", "ai_librarian_empty_body"},
};

// Texts that are the same word in the translation as in English.
const QSet<QString> SAME_AS_ENGLISH = {
    QStringLiteral("dk/labels/ai_send_btn"),    // "Send": Danish for "send!"
    QStringLiteral("es/titles/error"),          // "Error"
    QStringLiteral("es/labels/ai_tab_general"), // "General"
};

// Names stay as they are in every language.
const QStringList NAMES = {QStringLiteral("Zub Snippets"), QStringLiteral("AI"), QStringLiteral("Ctrl+Enter")};

// Reads the language file for the code through the resource root and returns its top-level object.
// A file that is missing or cannot be read gives an empty object, and so does one that is not
// valid JSON. files() then fails on its section names instead of crashing.
QJsonObject language(const QString &code)
{
    QFile file(resources::resource_path(resources::language_file(code)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Each window key becomes "section/key". Then, for every tab of quick actions in the prompts
// library, every non-empty title key and description key is added under labels. An action with an
// empty description adds only its title. A key listed twice is only checked twice.
QStringList required_keys()
{
    QStringList keys;
    for (const TextKey &text : WINDOW_KEYS)
        keys << QStringLiteral("%1/%2").arg(QLatin1String(text.section), QLatin1String(text.key));
    for (const QList<prompts::QuickAction> &tab : prompts::QUICK_ACTIONS) {
        for (const prompts::QuickAction &action : tab) {
            for (const QString &key : {action.title_key, action.desc_key}) {
                if (!key.isEmpty())
                    keys << QStringLiteral("labels/") + key;
            }
        }
    }
    return keys;
}

// Every text of a file by "section/key".
QMap<QString, QString> texts_of(const QJsonObject &lang)
{
    // Flattens two levels into "section/key" → text; {"buttons":{"save":"Save"}} gives
    // "buttons/save" → "Save". A section that is not an object adds nothing, and a value that is
    // not a string becomes an empty string. QMap keeps the keys sorted, so two files' key lists
    // can be compared directly.
    QMap<QString, QString> texts;
    for (auto section = lang.begin(); section != lang.end(); ++section) {
        const QJsonObject entries = section.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            texts.insert(section.key() + QLatin1Char('/') + entry.key(), entry.value().toString());
    }
    return texts;
}

QStringList numbers_in(const QString &text)
{
    // Static, so the pattern is compiled once. "Up to 500 characters in 2 tabs" gives ["500",
    // "2"], and the order is kept, so a translation that swaps two numbers fails.
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QStringList numbers;
    for (const QRegularExpressionMatch &match : number.globalMatch(text))
        numbers << match.captured();
    return numbers;
}

} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"en", "dk", "es", "fr", "it"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }

    void files()
    {
        QFETCH(QString, code);
        const QJsonObject lang = language(code);
        // QJsonObject::keys() is sorted, so this passes only for exactly these four sections; an
        // extra or missing section fails.
        QCOMPARE(lang.keys(), (QStringList{"alerts", "buttons", "labels", "titles"}));
        for (const QJsonValue &section : lang)
            QVERIFY(section.isObject());
        for (const QString &key : texts_of(lang).keys()) {
            // section('/', 1) takes everything after the first slash, so a key that itself holds a
            // slash still finds its entry. The raw JSON value is checked here because texts_of
            // would hide a non-string value as an empty string. Text made only of whitespace fails
            // too.
            const QJsonValue value = lang.value(key.section('/', 0, 0)).toObject().value(key.section('/', 1));
            QVERIFY2(value.isString() && !value.toString().trimmed().isEmpty(), qPrintable(key));
        }
    }

    // The same five codes as files(), English included.
    void every_key_in_every_language_data() { files_data(); }

    void every_key_in_every_language()
    {
        QFETCH(QString, code);
        const QMap<QString, QString> texts = texts_of(language(code));
        for (const QString &key : required_keys())
            QVERIFY2(texts.contains(key), qPrintable(key));
        // No language has a text that the others lack.
        QCOMPARE(texts.keys(), texts_of(language(QStringLiteral("en"))).keys());
    }

    void translations_are_translated_data()
    {
        QTest::addColumn<QString>("code");
        // English is left out, since every English text would equal itself.
        for (const char *code : {"dk", "es", "fr", "it"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }

    void translations_are_translated()
    {
        QFETCH(QString, code);
        const QMap<QString, QString> english = texts_of(language(QStringLiteral("en")));
        const QMap<QString, QString> translated = texts_of(language(code));
        for (auto text = translated.begin(); text != translated.end(); ++text) {
            // A key the English file lacks gives an empty english_text.
            // every_key_in_every_language is the test that reports such a key.
            const QString english_text = english.value(text.key());
            const QString where = code + QLatin1Char('/') + text.key();
            // A text equal to English passes only if the whole text is one of NAMES, or if its
            // "code/section/key" is listed, as in "es/titles/error".
            if (text.value() == english_text)
                QVERIFY2(NAMES.contains(english_text) || SAME_AS_ENGLISH.contains(where), qPrintable(where));
            // Numbers, such as a character limit, say the same in every language.
            QCOMPARE(numbers_in(text.value()), numbers_in(english_text));
        }
    }
};

// No QApplication is created: these tests only read files and need no widgets.
QTEST_APPLESS_MAIN(TestLanguageFiles)
#include "tst_language_files.moc"
