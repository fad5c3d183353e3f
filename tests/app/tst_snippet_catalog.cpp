// The library's rules without a window: the groups the user sees, the index kept up to date, the
// typed command, finding a snippet again after an outside change, deletions and the time-saved
// figure.

#include "shown_names.h"
#include "snippet_catalog.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Builds one snippet record as the library file holds it, with "uses" 0 unless given. The "group"
// key is written unless the value passed is undefined, so a null, a blank string or a number each
// reach the index as a group value, as the group tests use them.
QJsonObject record(const QString &name, const QJsonValue &group, const QString &command = {}, const QString &text = {},
                   const QJsonValue &uses = 0)
{
    // The body goes under "encoded_text", and an empty command or text is stored as an empty
    // string rather than left out.
    QJsonObject r{{"name", name}, {"command", command}, {"encoded_text", text}, {"uses", uses}};
    if (!group.isUndefined())
        r["group"] = group;
    return r;
}

// Checks two indexes answer alike for the triggers the rows use, for the group list with no stored
// order, for the snippets of each group and for the characters saved. The group names asked for
// below include G, G1, G2 and G3, so a group emptied by a change is still compared.
void compare_indexes(const app::LibraryIndex &actual, const app::LibraryIndex &expected)
{
    // Upper-case triggers such as "+X" appear only in the records, so they are checked through the
    // lower-case ones the rows pair them with.
    for (const QString trigger : {"+x", "+y", "+z"}) {
        QCOMPARE(actual.chosen(trigger), expected.chosen(trigger));
        QCOMPARE(actual.with_trigger(trigger), expected.with_trigger(trigger));
    }
    // With no stored order the group list comes from the records alone.
    QCOMPARE(actual.group_names({}), expected.group_names({}));
    for (const QString &group : expected.group_names({"G", "G1", "G2", "G3"}))
        QCOMPARE(actual.in_group(group), expected.in_group(group));
    QCOMPARE(actual.characters_saved(), expected.characters_saved());
}

} // namespace

