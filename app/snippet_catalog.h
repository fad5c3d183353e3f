#pragma once
// The library's groups and snippets as the window edits them: pure functions on the stored
// records, so every rule (unique commands, group names, what a deletion takes along) is one
// place, tested without a window. Records keep every key this program does not know.

#include "library_index.h"
#include "library_records.h"

#include <glyphrun/types.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The group a snippet stands in; a snippet stored without one stands in "General".
QString group_of(const SnippetRecord &record);
inline const QString DEFAULT_GROUP = QStringLiteral("General");

// What the filter looks in.
struct FilterTexts {
    QString name;
    QString command;
    QString description;
};
FilterTexts filter_texts(const SnippetRecord &record);

// Whether a list row of the snippet matches the filter text: name, command or description
// contain it, ignoring case. An empty filter matches every snippet.
bool matches_filter(const FilterTexts &texts, const QString &filter);
bool matches_filter(const SnippetRecord &record, const QString &filter);

// The fields the editor column edits.
struct SnippetFields {
    QString name;
    QString description;
    QString group;
    QString command; // the full command, "+" included, or empty
    glyphrun::SnippetBody body;
    friend bool operator==(const SnippetFields &, const SnippetFields &) = default;
};

SnippetFields fields_of(const SnippetRecord &record);
// An edit put on top of the stored fields: the fields that differ between before and after (the
// form as loaded and as it is now) are taken from after, every other one stays as stored, so an
// outside change of a field the user did not touch is kept.
SnippetFields with_edits(SnippetFields stored, const SnippetFields &before, const SnippetFields &after);
// The record with the fields written into it where they differ from what it reads as; every other
// stored value, its uses and unknown keys stay as they were.
SnippetRecord with_fields(SnippetRecord record, const SnippetFields &fields);
// A new record with no uses.
SnippetRecord new_record(const SnippetFields &fields);

// The full command for what the user typed after the "+": spaces at both ends removed, one
// leading "+" kept; empty when nothing was typed.
QString full_command(const QString &typed);

// The command the listener hears for the record, as the form reads it back (full_command): a
// command stored with spaces at its ends, which no one can type, is heard without them.
QString listened_command(const SnippetRecord &record);

// Why the snippet's fields cannot be stored, or nothing when they can. except is the index of
// the record being edited (-1 for a new one), so a snippet may keep its own command. A command
// another snippet uses (ignoring case, as it is matched when typed) is refused, and so is one
// that could never be typed: a space ends it, and the listener remembers 50 characters. A name or
// command the record holds as stored is not checked.
std::optional<QString> fields_problem(const SnippetFields &fields, const SnippetRecords &records,
                                      const LibraryIndex &index, qsizetype except);

// Why a group cannot be named name (renaming from, or empty when new), or nothing when it can.
// Names are compared ignoring case, so two groups never look alike.
std::optional<QString> group_name_problem(const QString &name, const QStringList &groups, const QString &renaming = {});

// A library after an edit: the groups in the order the user sees them (every group a snippet
// names among them, so that a group emptied by the edit stays) and the snippets.
struct LibraryEdit {
    QStringList groups;
    SnippetRecords records;
};

LibraryEdit add_group(LibraryEdit library, const QString &name);
// Renames the group and moves its snippets along.
LibraryEdit rename_group(LibraryEdit library, const QString &from, const QString &to);
// Removes the groups together with their snippets.
LibraryEdit delete_groups(LibraryEdit library, const QStringList &names);
// The record that holds the snippet whose fields were loaded from the record at was, found again
// after someone else changed the file: the record at was while it holds them, else by its
// command, else by name and group; among several, the one still as loaded, else the one nearest
// was; -1 when it is gone. A record under a command of namesakes (the other snippets of that
// name and group when it was loaded) is one of them, never the snippet.
qsizetype find_snippet(const SnippetRecords &records, const SnippetFields &loaded, qsizetype was,
                       const QStringList &namesakes = {});
// For each record at the indexes, the commands of the snippets named and grouped as it is, its own
// among them (a snippet that still holds its command is found by it, so its own never misleads
// find_snippet); empty for an index out of range. Each group asked about is gone through once,
// however many of its records are asked about: thousands selected in a large group must not
// each go through all of it.
QList<QStringList> namesake_commands(const SnippetRecords &records, const LibraryIndex &index,
                                     const QList<qsizetype> &of);

// Removes the records at the indexes (any order, duplicates ignored).
LibraryEdit delete_snippets(LibraryEdit library, QList<qsizetype> indexes);

// The characters a record's counted uses have put in place: each use saves typing the body's
// characters (underline marks left out) less its command and the space; at most
// SAVED_CHARACTERS_CAP. A stored count below zero or beyond what anyone makes counts no uses.
inline constexpr qint64 SAVED_CHARACTERS_CAP = qint64(1) << 52;
qint64 saved_characters(const SnippetRecord &record);

// How long typing the saved characters would have taken ("2h 5m", "3m 20s", "45s") at 200
// characters a minute, at most a hundred years.
QString time_saved_text(qint64 characters);

} // namespace app
