#include "window/plus_button.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace shellview::detail {

namespace {
constexpr int ARM = 5;
constexpr double STROKE = 1.8;
} // namespace

PlusButton::PlusButton(QWidget *parent) : QPushButton(parent)
{
}

void PlusButton::enterEvent(QEnterEvent *event)
{
    set_state(hovered_, true);
    QPushButton::enterEvent(event);
}

void PlusButton::leaveEvent(QEvent *event)
{
    set_state(hovered_, false);
    QPushButton::leaveEvent(event);
}

void PlusButton::focusInEvent(QFocusEvent *event)
{
    set_state(focused_, true);
    QPushButton::focusInEvent(event);
}

void PlusButton::focusOutEvent(QFocusEvent *event)
{
    set_state(focused_, false);
    QPushButton::focusOutEvent(event);
}

void PlusButton::set_state(bool &flag, bool on)
{
    flag = on;
    update();
}

// The bevel alone (background and border from the style or style sheet), no label and no focus
// frame; then the plus with integer end points around the centre rounded down.
void PlusButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    QPen pen(hovered_ || focused_ ? active_colour : idle_colour, STROKE);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const int cx = width() / 2;
    const int cy = height() / 2;
    painter.drawLine(cx, cy - ARM, cx, cy + ARM);
    painter.drawLine(cx - ARM, cy, cx + ARM, cy);
}

} // namespace shellview::detail
