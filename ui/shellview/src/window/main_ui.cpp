#include "shellview/main_ui.h"

#include "document/body_load.h"
#include "document/body_store.h"
#include "editor/editor_state.h"
#include "window/toolbar_fold.h"

#include <commonwidgets/screen_room.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace shellview {

namespace {

// The window's least size where the screen has room for it, and the size it opens at.
constexpr QSize LEAST_SIZE(1200, 720);
constexpr QSize OPENING_SIZE(1480, 880);
// How narrow a list column gets first on a screen too narrow for the window.
constexpr int LEAST_COLUMN_WIDTH = 240;
constexpr std::array<const char *, 2> LIST_COLUMNS{"groupsColumn", "snippetsColumn"};

// Before the window shows, the layouts above a widget would keep the sizes they have noted.
void lay_out_again_from(QWidget &widget)
{
    for (QWidget *holder = widget.parentWidget(); holder; holder = holder->parentWidget()) {
        holder->updateGeometry();
        holder->layout()->invalidate();
    }
}

// How much narrower a list column can get: down to floor, never below what its own controls need.
int spare_width(const QWidget &column, int floor)
{
    return std::max(0, column.minimumWidth() - std::max(floor, column.minimumSizeHint().width()));
}

// Narrows the list columns, one after the other, by up to short_by in all, each down to floor.
void narrow_list_columns(QWidget &window, int floor, int short_by)
{
    for (const char *name : LIST_COLUMNS) {
        auto *column = window.findChild<QWidget *>(QLatin1String(name));
        if (!column || short_by <= 0)
            return;
        const int given = std::min(spare_width(*column, floor), short_by);
        column->setFixedWidth(column->minimumWidth() - given);
        short_by -= given;
        lay_out_again_from(*column);
    }
}

// How much narrower the list columns could still get: down to what their own controls need.
int list_columns_spare(const QWidget &window)
{
    int spare = 0;
    for (const char *name : LIST_COLUMNS) {
        if (const auto *column = window.findChild<QWidget *>(QLatin1String(name)))
            spare += spare_width(*column, 0);
    }
    return spare;
}

} // namespace

MainUI::MainUI(QWidget *parent) : QMainWindow(parent)
{
}

MainUI::~MainUI() = default;

// The order is fixed: the wiring uses the widgets of the header and the body, and the Tab ring
// takes whatever btnProfile names once the wiring has settled it.
void MainUI::_build_ui()
{
    setMinimumSize(LEAST_SIZE);
    resize(OPENING_SIZE);

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(_make_header());
    layout->addWidget(_make_body(), 1);

    _connect_editor_extras();
    _setup_tab_order();
    // Never smaller than the controls need: squeezed, fixed-size controls would be drawn over
    // their neighbours and fields would hide their text.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
}

void MainUI::fit_to_screen(QSize room)
{
    const auto short_by = [this, room] { return minimumSizeHint().width() - room.width(); };
    // Down to LEAST_COLUMN_WIDTH first. On a screen narrower still (1366 x 768 at 125 %, 1920 x
    // 1080 at 175 %), beyond whose edge the editor's Save and Delete buttons and the header's
    // buttons could not be clicked, the toolbar folds into two rows where the columns, narrowed
    // to what their own controls need, could not make up the rest; then they narrow as far as is
    // still needed.
    narrow_list_columns(*this, LEAST_COLUMN_WIDTH, short_by());
    auto *toolbar = findChild<QWidget *>(QStringLiteral("richToolbar"));
    if (toolbar && short_by() > list_columns_spare(*this)) {
        detail::fold_toolbar(*toolbar);
        lay_out_again_from(*toolbar);
    }
    narrow_list_columns(*this, 0, short_by());
    commonwidgets::lower_least_size_to(*this, room);
}

// The list columns keep the widths their builders give them; the editor column takes the rest.
QWidget *MainUI::_make_body()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("bodyWidget"));
    contentHLayout = new QHBoxLayout(body);
    contentHLayout->setContentsMargins(0, 0, 0, 0);
    contentHLayout->setSpacing(16);
    contentHLayout->addWidget(_make_groups_col());
    contentHLayout->addWidget(_make_snippets_col());
    contentHLayout->addWidget(_make_editor_col(), 1);
    return body;
}

void MainUI::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (button && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainUI::_set_body_field_from_encoded(const glyphrun::SnippetBody &body)
{
    // Every block of a new body is new to the link pass.
    set_body_field_from_encoded(bodyField, body,
                                {[this] { _update_counts(); },
                                 [this] {
                                     editor_state_->mark_all_changed();
                                     _linkify_urls();
                                 },
                                 [this] { _sync_toolbar(); }});
}

glyphrun::SnippetBody MainUI::_encode_body_field() const
{
    return encode_body_field(bodyField);
}

} // namespace shellview
