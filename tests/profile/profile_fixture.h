#pragma once
// What the profile window tests share: a resource root of their own (the program's language files,
// countries file and style sheet copied in, or a countries file written per test), a per-user
// folder of their own (theme, session file), a service configuration that points at a loopback
// account server and names a contact page, a recorder of the web pages the window opens, and a
// watcher that records every themed message box and closes it with its OK button.

#include "account_environment.h"
#include "alert_watcher.h"
#include "loopback_http_server.h"
#include "opened_pages.h"
#include "service_config_fixture.h"

#include <profile/profile_window.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

inline const QString CONTACT_PAGE = QStringLiteral("https://contact.example.test/get-in-touch");

class ProfileEnvironment : public AccountEnvironment {
public:
    ProfileEnvironment()
        : AccountEnvironment(language_files() + QStringList{QStringLiteral("data/countries.json"),
                                                            QStringLiteral("styles/qss/profile.qss")})
    {
        QDir().mkpath(user_folder());
        write_services(QJsonObject{{"contact_page", CONTACT_PAGE}});
    }

    void write(const QString &path, const QByteArray &bytes) const { write_file(path, bytes); }

    void write_countries(const QByteArray &json) const { write(path(QStringLiteral("data/countries.json")), json); }

    // The language chosen at sign-in.
    void set_language(const QString &code) const
    {
        write(path(QStringLiteral("data/settings.json")), QJsonDocument(QJsonObject{{"language", code}}).toJson());
    }

    // The account service at the server, and the contact page.
    void configure(const loopback::LoopbackHttpServer &server) const
    {
        write_services(QJsonObject{{"account_service", testing_config::account_section(server.origin())},
                                   {"contact_page", CONTACT_PAGE}});
    }
};

// A stored profile; tests change what they look at.
inline profile::ProfileValues sample_profile(const QJsonValue &country = QStringLiteral("DK"),
                                             const QJsonValue &vat = QStringLiteral("DK12345678"))
{
    return {QStringLiteral("ana@example.test"),
            QStringLiteral("Ana Lima"),
            QStringLiteral("Nørregade 1"),
            QJsonValue(),
            QStringLiteral("+45 1234 5678"),
            2100,
            QStringLiteral("Hovedstaden"),
            QStringLiteral("København"),
            country,
            QStringLiteral("Lima ApS"),
            vat};
}

template <typename T>
T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
