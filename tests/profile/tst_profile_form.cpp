// The profile form as it is built: labels and texts, values given as text, number or nothing, the
// header, the country chooser and the VAT field that follows it, the "Other" country's notice, the
// theme, the logout label and the start program's entry point.
#include "avatar_widget.h"
#include "profile_fixture.h"
#include "rendered.h"
#include "widget_places.h"

#include <commonwidgets/modern_dropdown.h>
#include <gatehouse/session.h>

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using commonwidgets::ModernDropdown;
using profile::ProfileValues;
using profile::ProfileWindow;

namespace {

// Builds a ProfileWindow from ProfileValues inside a fresh ProfileEnvironment in each slot, then
// finds its widgets by object name and checks their texts, read-only states, visibility and
// colours. Language, countries, services, theme and style-sheet files are written or removed
// through the environment before the window is built; the one case that rewrites the countries
// file afterwards shows it being read again on a country change. Country choices go through the
// ModernDropdown, which drives the VAT field, the hint label and the "Other" notice. Data-driven
// slots pair a *_data table with QFETCH, one run per row.
QStringList field_labels(ProfileWindow &window)
{
    QStringList texts;
    for (QLabel *label : window.findChildren<QLabel *>(QStringLiteral("FieldLabel")))
        texts << label->text();
    return texts;
}

// Joins each item's text and data with "=", so one list comparison checks names, keys and their
// order together, e.g. "Germany=DE".
QStringList chooser_items(ModernDropdown *chooser)
{
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i) + QLatin1Char('=') + chooser->itemData(i).toString();
    return items;
}

// A copy of sample_profile() with only first_name and email replaced, so header rows differ in
// nothing else.
ProfileValues sample_profile_of(const QJsonValue &name, const QJsonValue &email)
{
    ProfileValues values = sample_profile();
    values.first_name = name;
    values.email = email;
    return values;
}

// Whether anything is drawn in the image's last column.
bool inked_at_right_edge(const QImage &image)
{
    // Looks only at x = width - 1; any pixel with alpha above zero counts as ink. An image with no
    // rows gives false.
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(image.width() - 1, y)) > 0)
            return true;
    return false;
}

// Mixes object entries, which have a name and may have vat_patterns, with plain string entries.
// US, PL and Other have no patterns, while ES and DE do, and the tests rely on that split. The key
// order here is the order the chooser is expected to list.
const QByteArray SMALL_COUNTRIES = R"({
  "US": {"name": "United States"},
  "ES": {"name": "Spain", "vat_patterns": ["^(?:ES)?[A-Z0-9][0-9]{7}[A-Z0-9]$"]},
  "DE": {"name": "Germany", "vat_patterns": ["^(?:DE)?[0-9]{9}$"]},
  "PL": "Poland",
  "Other": "Other"
})";

} // namespace

// Each slot makes its ProfileEnvironment before the window, so the files it writes are in place
// when the window is built.
class TestProfileForm : public QObject {
    Q_OBJECT

private slots:
    void labels_in_english()
    {
        ProfileEnvironment env;
        ProfileWindow window(sample_profile());
        // Eleven labels in findChildren order; a trailing " *" marks the required fields.
        QCOMPARE(field_labels(window),
                 (QStringList{"YOUR EMAIL", "FULL NAME *", "PHONE *", "ADDRESS LINE 1 *", "ADDRESS LINE 2",
                              "ZIP CODE *", "CITY *", "STATE/PROVINCE", "VAT", "COMPANY", "COUNTRY *"}));
        QCOMPARE(window.windowTitle(), QStringLiteral("Profile"));
        QCOMPARE(child<QPushButton>(window, "SaveButton")->text(), QStringLiteral("Save"));
        QCOMPARE(child<QLabel>(window, "LogoutLabel")->text(), QStringLiteral("Click here to log out"));
        // The width is exact and the height has a floor of 700, which the small-screen tests
        // measure against.
        QCOMPARE(window.width(), 430);
        QCOMPARE(window.minimumHeight(), 700);
    }

    void translated_labels_are_upper_cased_before_the_star()
    {
        ProfileEnvironment env;
        // With "dk" the translated texts are upper-cased and the star comes after them, so labels
        // read "FULDE NAVN *" rather than mixing cases.
        env.set_language(QStringLiteral("dk"));
        ProfileWindow window(sample_profile());
        const QStringList labels = field_labels(window);
        QCOMPARE(labels.at(1), QStringLiteral("FULDE NAVN *"));
        QCOMPARE(labels.at(0), QStringLiteral("DIN E-MAIL"));
        QCOMPARE(labels.at(7), QStringLiteral("REGION/PROVINS"));
    }

