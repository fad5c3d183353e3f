/*
 * An event filter, owned by the list it watches, lets focus return to a list with no current row
 * without Qt making a row current. Only focus coming back through window activation or a closing
 * popup is handled; a Tab or click passes through unchanged.
 */
#include "list_focus.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace app {

namespace {

class NoRowOnFocus final : public QObject {
public:
    explicit NoRowOnFocus(QAbstractItemView &list) : QObject(&list), list_(list) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || list_.currentIndex().isValid())
            return QObject::eventFilter(watched, event);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            return QObject::eventFilter(watched, event);
        // The list takes the focus as usual, with the row Qt picks put back unannounced.
        const QSignalBlocker quiet_list(list_);
        const QSignalBlocker quiet_selection(list_.selectionModel());
        // Calling event directly skips the event filters, so this one is not entered again;
        // returning true below keeps the list from getting the event a second time.
        static_cast<QObject &>(list_).event(event);
        list_.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return true;
    }

private:
    QAbstractItemView &list_;
};

} // namespace

void keep_no_current_row_on_focus(QAbstractItemView &list)
{
    list.installEventFilter(new NoRowOnFocus(list));
}

} // namespace app