// Each test slot with a _data twin runs once per row added there, fetching the row's columns by
// name.
class TestSnippetCatalog : public QObject {
    Q_OBJECT

private slots:
    void group_names_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<app::SnippetRecords>("records");
        QTest::addColumn<QStringList>("shown");
        // With no stored groups, each group shows once, in the order its first snippet appears:
        // Mail before Contact, though Mail comes back later.
        QTest::newRow("first-stage file: from the snippets, in their order")
            << QStringList() << app::SnippetRecords{record("a", "Mail"), record("b", "Contact"), record("c", "Mail")}
            << QStringList({"Mail", "Contact"});
        // Groups from the stored list come first even with no snippet (Work), and a group found
        // only in the records (Mail) follows them.
        QTest::newRow("stored order first, empty group kept")
            << QStringList({"Work", "Contact"}) << app::SnippetRecords{record("a", "Mail"), record("b", "Contact")}
            << QStringList({"Work", "Contact", "Mail"});
        // A null group, one of blanks only and a number all fall under General, which shows only
        // once.
        QTest::newRow("no group, blank group and a group that is no text stand in General")
            << QStringList() << app::SnippetRecords{record("a", QJsonValue()), record("b", "  "), record("c", 5)}
            << QStringList({"General"});
    }
    void group_names()
    {
        QFETCH(QStringList, stored);
        QFETCH(app::SnippetRecords, records);
        QFETCH(QStringList, shown);
        QCOMPARE(app::LibraryIndex(records).group_names(stored), shown);
    }

    // The index kept up to date one record at a time answers as one built afresh.
    void an_index_kept_up_to_date_answers_as_a_new_one_data()
    {
        QTest::addColumn<app::SnippetRecords>("before");
        // Holds an index into before for a replacement, or exactly before.size() for an append.
        QTest::addColumn<qsizetype>("changed"); // the record replaced, or the number of records for one added
        QTest::addColumn<QJsonObject>("record");
        // The new command differs from the other snippet's "+y" only in case, and the row treats
        // the two as one trigger.
        QTest::newRow("command takes another snippet's trigger")
            << app::SnippetRecords{record("a", "G", "+x", "t"), record("b", "G", "+y", "t")} << qsizetype(0)
            << record("a", "G", "+Y", "t");
        // Before the change both snippets answer trigger "+x"; once the later one has no text, the
        // earlier one with text is the one chosen.
        QTest::newRow("text emptied: an earlier snippet expands")
            << app::SnippetRecords{record("a", "G", "+x", "t"), record("b", "G", "+X", "u")} << qsizetype(1)
            << record("b", "G", "+x", "");
        // G1 loses its only snippet, which compare_indexes still asks about.
        QTest::newRow("moved to another group, which empties its own")
            << app::SnippetRecords{record("a", "G1", "+x", "t"), record("b", "G2")} << qsizetype(0)
            << record("a", "G2", "+x", "t");
        // Only the count of uses changes, so only the characters saved should move.
        QTest::newRow("uses counted") << app::SnippetRecords{record("a", "G", "+x", "a longer text", 1)} << qsizetype(0)
                                      << record("a", "G", "+x", "a longer text", 10);
        // changed equals the one record's count, so this row appends, adding a new group and
        // trigger.
        QTest::newRow("added") << app::SnippetRecords{record("a", "G", "+x", "t")} << qsizetype(1)
                               << record("c", "G3", "+z", "some text", 2);
    }
    void an_index_kept_up_to_date_answers_as_a_new_one()
    {
        QFETCH(app::SnippetRecords, before);
        QFETCH(qsizetype, changed);
        QFETCH(QJsonObject, record);
        app::LibraryIndex kept(before);
        app::SnippetRecords after = before;
        // The same change goes to the kept index and to the plain list, which is then indexed
        // afresh for comparison.
        if (changed == before.size()) {
            after.append(record);
            kept.append(record);
        } else {
            after[changed] = record;
            // replace is given the old record too, so it can undo what that record added before
            // adding the new one.
            kept.replace(changed, before[changed], record);
        }
        compare_indexes(kept, app::LibraryIndex(after));
    }

    // A large library is indexed in runs, one on each thread that parsed a run, and joined: the
    // join answers as one index of every record, wherever the runs were cut.
    void an_index_joined_from_runs_answers_as_one_built_whole_data()
    {
        QTest::addColumn<app::SnippetRecords>("records");
        // "+x" and "+X" appear in several runs, one with an empty text, so the chosen snippet must
        // survive every cut.
        QTest::newRow("a trigger in every run, the last with a text chosen") << app::SnippetRecords{
            record("a", "G", "+x", "t"), record("b", "G1", "+X", "t"), record("c", "G", "+x", ""),
            record("d", "G2", "+y", "u"), record("e", "G", "+x", "v")};
        QTest::newRow("groups named first in later runs")
            << app::SnippetRecords{record("a", "G"), record("b", "G3", "+z", "t", 4), record("c", "G1", "+x", "t", 2),
                                   record("d", "G", "+y", "t", 7)};
        QTest::newRow("snippets without a command or without a text")
            << app::SnippetRecords{record("a", "G"), record("b", "G", "+x", ""), record("c", "G", "+x", "t", 3),
                                   record("d", "G1", "", "t", 5)};
    }
    void an_index_joined_from_runs_answers_as_one_built_whole()
    {
        QFETCH(app::SnippetRecords, records);
        // The cut runs from 0 to the record count inclusive, so one side is empty at each end:
        // five records give six joins.
        for (qsizetype cut = 0; cut <= records.size(); ++cut) {
            // first(cut) and sliced(cut) split the records with none lost or repeated.
            app::LibraryIndex joined(records.first(cut));
            joined.follow_with(app::LibraryIndex(records.sliced(cut)));
            // The join counts every record from both runs.
            QCOMPARE(joined.size(), records.size());
            compare_indexes(joined, app::LibraryIndex(records));
        }
    }

    void full_command_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("command");
        // A leading plus is added to what was typed.
        QTest::newRow("plain") << "sig"
                               << "+sig";
        // A plus already typed is not doubled.
        QTest::newRow("plus typed too") << "+sig"
                                        << "+sig";
        // Blanks at the ends go before the plus is added; case is kept.
        QTest::newRow("spaces at the ends") << "  Sig "
                                            << "+Sig";
        // Blanks alone make an empty command, not a lone "+".
        QTest::newRow("nothing") << "   "
                                 << "";
    }
    void full_command()
    {
        QFETCH(QString, typed);
        QFETCH(QString, command);
        QCOMPARE(app::full_command(typed), command);
    }

    // The file read again holds Other (+o), Sig (+sig), Note, two snippets named Hello (bodies
    // "one" and "two") and one with no name, all in Mail; the form had loaded the fields given
    // from record was.
    void a_snippet_is_found_again_after_an_outside_change_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("was");
        // The positions are into the six records built below, and -1 means no snippet is found.
        QTest::addColumn<int>("found");
        // The command matches record 1 although the loaded name differs.
        QTest::newRow("by its command, renamed elsewhere") << "+sig"
                                                           << "Renamed elsewhere"
                                                           << "Mail"
                                                           << "" << 1 << 1;
        QTest::newRow("by name and group") << ""
                                           << "Note"
                                           << "Mail"
                                           << "" << 2 << 2;
        // With no name and no command the snippet is found at the place it was loaded from.
        QTest::newRow("neither name nor command, in its place") << ""
                                                                << ""
                                                                << "Mail"
                                                                << "nameless" << 5 << 5;
        // Note exists only in Mail, so asked for in Contact nothing is found.
        QTest::newRow("gone from its group") << ""
                                             << "Note"
                                             << "Contact"
                                             << "" << 2 << -1;
        QTest::newRow("the later namesake, as loaded") << ""
                                                       << "Hello"
                                                       << "Mail"
                                                       << "two" << 4 << 4;
        // The two Hellos are at 3 and 4; body "two" picks 4 even though the form was loaded from
        // 5.
        QTest::newRow("the later namesake, moved up a place") << ""
                                                              << "Hello"
                                                              << "Mail"
                                                              << "two" << 5 << 4;
        // Body "one" picks 3, away from position 0.
        QTest::newRow("the earlier namesake, moved down") << ""
                                                          << "Hello"
                                                          << "Mail"
                                                          << "one" << 0 << 3;
        // No Hello has this body, so the one nearest the loaded place 4 wins over 3.
        QTest::newRow("a namesake changed outside: the nearest") << ""
                                                                 << "Hello"
                                                                 << "Mail"
                                                                 << "changed" << 4 << 4;
    }
    void a_snippet_is_found_again_after_an_outside_change()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, body);
        QFETCH(int, was);
        QFETCH(int, found);
        // Positions 0 to 5: Other, Sig, Note, Hello "one", Hello "two", nameless.
        const app::SnippetRecords records{
            record("Other", "Mail", "+o"),      record("Sig", "Mail", "+sig"),      record("Note", "Mail"),
            record("Hello", "Mail", "", "one"), record("Hello", "Mail", "", "two"), record("", "Mail", "", "nameless")};
        // The loaded fields are derived from a record shaped like the one the form showed.
        app::SnippetFields loaded = app::fields_of(record(name, group, command, body));
        QCOMPARE(app::find_snippet(records, loaded, was), qsizetype(found));
    }

    // Mail: Sig (+siga), Sig (+sigb), Sig without a command, Note (+n); Contact: Sig (+sigc).
    void the_commands_of_namesakes_data()
    {
        QTest::addColumn<QList<qsizetype>>("of");
        // One list of commands comes back for each index asked, in the same order.
        QTest::addColumn<QList<QStringList>>("commands");
        // Every Sig in Mail with a command is listed, index 0's own "+siga" included.
        QTest::newRow("one of several namesakes") << QList<qsizetype>{0} << QList<QStringList>{{"+siga", "+sigb"}};
        QTest::newRow("every namesake asked at once, in any order")
            << QList<qsizetype>{2, 0, 1}
            << QList<QStringList>{{"+siga", "+sigb"}, {"+siga", "+sigb"}, {"+siga", "+sigb"}};
        // Only snippets sharing both name and group count: the Sig in Contact has only its own
        // command.
        QTest::newRow("one name, two groups")
            << QList<qsizetype>{4, 1} << QList<QStringList>{{"+sigc"}, {"+siga", "+sigb"}};
        QTest::newRow("no namesake") << QList<qsizetype>{3} << QList<QStringList>{{"+n"}};
        // There are five records, so -1 and 9 each get an empty list while 3 still answers.
        QTest::newRow("an index out of range") << QList<qsizetype>{-1, 9, 3} << QList<QStringList>{{}, {}, {"+n"}};
    }
    void the_commands_of_namesakes()
    {
        QFETCH(QList<qsizetype>, of);
        QFETCH(QList<QStringList>, commands);
        const app::SnippetRecords records{record("Sig", "Mail", "+siga"), record("Sig", "Mail", "+sigb"),
                                          record("Sig", "Mail"), record("Note", "Mail", "+n"),
                                          record("Sig", "Contact", "+sigc")};
        QCOMPARE(app::namesake_commands(records, app::LibraryIndex(records), of), commands);
    }

    void deleting_snippets_by_index_in_any_order()
    {
        app::LibraryEdit edit{{"G", "H"}, {record("a", "G"), record("b", "G"), record("c", "H"), record("d", "G")}};
        // The indexes come unsorted, with 3 twice and 9 beyond the four records; only a and d go,
        // leaving two.
        edit = app::delete_snippets(edit, {3, 0, 3, 9});
        QCOMPARE(edit.records.size(), 2);
        QCOMPARE(edit.records[0].value("name").toString(), "b");
        QCOMPARE(edit.records[1].value("name").toString(), "c");
        QCOMPARE(edit.groups, QStringList({"G", "H"})); // an emptied group stays
    }

    // The filter finds a name as it reads: marks that draw nothing, in the name or in the filter,
    // are left out on both sides.
    void the_filter_reads_names_as_shown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << u"Zero width"_qs << u"zero"_qs << true;
        // The filter "zerowidth" matches once the zero-width space is left out of the name.
        QTest::newRow("a zero-width space in the name") << u"zero\u200bwidth"_qs << u"zerowidth"_qs << true;
        QTest::newRow("a zero-width space in the filter") << u"zerowidth"_qs << u"zero\u200bw"_qs << true;
        QTest::newRow("a direction mark in the name") << u"\u200fabc"_qs << u"abc"_qs << true;
        // The zero-width joiner between the two emoji is left out, so the emoji typed side by side
        // match.
        QTest::newRow("a joiner in an emoji")
            << u"\U0001F469\u200D\U0001F4BB dev"_qs << u"\U0001F469\U0001F4BB"_qs << true;
        // Stripping marks does not loosen matching otherwise: "zeros" is not in "zerowidth".
        QTest::newRow("another name") << u"zero\u200bwidth"_qs << u"zeros"_qs << false;
    }
    void the_filter_reads_names_as_shown()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(bool, found);
        // The record's group plays no part in these rows.
        QCOMPARE(app::matches_filter(record(name, "G"), filter), found);
    }

    // A name in a message: its start when long, a stand-in when blank, and isolated when it could
    // turn the direction of the words around it.
    void a_name_quoted_in_a_message_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"Signature"_qs << u"\u201CSignature\u201D"_qs;
        // A name of 1,048,576 letters is cut to its first 100, followed by an ellipsis, inside
        // curly quotes.
        QTest::newRow("long") << QString(1 << 20, u'N') << u"\u201C"_qs + QString(100, u'N') + u"\u2026\u201D"_qs;
        // Each emoji takes two UTF-16 units, so N and 49 emoji fill 99; one more would pass 100,
        // and no emoji is split.
        QTest::newRow("long, no half emoji")
            << u"N"_qs + QString(u"\U0001F600"_qs).repeated(100)
            << u"\u201CN"_qs + QString(u"\U0001F600"_qs).repeated(49) + u"\u2026\u201D"_qs;
        QTest::newRow("empty") << QString() << app::BLANK_NAME;
        // A name of only invisible marks counts as blank too.
        QTest::newRow("zero-width space") << u"\u200b"_qs << app::BLANK_NAME;
        // The name is wrapped in a first-strong isolate and a pop-directional isolate so its
        // override cannot turn the text around it.
        QTest::newRow("right-to-left override") << u"\u202eabc"_qs << u"\u201C\u2068\u202eabc\u2069\u201D"_qs;
        // A right-to-left name is isolated the same way.
        QTest::newRow("Hebrew") << u"\u05e9\u05dc\u05d5\u05dd"_qs
                                << u"\u201C\u2068\u05e9\u05dc\u05d5\u05dd\u2069\u201D"_qs;
    }
    void a_name_quoted_in_a_message()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QCOMPARE(app::quoted_name(name), quoted);
    }

    void time_saved_data()
    {
        QTest::addColumn<app::SnippetRecords>("records");
        QTest::addColumn<QString>("text");
        // 21 letters, of which 18 remain once the 3 characters of a two-character command and a
        // space are taken off.
        const QString text(21, 'x');
        QTest::newRow("no uses") << app::SnippetRecords{record("a", "G", "+a", text)} << "0s";
        // 10 uses of the 18 characters beyond "+a " at 200 a minute: 54 s.
        QTest::newRow("seconds") << app::SnippetRecords{record("a", "G", "+a", text, 10)} << "54s";
        QTest::newRow("underline marks are not typed")
            << app::SnippetRecords{record("a", "G", "+a", QString("x\u0332").repeated(21), 10)} << "54s";
        // The command of plus and one emoji still counts as two characters, so the 18 stay.
        QTest::newRow("an emoji in the command is one typed character")
            << app::SnippetRecords{record("a", "G", "+\U0001F600", text, 10)} << "54s";
        // 100 uses of 18 characters make 1,800, or 9 minutes at 200 a minute, shown with its
        // seconds.
        QTest::newRow("minutes") << app::SnippetRecords{record("a", "G", "+a", text, 100)} << "9m 0s";
        // 200 characters times 400 uses make 80,000, or 400 minutes: from an hour on, hours and
        // minutes are shown.
        QTest::newRow("hours") << app::SnippetRecords{record("a", "G", "+a", QString(203, 'x'), 400)} << "6h 40m";
        QTest::newRow("a count that is no number counts none")
            << app::SnippetRecords{record("a", "G", "+a", text, "many")} << "0s";
        // The counts a use is counted on from count here too.
        QTest::newRow("a count written as text") << app::SnippetRecords{record("a", "G", "+a", text, " 10 ")} << "54s";
        // 10.9 counts as 10, giving the 54 s of 10 uses.
        QTest::newRow("a real number counts its whole uses")
            << app::SnippetRecords{record("a", "G", "+a", text, 10.9)} << "54s";
        // The text "1e2" reads as 100, as in the minutes row.
        QTest::newRow("a real number written as text")
            << app::SnippetRecords{record("a", "G", "+a", text, "1e2")} << "9m 0s";
        // A count no one makes is no count of uses: it neither swamps the figure nor overflows it.
        QTest::newRow("a count beyond the largest whole number")
            << app::SnippetRecords{record("a", "G", "+a", text, 1e300), record("b", "G", "+b", text, 10)} << "54s";
        // A count of 2 to the 62nd counts as no uses.
        QTest::newRow("a huge whole number")
            << app::SnippetRecords{record("a", "G", "+a", text, 4611686018427387904.0)} << "0s";
        QTest::newRow("a huge whole number as text")
            << app::SnippetRecords{record("a", "G", "+a", text, "99999999999999999999")} << "0s";
        QTest::newRow("nan as text") << app::SnippetRecords{record("a", "G", "+a", text, "NaN")} << "0s";
        QTest::newRow("infinity as text")
            << app::SnippetRecords{record("a", "G", "+a", text, "-inf"), record("b", "G", "+b", text, "Infinity")}
            << "0s";
        // 200 characters times a million uses make 200 million, a million minutes: 16,666 h 40 m.
        QTest::newRow("a million uses") << app::SnippetRecords{record("a", "G", "+a", QString(203, 'x'), 1'000'000)}
                                        << "16666h 40m";
        // The figure stops at 876,600 hours, a hundred years of 365.25 days.
        QTest::newRow("stops at a hundred years")
            << app::SnippetRecords{record("a", "G", "+a", QString(10000, 'x'), 1'000'000'000)} << "876600h 0m";
        // The negative count adds nothing and does not take from the other record's 54 s.
        QTest::newRow("a count below zero counts none")
            << app::SnippetRecords{record("a", "G", "+a", text, -10), record("b", "G", "+b", text, 10)} << "54s";
    }
    void time_saved()
    {
        QFETCH(app::SnippetRecords, records);
        QFETCH(QString, text);
        // The index sums the characters saved, and time_saved_text turns that sum into the shown
        // text.
        QCOMPARE(app::time_saved_text(app::LibraryIndex(records).characters_saved()), text);
    }
};

// The tests run with no display, as none of them opens a window.
QTEST_GUILESS_MAIN(TestSnippetCatalog)
#include "tst_snippet_catalog.moc"
