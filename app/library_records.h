#pragma once
// The snippet library file's content, without the file: reading and writing its JSON, and
// counting a snippet's use in it. Pure functions, shared by the GUI thread and the writer thread.

#include <hotkeys/command_table.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace app {

// One record per snippet, as stored: keys this program does not know are kept.
using SnippetRecords = QList<QJsonObject>;
// What the file holds besides the snippets: the group list ("groups") and any key this program
// does not know, kept as it is.
using LibraryHeader = QJsonObject;

struct ParsedLibrary {
    SnippetRecords records;
    LibraryHeader header;
    QString error;  // empty when the text is a library; then records holds it
};

// The records of a library file's text, or why it is not a library.
ParsedLibrary parse_library(const QByteArray &json);
// The file's text for records.
QByteArray library_json(const SnippetRecords &records, const LibraryHeader &header = {});

QList<hotkeys::CommandEntry> command_entries(const SnippetRecords &records);

// The index of the record that trigger expands, as the command table chose it (the last record
// with that trigger and a text), or -1.
qsizetype chosen_snippet(const SnippetRecords &records, const QString &trigger);

enum class UseResult { Counted, NoSnippet, NotANumber };
// Counts count uses of the snippet trigger expands. The stored "uses" is counted on from what it
// holds (a whole number, the whole part of a real number, a number written as text; none is 0),
// saturating at the largest count. A value that holds no number (true, "many", a list) is left
// as it is: NotANumber.
UseResult record_uses(SnippetRecords &records, const QString &trigger, qint64 count = 1);

// The example library written on first start.
SnippetRecords example_snippets();

} // namespace app
