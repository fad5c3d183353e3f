#include "library_records.h"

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

// A stored run list that is not an array holds no runs.
QJsonArray runs(const QJsonObject &record, const char *key)
{
    return record.value(QLatin1String(key)).toArray();
}

qint64 saturated_add(qint64 count, qint64 more)
{
    return count > MOST_USES - more ? MOST_USES : count + more;
}

// The whole uses a real number holds, clamped to the counts a file can hold.
std::optional<qint64> whole_part(double value)
{
    if (std::isnan(value))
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

// Below this size the text is parsed in one piece: more threads would not pay.
constexpr qsizetype PARSED_APART_FROM = 4 * 1024 * 1024;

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
    for (const QJsonValue &item : items) {
        if (!item.isObject()) {
            parsed.records.clear();
            parsed.error = QStringLiteral("holds an entry that is not a snippet");
            return parsed;
        }
        parsed.records.append(item.toObject());
    }
    return parsed;
}

// The snippets of a run of the list's items, or nothing when it is not all snippets.
std::optional<SnippetRecords> snippets_of(const QByteArray &run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    SnippetRecords records;
    records.reserve(document.array().size());
    for (const QJsonValue &item : document.array()) {
        if (!item.isObject())
            return std::nullopt;
        records.append(item.toObject());
    }
    return records;
}

} // namespace

std::optional<ParsedLibrary> parse_pieces(const LibraryPieces &pieces, const RunParsed &each_run)
{
    std::vector<std::future<std::optional<SnippetRecords>>> runs;
    for (qsizetype number = 0; number < pieces.item_runs.size(); ++number)
        runs.push_back(std::async(std::launch::async, [&run = pieces.item_runs[number], number, &each_run] {
            std::optional<SnippetRecords> records = snippets_of(run);
            if (records && each_run)
                each_run(number, *records);
            return records;
        }));
    ParsedLibrary parsed = parse_whole(pieces.header);
    bool whole = parsed.error.isEmpty() && parsed.records.isEmpty();
    for (auto &run : runs) {
        const std::optional<SnippetRecords> records = run.get();
        whole = whole && records;
        if (whole)
            parsed.records += *records;
    }
    if (!whole)
        return std::nullopt;
    return parsed;
}

ParsedLibrary parse_library(QByteArray json, const RunParsed &each_run)
{
    // A large library is parsed in pieces at once; when it cannot be, or a piece is no part of a
    // library, the whole text says what is wrong.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 8);
    if (threads > 1 && json.size() >= PARSED_APART_FROM) {
        if (const std::optional<LibraryPieces> pieces = split_library(json, threads)) {
            if (std::optional<ParsedLibrary> parsed = parse_pieces(*pieces, each_run))
                return std::move(*parsed);
            join_library(json, *pieces);
        }
    }
    return parse_whole(json);
}

QByteArray library_json(const SnippetRecords &records, const LibraryHeader &header)
{
    QJsonArray list;
    for (const QJsonObject &record : records)
        list.append(record);
    QJsonObject document = header;
    document.insert(QStringLiteral("snippets"), list);
    return QJsonDocument(document).toJson();
}

QList<hotkeys::CommandEntry> command_entries(const SnippetRecords &records)
{
    QList<hotkeys::CommandEntry> entries;
    entries.reserve(records.size());
    for (const QJsonObject &record : records) {
        hotkeys::CommandEntry entry;
        entry.command = record.value("command").toString();
        entry.body.encoded_text = record.value("encoded_text").toString();
        entry.body.font_runs = runs(record, "font_runs");
        entry.body.size_runs = runs(record, "size_runs");
        entry.body.link_runs = runs(record, "link_runs");
        entry.body.para_runs = runs(record, "para_runs");
        entries.append(entry);
    }
    return entries;
}

UseResult count_uses(QJsonObject &record, qint64 count)
{
    const std::optional<qint64> stored = stored_count(record.value("uses"));
    if (!stored)
        return UseResult::NotANumber;
    record["uses"] = saturated_add(*stored, count);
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
