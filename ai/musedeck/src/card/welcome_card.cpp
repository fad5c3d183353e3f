/*
 * Builds the welcome card: headers, one button per text::FOCUS_TABS entry, and an actions area
 * that _switch_tab refills with an ActionRow for each action of the chosen tab. Rows on ordinary
 * tabs emit action_triggered, or open the language picker for translate actions. On the Librarian
 * tab, rows go to _on_librarian_action, and a LibrarianPreview is added below them. Every switch
 * raises librarian_generation_, so scroll and auto-hide timers started for an earlier preview do
 * nothing when they fire.
 */
#include "card/welcome_card.h"

#include "card/action_row.h"
#include "card/languages.h"
#include "card/tab_btn_filter.h"
#include "common/panel_widgets.h"
#include "common/texts.h"
#include "librarian/librarian_preview.h"

#include <commonwidgets/style_hooks.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace musedeck {
namespace {

// The label is created empty and word-wrapped; the caller sets its text.
QLabel *card_label(const char *object_name, QWidget *parent)
{
    QLabel *label = plain_label(QString(), object_name, parent);
    label->setWordWrap(true);
    return label;
}

// The timer is built stopped; each start() fires it once, after delay.
QTimer *single_shot(std::chrono::milliseconds delay, const char *object_name, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(object_name));
    timer->setSingleShot(true);
    timer->setInterval(delay);
    return timer;
}

} // namespace

WelcomeCard::WelcomeCard(const Labels &labels, CardCallbacks callbacks, const QuickActions &actions, QWidget *parent)
    : QFrame(parent), labels_(labels), callbacks_(std::move(callbacks)), actions_(actions)
{
    setObjectName(QStringLiteral("AIWelcomeCard"));
    // The scroll runs 60 ms after it is asked for, and a success preview returns to idle after
    // 2500 ms. Both handlers check the generation before acting.
    scroll_timer_ = single_shot(60ms, "librarianScrollTimer", this);
    auto_hide_timer_ = single_shot(2500ms, "librarianAutoHideTimer", this);
    connect(scroll_timer_, &QTimer::timeout, this, &WelcomeCard::_scroll_due);
    connect(auto_hide_timer_, &QTimer::timeout, this, &WelcomeCard::_auto_hide_due);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 8);
    layout->setSpacing(0);

    h1_ = card_label("AIWelcomeHeader", this);
    h1_->setText(labels_.t(text::HEADER));
    layout->addWidget(h1_);
    layout->addSpacing(4);
    sub_ = card_label("AIWelcomeSubheader", this);
    sub_->setText(labels_.t(text::SUBHEADER));
    layout->addWidget(sub_);
    layout->addSpacing(16);

    auto *tab_row = new QHBoxLayout;
    tab_row->setSpacing(8);
    tab_row->setContentsMargins(0, 0, 0, 0);
    for (const text::FocusTab &tab : text::FOCUS_TABS) {
        QPushButton *button =
            panel_button(tab.emoji.toString() + QStringLiteral("  ") + labels_.t(tab.label), "AITabBtn", this);
        button->setFixedHeight(34);
        // Every button starts inactive; _switch_tab marks the chosen one.
        button->setProperty("active", QStringLiteral("false"));
        // A QString copy of the id is captured, so the slot holds no reference into the loop
        // variable.
        const QString id = tab.id;
        connect(button, &QPushButton::clicked, this, [this, id] { _switch_tab(id); });
        tab_row->addWidget(button);
        tab_btns_.append(button);
    }
    tab_row->addStretch();
    layout->addLayout(tab_row);
    layout->addSpacing(12);

    actions_container_ = new QWidget(this);
    actions_container_->setObjectName(QStringLiteral("AIActionsContainer"));
    actions_layout_ = new QVBoxLayout(actions_container_);
    actions_layout_->setContentsMargins(0, 0, 0, 0);
    actions_layout_->setSpacing(10);
    layout->addWidget(actions_container_);

    // One filter, parented to the card, serves all the buttons; it works out which button sent
    // each event.
    auto *filter = new TabBtnFilter(this, tab_btns_, actions_container_);
    for (QPushButton *button : tab_btns_)
        button->installEventFilter(filter);

    // The card opens on "general". This switch also builds the rows, sets the placeholder and
    // emits tab_changed.
    _switch_tab(QStringLiteral("general"));
}

