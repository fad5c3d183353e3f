// A snippet record holds the fields the program reads apart from the rest: whatever a file holds
// comes back as it was, through the record, an edit, a counted use and a write and read, and a
// text that is not a library is refused whatever its size.

#include "library_records.h"
#include "snippet_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace app;

namespace {

QJsonObject formatted()
{
    return {{"name", "Sig"},
            {"description", ""},
            {"group", "Mail"},
            {"command", "+sig"},
            {"encoded_text", "Best"},
            {"font_runs", QJsonArray{QJsonArray{0, 4, "Arial"}}},
            {"size_runs", QJsonArray()},
            {"link_runs", QJsonArray()},
            {"para_runs", QJsonArray()},
            {"uses", 3}};
}

QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

// The snippet numbered i of a library large enough to be parsed in pieces on several threads.
// What makes it so is the size of the text, not the number of snippets: long snippets reach it
// with few records to build and compare.
QJsonObject filler(int i)
{
    return with(with(formatted(), "command", QString("+s%1").arg(i)), "encoded_text", QString(4000, 'x'));
}

const int FILLERS = 1200;

QByteArray large_library_text()
{
    QJsonArray snippets;
    for (int i = 0; i < FILLERS; ++i)
        snippets.append(filler(i));
    return QJsonDocument(QJsonObject{{"snippets", snippets}}).toJson();
}

const QStringList KNOWN_KEYS{"name",      "description", "group",     "command",   "encoded_text",
                             "font_runs", "size_runs",   "link_runs", "para_runs", "uses"};

} // namespace

