// The main window's editing of groups and snippets: the editor column's form, saving with its
// checks, adding, renaming and deleting, and the question about unsaved changes.

#include "host_window.h"
#include "shown_names.h"
#include "snippet_library.h"
#include "snippet_rows.h"

#include <commonwidgets/one_line.h>
#include <musedeck/open_ai_panel.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace app {

namespace {

QString deleting_the_snippet(const QString &name)
{
    return QStringLiteral("Delete the snippet %1? This cannot be undone.").arg(quoted_name(name));
}

// A one-line field's text as it is stored: as the field shows it, pasted line breaks as spaces.
QString field_text(const QLineEdit *field)
{
    return commonwidgets::one_line(field->text()).trimmed();
}

// The command as the form shows it: the "+" stands in its own box before the field. The field
// reads back (full_command) as the command the listener hears, so one whose first "+" cannot be
// left out ("++sig": a field holding "+sig" stands for "+sig") shows whole.
QString typed_part(const QString &stored)
{
    const QString command = full_command(stored);
    const QString rest = command.mid(1);
    return full_command(rest) == command ? rest : command;
}

// The characters a question's text field holds, as any line edit by default.
constexpr qsizetype ASKED_TEXT_CHARACTERS = 32767;

// A line edit holds at most maxLength() characters and shows a longer text cut to them.
bool cut_in(const QLineEdit *field, const QString &text)
{
    return text.size() > field->maxLength();
}

QString cut_text_tip(const QLineEdit *field, const QString &text)
{
    if (!cut_in(field, text))
        return {};
    return QStringLiteral("Shows the first %L1 of %L2 characters: a change here cannot be saved.")
        .arg(field->maxLength())
        .arg(text.size());
}

} // namespace

// ---- The form ----

QList<HostWindow::ShownField> HostWindow::shown_fields(const SnippetFields &fields) const
{
    return {{nameField, fields.name, QStringLiteral("name")},
            {descriptionField, fields.description, QStringLiteral("description")},
            {cmdKey2, typed_part(fields.command), QStringLiteral("command")}};
}

std::optional<QString> HostWindow::cut_field_problem(const SnippetFields &form) const
{
    const QList<ShownField> loaded = shown_fields(loaded_);
    const QList<ShownField> before = shown_fields(baseline_);
    const QList<ShownField> now = shown_fields(form);
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const auto &[field, text, what] = loaded[i];
        if (cut_in(field, text) && now[i].text != before[i].text) {
            return QStringLiteral("The %1 is %L2 characters long, more than the %L3 its field holds, so the field "
                                  "shows only its start, and saving a change to it would lose the rest. Undo the "
                                  "change to the %1 to save your other changes.")
                .arg(what)
                .arg(text.size())
                .arg(field->maxLength());
        }
    }
    return std::nullopt;
}

void HostWindow::load_form(qsizetype index, BodyOnLoad body, ReviewOnLoad review)
{
    const SnippetRecords &records = library_.records();
    const qsizetype shown = current_;
    current_ = index >= 0 && index < records.size() ? index : -1;
    loaded_ = current_ >= 0 ? fields_of(records[current_]) : SnippetFields{};
    namesakes_ = namesake_commands(records, library_.index(), {current_}).first();
    pending_saves_.clear();
    changed_outside_.reset();
    outside_change_told_ = false;
    SnippetFields fields = loaded_;
    if (current_ < 0)
        fields.group = group_;
    // The same snippet loaded again (after a save, or read again from the file) leaves a field
    // that reads as its text as it is, with its cursor, undo history and the spaces at its ends
    // the file does not keep: typing on after Ctrl+S goes where it was. A text put in shows its
    // start, however long.
    const bool same_snippet = current_ >= 0 && current_ == shown;
    const auto show = [same_snippet](QLineEdit *field, const QString &text, bool reads_as_text) {
        if (same_snippet && reads_as_text)
            return;
        field->setText(text);
        field->setCursorPosition(0);
    };
    show(nameField, fields.name, field_text(nameField) == fields.name);
    show(descriptionField, fields.description, field_text(descriptionField) == fields.description);
    show(cmdKey2, typed_part(fields.command), full_command(cmdKey2->text()) == fields.command);
    for (const auto &[field, text, what] : shown_fields(fields))
        field->setToolTip(cut_text_tip(field, text));
    comboGroupBtn->setText(fields.group.isEmpty() ? QStringLiteral("Select group") : fields.group);
    if (body == BodyOnLoad::Load)
        _set_body_field_from_encoded(fields.body);
    // A late suggestion belongs to the snippet it was asked for: saving keeps the review on
    // screen and lets an answer still on its way land. A snippet read again from the file has
    // been judged by the caller already.
    if (auto *panel = musedeck::find_ai_panel(this); panel && !same_snippet && review == ReviewOnLoad::EndForAnother)
        panel->reset_librarian_session();
    show_full_command();
    // What the editor made of the stored body, so a body stored in another but equal form
    // does not count as changed.
    baseline_ = form_fields();
}

