#include "library_records.h"

#include "parse_heaps.h"
#include "snippet_catalog.h"

#include <glyphrun/codec.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <optional>
#include <vector>

namespace app {

namespace {

constexpr qint64 MOST_USES = std::numeric_limits<qint64>::max();

QJsonObject snippet(const QString &name, const QString &group, const QString &command, const QString &encoded_text)
{
    return QJsonObject{{"name", name},
                       {"description", QString()},
                       {"group", group},
                       {"command", command},
                       {"encoded_text", encoded_text},
                       {"font_runs", QJsonArray()},
                       {"size_runs", QJsonArray()},
                       {"link_runs", QJsonArray()},
                       {"para_runs", QJsonArray()},
                       {"uses", 0}};
}

qint64 saturated_add(qint64 count, qint64 more)
{
    return count > MOST_USES - more ? MOST_USES : count + more;
}

// The whole uses a real number holds, clamped to the counts a file can hold.
std::optional<qint64> whole_part(double value)
{
    if (!std::isfinite(value)) // "nan" and "inf" written as text hold no count
        return std::nullopt;
    if (value >= 0x1p63)
        return MOST_USES;
    if (value <= -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(std::floor(value));
}

std::optional<qint64> stored_count(const QJsonValue &uses)
{
    switch (uses.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null: return 0;
    case QJsonValue::Double: {
        const QVariant number = uses.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return whole_part(uses.toDouble());
    }
    case QJsonValue::String: {
        const QString text = uses.toString().trimmed();
        bool whole = false;
        const qint64 count = text.toLongLong(&whole);
        if (whole)
            return count;
        bool real = false;
        const double value = text.toDouble(&real);
        return real ? whole_part(value) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

namespace {

// The text is parsed in runs of about this many bytes, one after the other on each thread: the
// parser's memory for one run is given back before the next, which reuses it, where parsing the
// whole text at once would hold all of it beside the records made from it.
constexpr qsizetype RUN_BYTES = 128 * 1024;
// Below this many runs (4 MB) the text is parsed on one thread: more would not pay.
constexpr qsizetype THREADED_FROM_RUNS = 32;

int parsing_threads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

// The items as records, after those already in records; false when one is not a snippet.
bool take_snippets(const QJsonArray &items, SnippetRecords &records)
{
    for (const QJsonValue &item : items) {
        if (!item.isObject())
            return false;
        records.append(SnippetRecord(item.toObject()));
    }
    return true;
}

ParsedLibrary parse_whole(const QByteArray &json)
{
    ParsedLibrary parsed;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        parsed.error = QString("is not valid JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset);
        return parsed;
    }
    const QJsonValue list = document.object().value("snippets");
    if (!document.isObject() || !list.isArray()) {
        parsed.error = QStringLiteral("has no \"snippets\" list");
        return parsed;
    }
    parsed.header = document.object();
    parsed.header.remove(QStringLiteral("snippets"));
    const QJsonArray items = list.toArray();
    parsed.records.reserve(items.size());
    if (!take_snippets(items, parsed.records)) {
        parsed.records.clear();
        parsed.error = QStringLiteral("holds an entry that is not a snippet");
    }
    return parsed;
}

// Parses the runs numbered first to last (past the end) into their places in records, which
// holds room for every item; false when a run is not all snippets.
bool parse_runs(const LibraryPieces &pieces, qsizetype first, qsizetype last, SnippetRecord *records)
{
    for (qsizetype run = first; run < last; ++run) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(pieces.item_runs[run], &error);
        const qsizetype start = run * pieces.run_items;
        const qsizetype items = std::min(pieces.items - start, pieces.run_items);
        if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != items)
            return false;
        SnippetRecord *next = records + start;
        for (const QJsonValue &item : document.array()) {
            if (!item.isObject())
                return false;
            *next++ = SnippetRecord(item.toObject());
        }
    }
    return true;
}

} // namespace

std::optional<ParsedLibrary> parse_pieces(const LibraryPieces &pieces, const ShareParsed &each_share)
{
    // Each share of consecutive runs puts its records in place: the list is made once, at its full
    // size, rather than grown and joined.
    ParsedLibrary parsed = parse_whole(pieces.header);
    if (!parsed.error.isEmpty() || !parsed.records.isEmpty())
        return std::nullopt;
    parsed.records.resize(pieces.items);
    SnippetRecord *const records = parsed.records.data();
    const qsizetype runs = pieces.item_runs.size();
    const auto parse_share = [&pieces, records, &each_share, runs](qsizetype share, qsizetype shares) {
        const qsizetype first = share * runs / shares;
        const qsizetype last = (share + 1) * runs / shares;
        if (!parse_runs(pieces, first, last, records))
            return false;
        const qsizetype start = first * pieces.run_items;
        const qsizetype end = std::min(pieces.items, last * pieces.run_items);
        if (each_share)
            each_share(share, std::span<const SnippetRecord>(records + start, std::size_t(end - start)));
        return true;
    };
    const int threads = parsing_threads();
    if (runs < THREADED_FROM_RUNS || threads == 1)
        return parse_share(0, 1) ? std::optional(std::move(parsed)) : std::nullopt;

    const qsizetype shares = std::min<qsizetype>(threads, runs);
    const ParseHeaps heaps;
    std::vector<std::future<bool>> parsing;
    for (qsizetype share = 0; share < shares; ++share) {
        parsing.push_back(std::async(std::launch::async, [&parse_share, share, shares] {
            ParseHeaps::prefer_huge_pages_here();
            return parse_share(share, shares);
        }));
    }
    bool whole = true;
    for (auto &share : parsing)
        whole = share.get() && whole;
    if (!whole)
        return std::nullopt;
    return parsed;
}

ParsedLibrary parse_library(QByteArray json, const ShareParsed &each_share)
{
    // When the text cannot be cut, or a piece is no part of a library, the whole text says what
    // is wrong.
    bool named_twice = false;
    if (const std::optional<LibraryPieces> pieces =
            split_library(json, int(std::max<qsizetype>(1, json.size() / RUN_BYTES)), &named_twice)) {
        if (std::optional<ParsedLibrary> parsed = parse_pieces(*pieces, each_share))
            return std::move(*parsed);
        join_library(json, *pieces);
    }
    ParsedLibrary parsed = parse_whole(json);
    // The JSON reader keeps only the last of the lists: the snippets of the others would be
    // lost with the next save (a file joined from two by hand).
    if (parsed.error.isEmpty() && named_twice) {
        parsed.records.clear();
        parsed.error = QStringLiteral("holds more than one \"snippets\" list");
    }
    return parsed;
}

QByteArray library_json(const SnippetRecords &records, const LibraryHeader &header)
{
    // One snippet a line, each made a JSON object only while it is written: a large library never
    // stands as one whole document beside its records.
    QJsonObject document = header;
    document.remove(QStringLiteral("snippets"));
    QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Compact);
    json.chop(1); // the closing brace, written after the list
    json += document.isEmpty() ? "\"snippets\":[" : ",\"snippets\":[";
    for (qsizetype i = 0; i < records.size(); ++i) {
        json += i == 0 ? "\n" : ",\n";
        json += QJsonDocument(records[i].object()).toJson(QJsonDocument::Compact);
    }
    json += "\n]}\n";
    return json;
}

QList<hotkeys::CommandEntry> command_entries(const SnippetRecords &records)
{
    QList<hotkeys::CommandEntry> entries;
    entries.reserve(records.size());
    for (const SnippetRecord &record : records) {
        hotkeys::CommandEntry entry;
        // Shared with the record, not copied, unless spaces at its ends are left out.
        entry.command = listened_command(record);
        entry.body = record.body();
        entries.append(entry);
    }
    return entries;
}

std::optional<qint64> stored_uses(const SnippetRecord &record)
{
    return stored_count(record.uses());
}

UseResult count_uses(SnippetRecord &record, qint64 count)
{
    const std::optional<qint64> stored = stored_uses(record);
    if (!stored)
        return UseResult::NotANumber;
    record.set_uses(saturated_add(*stored, count));
    return UseResult::Counted;
}

SnippetRecords example_snippets()
{
    const QString signature = "Best regards,\nJane Doe";
    const QString thanks = "Thank you for your message! I will get back to you soon.";
    return {
        snippet("Signature", "Mail", "+sig",
                glyphrun::encode_runs(signature, {{14, signature.size(), true, false, false}})),
        snippet("Thanks", "Mail", "+thanks", glyphrun::encode_runs(thanks, {{0, 9, false, true, false}})),
        snippet("Address", "Contact", "+addr", "Zub Street 1\n1234 Sometown"),
    };
}

} // namespace app
