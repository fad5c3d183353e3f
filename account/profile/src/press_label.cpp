/*
 * Turns presses into the pressed signal. Strong focus lets Tab and clicks give the label focus, so
 * keys reach it. Plain text keeps a translated text from being read as markup.
 */
#include "press_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace profile::detail {

PressLabel::PressLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
}

void PressLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepting stops the press from travelling on to the parent widget.
    event->accept();
    emit pressed();
}

void PressLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit pressed();
        return;
    // Other keys keep QLabel's own handling.
    default: QLabel::keyPressEvent(event);
    }
}

} // namespace profile::detail