SnippetFields HostWindow::form_fields() const
{
    SnippetFields fields;
    fields.name = field_text(nameField);
    fields.description = field_text(descriptionField);
    const QString group = comboGroupBtn->text();
    fields.group = visible_groups().contains(group) ? group : group_;
    fields.command = full_command(cmdKey2->text());
    fields.body = _encode_body_field();
    return fields;
}

void HostWindow::show_full_command()
{
    const QString command = full_command(cmdKey2->text());
    commandFull->setText(command);
    commandFull->setVisible(!command.isEmpty());
}

bool HostWindow::has_unsaved_changes() const
{
    return form_fields() != baseline_;
}

bool HostWindow::edits_in_file()
{
    // A save the file did not take because someone else changed it shows its edit in the form again.
    return library_.flush() && !has_unsaved_changes();
}

QString HostWindow::unsaved_name() const
{
    const QString name = field_text(nameField);
    return name.isEmpty() ? QStringLiteral("New snippet") : name;
}

bool HostWindow::leave_snippet()
{
    if (!has_unsaved_changes())
        return true;
    switch (prompts_->ask_unsaved(this, unsaved_name())) {
    case UnsavedChoice::Save: return save_form(false);
    case UnsavedChoice::Discard: load_form(current_); return true;
    case UnsavedChoice::Cancel: return false;
    }
    return false;
}

void HostWindow::save_snippet()
{
    save_form(true);
}

bool HostWindow::save_form(bool follow)
{
    if (changed_outside_ && !outside_change_told_) {
        outside_change_told_ = true;
        prompts_->tell_problem(
            this, QStringLiteral("Snippet changed outside"),
            QStringLiteral("The snippet %1 was changed outside Zub Snippets while you edited it, so your edit was "
                           "not saved yet. Save again to store it on top of that change: the fields you did not "
                           "change keep their new content.")
                .arg(quoted_name(loaded_.name)));
        return false;
    }
    const SnippetRecords &records = library_.records();
    // Only what the user changed is written: any other field keeps what the file holds now.
    const SnippetFields form = form_fields();
    if (const auto problem = cut_field_problem(form)) {
        prompts_->tell_problem(this, QStringLiteral("Cannot save the snippet"), *problem);
        return false;
    }
    const SnippetFields fields = current_ >= 0 ? with_edits(fields_of(records[current_]), baseline_, form) : form;
    if (const auto problem = fields_problem(fields, records, library_.index(), current_)) {
        prompts_->tell_problem(this, QStringLiteral("Cannot save the snippet"), *problem);
        return false;
    }
    const qsizetype saved = current_ >= 0 ? current_ : records.size();
    const SnippetRecord record = current_ >= 0 ? with_fields(records[current_], fields) : new_record(fields);
    const FormBeforeSave before{current_, loaded_, baseline_};
    if (!library_stored(library_.store_snippet(saved, record)))
        return false;
    // Loading the form again forgets the saves on their way; they are still this form's.
    QList<FormBeforeSave> pending = std::exchange(pending_saves_, {});
    pending.append(before);
    pending.last().edit = library_.edits_stored();
    current_ = saved;
    show_snippet_row(saved, follow);
    load_form(saved, fields.body == form.body ? BodyOnLoad::KeepShown : BodyOnLoad::Load);
    pending_saves_ = std::move(pending);
    return true;
}

