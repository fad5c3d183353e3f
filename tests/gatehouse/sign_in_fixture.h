#pragma once
// What the sign-in window tests share: a resource root of their own (the program's language
// files, style sheet and logo copied in; the sign-in settings file written or left out per test),
// a per-user folder of their own, a service configuration that points at a loopback account
// server, and a watcher that records every message box and dismisses it.

#include "account_environment.h"
#include "loopback_http_server.h"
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

class SignInEnvironment : public AccountEnvironment {
public:
    SignInEnvironment()
        : AccountEnvironment(language_files() + QStringList{QStringLiteral("styles/qss/global.qss"),
                                                            QStringLiteral("styles/img/logo.ico")})
    {
    }

    QString settings_path() const { return path(QStringLiteral("data/settings.json")); }

    void write(const QString &relative, const QByteArray &bytes) const { write_file(path(relative), bytes); }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void write_settings(const QByteArray &bytes) const { write(QStringLiteral("data/settings.json"), bytes); }
    QByteArray settings() const { return read(QStringLiteral("data/settings.json")); }

    // The account service at the server (and extra members of "account_service", such as a
    // registration page).
    void configure(const loopback::LoopbackHttpServer &server, const QJsonObject &extra = {}) const
    {
        QJsonObject account = testing_config::account_section(server.origin());
        for (auto it = extra.begin(); it != extra.end(); ++it)
            account.insert(it.key(), it.value());
        write_services(QJsonObject{{"account_service", account}});
    }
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
        // The text as it reads, without the invisible marks that only say where a line may break.
        QString text = box->text();
        text.remove(QChar(0x200B)).remove(QChar(0x2060));
        boxes.append({box->icon(), box->windowTitle(), text, box->textFormat(), box->parentWidget()});
        if (before_dismiss)
            before_dismiss(*box);
        box->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
};
