// The header's buttons against the service configuration: the pages for ideas and the community
// open in the browser, or the user is told what to configure; the profile button opens the
// profile window for the signed-in user with the profile last saved on this computer, saves
// through a loopback account server, keeps what was sent and shows the user's initials.
#include "alert_watcher.h"
#include "host_window_fixture.h"
#include "loopback_http_server.h"
#include "opened_pages.h"
#include "profile_store.h"
#include "scoped_env.h"
#include "service_config_fixture.h"
#include "shown_tip.h"

#include <gatehouse/session.h>
#include <profile/profile_window.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

using loopback::LoopbackHttpServer;
using loopback::Reply;
using profile::ProfileWindow;

Q_DECLARE_METATYPE(app::UnsavedChoice)

namespace {

const QString ANA = QStringLiteral("ana@example.test");

// A main window whose service configuration and session live in its own per-user folder.
struct Setup : HostWindowFixture {
    ScopedEnv services_file{"ZUB_SERVICES_FILE", data_home.filePath("services.json")};
    LoopbackHttpServer server;
    OpenedPages browser;

    void write_services(const QJsonObject &root) const
    {
        QFile file(data_home.filePath("services.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
    }

    void configure_account() const
    {
        write_services(QJsonObject{{"account_service", testing_config::account_section(server.origin())}});
    }

    // The user who signed in at start; the window is opened afterwards.
    void sign_in(const QString &email) const
    {
        qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
        QString error;
        QVERIFY2(gatehouse::write_session(email, QStringLiteral("secret"), &error), qPrintable(error));
    }

    QString profile_path() const { return data_home.filePath("ZubDesk/profile.json"); }

    QJsonObject stored_profile() const
    {
        QFile file(profile_path());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    ProfileWindow *click_profile() const
    {
        window->_profileBtn->click();
        return window->findChild<ProfileWindow *>();
    }
};

QString field(ProfileWindow &profile_window, const char *name)
{
    return profile_window.findChild<QLineEdit *>(QLatin1String(name))->text();
}

void type(ProfileWindow &profile_window, const char *name, const QString &text)
{
    profile_window.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

} // namespace

class TestHeaderButtons : public QObject {
    Q_OBJECT

private slots:
    void pages_open_when_configured_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("member");
        QTest::newRow("idea") << "btnIdea"
                              << "idea_page";
        QTest::newRow("community") << "btnCommunity"
                                   << "community_page";
    }

    void pages_open_when_configured()
    {
        QFETCH(QString, button);
        QFETCH(QString, member);
        Setup setup;
        setup.open();
        const QUrl page(QStringLiteral("https://zub.example.test/") + member);
        setup.write_services(QJsonObject{{member, page.toString()}});
        setup.window->findChild<QPushButton *>(button)->click();
        QCOMPARE(setup.browser.pages, QList<QUrl>{page});
        QVERIFY(setup.prompts->asked.isEmpty());
    }

    void unconfigured_pages_say_where_to_configure_them_data() { pages_open_when_configured_data(); }

    void unconfigured_pages_say_where_to_configure_them()
    {
        QFETCH(QString, button);
        QFETCH(QString, member);
        Setup setup;
        setup.open();
        auto *pressed = setup.window->findChild<QPushButton *>(button);
        pressed->click(); // no configuration file at all
        setup.write_services(QJsonObject{{"contact_page", "https://zub.example.test/contact"}});
        pressed->click(); // a configuration without the page
        QVERIFY(setup.browser.pages.isEmpty());
        QCOMPARE(setup.prompts->asked, QStringList(2, pressed->toolTip()));
        QVERIFY2(setup.prompts->infos[0].contains(setup.data_home.filePath("services.json")),
                 qPrintable(setup.prompts->infos[0]));
        const QString unconfigured = setup.prompts->infos[1];
        QVERIFY2(unconfigured.contains("is not configured") && unconfigured.contains('"' + member + '"')
                     && unconfigured.contains(setup.data_home.filePath("services.json")),
                 qPrintable(unconfigured));
    }

    void the_profile_needs_an_account_service_and_a_user()
    {
        Setup setup;
        setup.open();
        QVERIFY(!setup.click_profile());
        QVERIFY2(setup.prompts->infos.value(0).contains("does not exist"), qPrintable(setup.prompts->infos.value(0)));

        setup.write_services(QJsonObject{{"contact_page", "https://zub.example.test/contact"}});
        QVERIFY(!setup.click_profile());
        QVERIFY2(setup.prompts->infos.value(1).contains("account service"), qPrintable(setup.prompts->infos.value(1)));

        setup.configure_account(); // but nobody is signed in
        QVERIFY(!setup.click_profile());
        QVERIFY2(setup.prompts->infos.value(2).contains("not signed in"), qPrintable(setup.prompts->infos.value(2)));
        QCOMPARE(setup.prompts->asked, QStringList(3, "Profile"));
        QCOMPARE(setup.window->_profileBtn->text(), "?");
    }

    void a_saved_profile_is_kept_shown_and_offered_again()
    {
        Setup setup;
        setup.configure_account();
        setup.server.set_reply("/api/update_profile_v2", Reply::json(200, R"({"success": true})"));
        setup.sign_in(ANA);
        setup.open();
        QCOMPARE(setup.window->_profileBtn->text(), "?");
        QCOMPARE(setup.window->_profileBtn->toolTip(), ANA);

        ProfileWindow *first = setup.click_profile();
        QVERIFY(first);
        QCOMPARE(field(*first, "email_field"), ANA);
        QCOMPARE(field(*first, "first_name_field"), QString()); // nothing stored yet
        type(*first, "first_name_field", " ana lima ");
        type(*first, "adr1_field", "Main Street 1");
        type(*first, "zip_field", "2100");
        auto *countries = first->findChild<QComboBox *>("countryCombo");
        countries->setCurrentIndex(countries->findData("DK"));
        type(*first, "vat_field", " dk 12345678 ");
        {
            AlertWatcher watcher;
            first->save_profile();
            QCOMPARE(watcher.alerts.size(), 1);
            QCOMPARE(watcher.alerts[0].title, "OK");
        }
        QCOMPARE(setup.server.requests().size(), 1);

        const QJsonObject stored = setup.stored_profile();
        QCOMPARE(stored["email"].toString(), ANA);
        QCOMPARE(stored["first_name"].toString(), " ana lima ");
        QCOMPARE(stored["adr1"].toString(), "Main Street 1");
        QCOMPARE(stored["zip_code"].toString(), "2100");
        QCOMPARE(stored["vat"].toString(), "DK12345678"); // as sent
        QCOMPARE(stored["country"].toString(), "DK");
        QCOMPARE(stored["adr2"].toString(), QString());
        QCOMPARE(QFileInfo(setup.profile_path()).permissions() & 0x0077, QFile::Permissions());

        QCOMPARE(setup.window->property("first_name").toString(), " ana lima ");
        QCOMPARE(setup.window->_profileBtn->text(), "AL");
        QCOMPARE(setup.window->_profileBtn->toolTip(), "ana lima\n" + ANA);

        first->close();
        QTRY_VERIFY(!setup.window->findChild<ProfileWindow *>());
        ProfileWindow *again = setup.click_profile();
        QVERIFY(again);
        QCOMPARE(field(*again, "first_name_field"), " ana lima ");
        QCOMPARE(field(*again, "adr1_field"), "Main Street 1");
        QCOMPARE(field(*again, "vat_field"), "DK12345678");
        QCOMPARE(again->findChild<QComboBox *>("countryCombo")->currentData().toString(), "DK");
        again->close();

        // The next start shows the user from the stored profile.
        setup.open();
        QCOMPARE(setup.window->_profileBtn->text(), "AL");
        QCOMPARE(setup.window->property("first_name").toString(), " ana lima ");
    }

    // Nor is it kept: Ana's session ended without a logout here (its file lost), and Bo signed in.
    void another_users_profile_is_never_shown()
    {
        Setup setup;
        setup.configure_account();
        setup.sign_in(ANA);
        QString error;
        QVERIFY(app_store(ANA, &error));
        setup.sign_in(QStringLiteral("bo@example.test"));
        setup.open();
        QVERIFY(!QFileInfo::exists(setup.profile_path()));
        QCOMPARE(setup.window->_profileBtn->text(), "?");
        ProfileWindow *shown = setup.click_profile();
        QVERIFY(shown);
        QCOMPARE(field(*shown, "email_field"), "bo@example.test");
        QCOMPARE(field(*shown, "first_name_field"), QString());
        QCOMPARE(field(*shown, "city_field"), QString());
        shown->close();
    }

    // A pipe in the stored profile's place, which nobody writes to, is passed over: the window
    // and the profile open as for a user with no profile stored yet.
    void a_pipe_in_the_stored_profiles_place_is_passed_over()
    {
        Setup setup;
        setup.configure_account();
        setup.sign_in(ANA);
        QCOMPARE(::mkfifo(QFile::encodeName(setup.profile_path()).constData(), 0600), 0);
        setup.open();
        QCOMPARE(setup.window->_profileBtn->text(), "?");
        ProfileWindow *shown = setup.click_profile();
        QVERIFY(shown);
        QCOMPARE(field(*shown, "email_field"), ANA);
        QCOMPARE(field(*shown, "first_name_field"), QString());
        shown->close();
        QVERIFY(!QFileInfo(setup.profile_path()).isFile());
    }

    void initials_fit_inside_the_profile_button_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("narrow") << "Ana Lima"
                                << "AL";
        QTest::newRow("wide letters") << "Wim Wu"
                                      << "WW";
        QTest::newRow("one word of wide characters") << "\u738b\u5c0f\u660e"
                                                     << "\u738b\u5c0f";
    }

    void initials_fit_inside_the_profile_button()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        Setup setup;
        setup.open();
        QPushButton *button = setup.window->_profileBtn;
        for (const bool dark : {false, true}) {
            setup.window->set_dark_theme(dark);
            setup.window->set_first_name(name);
            button->ensurePolished();
            QCOMPARE(button->text(), initials);
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int width = QFontMetrics(button->font()).horizontalAdvance(initials);
            QVERIFY2(width <= room.width(),
                     qPrintable(QStringLiteral("%1 px of text in %2 px").arg(width).arg(room.width())));
        }
        // A narrow name after a wide one is shown at the full size again.
        setup.window->set_first_name(QStringLiteral("Ana Lima"));
        button->ensurePolished();
        QCOMPARE(QFontInfo(button->font()).pointSize(), 11);
    }

