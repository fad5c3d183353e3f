#pragma once
// What the sign-in window tests share: a resource root of their own (the program's language
// files, style sheet and logo copied in; the sign-in settings file written or left out per test),
// a per-user folder of their own, a service configuration that points at a loopback account
// server, and a watcher that records every message box and dismisses it.

#include "loopback_http_server.h"
#include "scoped_env.h"
#include "service_config_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

class SignInEnvironment {
public:
    SignInEnvironment()
        : source_(qEnvironmentVariable("ZUB_RESOURCE_ROOT")), root_env_("ZUB_RESOURCE_ROOT", root_.path()),
          home_env_("XDG_DATA_HOME", home_.path()),
          services_env_("ZUB_SERVICES_FILE", QDir(home_.path()).filePath(QStringLiteral("services.json")))
    {
        QDir(root_.path()).mkpath(QStringLiteral("data"));
        QDir(root_.path()).mkpath(QStringLiteral("styles/qss"));
        QDir(root_.path()).mkpath(QStringLiteral("styles/img"));
        for (const char *code : {"en", "dk", "es", "fr", "it"})
            copy(QStringLiteral("data/%1.json").arg(QLatin1String(code)));
        copy(QStringLiteral("styles/qss/global.qss"));
        copy(QStringLiteral("styles/img/logo.ico"));
    }

    QString path(const QString &relative) const { return QDir(root_.path()).filePath(relative); }
    QString settings_path() const { return path(QStringLiteral("data/settings.json")); }
    QString user_folder() const { return QDir(home_.path()).filePath(QStringLiteral("ZubDesk")); }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        QFile file(path(relative));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(bytes);
    }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void write_settings(const QByteArray &bytes) const { write(QStringLiteral("data/settings.json"), bytes); }
    QByteArray settings() const { return read(QStringLiteral("data/settings.json")); }

    // The program's theme, from the per-user settings file.
    void set_theme(const QString &theme) const
    {
        QDir().mkpath(user_folder());
        QFile file(QDir(user_folder()).filePath(QStringLiteral("settings.json")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the user settings");
        file.write(QJsonDocument(QJsonObject{{"theme", theme}}).toJson());
    }

    // The account service at the server (and extra members of "account_service", such as a
    // registration page).
    void configure(const loopback::LoopbackHttpServer &server, const QJsonObject &extra = {}) const
    {
        QJsonObject account = testing_config::account_section(server.origin());
        for (auto it = extra.begin(); it != extra.end(); ++it)
            account.insert(it.key(), it.value());
        write_services(QJsonObject{{"account_service", account}});
    }

    void write_services(const QJsonObject &root) const
    {
        QFile file(qEnvironmentVariable("ZUB_SERVICES_FILE"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the service configuration");
        file.write(QJsonDocument(root).toJson());
    }

private:
    void copy(const QString &relative) const
    {
        QFile::remove(path(relative));
        if (!QFile::copy(QDir(source_).filePath(relative), path(relative)))
            qFatal("cannot copy %s", qPrintable(relative));
    }

    QString source_;
    QTemporaryDir root_;
    QTemporaryDir home_;
    ScopedEnv root_env_;
    ScopedEnv home_env_;
    ScopedEnv services_env_;
};

struct SeenBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    Qt::TextFormat format;
    QWidget *parent;
};

// Records each message box that comes up and presses its OK button; before_dismiss runs first,
// while the box is still open.
class MessageBoxWatcher {
public:
    MessageBoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

    std::function<void(const QMessageBox &)> before_dismiss;
    QList<SeenBox> boxes;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || answered_.contains(box))
            return;
        answered_.append(box);
        boxes.append({box->icon(), box->windowTitle(), box->text(), box->textFormat(), box->parentWidget()});
        if (before_dismiss)
            before_dismiss(*box);
        box->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
};
