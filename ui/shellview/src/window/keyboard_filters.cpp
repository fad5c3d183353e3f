/*
 * Keyboard and focus filters. ListNavFilter steps Tab and Shift+Tab through a list widget's rows
 * and sends focus out of its top to a plus button. PlusBtnFilter sends Down from that button back
 * into the list. FocusWithinFilter mirrors focus entering or leaving inner widgets as a
 * focusWithin style hook on their frame.
 */
#include "window/keyboard_filters.h"

#include <commonwidgets/style_hooks.h>

#include <QKeyEvent>
#include <QListWidget>

namespace shellview::detail {

ListNavFilter::ListNavFilter(QObject *parent, QWidget *plus_btn) : QObject(parent), plus_btn_(plus_btn)
{
}

bool ListNavFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QListWidget *>(watched);
    if (!list)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // A list that gains focus with rows but no current row selects its first row; the focus
        // event still goes on to the list.
        if (list->count() > 0 && list->currentRow() < 0)
            list->setCurrentRow(0);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto *key = static_cast<QKeyEvent *>(event);
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    const int cur = list->currentRow();
    // Leaving upwards goes to the plus button when there is one, else takes Qt's usual course.
    const auto to_plus_button = [this] {
        if (!plus_btn_)
            return false;
        plus_btn_->setFocus();
        return true;
    };

    if (key->key() == Qt::Key_Tab && !shift) {
        if (cur < 0) {
            list->setCurrentRow(0);
            return true;
        }
        // Tab steps down while a row lies below. On the last row it falls through to Qt's focus
        // chain; for example, with 3 rows, Tab on row 2 leaves the list.
        if (cur < list->count() - 1) {
            list->setCurrentRow(cur + 1);
            return true;
        }
        return false;
    }
    // Shift+Tab arrives as Backtab, or as Tab with Shift. Either steps up a row, and from row 0 or
    // no row it leaves upwards.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (cur > 0) {
            list->setCurrentRow(cur - 1);
            return true;
        }
        return to_plus_button();
    }
    if (key->key() == Qt::Key_Up && cur <= 0)
        return to_plus_button();
    return false;
}

PlusBtnFilter::PlusBtnFilter(QObject *parent, QListWidget *list_widget) : QObject(parent), list_(list_widget)
{
}

bool PlusBtnFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Down || !list_)
        return false;
    // Down moves focus into the list, picks its first row when none is current, and is consumed.
    list_->setFocus();
    if (list_->count() > 0 && list_->currentRow() < 0)
        list_->setCurrentRow(0);
    return true;
}

FocusWithinFilter::FocusWithinFilter(QWidget *frame, const QList<QWidget *> &inner) : QObject(frame), frame_(frame)
{
    for (QWidget *widget : inner)
        widget->installEventFilter(this);
}

bool FocusWithinFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const bool on = event->type() == QEvent::FocusIn;
    const QVariant current = frame_->property("focusWithin");
    // The hook is set only when the frame's focusWithin property is missing or differs from the
    // new state.
    if (!current.isValid() || current.toBool() != on) {
        commonwidgets::set_style_hook(frame_, "focusWithin", on);
    }
    // Every event passes on, so the inner widgets still handle their own focus changes.
    return false;
}

} // namespace shellview::detail
