#include "host_window.h"

#include "logging.h"
#include "profile_store.h"
#include "snippet_library.h"
#include "snippet_rows.h"
#include "theme_choice.h"

#include <gatehouse/session.h>
#include <musedeck/open_ai_panel.h>
#include <shellview/app_theme.h>
#include <shellview/body_text.h>

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace app {

HostWindow::HostWindow(SnippetLibrary &library, bool dark, std::unique_ptr<HostPrompts> prompts)
    : library_(library), listener_host_(library), prompts_(std::move(prompts)), dark_(dark)
{
    setWindowTitle(QStringLiteral("Zub Snippets"));
    shellview::apply_app_theme(dark_);
    _build_ui();
    wire_header();
    wire_columns();
    wire_form();
    connect(&library_, &SnippetLibrary::snippets_changed, this, &HostWindow::library_reloaded);
    connect(&library_, &SnippetLibrary::edits_not_saved, this, &HostWindow::edits_not_saved);
    connect(&library_, &SnippetLibrary::edits_written, this, &HostWindow::edits_written);
    settle_timer_.setSingleShot(true);
    settle_timer_.setInterval(0);
    connect(&settle_timer_, &QTimer::timeout, this, &HostWindow::remember_selection);

    const QStringList groups = visible_groups();
    show_groups(groups.isEmpty() ? QString() : groups.first());
    load_form(-1);
    show_time_saved();

    if (const std::optional<gatehouse::Session> session = gatehouse::read_session())
        signed_in_email_ = session->email;
    const std::optional<profile::ProfileValues> stored = read_stored_profile(signed_in_email_);
    set_first_name(stored && stored->first_name.isString() ? stored->first_name.toString() : QString());
}

HostWindow::~HostWindow() = default;

// ---- Lists ----

QStringList HostWindow::visible_groups() const
{
    return library_.index().group_names(library_.groups());
}

LibraryEdit HostWindow::current_library() const
{
    return {visible_groups(), library_.records()};
}

void HostWindow::show_groups(const QString &select)
{
    {
        // Refilling the list is not the user's choice of a group.
        const QSignalBlocker quiet(groupList);
        groupList->clear();
        for (const QString &name : visible_groups()) {
            auto *item = new QListWidgetItem(name, groupList);
            if (name == select)
                groupList->setCurrentItem(item);
        }
    }
    group_ = groupList->currentItem() ? groupList->currentItem()->text() : QString();
    update_delete_selected_buttons();
    show_snippets(current_);
}

QList<qsizetype> HostWindow::snippets_to_show(qsizetype select) const
{
    const QString filter = filterBar->text().trimmed();
    if (filter.isEmpty())
        return library_.index().in_group(group_);
    if (!group_texts_) {
        group_texts_.emplace();
        for (const qsizetype index : library_.index().in_group(group_))
            group_texts_->append({index, filter_texts(library_.records()[index])});
    }
    QList<qsizetype> wanted;
    for (const GroupSnippet &snippet : *group_texts_) {
        if (snippet.record == select || matches_filter(snippet.texts, filter))
            wanted.append(snippet.record);
    }
    return wanted;
}

void HostWindow::show_snippets(qsizetype select)
{
    group_texts_.reset();
    fill_snippet_rows(*snippetList, library_.records(), snippets_to_show(select));
    make_current(select);
    rows_changed();
}

void HostWindow::filter_snippets()
{
    change_snippet_rows(*snippetList, library_.records(), snippets_to_show(current_));
    make_current(current_);
    rows_changed();
}

bool HostWindow::groups_outdated() const
{
    const QStringList groups = visible_groups();
    if (groups.size() != groupList->count())
        return true;
    for (int row = 0; row < groups.size(); ++row) {
        if (groupList->item(row)->text() != groups[row])
            return true;
    }
    return false;
}

void HostWindow::show_snippet_row(qsizetype index, bool follow)
{
    group_texts_.reset();
    const SnippetRecord &record = library_.records()[index];
    const QString group = group_of(record);
    if (groups_outdated() || (follow && group != group_)) {
        if (follow)
            group_ = group;
        show_groups(group_);
        return;
    }
    // A snippet followed stays in view whatever the filter, as the open snippet does.
    if (group != group_ || (!follow && !matches_filter(record, filterBar->text()))) {
        remove_snippet_row(*snippetList, index);
    } else {
        put_snippet_row(*snippetList, library_.records(), index);
        if (follow)
            make_current(index);
    }
    rows_changed();
}

void HostWindow::show_deletion(const QList<qsizetype> &deleted)
{
    group_texts_.reset();
    if (groups_outdated()) {
        const QStringList groups = visible_groups();
        if (!groups.contains(group_))
            group_ = groups.isEmpty() ? QString() : groups.first();
        show_groups(group_);
        return;
    }
    follow_deleted_records(*snippetList, deleted);
    make_current(current_);
    rows_changed();
}

void HostWindow::make_current(qsizetype record)
{
    if (row_record(snippetList->currentItem()) == record)
        return;
    if (const std::optional<int> row = row_of_record(*snippetList, record)) {
        const QSignalBlocker quiet(snippetList);
        snippetList->setCurrentRow(*row, QItemSelectionModel::ClearAndSelect);
    }
}

void HostWindow::rows_changed()
{
    update_delete_selected_buttons();
    remember_selection();
}

void HostWindow::on_group_row(QListWidgetItem *current)
{
    if (!current || current->text() == group_)
        return;
    const QString chosen = current->text();
    settle_timer_.stop(); // the selection this change made is not settled before the question
    if (!leave_snippet()) {
        put_back_selection();
        return;
    }
    // Saving may have filled the list anew: the row is found by its name.
    group_ = chosen;
    clear_filter();
    load_form(-1);
    show_groups(group_);
}

void HostWindow::on_snippet_row(QListWidgetItem *current)
{
    qsizetype chosen = row_record(current);
    if (!current || chosen == current_)
        return;
    const SnippetFields wanted = fields_of(library_.records()[chosen]);
    settle_timer_.stop();
    if (!leave_snippet()) {
        put_back_selection();
        return;
    }
    // The file may have been read again while the question was open, and its records moved.
    chosen = find_snippet(library_.records(), wanted, chosen);
    load_form(chosen);
    // The row chosen is the current one, unless a save in between filled the list anew.
    if (row_record(snippetList->currentItem()) == chosen)
        remember_selection();
    else
        show_snippets(chosen);
}

void HostWindow::remember_selection()
{
    settle_timer_.stop();
    settled_groups_ = selection_of(*groupList);
    settled_snippets_ = selection_of(*snippetList);
}

void HostWindow::put_back_selection()
{
    const auto put_back = [this] {
        restore_selection(*groupList, settled_groups_);
        restore_selection(*snippetList, settled_snippets_);
        update_delete_selected_buttons();
        settle_timer_.stop();
    };
    put_back();
    QTimer::singleShot(0, this, put_back);
}

void HostWindow::clear_filter()
{
    const QSignalBlocker quiet(filterBar);
    filterBar->clear();
}

void HostWindow::update_delete_selected_buttons()
{
    btnDeleteSelectedGroups->setVisible(!groupList->selectedItems().isEmpty());
    btnDeleteSelectedSnippets->setVisible(snippetList->selectedItems().size() > 1);
}

// ---- Storing ----

bool HostWindow::store(const LibraryEdit &edit)
{
    pending_saves_.clear();
    return library_stored(library_.store(edit.groups, edit.records));
}

bool HostWindow::library_stored(bool stored)
{
    if (!stored) {
        prompts_->tell_problem(this, QStringLiteral("Not saved"),
                               QStringLiteral("The snippet library %1 is not open for writing.").arg(library_.path()));
        return false;
    }
    close_refused_ = false; // a new edit is worth keeping the window for again
    show_time_saved();
    return true;
}

void HostWindow::show_time_saved()
{
    timeSavedLabel->setText(time_saved_text(library_.index().characters_saved()));
}

void HostWindow::edits_not_saved(const QString &why, bool taken_back)
{
    // The snippet saved shows the user's edits as unsaved again, those typed since too. A save
    // the file could not take yet stays on its way, and is put back if it is taken back later.
    if (taken_back) {
        if (!pending_saves_.isEmpty()) {
            current_ = pending_saves_.first().index;
            loaded_ = pending_saves_.first().loaded;
            baseline_ = pending_saves_.first().baseline;
        }
        pending_saves_.clear();
    }
    edits_taken_back_ = taken_back;
    // Told once the version read instead is shown, unless the window has closed meanwhile: the user
    // chose to close without the edits, and a message shown then would keep the program running
    // with no window once dismissed.
    QTimer::singleShot(0, this, [this, why] {
        if (!closed_)
            prompts_->tell_problem(this, QStringLiteral("Not saved"), why);
    });
}

void HostWindow::edits_written(qint64 last)
{
    pending_saves_.removeIf([last](const FormBeforeSave &save) { return save.edit <= last; });
}

void HostWindow::library_reloaded()
{
    show_time_saved();
    const bool edited = has_unsaved_changes();
    const bool was_stored = current_ >= 0;
    current_ = find_snippet(library_.records(), loaded_, current_, namesakes_);
    // The AI panel's review of the body was asked for this snippet as it was loaded. Gone, found
    // again only by its name (a namesake may stand in its place), or with another body, it is not
    // that snippet any more, and a suggestion for it must not land on what the form shows now.
    const auto reviewed_snippet_kept = [this] {
        if (current_ < 0)
            return false;
        const SnippetFields now = fields_of(library_.records()[current_]);
        return now.command == loaded_.command && now.body == loaded_.body;
    };
    if (was_stored && !reviewed_snippet_kept()) {
        if (auto *panel = musedeck::find_ai_panel(this))
            panel->snippet_changed_outside();
    }
    // The group shown may be gone (renamed or deleted by someone else, or a rename the file did
    // not take): the lists go to the open snippet's group, else to the first, where an empty form
    // loaded again below belongs.
    const QStringList groups = visible_groups();
    if (!groups.contains(group_))
        group_ = current_ >= 0 ? group_of(library_.records()[current_]) : groups.isEmpty() ? QString() : groups.first();
    if (current_ < 0) {
        if (!edited)
            load_form(-1, BodyOnLoad::Load, ReviewOnLoad::CallerDecides);
    } else if (const SnippetFields stored = fields_of(library_.records()[current_]); stored != loaded_) {
        // Without an edit the form shows the new version; with one it keeps the edit, and the
        // next save says what happened instead of writing the old fields back.
        if (!edited) {
            load_form(current_, BodyOnLoad::Load, ReviewOnLoad::CallerDecides);
        } else {
            changed_outside_ = stored;
            // A save the file did not take has been told about already.
            outside_change_told_ = edits_taken_back_;
        }
    }
    // A group box naming a gone group shows the snippet's group as stored, which a save keeps,
    // or for a new snippet the group shown, where a save puts it.
    if (!groups.contains(comboGroupBtn->text()) && (current_ >= 0 || !group_.isEmpty()))
        comboGroupBtn->setText(current_ >= 0 ? group_of(library_.records()[current_]) : group_);
    edits_taken_back_ = false;
    show_groups(group_);
}

// ---- The listener's calls ----

void HostWindow::increment_snippet_usage(const QString &trigger)
{
    listener_host_.increment_snippet_usage(trigger);
    show_time_saved();
}

bool HostWindow::set_clipboard_rich(const QString &html, const QString &text, std::function<void()> pasted,
                                    std::function<void()> gone, const std::function<void()> &at_due)
{
    return listener_host_.set_clipboard_rich(html, text, std::move(pasted), std::move(gone), at_due);
}

// ---- Window ----

void HostWindow::set_dark_theme(bool dark)
{
    dark_ = dark;
    shellview::apply_app_theme(dark_);
    remember_theme(dark_);
    if (auto *panel = musedeck::find_ai_panel(this))
        panel->set_theme(dark_);
}

void HostWindow::bring_to_front()
{
    closed_ = false;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    if (!leave_snippet()) {
        event->ignore();
        return;
    }
    // A save the file has not taken yet is written before the window goes. When the file does
    // not take it, the window stays and says why; closing again goes on without it.
    if (!edits_in_file() && !std::exchange(close_refused_, true)) {
        event->ignore();
        return;
    }
    closed_ = true;
    MainUI::closeEvent(event);
}

void HostWindow::resizeEvent(QResizeEvent *event)
{
    MainUI::resizeEvent(event);
    // Reported once the layout has placed the children for the new size.
    if (lc_app().isDebugEnabled())
        QTimer::singleShot(0, this, &HostWindow::report_control_places);
}

void HostWindow::report_control_places() const
{
    for (const QWidget *control :
         std::initializer_list<const QWidget *>{btnAddGroup, groupList, btnAddSnippet, snippetList, filterBar,
                                                nameField, comboGroupBtn, btnEdit, btnDelete, descriptionField, cmdKey2,
                                                bodyField, btnHelp, btnIdea, btnCommunity, btnSettings, _profileBtn}) {
        const QRect place(control->mapTo(this, QPoint(0, 0)), control->size());
        qCDebug(lc_app).noquote() << QStringLiteral("control %1 at %2,%3 %4x%5")
                                         .arg(control->objectName())
                                         .arg(place.x())
                                         .arg(place.y())
                                         .arg(place.width())
                                         .arg(place.height());
    }
}

void HostWindow::_open_musedeck()
{
    // The panel keeps these callbacks for its whole life, so they read and replace whatever body
    // is open when they are called. It reads the body as the user does: emoji and separator lines
    // as text, never as the object characters of their pictures.
    musedeck::open_ai_panel(
        this, [this] { return shellview::readable_body_text(bodyField); },
        [this](const QString &text) {
            // One undo step, so Ctrl+Z brings the body from before the AI's text back. The text is
            // plain: it takes no format of the body it replaces, whose last character (bold, a
            // link, a font of its own) would otherwise spread over all of it.
            QTextCursor cursor(bodyField->document());
            cursor.beginEditBlock();
            cursor.select(QTextCursor::Document);
            cursor.removeSelectedText();
            cursor.setBlockFormat(QTextBlockFormat());
            cursor.insertText(text, QTextCharFormat());
            cursor.endEditBlock();
        },
        dark_);
}

} // namespace app