    void missing_texts_take_the_english_defaults()
    {
        ProfileEnvironment env;
        // A language file with one label, an empty save caption and nothing else.
        env.write(env.path(QStringLiteral("data/en.json")),
                  R"({"labels": {"first_name": "name", "vat": 7}, "buttons": {"save": ""}})");
        // The language file's first_name text "name" comes back upper-cased with the star; vat
        // holds the number 7 and so falls back.
        ProfileWindow window(sample_profile(QStringLiteral("US"), QJsonValue()));
        const QStringList labels = field_labels(window);
        QCOMPARE(labels.at(1), QStringLiteral("NAME *"));
        QCOMPARE(labels.at(8), QStringLiteral("VAT")); // a key that holds no text counts as missing
        QCOMPARE(child<QPushButton>(window, "SaveButton")->text(), QString()); // present, even empty
        // The file has no logout key at all, so the English default is used.
        QCOMPARE(child<QLabel>(window, "LogoutLabel")->text(), QStringLiteral("Click here to log out"));
        // No vat_not_supported text: the built-in one.
        QCOMPARE(child<QLineEdit>(window, "vat_field")->placeholderText(), QStringLiteral("No VAT number needed"));
    }

    void values_as_text_number_or_nothing()
    {
        ProfileEnvironment env;
        ProfileValues values = sample_profile();
        // A whole number stored as a double shows without a decimal point: 4512345678.0 becomes
        // "4512345678", while 12.5 keeps its fraction.
        values.phone = 4512345678.0;
        values.zip_code = 2100;
        values.state = 12.5;
        // Null, undefined and a bool (city = true) all give an empty field; only strings and
        // numbers are shown.
        values.adr2 = QJsonValue();
        values.company = QJsonValue(QJsonValue::Undefined);
        values.city = true;
        ProfileWindow window(values);
        QCOMPARE(child<QLineEdit>(window, "phone_field")->text(), QStringLiteral("4512345678"));
        QCOMPARE(child<QLineEdit>(window, "zip_field")->text(), QStringLiteral("2100"));
        QCOMPARE(child<QLineEdit>(window, "state_field")->text(), QStringLiteral("12.5"));
        QCOMPARE(child<QLineEdit>(window, "adr2_field")->text(), QString());
        QCOMPARE(child<QLineEdit>(window, "company_field")->text(), QString());
        QCOMPARE(child<QLineEdit>(window, "city_field")->text(), QString());
        // The untouched fields keep sample_profile()'s strings, showing that overriding others did
        // not disturb them.
        QCOMPARE(child<QLineEdit>(window, "adr1_field")->text(), QStringLiteral("Nørregade 1"));
        QCOMPARE(child<QLineEdit>(window, "vat_field")->text(), QStringLiteral("DK12345678"));
    }

