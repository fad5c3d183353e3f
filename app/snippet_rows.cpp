#include "snippet_rows.h"

#include "plain_tip.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace app {

namespace {

constexpr int RECORD_INDEX_ROLE = Qt::UserRole;

// A row that reads its record's name (until the row is given one) and command (its tooltip)
// when asked: a list of thousands makes its rows without reading a record, and only the rows
// drawn read theirs.
class SnippetRowItem final : public QListWidgetItem {
public:
    SnippetRowItem(const SnippetRecords &records, qsizetype record) : records_(records)
    {
        setData(RECORD_INDEX_ROLE, record);
    }

    QVariant data(int role) const override
    {
        const bool name = role == Qt::DisplayRole || role == Qt::EditRole;
        if (!name && role != Qt::ToolTipRole)
            return QListWidgetItem::data(role);
        if (name) {
            if (QVariant given = QListWidgetItem::data(role); given.isValid())
                return given;
        }
        const qsizetype record = row_record(this);
        if (record < 0 || record >= records_.size())
            return {};
        const QString &text = records_[record].text(name ? SnippetRecord::Text::Name : SnippetRecord::Text::Command);
        if (name)
            return text;
        return text.isEmpty() ? QVariant() : QVariant(plain_tip(text));
    }

private:
    const SnippetRecords &records_;
};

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

// Deletes count rows from row on. When the current row was among them the list has none, as after
// choosing nothing, instead of making a neighbour current.
void take_rows(QListWidget &list, int row, int count)
{
    const int current = list.currentRow();
    if (current >= row && current < row + count)
        list.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    list.model()->removeRows(row, count);
}

void take_row(QListWidget &list, int row)
{
    take_rows(list, row, 1);
}

// How many rows go and come to turn the list into the wanted one, both in stored order.
qsizetype rows_to_change(const QListWidget &list, const QList<qsizetype> &wanted)
{
    qsizetype changes = 0;
    int row = 0;
    qsizetype next = 0;
    while (row < list.count() && next < wanted.size()) {
        const qsizetype shown = row_record(list.item(row));
        if (shown == wanted[next]) {
            ++row;
            ++next;
        } else {
            ++changes;
            if (shown < wanted[next])
                ++row;
            else
                ++next;
        }
    }
    return changes + (list.count() - row) + (wanted.size() - next);
}

} // namespace

qsizetype row_record(const QListWidgetItem *item)
{
    return item ? item->data(RECORD_INDEX_ROLE).toLongLong() : -1;
}

void fill_snippet_rows(QListWidget &list, const SnippetRecords &records, const QList<qsizetype> &wanted)
{
    const QSignalBlocker quiet(&list);
    list.clear();
    for (const qsizetype record : wanted)
        list.addItem(new SnippetRowItem(records, record));
}

void change_snippet_rows(QListWidget &list, const SnippetRecords &records, const QList<qsizetype> &wanted)
{
    // A row taken out or put in costs about twice a row filled anew.
    if (2 * rows_to_change(list, wanted) > wanted.size()) {
        fill_snippet_rows(list, records, wanted);
        return;
    }
    const QSignalBlocker quiet(&list);
    int row = 0;
    for (const qsizetype record : wanted) {
        while (row < list.count() && row_record(list.item(row)) < record)
            take_row(list, row);
        if (row < list.count() && row_record(list.item(row)) == record) {
            ++row;
            continue;
        }
        list.insertItem(row++, new SnippetRowItem(records, record));
    }
    while (row < list.count())
        take_row(list, list.count() - 1);
}

std::optional<int> row_of_record(const QListWidget &list, qsizetype record)
{
    const int row = first_row_from(list, record);
    if (row < list.count() && row_record(list.item(row)) == record)
        return row;
    return std::nullopt;
}

void put_snippet_row(QListWidget &list, const SnippetRecords &records, qsizetype record)
{
    const QSignalBlocker quiet(&list);
    const int place = first_row_from(list, record);
    QListWidgetItem *item = list.item(place);
    if (row_record(item) != record) {
        list.insertItem(place, new SnippetRowItem(records, record));
        return;
    }
    // Given its name, which tells the list to draw the row again; the tooltip is read when shown.
    item->setText(records[record].value("name").toString());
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
    // The rows of deleted records, as runs of neighbours: each run goes at once, as taking out
    // thousands of rows one by one moved every later row each time.
    QList<std::pair<int, int>> runs; // first row, number of rows
    for (int row = first_row_from(list, sorted.first()); row < list.count(); ++row) {
        QListWidgetItem *item = list.item(row);
        const qsizetype record = row_record(item);
        const auto later = std::lower_bound(sorted.cbegin(), sorted.cend(), record);
        if (later != sorted.cend() && *later == record) {
            if (!runs.isEmpty() && runs.last().first + runs.last().second == row)
                ++runs.last().second;
            else
                runs.append({row, 1});
            continue;
        }
        // Moved up by the number of deleted records before it.
        item->setData(RECORD_INDEX_ROLE, record - (later - sorted.cbegin()));
    }
    const QSignalBlocker quiet(&list);
    for (auto run = runs.crbegin(); run != runs.crend(); ++run)
        take_rows(list, run->first, run->second);
}

} // namespace app