class TestSnippetRecord : public QObject {
    Q_OBJECT

private slots:
    void records_keep_what_the_file_holds_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::newRow("every field") << formatted();
        QTest::newRow("nothing") << QJsonObject();
        QTest::newRow("keys of a newer version")
            << with(with(formatted(), "sync", QJsonObject{{"device", "laptop"}, {"at", 1.5}}), "pinned", true);
        QTest::newRow("fields of another kind")
            << QJsonObject{{"name", 5},           {"group", QJsonValue::Null}, {"command", QJsonArray{"+a"}},
                           {"font_runs", "bold"}, {"size_runs", 12},           {"uses", "many"}};
        QTest::newRow("empty texts and no run lists")
            << QJsonObject{{"name", ""}, {"command", ""}, {"encoded_text", ""}, {"uses", 0}};
        QTest::newRow("count as text and real number") << with(with(formatted(), "uses", "12"), "weight", 0.25);
    }
    void records_keep_what_the_file_holds()
    {
        QFETCH(QJsonObject, stored);
        const SnippetRecord record(stored);
        QCOMPARE(record.object(), stored);
        QStringList keys = stored.keys();
        keys += KNOWN_KEYS;
        for (const QString &key : keys)
            QCOMPARE(record.value(key), stored.value(key));

        // Written and read back, alone and among enough others to be parsed in pieces.
        const ParsedLibrary small = parse_library(library_json({record}, QJsonObject{{"groups", QJsonArray{"Mail"}}}));
        QVERIFY2(small.error.isEmpty(), qPrintable(small.error));
        QCOMPARE(small.records, SnippetRecords{record});
        QCOMPARE(small.records.first().object(), stored);
        QCOMPARE(small.header, (QJsonObject{{"groups", QJsonArray{"Mail"}}}));

        // First, in the middle and near the end, among other snippets.
        SnippetRecords many;
        for (int i = 0; i < FILLERS; ++i)
            many.append(i % (FILLERS / 2 - 1) == 0 ? record : SnippetRecord(filler(i)));
        const QByteArray text = library_json(many);
        QVERIFY(text.size() > 4 * 1024 * 1024);
        const ParsedLibrary large = parse_library(text);
        QVERIFY2(large.error.isEmpty(), qPrintable(large.error));
        QCOMPARE(large.records, many);

        // An edit of the fields and a counted use change those fields, and nothing else: a field
        // written as it already reads (no description, no runs) keeps what is stored.
        SnippetFields fields;
        fields.name = "Edited";
        fields.group = "Work";
        fields.command = "+ed";
        fields.body.encoded_text = "New text";
        SnippetRecord edited = with_fields(record, fields);
        const bool counted = count_uses(edited, 2) == UseResult::Counted;
        QJsonObject expected = stored;
        expected["name"] = "Edited";
        expected["group"] = "Work";
        expected["command"] = "+ed";
        expected["encoded_text"] = "New text";
        for (const QString key : {"font_runs", "size_runs", "link_runs", "para_runs"}) {
            if (!stored.value(key).toArray().isEmpty())
                expected[key] = QJsonArray();
        }
        if (counted)
            expected["uses"] = stored.value("uses").toVariant().toLongLong() + 2;
        QCOMPARE(edited.object(), expected);
        QCOMPARE(parse_library(library_json({edited})).records.first().object(), expected);
    }

    // A save of one field writes that field alone: a value of another kind than the program
    // reads, a missing key or a group spelt with spaces stays as stored, not what the form made
    // of it.
    void an_edit_of_one_field_keeps_every_other_value_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QJsonObject odd{{"name", "Sig"},
                              {"description", 12},
                              {"group", " Mail "},
                              {"command", QJsonArray{"+a", "+b"}},
                              {"encoded_text", "Best"},
                              {"font_runs", "bold"},
                              {"size_runs", QJsonObject{{"0", 12}}},
                              {"link_runs", QJsonValue::Null},
                              {"uses", "NaN"}};
        QTest::newRow("name; a command list") << odd << "name"
                                              << "Edited";
        QTest::newRow("name; a command number") << with(odd, "command", 42) << "name"
                                                << "Edited";
        QTest::newRow("name; a command object") << with(odd, "command", QJsonObject{{"k", "+x"}}) << "name"
                                                << "Edited";
        QTest::newRow("name; a command null") << with(odd, "command", QJsonValue::Null) << "name"
                                              << "Edited";
        QTest::newRow("body; a command list") << odd << "encoded_text"
                                              << "New text";
        QTest::newRow("command; a body of another kind") << with(odd, "encoded_text", 7) << "command"
                                                         << "+new";
        QTest::newRow("description; nothing else stored") << QJsonObject{{"name", "Bare"}, {"id", 3}} << "description"
                                                          << "said";
    }
    void an_edit_of_one_field_keeps_every_other_value()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const SnippetRecord record(stored);
        SnippetFields fields = fields_of(record);
        if (key == "name")
            fields.name = value;
        else if (key == "description")
            fields.description = value;
        else if (key == "command")
            fields.command = value;
        else
            fields.body.encoded_text = value;
        QCOMPARE(with_fields(record, fields).object(), with(stored, key, value));
    }

    // What the program reads is what the stored value gives, whatever its kind.
    void fields_read_as_stored_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<qint64>("saved");
        QTest::newRow("formatted") << formatted() << "Mail"
                                   << "+sig" << qint64(0); // "Best" is shorter than "+sig "
        QTest::newRow("a group of another kind")
            << with(formatted(), "group", 7) << DEFAULT_GROUP << "+sig" << qint64(0);
        QTest::newRow("a long text used twice")
            << with(with(formatted(), "encoded_text", "Best regards, Jane"), "uses", 2) << "Mail"
            << "+sig" << qint64(2 * (18 - 5));
        QTest::newRow("a count of another kind") // read as a use is counted on from it
            << with(with(formatted(), "encoded_text", "Best regards, Jane"), "uses", "2") << "Mail"
            << "+sig" << qint64(2 * (18 - 5));
        QTest::newRow("a command with spaces at its ends") // heard as it reads in the form
            << with(formatted(), "command", " +sig\t") << "Mail"
            << "+sig" << qint64(0);
        QTest::newRow("a command of another kind") << with(formatted(), "command", 1) << "Mail"
                                                   << "" << qint64(3 * 3); // three uses of "Best" less a space
    }
    void fields_read_as_stored()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, group);
        QFETCH(QString, trigger);
        QFETCH(qint64, saved);
        const SnippetRecords records{stored};
        QCOMPARE(group_of(records.first()), group);
        QCOMPARE(saved_characters(records.first()), saved);
        const QList<hotkeys::CommandEntry> entries = command_entries(records);
        const QString &heard = entries.first().command;
        QCOMPARE(heard.isEmpty() ? QString() : hotkeys::trigger_for(heard), trigger);
        QCOMPARE(entries.first().body.encoded_text, stored.value("encoded_text").toString());
        QCOMPARE(entries.first().body.font_runs, stored.value("font_runs").toArray());
        const LibraryIndex index(records);
        QCOMPARE(index.chosen("+sig"), trigger.isEmpty() ? -1 : 0);
    }

    // A text that is not a library is refused whole, however large, and says why.
    void what_is_no_library_is_refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QByteArray large = large_library_text();
        const qsizetype middle = large.indexOf("\"+s600\"");
        const qsizetype item = large.lastIndexOf('{', middle);
        QByteArray not_a_snippet = large;
        not_a_snippet.insert(item, "[1, 2], ");
        QByteArray cut_inside = large;
        cut_inside.remove(middle, 12);
        QByteArray number_item = large;
        number_item.insert(item, "17, ");
        QTest::newRow("small: an entry that is no snippet")
            << QByteArray("{\"snippets\": [{}, 3]}") << "holds an entry that is not a snippet";
        QTest::newRow("small: a record cut short")
            << QByteArray("{\"snippets\": [{\"name\": \"a}]}") << "is not valid JSON";
        QTest::newRow("large: a list among the snippets") << not_a_snippet << "holds an entry that is not a snippet";
        QTest::newRow("large: a number among the snippets") << number_item << "holds an entry that is not a snippet";
        QTest::newRow("large: a record cut inside") << cut_inside << "is not valid JSON";
        QByteArray two_lists = large;
        two_lists.insert(large.indexOf('{') + 1, R"("snippets": [{"name": "joined"}], )");
        QTest::newRow("small: two snippet lists")
            << QByteArray(R"({"snippets": [{"name": "a"}], "snippets": [{"name": "b"}]})")
            << "holds more than one \"snippets\" list";
        QTest::newRow("large: two snippet lists") << two_lists << "holds more than one \"snippets\" list";
    }
    void what_is_no_library_is_refused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const ParsedLibrary parsed = parse_library(text);
        QVERIFY2(parsed.error.startsWith(error), qPrintable(parsed.error));
        QVERIFY(parsed.records.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSnippetRecord)
#include "tst_snippet_record.moc"
