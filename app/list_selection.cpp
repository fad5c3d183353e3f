#include "list_selection.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace app {

ListSelection selection_of(const QListWidget &list)
{
    ListSelection selection;
    selection.current = list.currentRow();
    for (const QModelIndex &index : list.selectionModel()->selectedIndexes())
        selection.selected.append(index.row());
    return selection;
}

void restore_selection(QListWidget &list, const ListSelection &selection)
{
    const QSignalBlocker quiet(list);
    QItemSelectionModel *model = list.selectionModel();
    const auto index_of = [&](int row) { return list.model()->index(row, 0); };
    model->setCurrentIndex(index_of(selection.current), QItemSelectionModel::NoUpdate);
    // One range for each run of neighbouring rows: the selection model compares every range with
    // every other, so a range for each of the 50,000 rows Ctrl+A selected froze the window.
    QList<int> selected = selection.selected;
    std::sort(selected.begin(), selected.end());
    QItemSelection rows;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const int first = selected[i];
        while (i + 1 < selected.size() && selected[i + 1] <= selected[i] + 1)
            ++i;
        const int last = std::min(selected[i], int(list.count()) - 1);
        if (first >= 0 && first <= last)
            rows.select(index_of(first), index_of(last));
    }
    model->select(rows, QItemSelectionModel::ClearAndSelect);
}

} // namespace app
