// The window's Tab ring, the list columns' keyboard filters and the initial focus.
#include "shellview/main_ui.h"
#include "window/keyboard_filters.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace shellview {

void MainUI::_setup_tab_order()
{
    // A click focuses the editor and the filter field; Tab never does (Ctrl+K reaches the filter).
    bodyField->setFocusPolicy(Qt::ClickFocus);
    filterBar->setFocusPolicy(Qt::ClickFocus);

    _grpListFilter = new detail::ListNavFilter(this, btnAddGroup);
    groupList->installEventFilter(_grpListFilter);
    _grpPlusFilter = new detail::PlusBtnFilter(this, groupList);
    btnAddGroup->installEventFilter(_grpPlusFilter);
    _snpListFilter = new detail::ListNavFilter(this, btnAddSnippet);
    snippetList->installEventFilter(_snpListFilter);
    _snpPlusFilter = new detail::PlusBtnFilter(this, snippetList);
    btnAddSnippet->installEventFilter(_snpPlusFilter);

    const QList<QWidget *> chain{btnAddGroup, groupList,    btnAddSnippet,    snippetList, nameField,   comboGroupBtn,
                                 btnEdit,     btnDelete,    descriptionField, cmdKey1,     cmdKey2,     btnHelp,
                                 btnIdea,     btnCommunity, btnSettings,      btnProfile,  updateButton};
    for (QWidget *widget : chain)
        widget->setFocusPolicy(Qt::StrongFocus);

    // The widgets beside the ring get their places too, else the links leave them wherever they
    // fall (a shown delete-selected button between a plus button and its list, Tab from the filter
    // field back to the groups column): each delete button before its plus button, as on the
    // screen, and the filter field before the list it filters. Tab passes over the filter field
    // (it takes clicks only) and over hidden buttons.
    QList<QWidget *> order = chain;
    order.insert(order.indexOf(btnAddGroup), btnDeleteSelectedGroups);
    order.insert(order.indexOf(btnAddSnippet), btnDeleteSelectedSnippets);
    order.insert(order.indexOf(snippetList), filterBar);
    // A ring: Tab from the last goes on to the first.
    for (qsizetype i = 0; i < order.size(); ++i)
        setTabOrder(order[i], order[(i + 1) % order.size()]);

    // When the window first comes up, no field or button holds the focus, even one that the
    // start program focused after _build_ui.
    QTimer::singleShot(0, this, [this] { setFocus(); });
}

} // namespace shellview
