#pragma once
// The main window: header bar, groups and snippets columns, and the editor column with the
// rich-text toolbar and the body editor. The start program derives its window from MainUI,
// provides the host operations, calls _build_ui() once and then wires the widgets below.

#include "shellview/shellview_export.h"

#include <glyphrun/types.h>

#include <QJsonObject>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace shellview {

class UrlHighlighter;

namespace detail {
class EditorState;
class FocusWithinFilter;
class ListNavFilter;
class PlusBtnFilter;
} // namespace detail

class SHELLVIEW_EXPORT MainUI : public QMainWindow {
    Q_OBJECT

public:
    explicit MainUI(QWidget *parent = nullptr);
    ~MainUI() override;

    // Builds the whole window: size, header, the three columns, the Tab ring and the initial
    // focus. Called once, before any widget is wired.
    void _build_ui();

    // Fits the window to a screen with the given room (its available size). On a screen narrower
    // than the window's least width (a laptop screen at 150 % has 1280 points), the two list
    // columns give up width, each down to a floor; where that is not enough, the rich-text
    // toolbar folds into two rows if the columns alone could not make up the rest, and the
    // columns narrow further, down to what their own controls need, so that the editor column
    // with its Save button stays on the screen; on a screen lower than the least height, the
    // lists get shorter. The least size never gets below what the controls need. Called before
    // the window is shown.
    void fit_to_screen(QSize room);

    // Shows a stored body in bodyField, with nothing to undo afterwards.
    void _set_body_field_from_encoded(const glyphrun::SnippetBody &body);
    // The body being edited, in stored form.
    glyphrun::SnippetBody _encode_body_field() const;

    // Emoji. _fmt_emoji opens a new emoji picker under _tbEmoji (its click calls it); a picked
    // emoji goes into bodyField at the caret through _pick_emoji, as a picture the size of the
    // text there. _warm_emoji_cache renders the picker's icons in the background, a few per turn
    // of the event loop; the start program calls it when the window is first shown, and a
    // second call only finds them ready.
    void _fmt_emoji();
    void _pick_emoji(const QString &emoji);
    void _warm_emoji_cache();
    // The settings the picker takes its theme from: the user's settings file while empty.
    std::function<QJsonObject()> settings_source;

    // Host operations. Ctrl+S saves the snippet, the AI toolbar button opens the AI panel, and
    // a size step with nothing selected hands over the new point size (1 to 999).
    virtual void save_snippet() = 0;
    virtual void _open_musedeck() = 0;
    virtual void _on_size_selected(double size) = 0;

    // The body editor's behaviour, installed on bodyField and its viewport: Ctrl+click on links,
    // Enter, Backspace and Delete around lists and separator lines, undo that skips the link
    // pass, and the toolbar following every release.
    bool eventFilter(QObject *obj, QEvent *event) override;

    // The widgets, set while _build_ui runs. The start program fills and wires them.

    // Frame: the body row holding the three columns.
    QHBoxLayout *contentHLayout = nullptr;

    // Header. bannerImage and btnTheme stay hidden outside every layout, without a parent;
    // the window owns them. btnProfile names the profile wrapper while the header is built
    // and the profile push button (_profileBtn) once _build_ui has returned.
    std::unique_ptr<QPushButton> bannerImage;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnIdea = nullptr;
    QPushButton *btnCommunity = nullptr;
    QPushButton *btnSettings = nullptr;
    QPushButton *_profileBtn = nullptr;
    QWidget *btnProfile = nullptr;
    std::unique_ptr<QPushButton> btnTheme;
    QLabel *timeSavedLabel = nullptr;

    // Groups column.
    QLabel *groupTitle = nullptr;
    QPushButton *btnAddGroup = nullptr;
    QPushButton *btnDeleteSelectedGroups = nullptr;
    QListWidget *groupList = nullptr;
    QLabel *_giftIcon = nullptr;
    QPushButton *updateButton = nullptr;
    QLabel *versionLabel = nullptr;

    // Snippets column.
    QLabel *snippetTitle = nullptr;
    QPushButton *btnAddSnippet = nullptr;
    QPushButton *btnDeleteSelectedSnippets = nullptr;
    QLineEdit *filterBar = nullptr;
    QListWidget *snippetList = nullptr;

