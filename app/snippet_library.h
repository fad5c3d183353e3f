#pragma once
// The snippet library file: a JSON document in the per-user folder with one record per snippet.

#include <hotkeys/command_table.h>

#include <QJsonObject>
#include <QList>
#include <QString>

namespace app {

class SnippetLibrary {
public:
    // The library file: <per-user data folder>/ZubDesk/library.json.
    static QString default_path();

    explicit SnippetLibrary(QString path);

    // Reads the file, or writes the example library when there is none. False with error() set
    // when the file cannot be read or is not a library; such a file is never written over.
    bool load();
    QString error() const { return error_; }
    QString path() const { return path_; }

    QList<hotkeys::CommandEntry> command_entries() const;
    // Counts one use of every snippet whose command gives trigger and saves the file.
    bool record_use(const QString &trigger);

private:
    bool save();

    QString path_;
    QString error_;
    bool writable_ = false;  // only a library that was read whole, or created here, is written
    QList<QJsonObject> snippets_;  // as stored, unknown keys kept
};

// The example library written on first start.
QList<QJsonObject> example_snippets();

} // namespace app
