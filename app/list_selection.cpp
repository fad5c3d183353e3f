#include "list_selection.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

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
    QItemSelection rows;
    for (const int row : selection.selected) {
        if (row >= 0 && row < list.count())
            rows.select(index_of(row), index_of(row));
    }
    model->select(rows, QItemSelectionModel::ClearAndSelect);
}

} // namespace app
