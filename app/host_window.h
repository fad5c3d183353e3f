#pragma once
// The program's main window: the snippet library shown and edited in the window's three
// columns, and the host the listener calls for use counts and the clipboard.

#include "host_prompts.h"
#include "list_selection.h"
#include "snippet_catalog.h"
#include "snippet_host.h"

#include <hotkeys/listener_host.h>
#include <profile/profile_window.h>
#include <services/service_config.h>
#include <shellview/main_ui.h>

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QListWidgetItem;
class QMenu;

namespace app {

class SnippetLibrary;

class HostWindow final : public shellview::MainUI, public hotkeys::ListenerHost {
    Q_OBJECT
    // The signed-in user's full name: read from the stored profile at start, set by the profile
    // window after a save, and shown by the profile button.
    Q_PROPERTY(QString first_name READ first_name WRITE set_first_name)

public:
    // Builds and wires the window for the library, which must outlive it, in the theme given.
    HostWindow(SnippetLibrary &library, bool dark,
               std::unique_ptr<HostPrompts> prompts = std::make_unique<HostPrompts>());
    ~HostWindow() override;

    // Host operations of the window: Ctrl+S and the Save button, the AI button, and a size
    // chosen with the size steps while nothing is selected.
    void save_snippet() override;
    void _open_musedeck() override;
    void _on_size_selected(double size) override;

    // The group shown in the snippets column, and the index of the record in the editor column
    // (-1 while the form holds no stored snippet).
    QString current_group() const { return group_; }
    qsizetype current_snippet() const { return current_; }
    // Whether the editor column differs from the snippet as stored.
    bool has_unsaved_changes() const;

    bool dark_theme() const { return dark_; }
    // Shows the theme and remembers it for the next start.
    void set_dark_theme(bool dark);

    // Asked before logout replaces the program with a new run: the form's unsaved changes saved
    // or discarded as the user says, then every edit and use written to the library file. False
    // to stay signed in: the user cancelled, or the edits could not be written or met a change
    // made outside (the user is told, and the form shows the edit again).
    bool ready_to_log_out();

    // Brings the window to the front, also from minimised or hidden (a second start asks this).
    void bring_to_front();

    QString first_name() const { return first_name_; }
    void set_first_name(const QString &name);

public slots:
    // Called by the listener through hotkeys::HostCalls: run on this window's thread while the
    // listener's thread waits for the result.
    void increment_snippet_usage(const QString &trigger) override;
    bool set_clipboard_rich(const QString &html, const QString &text, std::function<void()> pasted,
                            std::function<void()> gone, const std::function<void()> &at_due) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void wire_header();
    void wire_columns();
    void wire_form();

    // Lists. Selecting a row asks about unsaved changes first and goes back when the user
    // cancels.
    void show_groups(const QString &select);
    // The group's records that match the filter, and select, in stored order.
    QList<qsizetype> snippets_to_show(qsizetype select) const;
    // Fills the snippet list anew with those rows, select's row the current one.
    void show_snippets(qsizetype select);
    // The filter changed: the rows that no longer match go, those that now match come, and the
    // open snippet stays in view.
    void filter_snippets();
    // One record changed (saved or added): only its row changes, or leaves the list when the
    // record left the group or the filter, so the other rows, the selection and the scroll
    // position stay. Following it, the lists go to its group and keep its row in view as the
    // current one. The lists are filled anew when the groups changed.
    void show_snippet_row(qsizetype index, bool follow);
    // The records at the indexes were deleted: their rows go, the others stay.
    void show_deletion(const QList<qsizetype> &deleted);
    // Whether the group list differs from the library's groups.
    bool groups_outdated() const;
    // Makes the record's row, if shown and not current yet, the current one and the only one
    // selected, as a click does, without asking anything.
    void make_current(qsizetype record);
    // The buttons and the remembered selection after the rows changed.
    void rows_changed();
    void on_group_row(QListWidgetItem *current);
    void on_snippet_row(QListWidgetItem *current);
    // The selection of both lists as the window last settled it, and putting it back after a
    // Cancel: the list has moved its rows before it reports the change, and a click selects its
    // row once the report has returned, so the selection is put back again after that.
    void remember_selection();
    void put_back_selection();
    void update_delete_selected_buttons();
    // Empties the filter field without filling the snippet list: the caller fills the lists next.
    void clear_filter();
    QStringList visible_groups() const;

    // Asks for a name until the window can take it or the user cancels. A name it refuses is told
    // why and offered again as typed, so the user corrects it instead of typing it anew.
    using NameProblem = std::function<std::optional<QString>(const QString &name)>;
    std::optional<QString> ask_name(const QString &title, const QString &label, const QString &name,
                                    const QString &refused_title, const NameProblem &problem);
    void add_group();
    void rename_group(QListWidgetItem *item);
    void delete_selected_groups();
    void add_snippet();
    void delete_current_snippet();
    void delete_selected_snippets();
    // The editor column after the records at the indexes were deleted: the snippet it showed,
    // else an empty form in the group shown.
    void follow_deletion(const QList<qsizetype> &deleted);

