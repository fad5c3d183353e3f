#include "emoji/emoji_picker.h"

#include "common/html_scan.h"
#include "emoji/emoji_images.h"
#include "emoji/emoji_key_filter.h"
#include "emoji/emoji_picker_style.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace shellview {
namespace {

constexpr int BUTTON_SIDE = 36;
// The page area: a grid's 4 px top margin, ROWS rows of buttons and the gaps between them.
constexpr int PAGE_HEIGHT = EmojiPicker::ROWS * EmojiPicker::PITCH + 2;

// Shown when a search matches nothing: an entry that cannot be picked.
const EmojiEntry NO_RESULTS{QStringLiteral("\U0001F50D"), QStringLiteral("no results")};

// An emoji button's tooltip: the entry's name, or the emoji itself for an entry without one.
QString tooltip_of(const EmojiEntry &entry)
{
    return entry.k.isEmpty() ? entry.c : entry.k;
}

// The rows that count buttons fill, COLS to a row: the row below them takes the spare height.
int grid_rows(qsizetype count)
{
    return int((count + EmojiPicker::COLS - 1) / EmojiPicker::COLS);
}

// A category without an icon of its own still gets a visible button.
const QString NO_CATEGORY_ICON = QStringLiteral("\u2022");

// A category or emoji button: an icon in a square, reached by Tab and by click. None is
// auto-default, as a QDialog's push buttons are otherwise: Return typed in the search field
// would click one.
QPushButton *picker_button(const QString &object_name, const QIcon &icon, int icon_side, const QString &tooltip)
{
    auto *button = new QPushButton;
    button->setObjectName(object_name);
    button->setIcon(icon);
    button->setIconSize(QSize(icon_side, icon_side));
    button->setFixedSize(BUTTON_SIDE, BUTTON_SIDE);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    button->setToolTip(tooltip);
    return button;
}

} // namespace

EmojiPicker *EmojiPicker::open(QWidget *window, const EmojiCategories &categories, bool dark, QWidget *anchor)
{
    if (categories.isEmpty())
        return nullptr;
    const double ratio = window->devicePixelRatioF();
    auto *picker = new EmojiPicker(categories, dark, ratio > 0 ? ratio : 1.0, window);
    picker->place_next_to(anchor);
    picker->show();
    return picker;
}

EmojiPicker::EmojiPicker(const EmojiCategories &categories, bool dark, double dpr, QWidget *parent)
    : QDialog(parent, Qt::Popup), categories_(categories), page_background_(emoji_picker_colours(dark).page), dpr_(dpr)
{
    const EmojiPickerColours colours = emoji_picker_colours(dark);
    setObjectName(QStringLiteral("emojiPicker"));
    setStyleSheet(emoji_style(dark));
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(7);

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("emojiSearch"));
    search_->setPlaceholderText(QStringLiteral("Search\u2026"));
    search_->setFixedHeight(34);
    QPalette search_palette = search_->palette();
    search_palette.setColor(QPalette::Text, QColor(colours.search_text));
    search_palette.setColor(QPalette::PlaceholderText, QColor(colours.placeholder));
    search_->setPalette(search_palette);
    layout->addWidget(search_);

    layout->addLayout(make_category_rows());

    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setStyleSheet(
        QStringLiteral("background:%1; max-height:1px; min-height:1px; border:none;").arg(colours.separator));
    layout->addWidget(separator);

    stack_ = new QStackedWidget;
    stack_->setStyleSheet(QStringLiteral("QStackedWidget{background:%1;}").arg(page_background_));
    key_filter_ = new EmojiKeyFilter(this, category_buttons_, stack_, COLS);
    for (const EmojiCategory &category : categories_)
        all_emojis_ += category.emojis;
    for (qsizetype i = 0; i < categories_.size(); ++i)
        stack_->addWidget(new QWidget);
    stack_->setFixedHeight(PAGE_HEIGHT);
    layout->addWidget(stack_);

    connect(category_group_, &QButtonGroup::idClicked, this, &EmojiPicker::select_category);
    if (!category_buttons_.isEmpty()) {
        category_buttons_.first()->setChecked(true);
        ensure_category(0);
        stack_->setCurrentIndex(0);
    }
    connect(search_, &QLineEdit::textChanged, this, &EmojiPicker::on_search);
    for (QPushButton *button : std::as_const(category_buttons_))
        button->installEventFilter(key_filter_);

    // A page of every match, made afresh for each letter typed, kept the picker from answering
    // for half a second per letter: one letter matches most of the catalogue. The results
    // page's buttons are made while the picker is open, a few at a time, so that the first letter
    // finds them ready; a search only shows, hides and relabels them.
    results_ = make_page();
    results_->setParent(stack_);
    results_->hide();
    connect(&slot_maker_, &QTimer::timeout, this, &EmojiPicker::make_more_result_slots);
    slot_maker_.start(SLOT_TICK_MS);

    setFixedWidth(W);
    adjustSize();
    if (!category_buttons_.isEmpty()) {
        QPushButton *first = category_buttons_.first();
        QTimer::singleShot(0, first, [first] { first->setFocus(); });
    }
}

