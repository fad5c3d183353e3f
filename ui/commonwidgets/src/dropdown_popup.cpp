#include "dropdown_popup.h"

#include "commonwidgets/modern_dropdown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace commonwidgets {
namespace {

// Rows with room to breathe and to aim at; a delegate rather than a style sheet, so the
// application's style sheet keeps the last word on the list's look.
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 12);
    }
};

} // namespace

DropdownPopup::DropdownPopup(ModernDropdown *dropdown, const QString &search_placeholder)
    : QFrame(dropdown, Qt::Popup), dropdown_(dropdown), list_(new QListView(this)),
      filter_(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("dropdownPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    // Qt takes a frame whose parent is a combo box for the combo's own list and leaves it out of
    // every style sheet, unless the frame has a style sheet of its own: with one, the window's and
    // the application's rules reach the pop-up too.
    setStyleSheet(QStringLiteral("/* the pop-up follows the style sheets around it */"));
    const DropdownPalette &colours = dropdown->dropdownPalette();
    if (colours.popup_bg.isValid() || colours.popup_border.isValid()) {
        const QColor border = colours.popup_border;
        setStyleSheet(
            QStringLiteral("QFrame#dropdownPopup { background-color: %1; border: 1px solid rgba(%2, %3, %4, %5);"
                           " border-radius: 8px; }"
                           " QListView#dropdownList { background: transparent; border: none; }")
                .arg(colours.popup_bg.isValid() ? colours.popup_bg.name() : QStringLiteral("palette(base)"))
                .arg(border.red())
                .arg(border.green())
                .arg(border.blue())
                .arg(border.isValid() ? border.alpha() : 0));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    if (dropdown->isSearchable()) {
        search_ = new QLineEdit(this);
        search_->setObjectName(QStringLiteral("dropdownSearch"));
        search_->setPlaceholderText(search_placeholder);
        search_->setClearButtonEnabled(true);
        search_->installEventFilter(this);
        connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
            filter_->setFilterFixedString(text);
            list_->setCurrentIndex(filter_->index(0, 0));
        });
        layout->addWidget(search_);
    }

    filter_->setSourceModel(dropdown->model());
    filter_->setFilterKeyColumn(dropdown->modelColumn());
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    list_->setObjectName(QStringLiteral("dropdownList"));
    list_->setModel(filter_);
    list_->setModelColumn(dropdown->modelColumn());
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setItemDelegate(new RoomyRows(list_));
    connect(list_, &QListView::clicked, this, &DropdownPopup::pick);
    connect(list_, &QListView::activated, this, &DropdownPopup::pick);
    layout->addWidget(list_);

    const QModelIndex current = dropdown->model()->index(dropdown->currentIndex(), dropdown->modelColumn());
    list_->setCurrentIndex(filter_->mapFromSource(current));
}

void DropdownPopup::open()
{
    const int rows = std::min(std::max(filter_->rowCount(), 1), dropdown_->maxVisibleItems());
    const int row_height = filter_->rowCount() > 0 ? list_->sizeHintForRow(0) : fontMetrics().height() + 12;
    const QMargins margins = layout()->contentsMargins();
    int height = rows * row_height + 2 * list_->frameWidth() + margins.top() + margins.bottom() + 2 * frameWidth();
    if (search_)
        height += search_->sizeHint().height() + layout()->spacing();
    int width = std::max(dropdown_->width(), list_->sizeHintForColumn(0) + margins.left() + margins.right() + 24);

    QPoint below = dropdown_->mapToGlobal(QPoint(0, dropdown_->height() + 2));
    if (const QScreen *screen = dropdown_->screen()) {
        const QRect room = screen->availableGeometry();
        // An item longer than the screen is wide is shortened in the list rather than widen it.
        width = std::min(width, room.width());
        if (below.y() + height > room.bottom() && below.y() - dropdown_->height() - height - 4 >= room.top())
            below.setY(below.y() - dropdown_->height() - height - 4);
        below.setX(std::clamp(below.x(), room.left(), std::max(room.left(), room.right() - width)));
    }
    setGeometry(QRect(below, QSize(width, height)));
    show();
    list_->scrollTo(list_->currentIndex(), QAbstractItemView::PositionAtCenter);
    if (search_)
        search_->setFocus(Qt::PopupFocusReason);
    else
        list_->setFocus(Qt::PopupFocusReason);
}

bool DropdownPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down: move_current(1); return true;
        case Qt::Key_Up: move_current(-1); return true;
        case Qt::Key_PageDown: move_current(dropdown_->maxVisibleItems()); return true;
        case Qt::Key_PageUp: move_current(-dropdown_->maxVisibleItems()); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pick(list_->currentIndex().isValid() ? list_->currentIndex() : filter_->index(0, 0));
            return true;
        default: break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DropdownPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
    close();
}

void DropdownPopup::pick(const QModelIndex &filtered)
{
    if (!filtered.isValid())
        return;
    const int row = filter_->mapToSource(filtered).row();
    // The chooser's owner may answer the pick with a message box, whose event loop would carry out
    // a deletion asked for on closing while the list's click or key handler still runs: the
    // pop-up goes only once the pick is over.
    setAttribute(Qt::WA_DeleteOnClose, false);
    hide();
    emit picked(row);
    deleteLater();
}

void DropdownPopup::move_current(int step)
{
    if (filter_->rowCount() == 0)
        return;
    const int row = list_->currentIndex().isValid() ? list_->currentIndex().row() + step : 0;
    list_->setCurrentIndex(filter_->index(std::clamp(row, 0, filter_->rowCount() - 1), 0));
}

} // namespace commonwidgets
