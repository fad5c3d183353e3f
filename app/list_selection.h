#pragma once
// A list's current row and selected rows, kept so that a change the user takes back (Cancel in
// the question about unsaved changes) can be put back exactly.

#include <QList>

class QListWidget;

namespace app {

struct ListSelection {
    int current = -1;
    QList<int> selected;
};

ListSelection selection_of(const QListWidget &list);
// Puts the selection back without emitting the list's signals; rows the list no longer has are
// left out.
void restore_selection(QListWidget &list, const ListSelection &selection);

} // namespace app