// The first button at the left edge, the last at the right, the free width shared out evenly.
// More categories than a row holds at full size go on in rows below, in the columns of the first.
QVBoxLayout *EmojiPicker::make_category_rows()
{
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    category_group_ = new QButtonGroup(this);
    category_group_->setExclusive(true);
    QHBoxLayout *row = nullptr;
    for (qsizetype i = 0; i < categories_.size(); ++i) {
        const EmojiCategory &category = categories_[i];
        if (i % CATEGORIES_PER_ROW == 0) {
            row = new QHBoxLayout;
            row->setSpacing(0);
            rows->addLayout(row);
        } else {
            row->addStretch(1);
        }
        const QString icon = category.icon.isEmpty() ? NO_CATEGORY_ICON : category.icon;
        QPushButton *button =
            picker_button(QStringLiteral("emojiCat"), render_emoji_icon(icon, 30, 19, dpr_), 30, category.name);
        button->setCheckable(true);
        category_group_->addButton(button, int(i));
        category_buttons_.append(button);
        row->addWidget(button);
    }
    // A short last row under full ones keeps their columns: the missing buttons' room stays free.
    if (const int left = int(categories_.size() % CATEGORIES_PER_ROW); left > 0 && rows->count() > 1) {
        row->addSpacing((CATEGORIES_PER_ROW - left) * BUTTON_SIDE);
        row->addStretch(CATEGORIES_PER_ROW - left);
    }
    return rows;
}

QIcon EmojiPicker::grid_icon(const QString &emoji, double dpr)
{
    return render_emoji_icon(emoji, 32, 21, dpr);
}

// An empty grid whose buttons go in rows of COLS, packed at the top left of the page also when
// there are few, on a page that scrolls by rows.
QScrollArea *EmojiPicker::make_page()
{
    auto *grid = new QWidget;
    grid->setStyleSheet(page_style());
    auto *grid_layout = new QGridLayout(grid);
    grid_layout->setSpacing(2);
    grid_layout->setContentsMargins(0, 4, 0, 4);
    grid_layout->setColumnStretch(COLS, 1);

    auto *page = new QScrollArea;
    page->setWidget(grid);
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page draws no focus, so Tab must not stop on it: the arrow keys scroll it by moving
    // between its buttons.
    page->setFocusPolicy(Qt::NoFocus);
    page->setStyleSheet(QStringLiteral("QScrollArea{background:%1;border:none;}").arg(page_background_));
    page->viewport()->setStyleSheet(page_style());
    QScrollBar *bar = page->verticalScrollBar();
    bar->setSingleStep(PITCH);
    connect(bar, &QScrollBar::sliderReleased, bar,
            [bar] { bar->setValue(snapped_scroll_value(bar->value(), bar->maximum())); });
    return page;
}

// The grid's buttons for the entries, in reading order; a click hands the emoji on once the
// click has been handled.
QScrollArea *EmojiPicker::make_grid(const QList<EmojiEntry> &entries)
{
    QScrollArea *page = make_page();
    auto *grid_layout = static_cast<QGridLayout *>(page->widget()->layout());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString emoji = entries[i].c;
        QPushButton *button =
            picker_button(QStringLiteral("emojiBtn"), grid_icon(emoji, dpr_), 32, tooltip_of(entries[i]));
        connect(button, &QPushButton::clicked, this, [this, emoji] { pick_later(emoji); });
        grid_layout->addWidget(button, int(i / COLS), int(i % COLS));
    }
    grid_layout->setRowStretch(grid_rows(entries.size()), 1);
    return page;
}

void EmojiPicker::pick_later(const QString &emoji)
{
    QTimer::singleShot(0, this, [this, emoji] { emit emoji_picked(emoji); });
}

// The page's colour for the grid and the viewport behind it alone. Given without a selector, it
// went on to every widget inside: the buttons lost their hover and focus colours, and their
// tooltips showed their text on the page's colour, where it could not be read.
QString EmojiPicker::page_style() const
{
    return QStringLiteral(".QWidget{background:%1;}").arg(page_background_);
}

int EmojiPicker::snapped_scroll_value(int value, int maximum)
{
    const int row = int(std::nearbyint(double(value) / PITCH));
    return std::min(maximum, row * PITCH);
}

void EmojiPicker::install_on_page(QScrollArea *page)
{
    key_filter_->install_on_page(page);
}