    void the_profile_buttons_tip_shows_the_name_as_typed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Ana Lima";
        QTest::newRow("markup") << "Kim <b>Lee</b>";
        QTest::newRow("picture from a file") << "<img src=\"/nonexistent/me.png\" width=\"4000\"> Kim";
        QTest::newRow("character reference") << "Ana &lt;3 Lima";
        QTest::newRow("angle brackets that are no tag") << "Ana <Lima>";
    }

    void the_profile_buttons_tip_shows_the_name_as_typed()
    {
        QFETCH(QString, name);
        Setup setup;
        setup.sign_in(ANA);
        setup.open();
        setup.window->set_first_name(name);
        QCOMPARE(shown_tip(setup.window->_profileBtn->toolTip()), name + '\n' + ANA);
    }

    // Logout ends the session: the name, address and VAT number kept for the profile window go
    // with it, before the next user signs in on this computer.
    void logging_out_forgets_the_kept_profile()
    {
        Setup setup;
        setup.configure_account();
        setup.sign_in(ANA);
        QString error;
        QVERIFY(app_store(ANA, &error));
        setup.open();
        ProfileWindow *shown = setup.click_profile();
        QVERIFY(shown);
        QCOMPARE(field(*shown, "first_name_field"), "Ana Lima");
        QVERIFY(gatehouse::remove_session());
        emit shown->signed_out(); // as logout does, right before the new run replaces the program
        QVERIFY(!QFileInfo::exists(setup.profile_path()));
        shown->close();
    }