    // Editor column form.
    QLabel *nameLabel = nullptr;
    QLineEdit *nameField = nullptr;
    QLabel *groupLabel = nullptr;
    QPushButton *comboGroupBtn = nullptr;
    detail::FocusWithinFilter *_groupFocusFrame = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLineEdit *descriptionField = nullptr;
    QLabel *commandLabel = nullptr;
    QLabel *commandFull = nullptr;
    QLineEdit *cmdKey1 = nullptr;
    QLineEdit *cmdKey2 = nullptr;
    detail::FocusWithinFilter *_cmdFocusFrame = nullptr;
    QLabel *commandHint = nullptr;
    QLabel *charCountLabel = nullptr;
    QLabel *wordCountLabel = nullptr;

    // Rich-text toolbar and body editor.
    QPushButton *_fontBtn = nullptr;
    QPushButton *_sizeBtn = nullptr;
    QPushButton *_tbSizeMinus = nullptr;
    QPushButton *_tbSizePlus = nullptr;
    QPushButton *_tbBold = nullptr;
    QPushButton *_tbItalic = nullptr;
    QPushButton *_tbUnder = nullptr;
    QPushButton *_tbBullet = nullptr;
    QPushButton *_tbNum = nullptr;
    QPushButton *_tbEmoji = nullptr;
    QPushButton *_tbUndo = nullptr;
    QPushButton *_tbRedo = nullptr;
    QPushButton *_tbAI = nullptr;
    // The body editor, with the editor's own copy and paste.
    QTextEdit *bodyField = nullptr;
    // Paints the addresses in the body as links while they are typed; owned by its document.
    UrlHighlighter *_url_highlighter = nullptr;

    // Keyboard filters of the list columns, owned by the window.
    detail::ListNavFilter *_grpListFilter = nullptr;
    detail::PlusBtnFilter *_grpPlusFilter = nullptr;
    detail::ListNavFilter *_snpListFilter = nullptr;
    detail::PlusBtnFilter *_snpPlusFilter = nullptr;

protected:
    // Return and keypad Enter click the focused enabled push button, whatever the modifiers:
    // the window's push buttons leave those keys to their parents.
    void keyPressEvent(QKeyEvent *event) override;

    // Builders: each makes its widgets and returns them without a parent; none connects a signal.
    QWidget *_make_body();
    QWidget *_make_header();
    QPushButton *_hbtn(const QString &obj_name, const QString &icon_name, const QString &tooltip = {});
    QWidget *_make_profile_btn();
    QWidget *_make_time_saved();
    QWidget *_make_groups_col();
    QWidget *_make_groups_footer();
    QWidget *_make_snippets_col();
    QWidget *_make_editor_col();
    QHBoxLayout *_make_editor_toprow();
    QWidget *_make_editor_footer();
    QWidget *_make_body_editor();
    // The thin vertical divider of the footer and the toolbar.
    static QFrame *_tsep();

    // Brings the editor column to life: settles btnProfile on the profile push button (before
    // the Tab ring reads it), wires the toolbar and bodyField to the editor behaviour, installs
    // the link highlighter and the event filter, makes the Ctrl+K and Ctrl+S shortcuts, and wires
    // the emoji button to the picker.
    void _connect_editor_extras();
    // Focus policies, the list columns' keyboard filters, the Tab ring and the initial focus.
    void _setup_tab_order();

    // Editor behaviour. Every structural edit of the body is one undo step: _one_undo_step runs
    // edit inside one edit block and puts the scroll position back afterwards.
    void _one_undo_step(const std::function<void()> &edit);
    // Backspace and Delete next to a separator line; true where the key was handled in full.
    bool _separator_key(QKeyEvent *event);
    bool _continue_list();
    void _insert_block_preserving_format();
    // Whether Backspace or Delete (a Qt::Key) can touch a list prefix or join two lines.
    bool _may_unlist_line(int key);
    // Paragraph spacing again from the line above start through the line after end.
    void _respace_near(int start, std::optional<int> end = std::nullopt);

    // Toolbar commands on the selection (bold, italic and underline decided by the character
    // before the moving end), the size steps and the list prefixes of the selected lines.
    enum class CharStyle { Bold, Italic, Underline };
    enum class ListKind { Bullet, Number };
    void _fmt(CharStyle kind);
    void _step_size(double delta);
    void _fmt_list(ListKind kind);

    // Turns the addresses in the body into links; true while a pass runs.
    void _linkify_urls();
    bool _linkifying = false;
    // Toggles, font box and size box as the text at the cursor is formatted.
    void _sync_toolbar();
    // The footer's character and word counts, as a word processor counts the pasted body.
    void _update_counts();

private:
    // A key pressed in bodyField; true when the filter handled it in full.
    bool on_body_key(QKeyEvent *event);

    // What the editor behaviour keeps between events; a child of the window.
    detail::EditorState *editor_state_ = nullptr;
};

} // namespace shellview