// Replaces the category's placeholder by its grid, once; which page is shown does not change.
void EmojiPicker::ensure_category(int index)
{
    if (built_pages_.contains(index))
        return;
    QScrollArea *page = make_grid(categories_[index].emojis);
    if (QWidget *placeholder = stack_->widget(index)) {
        stack_->removeWidget(placeholder);
        placeholder->deleteLater();
    }
    stack_->insertWidget(index, page);
    built_pages_.insert(index);
    install_on_page(page);
}

// Clearing the search first shows the checked category, so a search never hides the choice.
void EmojiPicker::select_category(int index)
{
    search_->clear();
    ensure_category(index);
    stack_->setCurrentIndex(index);
}

void EmojiPicker::on_search(const QString &text)
{
    const QString query = detail::trimmed_ws(text).toLower();
    if (query.isEmpty()) {
        stack_->setCurrentIndex(category_group_->checkedId());
        return;
    }
    const QList<EmojiEntry> matched = matches(query);
    if (matched.isEmpty())
        show_results({NO_RESULTS}, false);
    else
        show_results(matched, true);
    if (stack_->indexOf(results_) < 0)
        stack_->addWidget(results_);
    stack_->setCurrentWidget(results_);
    QScrollBar *bar = results_->verticalScrollBar();
    QTimer::singleShot(0, bar, [bar] { bar->setValue(0); });
}

// The entries whose name or emoji holds the query, in catalogue order.
QList<EmojiEntry> EmojiPicker::matches(const QString &query) const
{
    QList<EmojiEntry> matched;
    for (const EmojiEntry &entry : all_emojis_) {
        if ((entry.k + u' ' + entry.c).toLower().contains(query))
            matched.append(entry);
    }
    return matched;
}

// The results page's buttons up to count, in reading order, each made once: hidden until a
// search shows it, and styled now, so that showing it later costs little.
void EmojiPicker::make_result_slots(qsizetype count)
{
    auto *grid_layout = static_cast<QGridLayout *>(results_->widget()->layout());
    for (qsizetype slot = result_slots_.size(); slot < count; ++slot) {
        QPushButton *button = picker_button(QStringLiteral("emojiBtn"), QIcon(), 32, QString());
        connect(button, &QPushButton::clicked, this, [this, slot] { pick_later(slot_entries_[slot].c); });
        grid_layout->addWidget(button, int(slot / COLS), int(slot % COLS));
        button->hide();
        button->ensurePolished();
        button->installEventFilter(key_filter_);
        result_slots_.append(button);
        slot_entries_.append(EmojiEntry());
    }
}

// One tick of making the results page's buttons: as many as the catalogue has entries (a search
// matches each at most once), at least the one that says a search matched nothing.
void EmojiPicker::make_more_result_slots()
{
    const qsizetype wanted = std::max<qsizetype>(1, all_emojis_.size());
    make_result_slots(std::min(wanted, result_slots_.size() + SLOTS_PER_TICK));
    if (result_slots_.size() >= wanted)
        slot_maker_.stop();
}

// The first entries.size() buttons of the results page show the entries, the others are hidden.
// Buttons shown anew while the page is on screen are shown with its grid hidden for a moment:
// one by one, each would cost as much as the whole grid shown at once.
void EmojiPicker::show_results(const QList<EmojiEntry> &entries, bool can_pick)
{
    const qsizetype count = entries.size();
    make_result_slots(count);
    for (qsizetype slot = 0; slot < count; ++slot) {
        if (slot_entries_[slot] == entries[slot])
            continue;
        slot_entries_[slot] = entries[slot];
        result_slots_[slot]->setIcon(grid_icon(entries[slot].c, dpr_));
        result_slots_[slot]->setToolTip(tooltip_of(entries[slot]));
    }
    result_slots_.first()->setEnabled(can_pick);
    QWidget *grid = results_->widget();
    const bool regrid = count > shown_slots_ && grid->isVisible();
    if (regrid)
        grid->hide();
    for (qsizetype slot = count; slot < shown_slots_; ++slot)
        result_slots_[slot]->hide();
    for (qsizetype slot = shown_slots_; slot < count; ++slot)
        result_slots_[slot]->show();
    auto *grid_layout = static_cast<QGridLayout *>(grid->layout());
    grid_layout->setRowStretch(grid_rows(shown_slots_), 0);
    grid_layout->setRowStretch(grid_rows(count), 1);
    shown_slots_ = count;
    if (regrid)
        grid->show();
}

void EmojiPicker::place_next_to(const QWidget *anchor)
{
    QPoint pos = anchor->mapToGlobal(anchor->rect().bottomLeft());
    const QRect area = anchor->screen()->availableGeometry();
    if (pos.y() + height() > area.bottom())
        pos.ry() -= height() + anchor->height();
    // Right and bottom first: a picker larger than the area keeps its top-left corner in view.
    pos.setX(std::max(area.left(), std::min(pos.x(), area.right() + 1 - width())));
    pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - height())));
    move(pos);
}

} // namespace shellview
