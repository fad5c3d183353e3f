#include "snippet_library.h"

#include <glyphrun/codec.h>
#include <resources/user_folder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace app {

namespace {

QJsonObject snippet(const QString &name, const QString &group, const QString &command, const QString &encoded_text)
{
    return QJsonObject{{"name", name},           {"description", QString()}, {"group", group},
                       {"command", command},     {"encoded_text", encoded_text}, {"font_runs", QJsonArray()},
                       {"size_runs", QJsonArray()}, {"link_runs", QJsonArray()}, {"para_runs", QJsonArray()},
                       {"uses", 0}};
}

// A stored run list that is not an array holds no runs.
QJsonArray runs(const QJsonObject &record, const char *key)
{
    return record.value(QLatin1String(key)).toArray();
}

} // namespace

QList<QJsonObject> example_snippets()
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

QString SnippetLibrary::default_path()
{
    return resources::user_file(QStringLiteral("library.json"));
}

SnippetLibrary::SnippetLibrary(QString path, QObject *parent) : QObject(parent), path_(std::move(path)) {}

bool SnippetLibrary::load()
{
    snippets_.clear();
    groups_.clear();
    writable_ = false;
    QFile file(path_);
    if (!file.exists()) {
        snippets_ = example_snippets();
        writable_ = true;
        return save();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QString("Cannot open the snippet library %1: %2").arg(path_, file.errorString());
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        error_ = QString("The snippet library %1 is not valid JSON (%2 at byte %3); it was left unchanged.")
                     .arg(path_, parse.errorString())
                     .arg(parse.offset);
        return false;
    }
    const QJsonValue list = document.object().value("snippets");
    if (!document.isObject() || !list.isArray()) {
        error_ = QString("The snippet library %1 has no \"snippets\" list; it was left unchanged.").arg(path_);
        return false;
    }
    other_keys_ = document.object();
    other_keys_.remove("snippets");
    other_keys_.remove("groups");
    for (const QJsonValue &group : document.object().value("groups").toArray()) {
        if (group.isString())
            groups_.append(group.toString());
    }
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject()) {
            error_ = QString("The snippet library %1 holds an entry that is not a snippet; it was left unchanged.")
                         .arg(path_);
            snippets_.clear();
            return false;
        }
        snippets_.append(item.toObject());
    }
    writable_ = true;
    return true;
}

QList<hotkeys::CommandEntry> SnippetLibrary::command_entries() const
{
    QList<hotkeys::CommandEntry> entries;
    entries.reserve(snippets_.size());
    for (const QJsonObject &record : snippets_) {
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

bool SnippetLibrary::record_use(const QString &trigger)
{
    bool found = false;
    for (QJsonObject &record : snippets_) {
        const QString command = record.value("command").toString();
        if (command.isEmpty() || hotkeys::trigger_for(command) != trigger)
            continue;
        record["uses"] = record.value("uses").toInteger() + 1;
        found = true;
    }
    return found && save();
}

bool SnippetLibrary::store(const QStringList &groups, const QList<QJsonObject> &records)
{
    const QStringList old_groups = std::exchange(groups_, groups);
    const QList<QJsonObject> old_records = std::exchange(snippets_, records);
    if (save())
        return true;
    groups_ = old_groups;
    snippets_ = old_records;
    return false;
}

bool SnippetLibrary::save()
{
    if (!writable_)
        return false;
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        error_ = QString("Cannot create the folder of %1").arg(path_);
        return false;
    }
    QJsonArray list;
    for (const QJsonObject &record : snippets_)
        list.append(record);
    QJsonObject document = other_keys_;
    document["snippets"] = list;
    if (!groups_.isEmpty())
        document["groups"] = QJsonArray::fromStringList(groups_);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(document).toJson()) < 0 || !file.commit()) {
        error_ = QString("Cannot write the snippet library %1: %2").arg(path_, file.errorString());
        return false;
    }
    return true;
}

} // namespace app