void WelcomeCard::resize_preview(int panel_height)
{
    if (librarian_preview_)
        librarian_preview_->resize_to(panel_height);
}

void WelcomeCard::_switch_tab(const QString &tab_id)
{
    // A picker left open on the old tab is removed before the rows are rebuilt.
    _close_lang_picker();
    active_tab_ = tab_id;
    // Raising the generation makes a running Librarian request, scroll or auto-hide tied to the
    // old preview do nothing. The pointer is dropped because _clear_actions_area deletes that
    // preview below.
    ++librarian_generation_;
    librarian_preview_ = nullptr;
    librarian_rows_.clear();
    const bool librarian = tab_id == text::LIBRARIAN_TAB;

    // Buttons and FOCUS_TABS share indexes, since the constructor added one button per table
    // entry, in order.
    for (qsizetype i = 0; i < tab_btns_.size(); ++i)
        commonwidgets::set_style_hook(tab_btns_[i], "active",
                                      text::FOCUS_TABS[i].id == tab_id ? QStringLiteral("true")
                                                                       : QStringLiteral("false"));
    h1_->setText(labels_.t(librarian ? text::LIBRARIAN_HEADER : text::HEADER));
    sub_->setText(labels_.t(librarian ? text::LIBRARIAN_SUBHEADER : text::SUBHEADER));

    _clear_actions_area();
    QList<ActionRow *> rows;
    // A tab with no entry in actions_ yields an empty list and so no rows.
    const QList<prompts::QuickAction> records = actions_.value(tab_id);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const prompts::QuickAction &record = records[i];
        // Tints cycle by row index. For example, with 4 tints, the row at index 5 takes TINTS[1].
        auto *row = new ActionRow(record.emoji, _row_title(record), labels_.t(record.desc_key, record.desc),
                                  text::TINTS[i % text::TINTS.size()]);
        // record is captured by value, so each row keeps its own copy of the action.
        connect(row, &ActionRow::clicked_action, this, [this, record, librarian] {
            if (librarian)
                _on_librarian_action(record);
            else
                _on_action(record);
        });
        actions_layout_->addWidget(row);
        rows.append(row);
    }

    if (librarian) {
        librarian_rows_ = rows;
        // The preview is reparented into the actions container by addWidget. Because it sits after
        // the rows, the next switch clears it with them.
        auto *preview = new LibrarianPreview(labels_);
        connect(preview, &LibrarianPreview::cancelled, this, &WelcomeCard::_on_librarian_cancel);
        connect(preview, &LibrarianPreview::replace_requested, this, &WelcomeCard::_on_librarian_replace);
        actions_layout_->addWidget(preview);
        librarian_preview_ = preview;
        // The preview is sized to the window's current height; resize_preview keeps it in step
        // afterwards.
        preview->resize_to(window()->height());
        preview->show_idle();
    }

    _update_placeholder();
    _link_focus_chain(rows);
    emit tab_changed(tab_id);
}

void WelcomeCard::_clear_actions_area()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop. Widgets are hidden at
    // once, but deleteLater defers their destruction to the event loop.
    while (QLayoutItem *item = actions_layout_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // The layout item is separate from its widget and is freed here.
        delete item;
    }
}

void WelcomeCard::_close_lang_picker()
{
    if (!lang_frame_)
        return;
    lang_frame_->hide();
    lang_frame_->deleteLater();
    // Clearing the pointer makes the next toggle build a new picker, instead of touching the one
    // queued for deletion.
    lang_frame_ = nullptr;
}