// ---- Groups ----

std::optional<QString> HostWindow::ask_name(const QString &title, const QString &label, const QString &name,
                                            const QString &refused_title, const NameProblem &problem)
{
    QString text = name;
    while (prompts_->ask_text(this, title, label, text)) {
        const std::optional<QString> refused = problem(text);
        if (!refused)
            return text;
        prompts_->tell_problem(this, refused_title, *refused);
    }
    return std::nullopt;
}

void HostWindow::add_group()
{
    if (!leave_snippet())
        return;
    const QStringList groups = visible_groups();
    const std::optional<QString> name =
        ask_name(QStringLiteral("New group"), QStringLiteral("Group name"), {}, QStringLiteral("Cannot add the group"),
                 [&groups](const QString &typed) { return group_name_problem(typed, groups); });
    if (!name || !store(app::add_group(current_library(), *name))) {
        // The open snippet, which a save on the way here may have taken out of the filter, stays
        // in the form and so in view.
        filter_snippets();
        return;
    }
    group_ = name->trimmed();
    load_form(-1);
    clear_filter();
    show_groups(group_);
}

void HostWindow::rename_group(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString from = item->text();
    // The question's field holds no more than any line edit: a longer name would come back cut,
    // and the rename would lose the rest of it.
    if (from.size() > ASKED_TEXT_CHARACTERS) {
        prompts_->tell_problem(this, QStringLiteral("Cannot rename the group"),
                               QStringLiteral("The group name is %L1 characters long, more than the %L2 the question "
                                              "can show, so renaming it here would lose the rest. Move its snippets "
                                              "to another group instead.")
                                   .arg(from.size())
                                   .arg(ASKED_TEXT_CHARACTERS));
        return;
    }
    const QStringList groups = visible_groups();
    const std::optional<QString> answer = ask_name(
        QStringLiteral("Rename group"), QStringLiteral("Group name"), from, QStringLiteral("Cannot rename the group"),
        [&groups, &from](const QString &typed) { return group_name_problem(typed, groups, from); });
    if (!answer || answer->trimmed() == from)
        return;
    const QString &name = *answer;
    // The form keeps its unsaved changes; only its group's name follows.
    const bool form_in_group = comboGroupBtn->text() == from;
    if (!store(app::rename_group(current_library(), from, name)))
        return;
    if (group_ == from)
        group_ = name.trimmed();
    if (form_in_group)
        comboGroupBtn->setText(name.trimmed());
    // The snippet as stored moved along too: it is still the one loaded.
    for (SnippetFields *fields : {&loaded_, &baseline_}) {
        if (fields->group == from)
            fields->group = name.trimmed();
    }
    show_groups(group_);
}

void HostWindow::delete_selected_groups()
{
    QStringList names;
    for (const QListWidgetItem *item : groupList->selectedItems())
        names.append(item->text());
    if (names.isEmpty())
        return;
    qsizetype snippets = 0;
    for (const QString &name : names)
        snippets += library_.index().in_group(name).size();
    const QString what = names.size() == 1 ? QStringLiteral("the group %1").arg(quoted_name(names.first()))
                                           : QStringLiteral("%1 groups").arg(names.size());
    QString message = QStringLiteral("Delete %1").arg(what);
    if (snippets > 0)
        message += QStringLiteral(" and the %1 snippet%2 in %3")
                       .arg(snippets)
                       .arg(snippets == 1 ? "" : "s", names.size() == 1 ? "it" : "them");
    message += QStringLiteral("? This cannot be undone.");
    const QString title = names.size() == 1 ? QStringLiteral("Delete group") : QStringLiteral("Delete groups");
    if (!prompts_->confirm_delete(this, title, message))
        return;
    QList<qsizetype> deleted;
    for (const QString &name : names)
        deleted += library_.index().in_group(name);
    if (!store(delete_groups(current_library(), names)))
        return;
    const QStringList groups = visible_groups();
    if (!groups.contains(group_))
        group_ = groups.isEmpty() ? QString() : groups.first();
    follow_deletion(deleted);
    show_groups(group_);
}