    void logging_out_asks_about_unsaved_snippet_edits()
    {
        Setup setup;
        setup.configure_account();
        setup.sign_in(ANA);
        setup.open();
        setup.pick(setup.window->snippetList, "Signature");
        setup.window->nameField->setText("Signature (edited)");
        ProfileWindow *shown = setup.click_profile();
        QVERIFY(shown);
        shown->handle_logout(); // the scripted answer is Cancel: the user stays signed in
        QCOMPARE(setup.prompts->asked, QStringList{"unsaved Signature (edited)"});
        QVERIFY(QFile::exists(gatehouse::session_file()));
        QCOMPARE(setup.window->nameField->text(), "Signature (edited)");
        shown->close();
    }

    // Logout replaces the program at once, so what the user chose to save, and a use just
    // counted, must be in the file when the host lets it go on; with Cancel nothing is written.
    // A save that meets a change made outside is not taken: the user stays, with the edit shown.
    void logging_out_writes_the_saved_edit_first_data()
    {
        QTest::addColumn<app::UnsavedChoice>("answer");
        QTest::addColumn<bool>("changed_outside");
        QTest::addColumn<bool>("goes_on");
        QTest::addColumn<QString>("stored_name");
        QTest::addColumn<qint64>("stored_uses");
        QTest::addColumn<QString>("form_name");
        const auto save = app::UnsavedChoice::Save;
        const QString edited = QStringLiteral("Signature (edited)");
        QTest::newRow("save") << save << false << true << edited << qint64(1) << edited;
        QTest::newRow("discard") << app::UnsavedChoice::Discard << false << true << "Signature" << qint64(1)
                                 << "Signature";
        QTest::newRow("cancel") << app::UnsavedChoice::Cancel << false << false << "Signature" << qint64(0) << edited;
        QTest::newRow("save over a change made outside")
            << save << true << false << "Signature by hand" << qint64(1) << edited;
    }
    void logging_out_writes_the_saved_edit_first()
    {
        QFETCH(app::UnsavedChoice, answer);
        QFETCH(bool, changed_outside);
        QFETCH(bool, goes_on);
        QFETCH(QString, stored_name);
        QFETCH(qint64, stored_uses);
        QFETCH(QString, form_name);
        Setup setup;
        setup.configure_account();
        setup.sign_in(ANA);
        setup.open();
        setup.pick(setup.window->snippetList, "Signature");
        setup.window->increment_snippet_usage(QStringLiteral("+sig"));
        setup.window->nameField->setText("Signature (edited)");
        setup.prompts->unsaved_answers = {answer};
        if (changed_outside) {
            QJsonObject by_hand = sample_library();
            by_hand["snippets"] = QJsonArray{snippet_record("Signature by hand", "Mail", "+sig", "Best regards")};
            setup.write_file(QJsonDocument(by_hand).toJson());
        }

        QCOMPARE(setup.window->ready_to_log_out(), goes_on);
        // Read at once, as the next run would: no event loop turns for the writer's answer.
        QFile file(setup.library_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object()["snippets"].toArray()[0].toObject();
        QCOMPARE(stored["name"].toString(), stored_name);
        QCOMPARE(stored["uses"].toInteger(), stored_uses);
        QCOMPARE(setup.window->nameField->text(), form_name);
        if (changed_outside)
            QTRY_COMPARE(setup.prompts->problems.size(), 1);
    }

private:
    // Ana's profile stored as the profile window's save would store it.
    static bool app_store(const QString &email, QString *error)
    {
        profile::ProfileValues values;
        values.email = email;
        values.first_name = QStringLiteral("Ana Lima");
        values.city = QStringLiteral("K\u00f8benhavn");
        return app::store_profile(values, error);
    }
};

QTEST_MAIN(TestHeaderButtons)
#include "tst_header_buttons.moc"
