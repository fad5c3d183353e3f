/*
 * Builds one quick-action row as a focusable frame: an emoji, a wrapped title and description, and
 * an arrow. A left press or Return emits clicked_action. set_navigation gives each row the rows of
 * its tab and the tab buttons, and keyPressEvent uses those lists to move focus: Up and Down go
 * between rows, and Up on the first row goes back to the last tab button.
 */
#include "card/action_row.h"

#include "common/panel_widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace musedeck {

ActionRow::ActionRow(const QString &emoji, const QString &title, const QString &desc, const QString &tint,
                     QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ActionRow"));
    // The tint is set on both the frame and the emoji label, so style-sheet rules can select each
    // of them by tint.
    setProperty("tint", tint);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets the row take focus by Tab and by click, which the Return and arrow handling
    // below needs.
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);

    QLabel *emoji_lbl = plain_label(emoji, "ActionRowEmoji");
    emoji_lbl->setProperty("tint", tint);
    emoji_lbl->setFixedSize(44, 44);
    emoji_lbl->setAlignment(Qt::AlignCenter);
    layout->addWidget(emoji_lbl);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel *title_lbl = plain_label(title, "ActionRowTitle");
    QLabel *desc_lbl = plain_label(desc, "ActionRowDesc");
    title_lbl->setWordWrap(true);
    desc_lbl->setWordWrap(true);
    column->addWidget(title_lbl);
    column->addWidget(desc_lbl);
    // Stretch factor 1 gives the text column all the spare width, which keeps the arrow at the
    // right edge.
    layout->addLayout(column, 1);

    layout->addWidget(plain_label(QStringLiteral("\u203A"), "ActionRowArrow"));
}

void ActionRow::set_navigation(const QList<ActionRow *> &rows, const QList<QPushButton *> &tab_btns)
{
    nav_rows_ = rows;
    nav_tab_btns_ = tab_btns;
}

void ActionRow::mousePressEvent(QMouseEvent *event)
{
    // The action starts on the press, not on the release.
    if (event->button() == Qt::LeftButton)
        emit clicked_action();
    QFrame::mousePressEvent(event);
}

void ActionRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked_action();
        event->accept();
        return;
    }
    // A row not found in nav_rows_, for example before set_navigation is called, gets -1 and skips
    // the arrow handling.
    const qsizetype idx = nav_rows_.indexOf(this);
    if (idx >= 0) {
        // Down on the last row, and Up on the first row when there are no tab buttons, fall
        // through to QFrame's handling.
        if (event->key() == Qt::Key_Down && idx < nav_rows_.size() - 1) {
            nav_rows_[idx + 1]->setFocus(Qt::TabFocusReason);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Up && idx > 0) {
            nav_rows_[idx - 1]->setFocus(Qt::BacktabFocusReason);
            event->accept();
            return;
        }
        // Up on the first row reaches the element before it in the focus chain, the last tab.
        if (event->key() == Qt::Key_Up && !nav_tab_btns_.isEmpty()) {
            nav_tab_btns_.last()->setFocus(Qt::BacktabFocusReason);
            event->accept();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

} // namespace musedeck
