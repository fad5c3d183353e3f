#include "snippet_rows.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace app {

namespace {

constexpr int RECORD_INDEX_ROLE = Qt::UserRole;

// Sets what the list does not draw (the record index, the tooltip) without telling the views:
// one change report a row would cost more than filling the list.
void set_hidden_data(QListWidget &list, QListWidgetItem &item, const SnippetRow &row)
{
    const QSignalBlocker quiet(list.model());
    item.setData(RECORD_INDEX_ROLE, row.record);
    item.setToolTip(row.command);
}

// The first row whose record is at or after index: the rows are in stored order.
int first_row_from(const QListWidget &list, qsizetype index)
{
    int low = 0;
    int high = list.count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (row_record(list.item(middle)) < index)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Deletes the row. When it was the current one the list has none, as after choosing nothing,
// instead of making a neighbour current.
void take_row(QListWidget &list, int row)
{
    const bool was_current = list.currentRow() == row;
    delete list.takeItem(row);
    if (was_current)
        list.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

} // namespace

SnippetRow snippet_row(const SnippetRecords &records, qsizetype index)
{
    const QJsonObject &record = records[index];
    return {index, record.value("name").toString(), record.value("command").toString()};
}

qsizetype row_record(const QListWidgetItem *item)
{
    return item ? item->data(RECORD_INDEX_ROLE).toLongLong() : -1;
}

void fill_snippet_rows(QListWidget &list, const QList<SnippetRow> &rows)
{
    const QSignalBlocker quiet(&list);
    list.clear();
    QStringList names;
    names.reserve(rows.size());
    for (const SnippetRow &row : rows)
        names.append(row.name);
    // One insertion for all rows: the list lays them out once.
    list.addItems(names);
    for (int i = 0; i < rows.size(); ++i)
        set_hidden_data(list, *list.item(i), rows[i]);
}

std::optional<int> row_of_record(const QListWidget &list, qsizetype record)
{
    const int row = first_row_from(list, record);
    if (row < list.count() && row_record(list.item(row)) == record)
        return row;
    return std::nullopt;
}

QListWidgetItem *put_snippet_row(QListWidget &list, const SnippetRow &row)
{
    const QSignalBlocker quiet(&list);
    const int place = first_row_from(list, row.record);
    QListWidgetItem *item = list.item(place);
    if (row_record(item) != row.record) {
        item = new QListWidgetItem;
        set_hidden_data(list, *item, row);
        item->setText(row.name);
        list.insertItem(place, item);
        return item;
    }
    if (item->text() != row.name)
        item->setText(row.name);
    set_hidden_data(list, *item, row);
    return item;
}

void remove_snippet_row(QListWidget &list, qsizetype record)
{
    if (const std::optional<int> row = row_of_record(list, record)) {
        const QSignalBlocker quiet(&list);
        take_row(list, *row);
    }
}

void follow_deleted_records(QListWidget &list, const QList<qsizetype> &deleted)
{
    if (deleted.isEmpty())
        return;
    QList<qsizetype> sorted = deleted;
    std::sort(sorted.begin(), sorted.end());
    const QSignalBlocker quiet(&list);
    for (int row = first_row_from(list, sorted.first()); row < list.count();) {
        QListWidgetItem *item = list.item(row);
        const qsizetype record = row_record(item);
        const auto later = std::lower_bound(sorted.cbegin(), sorted.cend(), record);
        if (later != sorted.cend() && *later == record) {
            take_row(list, row);
            continue;
        }
        // Moved up by the number of deleted records before it.
        set_hidden_data(list, *item, {record - (later - sorted.cbegin()), item->text(), item->toolTip()});
        ++row;
    }
}

} // namespace app
