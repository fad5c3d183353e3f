#pragma once
// The snippet library file: a JSON document in the per-user folder with one record per snippet.

#include <hotkeys/command_table.h>

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace app {

class SnippetLibrary final : public QObject {
    Q_OBJECT

public:
    // The library file: <per-user data folder>/ZubDesk/library.json.
    static QString default_path();

    explicit SnippetLibrary(QString path, QObject *parent = nullptr);

    // Reads the file, or writes the example library when there is none. False with error() set
    // when the file cannot be read or is not a library; such a file is never written over.
    bool load();
    QString error() const { return error_; }
    QString path() const { return path_; }

    const QList<QJsonObject> &records() const { return snippets_; }
    // The groups in the order the user gave them; groups the snippets name may be missing.
    const QStringList &groups() const { return groups_; }
    // Replaces the library with an edited one and writes the file. False, with error() set,
    // when it could not be written; the library then stays as it was.
    bool store(const QStringList &groups, const QList<QJsonObject> &records);

    QList<hotkeys::CommandEntry> command_entries() const;
    // Counts one use of every snippet whose command gives trigger and saves the file.
    bool record_use(const QString &trigger);

signals:
    // The file was changed by someone else and read again.
    void snippets_changed();

private:
    bool save();

    QString path_;
    QString error_;
    bool writable_ = false;  // only a library that was read whole, or created here, is written
    QList<QJsonObject> snippets_;  // as stored, unknown keys kept
    QStringList groups_;
    QJsonObject other_keys_;  // of the file's top level, kept as they were
};

// The example library written on first start.
QList<QJsonObject> example_snippets();

} // namespace app
