// The groups and snippets columns: title rows with plus and delete-selected buttons, the lists,
// the groups footer and the snippet filter field.
#include "shellview/main_ui.h"
#include "window/plus_button.h"
#include "window/window_images.h"

#include <resources/program_version.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shellview {
namespace {

// A column of fixed width whose items stack without gaps.
struct ListColumn {
    QWidget *widget;
    QVBoxLayout *layout;
};

ListColumn list_column(const QString &obj_name, int width)
{
    auto *column = new QWidget;
    column->setObjectName(obj_name);
    column->setFixedWidth(width);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return {column, layout};
}

QLabel *column_title(const QString &text)
{
    auto *title = new QLabel(text);
    title->setObjectName(QStringLiteral("colTitle"));
    return title;
}

// Hidden until the start program has a selection to delete; the delete icon, else a wastebasket.
QPushButton *delete_selected_button(const QString &obj_name, const QString &tooltip)
{
    auto *button = new QPushButton;
    button->setObjectName(obj_name);
    button->setFixedSize(36, 36);
    button->setToolTip(tooltip);
    const QIcon icon = _icon(QStringLiteral("Delete"), 16);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setIconSize(QSize(16, 16));
    } else {
        button->setText(QStringLiteral("\U0001F5D1"));
    }
    // Its room in the title row is kept while it is hidden, so a column narrowed to what its
    // controls need (on a small screen) still has room for the title when the button shows.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
    return button;
}

QPushButton *plus_button(const QString &obj_name)
{
    auto *button = new detail::PlusButton;
    button->setObjectName(obj_name);
    button->setFixedSize(36, 36);
    return button;
}

// Both columns' title rows share one object name, so one style rule covers them.
QWidget *title_row(QLabel *title, QPushButton *delete_button, QPushButton *add_button)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("colHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(28, 18, 16, 8);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(delete_button);
    layout->addWidget(add_button);
    return row;
}

QListWidget *list_widget(const QString &obj_name)
{
    auto *list = new QListWidget;
    list->setObjectName(obj_name);
    // A long name ends in an ellipsis within the column rather than widening the list sideways.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

// The search glyph and the frameless field in one 40 px box.
QWidget *filter_row(QLineEdit *field)
{
    auto *wrapper = new QWidget;
    wrapper->setObjectName(QStringLiteral("filterWrapper"));
    auto *wrapper_layout = new QHBoxLayout(wrapper);
    wrapper_layout->setContentsMargins(8, 4, 8, 10);

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("filterContainer"));
    box->setFixedHeight(40);
    auto *box_layout = new QHBoxLayout(box);
    box_layout->setContentsMargins(12, 0, 10, 0);
    box_layout->setSpacing(8);
    auto *glyph = new QLabel(QStringLiteral("\u2315"));
    glyph->setObjectName(QStringLiteral("filterIcon"));
    glyph->setFixedWidth(16);
    box_layout->addWidget(glyph);
    box_layout->addWidget(field);
    wrapper_layout->addWidget(box);
    return wrapper;
}

} // namespace

QWidget *MainUI::_make_groups_col()
{
    const auto [column, layout] = list_column(QStringLiteral("groupsColumn"), 300);
    groupTitle = column_title(QStringLiteral("Groups"));
    btnDeleteSelectedGroups =
        delete_selected_button(QStringLiteral("btnDeleteSelectedGroups"), QStringLiteral("Delete selected groups"));
    btnAddGroup = plus_button(QStringLiteral("btnAddGroup"));
    layout->addWidget(title_row(groupTitle, btnDeleteSelectedGroups, btnAddGroup));
    groupList = list_widget(QStringLiteral("groupList"));
    layout->addWidget(groupList, 1);
    layout->addWidget(_make_groups_footer());
    return column;
}

QWidget *MainUI::_make_groups_footer()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("groupsFooter"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 14);
    layout->setSpacing(8);

    _giftIcon = new QLabel(QStringLiteral("\u2191"));
    _giftIcon->setObjectName(QStringLiteral("giftIcon"));
    _giftIcon->hide();
    updateButton = new QPushButton(QStringLiteral("New version available!"));
    updateButton->setObjectName(QStringLiteral("updateButton"));
    updateButton->setMinimumWidth(160);
    updateButton->hide();
    versionLabel = new QLabel(QLatin1Char('v') + resources::program_version());
    versionLabel->setObjectName(QStringLiteral("versionLabel"));

    layout->addWidget(_giftIcon);
    layout->addWidget(updateButton);
    layout->addStretch();
    layout->addWidget(versionLabel);
    return row;
}

QWidget *MainUI::_make_snippets_col()
{
    const auto [column, layout] = list_column(QStringLiteral("snippetsColumn"), 330);
    snippetTitle = column_title(QStringLiteral("Snippets"));
    btnDeleteSelectedSnippets =
        delete_selected_button(QStringLiteral("btnDeleteSelectedSnippets"), QStringLiteral("Delete selected snippets"));
    btnAddSnippet = plus_button(QStringLiteral("btnAddSnippet"));
    layout->addWidget(title_row(snippetTitle, btnDeleteSelectedSnippets, btnAddSnippet));

    filterBar = new QLineEdit;
    filterBar->setObjectName(QStringLiteral("filterBar"));
    filterBar->setPlaceholderText(QStringLiteral("Filter snippets..."));
    filterBar->setFrame(false);
    filterBar->setFixedHeight(40);
    layout->addWidget(filter_row(filterBar));

    snippetList = list_widget(QStringLiteral("snippetList"));
    layout->addWidget(snippetList, 1);
    return column;
}

} // namespace shellview
