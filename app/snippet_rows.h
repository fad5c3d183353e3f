#pragma once
// The snippet list's rows: one per shown record, in stored order, each knowing its record's
// index and reading its name and command from the record when they are drawn, so that filling a
// long list touches no record. After an edit only the rows that changed are touched, and the
// other rows, the selection and the scroll position stay as they are.

#include "library_records.h"

#include <QList>

#include <optional>

class QListWidget;
class QListWidgetItem;

namespace app {

// The record a row stands for; -1 for none.
qsizetype row_record(const QListWidgetItem *item);

// The rows read the records given, which must outlive them, and stand for the records at the
// wanted indexes, in stored order. None of these emits the list's signals.

// Fills the list anew.
void fill_snippet_rows(QListWidget &list, const SnippetRecords &records, const QList<qsizetype> &wanted);

// Takes the rows of records no longer wanted out and puts the missing ones in; the rows that
// stay are untouched (selected, scrolled). When most rows would change, fills the list anew.
void change_snippet_rows(QListWidget &list, const SnippetRecords &records, const QList<qsizetype> &wanted);

// The list's row of the record, if it shows one.
std::optional<int> row_of_record(const QListWidget &list, qsizetype record);

// The record changed: its row shows it, or is added where the record stands in stored order.
void put_snippet_row(QListWidget &list, const SnippetRecords &records, qsizetype record);

// Takes the record's row out, if the list shows one; the other rows keep their selection.
void remove_snippet_row(QListWidget &list, qsizetype record);

// The records at the indexes were deleted and the later ones moved up: their rows go, and the
// other rows follow their records.
void follow_deleted_records(QListWidget &list, const QList<qsizetype> &deleted);

} // namespace app