    // The editor column. A saved body that the editor already shows can stay as it is, with its
    // cursor, scroll position and undo history, so that typing on after a save goes where it was.
    enum class BodyOnLoad { Load, KeepShown };
    // Opening another snippet ends the AI panel's review of the body shown. A snippet read again
    // from the file leaves it to the caller, which knows whether it is still the one reviewed.
    enum class ReviewOnLoad { EndForAnother, CallerDecides };
    void load_form(qsizetype index, BodyOnLoad body = BodyOnLoad::Load,
                   ReviewOnLoad review = ReviewOnLoad::EndForAnother);
    SnippetFields form_fields() const;
    // The one-line fields and the texts they show of fields, with what the user calls each.
    struct ShownField {
        QLineEdit *field;
        QString text;
        QString what;
    };
    QList<ShownField> shown_fields(const SnippetFields &fields) const;
    // A stored text longer than its field shows only its start: why a change of that field cannot
    // be saved, or nothing when no such field changed.
    std::optional<QString> cut_field_problem(const SnippetFields &form) const;
    void show_full_command();
    // The name the form's questions call the snippet by, also before it has one.
    QString unsaved_name() const;
    // Saves, discards or stays, as the user says when there are unsaved changes; false to stay.
    bool leave_snippet();
    // Writes every edit and use to the library file now and waits. False when the file did not
    // take the edits: the user is told why, and the form shows them again.
    bool edits_in_file();
    // Saves the form. The user's save follows the snippet (follow); a save on the way elsewhere
    // leaves the lists where the user is going.
    bool save_form(bool follow);

    // Hands the edit to the library, which writes it right after. False, told to the user, when
    // the library is not open for writing.
    bool store(const LibraryEdit &edit);
    bool library_stored(bool stored);
    void show_time_saved();
    // The library could not write the last edits: told, and a save the file did not take shows
    // its edit in the form again.
    void edits_not_saved(const QString &why, bool taken_back);
    void edits_written(qint64 last);
    // Someone else changed the file: the lists show it, and the form finds its snippet again.
    void library_reloaded();
    LibraryEdit current_library() const;

    // Menus under the group selector, the font and size boxes and the settings button.
    void choose_group();
    void choose_font();
    void choose_size();
    void show_settings_menu();
    void show_help();

    // The header's web pages and the profile window. Without the service configuration they need,
    // the user is told what to configure and where.
    using ConfiguredPage = services::Result<QUrl> (services::ServiceConfig::*)() const;
    void open_service_page(ConfiguredPage page, const QString &title);
    void open_profile_window();
    // A save the account service accepted: kept for the next opening of the profile window.
    void remember_profile(const profile::ProfileValues &values);
    // Logout: the kept profile goes with the session, so the next user finds nothing of it.
    void forget_profile();
    // The profile button: the user's initials, with the name and e-mail address as its tooltip.
    void show_user();
    // With debug logging on: where each control the user works with lies in the window, so a
    // session driven from outside (a script, an accessibility check) finds it.
    void report_control_places() const;
    void popup_under(QMenu &menu, QWidget *anchor);

    SnippetLibrary &library_;
    // Counts uses and fills the clipboard for the listener.
    SnippetHost listener_host_;
    std::unique_ptr<HostPrompts> prompts_;
    QString group_;
    qsizetype current_ = -1;
    SnippetFields baseline_; // the editor column as loaded or last saved
    SnippetFields loaded_;   // the shown snippet as stored when the form was loaded
    // The commands of its namesakes then: a file read again without the snippet may still hold
    // them, and the form must not take one of them for it.
    QStringList namesakes_;
    // Its newer version, read from the file while the form held an edit: a save first says so,
    // and the next one puts the edit on top of it.
    std::optional<SnippetFields> changed_outside_;
    bool outside_change_told_ = false;
    // The form before each of its saves the file has not taken yet, oldest first: when the file
    // does not take them, the oldest is put back, so the form shows all their edits as unsaved.
    struct FormBeforeSave {
        qsizetype index = -1;
        SnippetFields loaded;
        SnippetFields baseline;
        qint64 edit = 0; // the library's number of the save
    };
    QList<FormBeforeSave> pending_saves_;
    bool edits_taken_back_ = false;
    // A close was refused because the file did not take the edits: the next one goes on.
    bool close_refused_ = false;
    // The window has closed, and shows no more messages until it is brought back.
    bool closed_ = false;
    // The filter's texts of the shown group's snippets: read from the records at the first
    // keystroke instead of at each, and dropped whenever the rows are filled anew or a snippet
    // changes.
    struct GroupSnippet {
        qsizetype record;
        FilterTexts texts;
    };
    mutable std::optional<QList<GroupSnippet>> group_texts_;
    ListSelection settled_groups_;
    ListSelection settled_snippets_;
    QTimer settle_timer_; // takes in selection changes that ask nothing (Ctrl+click)
    bool dark_ = false;
    QString signed_in_email_; // empty while no user is signed in
    QString first_name_;
};

} // namespace app
