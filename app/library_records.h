#pragma once
// The snippet library file's content, without the file: reading and writing its JSON, and
// counting a snippet's use in it. Pure functions, shared by the GUI thread and the writer thread.

#include "library_split.h"

#include <hotkeys/command_table.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace app {

// One record per snippet, as stored: keys this program does not know are kept.
using SnippetRecords = QList<QJsonObject>;
// What the file holds besides the snippets: the group list ("groups") and any key this program
// does not know, kept as it is.
using LibraryHeader = QJsonObject;

struct ParsedLibrary {
    SnippetRecords records;
    LibraryHeader header;
    QString error; // empty when the text is a library; then records holds it
};

// Takes the records of the run of the list's items numbered run (0 for the first), on the thread
// that parsed them, so that what is built from each run is built on that thread too. Runs that
// are handed over, in the order of their numbers, hold the whole list only when the library's
// pieces all parsed: a text parsed whole hands over no run.
using RunParsed = std::function<void(qsizetype run, const SnippetRecords &records)>;

// The records of a library file's text, or why it is not a library. A large text is parsed in
// pieces on several threads.
ParsedLibrary parse_library(QByteArray json, const RunParsed &each_run = {});
// The library that the pieces a text was cut into hold, each run of items parsed on a thread of
// its own; nothing when a piece is no part of a library.
std::optional<ParsedLibrary> parse_pieces(const LibraryPieces &pieces, const RunParsed &each_run = {});
// The file's text for records.
QByteArray library_json(const SnippetRecords &records, const LibraryHeader &header = {});

QList<hotkeys::CommandEntry> command_entries(const SnippetRecords &records);

enum class UseResult { Counted, NoSnippet, NotANumber };
// Counts count uses into the record. The stored "uses" is counted on from what it holds (a whole
// number, the whole part of a real number, a number written as text; none is 0), saturating at
// the largest count. A value that holds no number (true, "many", a list) is left as it is:
// NotANumber.
UseResult count_uses(QJsonObject &record, qint64 count = 1);

// The example library written on first start.
SnippetRecords example_snippets();

} // namespace app