// Tab goes from the tab buttons to the rows, and from the last row on round the window back to
// the first tab. Qt keeps one focus chain through the whole window, so the way back is not set
// here: moving the first tab behind the last row would cut it off from the second tab.
void WelcomeCard::_link_focus_chain(const QList<ActionRow *> &rows)
{
    // The chain lists the tab buttons in order, then the rows, and setTabOrder links each
    // neighbouring pair. For example, 3 tabs and 2 rows make 4 links.
    QList<QWidget *> chain(tab_btns_.cbegin(), tab_btns_.cend());
    for (ActionRow *row : rows)
        chain.append(row);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    for (ActionRow *row : rows)
        row->set_navigation(rows, tab_btns_);
}

QString WelcomeCard::_row_title(const prompts::QuickAction &action) const
{
    return labels_.t(action.title_key, action.title);
}

void WelcomeCard::_on_action(const prompts::QuickAction &action)
{
    // An action whose needs_input is "translate" asks for a language first. Any other action is
    // emitted at once, titled with its emoji, a space and its title.
    if (action.needs_input == QStringLiteral("translate")) {
        _toggle_lang_picker(action);
        return;
    }
    emit action_triggered(action.emoji + QLatin1Char(' ') + _row_title(action), action.prompt);
}

void WelcomeCard::_toggle_lang_picker(const prompts::QuickAction &action)
{
    // A second click on Translate while the picker is open closes it.
    if (lang_frame_) {
        _close_lang_picker();
        return;
    }
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("AILangFrame"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    QLabel *title = card_label("AILangTitle", frame);
    title->setText(labels_.t(text::LANG_TITLE));
    layout->addWidget(title);
    // Languages go two per line. With 10 entries, i runs 0, 2, … 8, and min keeps an odd last one
    // on a line of its own.
    for (std::size_t i = 0; i < LANGUAGES.size(); i += 2) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(6);
        for (std::size_t j = i; j < std::min(i + 2, LANGUAGES.size()); ++j) {
            const QString name = LANGUAGES[j].name.toString();
            QPushButton *button =
                panel_button(LANGUAGES[j].flag.toString() + QStringLiteral("  ") + name, "AILangBtn", frame);
            connect(button, &QPushButton::clicked, this, [this, name, action] { _pick_language(name, action); });
            pair->addWidget(button);
        }
        // A stretch is added only when the last language is alone on its line, which needs an odd
        // count; with the 10 languages here, this never happens.
        if (i + 1 == LANGUAGES.size())
            pair->addStretch();
        layout->addLayout(pair);
    }
    lang_frame_ = frame;
    actions_layout_->addWidget(frame);
    // The picker opens below the last row, out of sight where the panel is short (a small
    // screen), so a click on Translate would seem to do nothing.
    if (callbacks_.bring_into_view)
        callbacks_.bring_into_view(frame);
}

void WelcomeCard::_pick_language(const QString &language, const prompts::QuickAction &action)
{
    // The copy is what gets changed, so the row's action keeps "{language}". Every occurrence of
    // "{language}" is replaced.
    const QString prompt = QString(action.prompt).replace(QStringLiteral("{language}"), language);
    // Closed first, so the picker is gone even when the window refuses the request.
    _close_lang_picker();
    emit action_triggered(QStringLiteral("\U0001F30D Translate to ") + language, prompt);
}

void WelcomeCard::_update_placeholder()
{
    if (!callbacks_.set_placeholder)
        return;
    // On the Librarian tab, while a suggestion is shown, typed text refines that suggestion, and
    // the placeholder says so.
    const bool refining =
        active_tab_ == text::LIBRARIAN_TAB && librarian_preview_ && librarian_preview_->has_suggestion();
    callbacks_.set_placeholder(labels_.t(refining ? text::LIBRARIAN_REFINE_PLACEHOLDER : text::INPUT_PLACEHOLDER));
}

} // namespace musedeck
