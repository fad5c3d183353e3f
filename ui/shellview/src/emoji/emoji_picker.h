#pragma once
// The emoji picker: a popup with a search field, a row of category buttons and a scrolling grid
// of emoji buttons. A category's grid is built when the category is first shown; the matches of
// the search text show on one results page, whose buttons are made once and then only shown,
// hidden and given other emoji. A clicked emoji is handed on and the picker stays open for more;
// Esc or a click outside closes it, and a closed picker deletes itself.

#include "emoji/emoji_catalogue.h"
#include "shellview/shellview_export.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QTimer>

class QButtonGroup;
class QIcon;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace shellview {

class EmojiKeyFilter;

class SHELLVIEW_TEST_EXPORT EmojiPicker : public QDialog {
    Q_OBJECT

public:
    // Emoji buttons per grid row.
    static constexpr int COLS = 8;
    // Grid row pitch: a 36 px button and 2 px of spacing; also the scroll step and the snap unit.
    static constexpr int PITCH = 38;
    // Category buttons a row holds at full size, each 36 px wide.
    static constexpr int CATEGORIES_PER_ROW = 8;
    // Grid rows the page area shows at once.
    static constexpr int ROWS = 6;
    // The results page's buttons made per tick while the picker is open, and the ticks' interval.
    static constexpr int SLOTS_PER_TICK = 64;
    static constexpr int SLOT_TICK_MS = 15;
    // Width of a page's vertical scroll bar, as the style sheet draws it.
    static constexpr int SCROLL_BAR_WIDTH = 4;
    // The picker's width: a grid row (no spacing after its last button), the scroll bar beside
    // it and a 10 px margin on each side.
    static constexpr int W = COLS * PITCH - 2 + SCROLL_BAR_WIDTH + 20;

    // Opens a picker for the categories next to anchor, themed dark or light, with icons for
    // the device pixel ratio of window, its parent. Nothing is shown, and the result is null,
    // when there are no categories.
    static EmojiPicker *open(QWidget *window, const EmojiCategories &categories, bool dark, QWidget *anchor);

    // A picker showing the first category with the first category button checked; the button
    // gets the focus on the next turn of the event loop once the picker is shown.
    EmojiPicker(const EmojiCategories &categories, bool dark, double dpr, QWidget *parent);

    // Below anchor, or above it when the picker would reach the bottom of the screen's
    // available area; moved as far as needed to stay inside that area on every side.
    void place_next_to(const QWidget *anchor);

    QLineEdit *search_field() const { return search_; }
    const QList<QPushButton *> &category_buttons() const { return category_buttons_; }
    // One page per category (a placeholder until first shown), then the results page from the
    // first search on.
    QStackedWidget *pages() const { return stack_; }
    EmojiKeyFilter *key_filter() const { return key_filter_; }

    // The icon of an emoji button, from the shared icon cache; the warm-up renders these ahead.
    static QIcon grid_icon(const QString &emoji, double dpr);

    // Where a released scroll bar settles: the nearest whole row (exact halves to the even row),
    // but never past the bar's maximum.
    static int snapped_scroll_value(int value, int maximum);

signals:
    // An emoji button was clicked; sent on the next turn of the event loop.
    void emoji_picked(const QString &emoji);

private:
    QVBoxLayout *make_category_rows();
    QString page_style() const;
    QScrollArea *make_page();
    QScrollArea *make_grid(const QList<EmojiEntry> &entries);
    void pick_later(const QString &emoji);
    void install_on_page(QScrollArea *page);
    void ensure_category(int index);
    void select_category(int index);
    void on_search(const QString &text);
    QList<EmojiEntry> matches(const QString &query) const;
    void make_result_slots(qsizetype count);
    void make_more_result_slots();
    void show_results(const QList<EmojiEntry> &entries, bool can_pick);

    const EmojiCategories categories_;
    QList<EmojiEntry> all_emojis_;
    const QString page_background_;
    const double dpr_;
    QLineEdit *search_ = nullptr;
    QButtonGroup *category_group_ = nullptr;
    QList<QPushButton *> category_buttons_;
    QStackedWidget *stack_ = nullptr;
    EmojiKeyFilter *key_filter_ = nullptr;
    QSet<int> built_pages_;
    // The results page: a hidden child of the stack until the first search puts it in.
    QScrollArea *results_ = nullptr;
    // Its buttons in reading order, and the entry each one shows; the first shown_slots_ are on
    // show, the others hidden.
    QList<QPushButton *> result_slots_;
    QList<EmojiEntry> slot_entries_;
    qsizetype shown_slots_ = 0;
    QTimer slot_maker_;
};

} // namespace shellview
