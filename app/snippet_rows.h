#pragma once
// The snippet list's rows: one per shown record, in stored order, each knowing its record's
// index. Filled in one step, and afterwards changed one row at a time, so that an edit leaves the
// other rows, the selection and the scroll position as they are.

#include "library_records.h"

#include <QList>
#include <QString>

#include <optional>

class QListWidget;
class QListWidgetItem;

namespace app {

// What a row shows of its record.
struct SnippetRow {
    qsizetype record = -1;
    QString name;
    QString command; // its tooltip; none when empty
};

SnippetRow snippet_row(const SnippetRecords &records, qsizetype index);

// The record a row stands for; -1 for none.
qsizetype row_record(const QListWidgetItem *item);

// Replaces every row of the list, without emitting the list's signals.
void fill_snippet_rows(QListWidget &list, const QList<SnippetRow> &rows);

// The list's row of the record, if it shows one.
std::optional<int> row_of_record(const QListWidget &list, qsizetype record);

// Shows the record's row: changed in place, or added where its record stands in stored order.
QListWidgetItem *put_snippet_row(QListWidget &list, const SnippetRow &row);

// Takes the record's row out, if the list shows one; the other rows keep their selection.
void remove_snippet_row(QListWidget &list, qsizetype record);

// The records at the indexes were deleted and the later ones moved up: their rows go, and the
// other rows follow their records.
void follow_deleted_records(QListWidget &list, const QList<qsizetype> &deleted);

} // namespace app
