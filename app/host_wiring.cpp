// What the main window's controls do: the lists and their buttons, the editor column's fields, and
// the menus of the group selector, the font and size boxes and the settings button.

#include "host_window.h"
#include "list_focus.h"
#include "plain_tip.h"
#include "short_rows.h"
#include "snippet_library.h"
#include "snippet_rows.h"

#include <commonwidgets/drawn_start.h>
#include <hotkeys/word_fonts.h>
#include <shellview/body_format.h>

#include <QAction>
#include <QActionGroup>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace app {

namespace {

// The sizes Word offers in its size box.
const QList<double> MENU_SIZES = {8, 9, 10, 10.5, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QString size_text(double size)
{
    return QString::number(size, 'g', 4);
}

// The font names offered: Word's own list where Word runs (so a snippet uses fonts Word knows),
// else the system's families.
QStringList font_names()
{
    if (const std::optional<QStringList> word = hotkeys::get_word_font_names(); word && !word->isEmpty())
        return *word;
    return QFontDatabase::families();
}

// Delete in a list deletes its selected rows.
class DeleteKeyFilter final : public QObject {
public:
    DeleteKeyFilter(QObject *parent, std::function<void()> on_delete)
        : QObject(parent), on_delete_(std::move(on_delete))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            on_delete_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> on_delete_;
};

} // namespace

void HostWindow::wire_columns()
{
    for (QListWidget *list : {groupList, snippetList}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Every row is one line of text: a long list is laid out without measuring each row.
        list->setUniformItemSizes(true);
        draw_rows_short(*list);
        keep_no_current_row_on_focus(*list);
    }
    connect(groupList, &QListWidget::currentItemChanged, this, &HostWindow::on_group_row);
    connect(groupList, &QListWidget::itemDoubleClicked, this, &HostWindow::rename_group);
    connect(snippetList, &QListWidget::currentItemChanged, this, &HostWindow::on_snippet_row);
    for (QListWidget *list : {groupList, snippetList}) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            update_delete_selected_buttons();
            settle_timer_.start();
        });
    }
    groupList->installEventFilter(new DeleteKeyFilter(this, [this] { delete_selected_groups(); }));
    snippetList->installEventFilter(new DeleteKeyFilter(this, [this] {
        // With no row selected there is nothing to delete: the form, which may hold a new
        // snippet being written, stays as it is. A row selected alone need not be the open
        // snippet (Ctrl with the arrows or a click moves the current row without selecting it),
        // and the row the user sees selected is the one that goes.
        const QList<QListWidgetItem *> selected = snippetList->selectedItems();
        if (selected.size() == 1 && row_record(selected.first()) == current_)
            delete_current_snippet();
        else if (!selected.isEmpty())
            delete_selected_snippets();
    }));
    // F2 renames the current group, as in a file manager.
    auto *rename = new QShortcut(QKeySequence(Qt::Key_F2), groupList);
    rename->setContext(Qt::WidgetShortcut);
    connect(rename, &QShortcut::activated, this, [this] { rename_group(groupList->currentItem()); });

    connect(btnAddGroup, &QPushButton::clicked, this, &HostWindow::add_group);
    connect(btnAddSnippet, &QPushButton::clicked, this, &HostWindow::add_snippet);
    connect(btnDeleteSelectedGroups, &QPushButton::clicked, this, &HostWindow::delete_selected_groups);
    connect(btnDeleteSelectedSnippets, &QPushButton::clicked, this, &HostWindow::delete_selected_snippets);
    filterBar->setPlaceholderText(QStringLiteral("Search snippets (Ctrl+K)"));
    connect(filterBar, &QLineEdit::textChanged, this, &HostWindow::filter_snippets);
}

void HostWindow::wire_form()
{
    connect(btnEdit, &QPushButton::clicked, this, &HostWindow::save_snippet);
    connect(btnDelete, &QPushButton::clicked, this, &HostWindow::delete_current_snippet);
    connect(comboGroupBtn, &QPushButton::clicked, this, &HostWindow::choose_group);
    connect(cmdKey2, &QLineEdit::textChanged, this, &HostWindow::show_full_command);
    connect(_fontBtn, &QPushButton::clicked, this, &HostWindow::choose_font);
    connect(_sizeBtn, &QPushButton::clicked, this, &HostWindow::choose_size);
}

void HostWindow::popup_under(QMenu &menu, QWidget *anchor)
{
    menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void HostWindow::choose_group()
{
    QMenu menu(this);
    menu.ensurePolished();
    menu.setToolTipsVisible(true);
    auto *choices = new QActionGroup(&menu);
    // A long name is shortened, so the menu stays on the screen and no name runs off its edge,
    // and an "&" is shown as written rather than taken for a shortcut mark; the choice is the name.
    const int room = std::min(2 * comboGroupBtn->width(), screen()->availableGeometry().width() / 2);
    for (const QString &name : visible_groups()) {
        const QString shown = commonwidgets::elided_start(menu.fontMetrics(), name, room);
        QAction *action = menu.addAction(QString(shown).replace(u'&', QStringLiteral("&&")));
        action->setData(name);
        if (shown != name)
            action->setToolTip(plain_tip(name));
        action->setCheckable(true);
        action->setChecked(name == comboGroupBtn->text());
        choices->addAction(action);
    }
    if (menu.isEmpty())
        return;
    menu.setMinimumWidth(comboGroupBtn->width());
    connect(&menu, &QMenu::triggered, this,
            [this](QAction *action) { comboGroupBtn->setText(action->data().toString()); });
    popup_under(menu, comboGroupBtn);
}

void HostWindow::choose_font()
{
    QMenu menu(this);
    for (const QString &family : font_names()) {
        QAction *action = menu.addAction(family);
        action->setCheckable(true);
        action->setChecked(family == _fontBtn->text());
    }
    connect(&menu, &QMenu::triggered, this, [this](QAction *action) {
        shellview::apply_body_family(bodyField, action->text());
        _fontBtn->setText(action->text());
    });
    popup_under(menu, _fontBtn);
}

void HostWindow::choose_size()
{
    QMenu menu(this);
    for (const double size : MENU_SIZES) {
        QAction *action = menu.addAction(size_text(size));
        action->setData(size);
        action->setCheckable(true);
        action->setChecked(size_text(size) == _sizeBtn->text());
    }
    connect(&menu, &QMenu::triggered, this, [this](QAction *action) {
        const double size = action->data().toDouble();
        shellview::apply_body_size(bodyField, size);
        _sizeBtn->setText(size_text(size));
    });
    popup_under(menu, _sizeBtn);
}

void HostWindow::_on_size_selected(double size)
{
    shellview::apply_body_size(bodyField, size);
    _sizeBtn->setText(size_text(size));
}

void HostWindow::show_settings_menu()
{
    QMenu menu(this);
    auto *themes = new QActionGroup(&menu);
    QAction *light = menu.addAction(QStringLiteral("Light theme"));
    QAction *dark = menu.addAction(QStringLiteral("Dark theme"));
    for (QAction *action : {light, dark}) {
        action->setCheckable(true);
        themes->addAction(action);
    }
    (dark_ ? dark : light)->setChecked(true);
    connect(light, &QAction::triggered, this, [this] { set_dark_theme(false); });
    connect(dark, &QAction::triggered, this, [this] { set_dark_theme(true); });
    popup_under(menu, btnSettings);
}

} // namespace app
