/*
 * An event filter shared by the tab buttons. A key press on one of btns_ focuses a neighbour and
 * clicks it, so the tab switches as focus moves. Down focuses the first widget of the actions
 * container's layout.
 */
#include "card/tab_btn_filter.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace musedeck {

TabBtnFilter::TabBtnFilter(QObject *parent, const QList<QPushButton *> &btns, QWidget *actions_container)
    : QObject(parent), btns_(btns), container_(actions_container)
{
}

bool TabBtnFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Events on any object that is not in btns_ give -1 and pass through unfiltered.
    const qsizetype idx = btns_.indexOf(qobject_cast<QPushButton *>(watched));
    if (idx < 0)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const auto move_to = [this](qsizetype to) {
        btns_[to]->setFocus(Qt::TabFocusReason);
        btns_[to]->click();
        return true;
    };
    if (key == Qt::Key_Right && idx < btns_.size() - 1)
        return move_to(idx + 1);
    if (key == Qt::Key_Left && idx > 0)
        return move_to(idx - 1);
    if (key == Qt::Key_Down) {
        QLayout *layout = container_->layout();
        // An empty layout, or a first item with no widget, lets Down pass on.
        QWidget *first = layout && layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
        if (first) {
            first->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace musedeck