void HostWindow::follow_deletion(const QList<qsizetype> &deleted)
{
    // A new snippet's form belongs to its group: when that group is gone, so is the form.
    if (current_ < 0 ? !visible_groups().contains(baseline_.group) : deleted.contains(current_)) {
        load_form(-1);
        return;
    }
    // The form keeps what it holds, unsaved changes too; only the record moved up.
    current_ -= std::count_if(deleted.cbegin(), deleted.cend(), [this](qsizetype i) { return i < current_; });
}

// ---- Snippets ----

void HostWindow::add_snippet()
{
    if (!leave_snippet())
        return;
    SnippetFields fields;
    fields.group = group_.isEmpty() ? DEFAULT_GROUP : group_;
    const std::optional<QString> name =
        ask_name(QStringLiteral("New snippet"), QStringLiteral("Snippet name"), {},
                 QStringLiteral("Cannot add the snippet"), [this, &fields](const QString &typed) {
                     SnippetFields named = fields;
                     named.name = typed.trimmed();
                     return fields_problem(named, library_.records(), library_.index(), -1);
                 });
    if (!name) {
        filter_snippets(); // the open snippet stays in view, as in add_group
        return;
    }
    fields.name = name->trimmed();
    pending_saves_.clear();
    if (!library_stored(library_.store_snippet(library_.records().size(), new_record(fields))))
        return;
    // The rows change only where the filter hid none of them.
    const bool filtered = !filterBar->text().trimmed().isEmpty();
    clear_filter();
    const qsizetype added = library_.records().size() - 1;
    load_form(added);
    if (filtered) {
        group_ = fields.group;
        show_groups(group_);
    } else {
        show_snippet_row(added, true);
    }
    cmdKey2->setFocus();
}

void HostWindow::delete_current_snippet()
{
    if (current_ < 0) {
        // A new snippet the user has started writing is thrown away only when the user says so.
        const QString question = QStringLiteral("Delete the new snippet %1? It was never saved, and this cannot be "
                                                "undone.")
                                     .arg(quoted_name(unsaved_name()));
        if (!has_unsaved_changes() || prompts_->confirm_delete(this, QStringLiteral("Delete snippet"), question))
            load_form(-1);
        return;
    }
    const QString name = library_.records()[current_].text(SnippetRecord::Text::Name);
    if (!prompts_->confirm_delete(this, QStringLiteral("Delete snippet"), deleting_the_snippet(name)))
        return;
    // Someone else may have deleted it already while the question was open.
    if (current_ < 0) {
        load_form(-1);
        return;
    }
    const qsizetype deleted = current_;
    if (!store(delete_snippets(current_library(), {deleted})))
        return;
    load_form(-1);
    show_deletion({deleted});
    snippetList->setFocus();
}

void HostWindow::delete_selected_snippets()
{
    QList<qsizetype> indexes;
    QList<SnippetFields> chosen;
    for (const QListWidgetItem *item : snippetList->selectedItems()) {
        indexes.append(row_record(item));
        chosen.append(fields_of(library_.records()[indexes.last()]));
    }
    if (indexes.isEmpty())
        return;
    const QList<QStringList> namesakes = namesake_commands(library_.records(), library_.index(), indexes);
    const QString question = indexes.size() == 1
        ? deleting_the_snippet(chosen.first().name)
        : QStringLiteral("Delete the %1 selected snippets? This cannot be undone.").arg(indexes.size());
    const QString title = indexes.size() == 1 ? QStringLiteral("Delete snippet") : QStringLiteral("Delete snippets");
    if (!prompts_->confirm_delete(this, title, question))
        return;
    // The file may have been read again while the question was open, and its records moved: a
    // snippet gone meanwhile is gone already, and another of its name stays.
    for (qsizetype i = 0; i < indexes.size(); ++i)
        indexes[i] = find_snippet(library_.records(), chosen[i], indexes[i], namesakes[i]);
    indexes.removeAll(-1);
    if (!store(delete_snippets(current_library(), indexes)))
        return;
    follow_deletion(indexes);
    show_deletion(indexes);
}

} // namespace app
