#pragma once
// A resource root and a per-user folder of their own for the sign-in and profile windows' tests:
// ZUB_RESOURCE_ROOT, XDG_DATA_HOME and ZUB_SERVICES_FILE point into temporary folders while the
// object lives, with the named resource files copied in from the real resource root.

#include "scoped_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

class AccountEnvironment {
public:
    explicit AccountEnvironment(const QStringList &resources)
        : source_(qEnvironmentVariable("ZUB_RESOURCE_ROOT")), root_env_("ZUB_RESOURCE_ROOT", root_.path()),
          home_env_("XDG_DATA_HOME", home_.path()),
          services_env_("ZUB_SERVICES_FILE", QDir(home_.path()).filePath(QStringLiteral("services.json")))
    {
        QDir(root_.path()).mkpath(QStringLiteral("data"));
        for (const QString &relative : resources)
            copy(relative);
    }

    QString path(const QString &relative) const { return QDir(root_.path()).filePath(relative); }
    QString user_folder() const { return QDir(home_.path()).filePath(QStringLiteral("ZubDesk")); }

    static void write_file(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
    }

    // The program's theme, in the per-user settings file.
    void set_theme(const QString &theme) const
    {
        QDir().mkpath(user_folder());
        write_file(QDir(user_folder()).filePath(QStringLiteral("settings.json")),
                   QJsonDocument(QJsonObject{{"theme", theme}}).toJson());
    }

    void write_services(const QJsonObject &root) const
    {
        write_file(qEnvironmentVariable("ZUB_SERVICES_FILE"), QJsonDocument(root).toJson());
    }

    // The five language files.
    static QStringList language_files()
    {
        QStringList files;
        for (const char *code : {"en", "dk", "es", "fr", "it"})
            files << QStringLiteral("data/%1.json").arg(QLatin1String(code));
        return files;
    }

private:
    void copy(const QString &relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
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