    void only_the_email_field_is_read_only()
    {
        ProfileEnvironment env;
        ProfileWindow window(sample_profile());
        // The line edit named dropdownSearch belongs to the chooser, so it is skipped; every other
        // line edit must be editable unless it is email_field.
        for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
            if (field->objectName() == QStringLiteral("dropdownSearch"))
                continue;
            QCOMPARE(field->isReadOnly(), field->objectName() == QStringLiteral("email_field"));
        }
        QCOMPARE(child<QLineEdit>(window, "email_field")->text(), QStringLiteral("ana@example.test"));
    }

    // Initials come from the first letters of the first and last word ("Kim Lee Park" gives "KP"),
    // or from the first two letters of a single word ("Kim" gives "KI"). An empty or missing name
    // shows an em dash, a blank name is shown unchanged with no initials, and "<b>Kim</b>" counts
    // as one word and gives "<B".
    void header_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QJsonValue>("email");
        QTest::addColumn<QString>("shown_name");
        QTest::addColumn<QString>("shown_email");
        QTest::addColumn<QString>("initials");
        QTest::newRow("full name") << QJsonValue("Kim Lee Park") << QJsonValue("kim@example.test") << "Kim Lee Park"
                                   << "kim@example.test"
                                   << "KP";
        QTest::newRow("one word") << QJsonValue("Kim") << QJsonValue("kim@example.test") << "Kim"
                                  << "kim@example.test"
                                  << "KI";
        QTest::newRow("empty name") << QJsonValue("") << QJsonValue("kim@example.test") << QStringLiteral("\u2014")
                                    << "kim@example.test"
                                    << "";
        QTest::newRow("no name, no e-mail") << QJsonValue() << QJsonValue() << QStringLiteral("\u2014") << ""
                                            << "";
        QTest::newRow("blank name is shown as it is") << QJsonValue("   ") << QJsonValue("k@example.test") << "   "
                                                      << "k@example.test"
                                                      << "";
        QTest::newRow("markup stays text") << QJsonValue("<b>Kim</b>") << QJsonValue("k@example.test") << "<b>Kim</b>"
                                           << "k@example.test"
                                           << "<B";
    }

    void header()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QJsonValue, email);
        QFETCH(QString, shown_name);
        QFETCH(QString, shown_email);
        QFETCH(QString, initials);
        ProfileEnvironment env;
        ProfileWindow window(sample_profile_of(name, email));
        QCOMPARE(child<QLabel>(window, "HeaderName")->text(), shown_name);
        // Plain text, so the markup row shows its tags literally instead of bold text.
        QCOMPARE(child<QLabel>(window, "HeaderName")->textFormat(), Qt::PlainText);
        QCOMPARE(child<QLabel>(window, "HeaderEmail")->text(), shown_email);
        // The avatar is found by type, since no object name is used for it.
        QCOMPARE(window.findChild<profile::detail::AvatarWidget *>()->initials(), initials);
    }

    void a_long_name_or_address_ends_in_an_ellipsis_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QJsonValue>("email");
        // One Greek name and one 60-letter local part, both too long for the header at width 430.
        QTest::newRow("name in another script")
            << QJsonValue(QStringLiteral("Αναστασία Παπαδοπούλου-Κωνσταντινίδου Ελευθερία"))
            << QJsonValue("ana@example.test");
        QTest::newRow("long address") << QJsonValue("Ana")
                                      << QJsonValue(QString(60, u'a') + QStringLiteral("@example.test"));
    }

    void a_long_name_or_address_ends_in_an_ellipsis()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QJsonValue, email);
        ProfileEnvironment env;
        ProfileWindow window(sample_profile_of(name, email));
        // Shown and exposed first, so the labels have their real widths when rendered.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Cut off at its edge, the text's last letter would run into the label's last column; shortened, it ends
        // in an ellipsis with room to spare.
        for (const char *label : {"HeaderName", "HeaderEmail"})
            QVERIFY2(!inked_at_right_edge(rendered(*child<QLabel>(window, label))), label);
        // The label still holds the whole string; shortening happens only in what is drawn.
        QCOMPARE(child<QLabel>(window, "HeaderName")->text(), name.toString());
        QCOMPARE(child<QLabel>(window, "HeaderEmail")->text(), email.toString());
    }

    void chooser_lists_the_file_in_order_and_preselects_without_a_change()
    {
        ProfileEnvironment env;
        // The countries file must be in place before the window is built, because the chooser is
        // filled during construction.
        env.write_countries(SMALL_COUNTRIES);
        // The first country has no VAT numbers: had filling the chooser run the change handler,
        // the stored VAT number would be gone.
        ProfileWindow window(sample_profile(QStringLiteral("DE"), QStringLiteral("DE123456789")));
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        QCOMPARE(chooser_items(chooser),
                 (QStringList{"United States=US", "Spain=ES", "Germany=DE", "Poland=PL", "Other=Other"}));
        // DE is preselected from the stored country, and its VAT number survives because filling
        // the chooser fired no change.
        QCOMPARE(chooser->currentData().toString(), QStringLiteral("DE"));
        QVERIFY(chooser->isSearchable());
        // No theme is set, so the popup uses the light background.
        QCOMPARE(chooser->dropdownPalette().popup_bg, QColor(0xFF, 0xFF, 0xFF));
        auto *vat = child<QLineEdit>(window, "vat_field");
        QCOMPARE(vat->text(), QStringLiteral("DE123456789"));
        QVERIFY(!vat->isReadOnly());
        // For a country with VAT patterns, both the hint and the error label stay hidden.
        QVERIFY(child<QLabel>(window, "vatHintLabel")->isHidden());
        QVERIFY(child<QLabel>(window, "vat_error_lbl")->isHidden());
    }

    void a_stored_country_without_vat_numbers_empties_the_vat_field()
    {
        ProfileEnvironment env;
        env.write_countries(SMALL_COUNTRIES);
        // PL is a plain string entry with no patterns, so the stored "PL1234567890" is cleared and
        // the field locked with the placeholder.
        ProfileWindow window(sample_profile(QStringLiteral("PL"), QStringLiteral("PL1234567890")));
        auto *vat = child<QLineEdit>(window, "vat_field");
        QVERIFY(vat->isReadOnly());
        QCOMPARE(vat->text(), QString());
        QCOMPARE(vat->placeholderText(), QStringLiteral("No VAT number needed"));
    }

    // An unknown key is shown as the chooser's placeholder itself ("UK"); an empty or missing key
    // falls back to the search prompt.
    void a_stored_country_not_in_the_list_chooses_nothing_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("unknown key") << QJsonValue("UK") << "UK";
        QTest::newRow("empty") << QJsonValue("") << QStringLiteral("Search for a country\u2026");
        QTest::newRow("none") << QJsonValue() << QStringLiteral("Search for a country\u2026");
    }

    void a_stored_country_not_in_the_list_chooses_nothing()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, placeholder);
        ProfileEnvironment env;
        env.write_countries(SMALL_COUNTRIES);
        ProfileWindow window(sample_profile(stored, QStringLiteral("GB123456789")));
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        // -1 means no item is chosen, and with no country the VAT field stays read-only.
        QCOMPARE(chooser->currentIndex(), -1);
        QCOMPARE(chooser->placeholderText(), placeholder);
        QVERIFY(child<QLineEdit>(window, "vat_field")->isReadOnly());
    }

    void an_unreadable_countries_file_gives_an_empty_chooser()
    {
        ProfileEnvironment env;
        // Text that is not valid JSON yields zero items rather than a failure, and the VAT field
        // is locked.
        env.write_countries("{broken");
        ProfileWindow window(sample_profile());
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        QCOMPARE(chooser->count(), 0);
        QVERIFY(child<QLineEdit>(window, "vat_field")->isReadOnly());
    }

    void the_vat_field_follows_the_country()
    {
        ProfileEnvironment env;
        env.write_countries(SMALL_COUNTRIES);
        ProfileWindow window(sample_profile(QStringLiteral("DE"), QStringLiteral("DE123456789")));
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        auto *vat = child<QLineEdit>(window, "vat_field");

        // Switching to US (no patterns) clears the VAT text, locks the field and shows the "No VAT
        // number needed" placeholder.
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("US")));
        QVERIFY(vat->isReadOnly());
        QCOMPARE(vat->text(), QString());
        QCOMPARE(vat->placeholderText(), QStringLiteral("No VAT number needed"));

        // Switching to ES (patterns) unlocks the field and clears the placeholder; the text is
        // already empty from the US step.
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("ES")));
        QVERIFY(!vat->isReadOnly());
        QCOMPARE(vat->text(), QString());
        QCOMPARE(vat->placeholderText(), QString());

        // Between two countries with VAT numbers the typed number stays.
        vat->setText(QStringLiteral("B12345678"));
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("DE")));
        QCOMPARE(vat->text(), QStringLiteral("B12345678"));
    }

    void the_countries_file_is_read_again_at_each_change()
    {
        ProfileEnvironment env;
        env.write_countries(SMALL_COUNTRIES);
        ProfileWindow window(sample_profile(QStringLiteral("DE")));
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        // Rewritten after construction: US now has a pattern, and only a fresh read at the change
        // can see it.
        env.write_countries(R"({"US": {"name": "United States", "vat_patterns": ["^[0-9]{9}$"]}})");
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("US")));
        QVERIFY(!child<QLineEdit>(window, "vat_field")->isReadOnly());
        QCOMPARE(chooser->count(), 5); // the chooser keeps the items it was built with
    }

    void the_other_country_when_stored()
    {
        ProfileEnvironment env;
        env.write_countries(SMALL_COUNTRIES);
        QWidget host;
        AlertWatcher watcher;
        OpenedPages opened;
        int alerts_before_page = -1;
        // Records how many alerts existed when the page was opened, which proves the box came
        // first.
        opened.on_open = [&] { alerts_before_page = int(watcher.alerts.size()); };

        // Built with Other already stored, so the notice and the page are triggered during
        // construction.
        ProfileWindow window(sample_profile(QStringLiteral("Other")), &host);
        // Both happened while the window was built, before it was ever shown.
        QCOMPARE(watcher.alerts.size(), 1);
        const SeenAlert &alert = watcher.alerts.front();
        QCOMPARE(alert.glyph, QStringLiteral("!"));
        QCOMPARE(alert.title, QStringLiteral("Warning"));
        QCOMPARE(alert.message,
                 QStringLiteral(
                     "Your country is not served yet. We will open our contact page so that you can get in touch."));
        // The alert is parented to the host passed to the constructor, not to the window being
        // built.
        QCOMPARE(alert.parent, &host);
        QCOMPARE(opened.pages, QList<QUrl>{QUrl(CONTACT_PAGE)});
        QCOMPARE(alerts_before_page, 1); // the page opens once the box is closed

        auto *hint = child<QLabel>(window, "vatHintLabel");
        QVERIFY(!hint->isHidden());
        // For Other, the VAT hint is shown with this text and the VAT field stays locked.
        QCOMPARE(hint->text(), QStringLiteral("Languages available"));
        QVERIFY(child<QLineEdit>(window, "vat_field")->isReadOnly());

        // Another country hides the hint again.
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        // Leaving Other hides the hint and raises no second alert.
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("DE")));
        QVERIFY(hint->isHidden());
        QCOMPARE(watcher.alerts.size(), 1);
    }

    void the_other_country_when_chosen_data()
    {
        QTest::addColumn<bool>("clicked");
        QTest::newRow("chosen by the program") << false;
        QTest::newRow("clicked in the list") << true;
    }

    // Both routes, a programmatic index change and a real click in the opened list, must raise
    // exactly one alert and open one page.
    void the_other_country_when_chosen()
    {
        QFETCH(bool, clicked);
        ProfileEnvironment env;
        env.write_countries(SMALL_COUNTRIES);
        AlertWatcher watcher;
        OpenedPages opened;
        ProfileWindow window(sample_profile(QStringLiteral("DE")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        const int other = chooser->findData(QStringLiteral("Other"));
        if (clicked) {
            // The list is found by its object name; the row is scrolled into view before clicking
            // its centre, since Other is last.
            chooser->showPopup();
            auto *list = chooser->findChild<QListView *>(QStringLiteral("dropdownList"));
            QVERIFY(list);
            const QModelIndex row = list->model()->index(other, 0);
            list->scrollTo(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        } else {
            chooser->setCurrentIndex(other);
        }
        QCOMPARE(watcher.alerts.size(), 1);
        // Here the window has no host, so the alert is parented to the profile window itself.
        QCOMPARE(watcher.alerts.front().parent, &window);
        QCOMPARE(opened.pages.size(), 1);
        QVERIFY(child<QLabel>(window, "vatHintLabel")->isVisible());
    }

    // Without a services entry the message names the contact page; with one, the desktop refusal
    // names the URL.
    void a_contact_page_that_cannot_be_opened_is_told_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("told");
        QTest::newRow("no contact page configured") << false << "contact page";
        QTest::newRow("no browser takes it") << true << "No web browser could open " + CONTACT_PAGE;
    }

    void a_contact_page_that_cannot_be_opened_is_told()
    {
        QFETCH(bool, configured);
        QFETCH(QString, told);
        ProfileEnvironment env;
        if (!configured)
            env.write_services(QJsonObject{});
        env.write_countries(SMALL_COUNTRIES);
        QWidget host;
        AlertWatcher watcher;
        // Without a configured page nothing is handed to the desktop; offscreen, no browser takes one.
        std::optional<OpenedPages> opened;
        if (!configured)
            opened.emplace();
        // Declares the warning this run is expected to log, matched by pattern.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("contact page cannot be opened")));
        ProfileWindow window(sample_profile(QStringLiteral("Other")), &host);
        // Two alerts: the second one is the failure.
        QCOMPARE(watcher.alerts.size(), 2);
        const SeenAlert &failure = watcher.alerts.back();
        // The failure uses the ✕ glyph, where the notice used "!".
        QCOMPARE(failure.glyph, QStringLiteral("\u2715"));
        QVERIFY2(failure.message.contains(told), qPrintable(failure.message));
        QCOMPARE(failure.parent, &host);
        if (opened)
            QVERIFY(opened->pages.isEmpty());
    }

    // Only the exact string "dark" selects the dark theme; "Dark" and " dark" fall back to light,
    // as does no value at all.
    void theme_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("popup");
        QTest::newRow("dark") << "dark"
                              << "dark" << QColor(0x18, 0x1A, 0x2C);
        QTest::newRow("light") << "light"
                               << "light" << QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("none") << ""
                              << "light" << QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("another value is light") << "Dark"
                                                << "light" << QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("dark after a space is light") << " dark"
                                                     << "light" << QColor(0xFF, 0xFF, 0xFF);
    }

    void theme()
    {
        QFETCH(QString, stored);
        QFETCH(QString, theme);
        QFETCH(QColor, popup);
        ProfileEnvironment env;
        // An empty row leaves the theme unset rather than storing an empty string.
        if (!stored.isEmpty())
            env.set_theme(stored);
        ProfileWindow window(sample_profile());
        QCOMPARE(window.property("theme").toString(), theme);
        QCOMPARE(child<ModernDropdown>(window, "countryCombo")->dropdownPalette().popup_bg, popup);
        // Every theme still applies the window's own style sheet, keyed on its object name.
        QVERIFY(window.styleSheet().contains(QStringLiteral("QDialog#ProfileWindow")));
    }

    // The chooser's focus ring is drawn inside its own size: opening the country list moves nothing
    // in the form.
    void form_keeps_its_place_when_the_list_opens_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

    void form_keeps_its_place_when_the_list_opens()
    {
        QFETCH(QString, theme);
        ProfileEnvironment env;
        env.set_theme(theme);
        ProfileWindow window(sample_profile());
        window.show();
        auto *chooser = child<ModernDropdown>(window, "countryCombo");
        // Every widget's place relative to the window, taken before the popup opens and compared
        // after.
        const QList<QRect> before = widget_places(&window, &window);
        chooser->showPopup();
        // Confirms the popup really opened, so an unchanged layout is meaningful.
        QVERIFY(chooser->property("open").toBool());
        QCOMPARE(widget_places(&window, &window), before);
        chooser->hidePopup();
    }

    void without_its_style_sheet_the_window_keeps_qt_look()
    {
        ProfileEnvironment env;
        // Removing the qss file leaves the style sheet empty instead of failing.
        QFile::remove(env.path(QStringLiteral("styles/qss/profile.qss")));
        ProfileWindow window(sample_profile());
        QCOMPARE(window.styleSheet(), QString());
    }

    // 0 and 1 are left and right mouse presses; 2 and 3 are the Return and Space keys on the
    // label.
    void any_mouse_button_or_the_keyboard_on_the_logout_label_logs_out_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("left press") << 0;
        QTest::newRow("right press") << 1;
        QTest::newRow("Return while focused") << 2;
        QTest::newRow("Space while focused") << 3;
    }

    void any_mouse_button_or_the_keyboard_on_the_logout_label_logs_out()
    {
        QFETCH(int, how);
        ProfileEnvironment env;
        QVERIFY(gatehouse::write_session(QStringLiteral("ana@example.test"), QStringLiteral("secret")));
        ProfileWindow window(sample_profile());
        // The host refuses here, so this process goes on: the restart itself is driven in a child
        // process (tst_logout).
        int asked = 0;
        // A guard that counts its calls and refuses, so no real logout or restart happens in this
        // process.
        window.set_logout_guard([&] {
            ++asked;
            return false;
        });
        auto *label = child<QLabel>(window, "LogoutLabel");
        switch (how) {
        case 0: QTest::mousePress(label, Qt::LeftButton); break;
        case 1: QTest::mousePress(label, Qt::RightButton); break;
        case 2: QTest::keyClick(label, Qt::Key_Return); break;
        case 3: QTest::keyClick(label, Qt::Key_Space); break;
        }
        // Each way of triggering asks the guard exactly once.
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(gatehouse::session_file())); // refused: still signed in
    }

    void open_profile_opens_one_window_per_host()
    {
        ProfileEnvironment env;
        QWidget host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The guard refuses; only the window's opening and placement are under test here.
        QPointer<ProfileWindow> first = profile::open_profile(&host, sample_profile(), [] { return false; });
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowModality(), Qt::WindowModal);
        QCOMPARE(first->parentWidget(), &host);
        // A second call for the same host returns the existing window, even with an empty guard.
        QCOMPARE(profile::open_profile(&host, sample_profile(), {}), first.data());
        first->close();
        QTRY_VERIFY(first.isNull()); // deleted once closed
    }
};

QTEST_MAIN(TestProfileForm)
#include "tst_profile_form.moc"
