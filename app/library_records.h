#pragma once
// The snippet library file's content, without the file: reading and writing its JSON, and
// counting a snippet's use in it. Pure functions, shared by the GUI thread and the writer thread.

#include "library_split.h"
#include "snippet_record.h"

#include <hotkeys/command_table.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace app {

// One record per snippet, as stored: keys this program does not know are kept.
using SnippetRecords = QList<SnippetRecord>;
// What the file holds besides the snippets: the group list ("groups") and any key this program
// does not know, kept as it is.
using LibraryHeader = QJsonObject;

struct ParsedLibrary {
    SnippetRecords records;
    LibraryHeader header;
    QString error; // empty when the text is a library; then records holds it
};

// Takes the records of a share of the list's items (the shares numbered from 0, in the list's
// order), on the thread that parsed them, so that what is built from each share is built on that
// thread too. Shares that are handed over, in the order of their numbers, hold the whole list only
// when the library's pieces all parsed: a text parsed whole hands over none.
using ShareParsed = std::function<void(qsizetype share, std::span<const SnippetRecord> records)>;

// The records of a library file's text, or why it is not a library. The text is parsed in runs of
// items, a large one on several threads.
ParsedLibrary parse_library(QByteArray json, const ShareParsed &each_share = {});
// The library that the pieces a text was cut into hold, the runs of items parsed in shares on
// threads of their own; nothing when a piece is no part of a library.
std::optional<ParsedLibrary> parse_pieces(const LibraryPieces &pieces, const ShareParsed &each_share = {});
// The file's text for records.
QByteArray library_json(const SnippetRecords &records, const LibraryHeader &header = {});

QList<hotkeys::CommandEntry> command_entries(const SnippetRecords &records);

// The uses the record's stored "uses" holds: a whole number, the whole part of a real number, a
// number written as text, clamped to the counts a file can hold; none is 0. Nothing when the
// value holds no number (true, "many", "nan", a list).
std::optional<qint64> stored_uses(const SnippetRecord &record);

enum class UseResult { Counted, NoSnippet, NotANumber };
// Counts count uses into the record. The stored "uses" is counted on from what it holds (a whole
// number, the whole part of a real number, a number written as text; none is 0), saturating at
// the largest count. A value that holds no number (true, "many", "nan", a list) is left as it is:
// NotANumber.
UseResult count_uses(SnippetRecord &record, qint64 count = 1);

// The example library written on first start.
SnippetRecords example_snippets();

} // namespace app
