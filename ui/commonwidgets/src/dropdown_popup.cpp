#include "dropdown_popup.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "commonwidgets/modern_dropdown.h"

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
    : QFrame(dropdown, Qt::Popup), m_dropdown(dropdown), m_list(new QListView(this)),
      m_filter(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("dropdownPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    const DropdownPalette &colours = dropdown->dropdownPalette();
    if (colours.popup_bg.isValid() || colours.popup_border.isValid()) {
        const QColor border = colours.popup_border;
        setStyleSheet(QStringLiteral("QFrame#dropdownPopup { background-color: %1; border: 1px solid rgba(%2, %3, %4, %5);"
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
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("dropdownSearch"));
        m_search->setPlaceholderText(search_placeholder);
        m_search->setClearButtonEnabled(true);
        m_search->installEventFilter(this);
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_filter->setFilterFixedString(text);
            m_list->setCurrentIndex(m_filter->index(0, 0));
        });
        layout->addWidget(m_search);
    }

    m_filter->setSourceModel(dropdown->model());
    m_filter->setFilterKeyColumn(dropdown->modelColumn());
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_list->setObjectName(QStringLiteral("dropdownList"));
    m_list->setModel(m_filter);
    m_list->setModelColumn(dropdown->modelColumn());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setItemDelegate(new RoomyRows(m_list));
    connect(m_list, &QListView::clicked, this, &DropdownPopup::pick);
    connect(m_list, &QListView::activated, this, &DropdownPopup::pick);
    layout->addWidget(m_list);

    const QModelIndex current = dropdown->model()->index(dropdown->currentIndex(), dropdown->modelColumn());
    m_list->setCurrentIndex(m_filter->mapFromSource(current));
}

void DropdownPopup::open()
{
    const int rows = std::min(std::max(m_filter->rowCount(), 1), m_dropdown->maxVisibleItems());
    const int row_height = m_filter->rowCount() > 0 ? m_list->sizeHintForRow(0) : fontMetrics().height() + 12;
    const QMargins margins = layout()->contentsMargins();
    int height = rows * row_height + 2 * m_list->frameWidth() + margins.top() + margins.bottom() + 2 * frameWidth();
    if (m_search)
        height += m_search->sizeHint().height() + layout()->spacing();
    const int width = std::max(m_dropdown->width(), m_list->sizeHintForColumn(0) + margins.left() + margins.right() + 24);

    QPoint below = m_dropdown->mapToGlobal(QPoint(0, m_dropdown->height() + 2));
    if (const QScreen *screen = m_dropdown->screen()) {
        const QRect room = screen->availableGeometry();
        if (below.y() + height > room.bottom() && below.y() - m_dropdown->height() - height - 4 >= room.top())
            below.setY(below.y() - m_dropdown->height() - height - 4);
        below.setX(std::clamp(below.x(), room.left(), std::max(room.left(), room.right() - width)));
    }
    setGeometry(QRect(below, QSize(width, height)));
    show();
    m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtCenter);
    if (m_search)
        m_search->setFocus(Qt::PopupFocusReason);
    else
        m_list->setFocus(Qt::PopupFocusReason);
}

bool DropdownPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            move_current(1);
            return true;
        case Qt::Key_Up:
            move_current(-1);
            return true;
        case Qt::Key_PageDown:
            move_current(m_dropdown->maxVisibleItems());
            return true;
        case Qt::Key_PageUp:
            move_current(-m_dropdown->maxVisibleItems());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pick(m_list->currentIndex().isValid() ? m_list->currentIndex() : m_filter->index(0, 0));
            return true;
        default:
            break;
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
    const int row = m_filter->mapToSource(filtered).row();
    hide();
    emit picked(row);
}

void DropdownPopup::move_current(int step)
{
    if (m_filter->rowCount() == 0)
        return;
    const int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() + step : 0;
    m_list->setCurrentIndex(m_filter->index(std::clamp(row, 0, m_filter->rowCount() - 1), 0));
}

} // namespace commonwidgets
