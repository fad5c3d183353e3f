#include "emoji/emoji_key_filter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace shellview {
namespace {

const QString EMOJI_BUTTON = QStringLiteral("emojiBtn");

// The emoji buttons of a page's content layout, in layout order; those the page hides are not on
// it (the results page keeps the buttons that the search in force does not need).
QList<QPushButton *> page_buttons(const QScrollArea *page)
{
    QList<QPushButton *> buttons;
    const QWidget *content = page ? page->widget() : nullptr;
    const QLayout *layout = content ? content->layout() : nullptr;
    if (!layout)
        return buttons;
    for (int i = 0; i < layout->count(); ++i) {
        auto *button = qobject_cast<QPushButton *>(layout->itemAt(i)->widget());
        if (button && !button->isHidden() && button->objectName() == EMOJI_BUTTON)
            buttons.append(button);
    }
    return buttons;
}

} // namespace

EmojiKeyFilter::EmojiKeyFilter(QObject *parent, const QList<QPushButton *> &category_buttons, QStackedWidget *stack,
                               int cols)
    : QObject(parent), category_buttons_(category_buttons), stack_(stack), cols_(cols)
{
}

QList<QPushButton *> EmojiKeyFilter::emoji_buttons() const
{
    return page_buttons(qobject_cast<QScrollArea *>(stack_->currentWidget()));
}

void EmojiKeyFilter::install_on_page(QScrollArea *page)
{
    for (QPushButton *button : page_buttons(page))
        button->installEventFilter(this);
}

void EmojiKeyFilter::focus(QPushButton *button)
{
    button->setFocus();
    bring_into_view(button);
}

void EmojiKeyFilter::bring_into_view(QPushButton *button)
{
    // Margins of 0 instead of Qt's 50: a button already in view does not scroll the page.
    if (auto *page = qobject_cast<QScrollArea *>(stack_->currentWidget()))
        page->ensureWidgetVisible(button, 0, 0);
}

bool EmojiKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button)
        return false;
    // Tab into the page from outside it, as Shift+Tab from the search field to the page's last
    // emoji, scrolls nothing by itself: the focus ring stayed out of sight.
    if (event->type() == QEvent::FocusIn && button->objectName() == EMOJI_BUTTON) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            bring_into_view(button);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // Modifiers do not matter: Shift+Right moves as Right does, Ctrl+Enter clicks as Enter does.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
    if (const qsizetype index = category_buttons_.indexOf(button); index >= 0)
        return category_key(int(index), key);
    if (button->objectName() == EMOJI_BUTTON)
        return grid_key(button, key);
    return false;
}

// Left and Right select the neighbouring category at once; the row does not wrap.
bool EmojiKeyFilter::category_key(int index, int key)
{
    const auto select = [this](int to) {
        category_buttons_[to]->setFocus();
        category_buttons_[to]->click();
        return true;
    };
    if (key == Qt::Key_Right && index < category_buttons_.size() - 1)
        return select(index + 1);
    if (key == Qt::Key_Left && index > 0)
        return select(index - 1);
    if (key == Qt::Key_Down) {
        const QList<QPushButton *> buttons = emoji_buttons();
        if (!buttons.isEmpty()) {
            focus(buttons.first());
            return true;
        }
    }
    return false;
}

// The rows of the page shown that are in view at once; at least one.
int EmojiKeyFilter::page_rows(const QList<QPushButton *> &buttons) const
{
    const auto *page = qobject_cast<const QScrollArea *>(stack_->currentWidget());
    if (!page || buttons.size() <= cols_)
        return 1;
    const int pitch = buttons[cols_]->y() - buttons.first()->y();
    return pitch > 0 ? std::max(1, page->viewport()->height() / pitch) : 1;
}

// Right and Left run on across row ends; Down and Up keep the column and stop at the grid's
// edge, except that Up from the top row goes to the first category without selecting it.
bool EmojiKeyFilter::grid_key(QPushButton *button, int key)
{
    const QList<QPushButton *> buttons = emoji_buttons();
    const qsizetype index = buttons.indexOf(button);
    if (index < 0)
        return false;
    qsizetype to = -1;
    switch (key) {
    case Qt::Key_Right: to = index + 1; break;
    case Qt::Key_Left: to = index - 1; break;
    case Qt::Key_Down: to = index + cols_; break;
    case Qt::Key_Up:
        if (index < cols_) {
            if (category_buttons_.isEmpty())
                return false;
            category_buttons_.first()->setFocus();
            return true;
        }
        to = index - cols_;
        break;
    // The page keys and Home and End move the focus with the view: left to the scroll area, they
    // scrolled the focused button out of sight, and Return then picked an emoji nobody could see.
    case Qt::Key_PageUp: to = std::max(index % cols_, index - cols_ * page_rows(buttons)); break;
    case Qt::Key_PageDown:
        to = index + cols_ * page_rows(buttons);
        while (to >= buttons.size())
            to -= cols_; // the column's lowest button
        break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = buttons.size() - 1; break;
    default: return false;
    }
    if (to < 0 || to >= buttons.size())
        return false;
    focus(buttons[to]);
    return true;
}

} // namespace shellview
