#include "chat/chat_input.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>

#include <algorithm>

namespace musedeck {

ChatInput::ChatInput(QWidget *parent) : QTextEdit(parent)
{
    // What is sent is the plain text, so pasted formatting would only mislead.
    setAcceptRichText(false);
    setMinimumHeight(MIN_H);
    setMaximumHeight(MAX_H);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ChatInput::_auto_resize);
    _auto_resize(document()->size());
}

void ChatInput::_auto_resize(const QSizeF &size)
{
    const int h = int(size.height()) + 22;
    setFixedHeight(std::max(MIN_H, std::min(h, MAX_H)));
}

void ChatInput::set_placeholder_colour(const QColor &colour)
{
    placeholder_colour_ = colour;
    _apply_placeholder_colour();
}

// Polishing with a style sheet replaces the palette, so the colour goes back on afterwards.
bool ChatInput::event(QEvent *event)
{
    const bool handled = QTextEdit::event(event);
    if (event->type() == QEvent::Polish)
        _apply_placeholder_colour();
    return handled;
}

void ChatInput::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        _apply_placeholder_colour();
}

void ChatInput::_apply_placeholder_colour()
{
    if (!placeholder_colour_.isValid() || palette().color(QPalette::PlaceholderText) == placeholder_colour_)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, placeholder_colour_);
    setPalette(colours);
}

void ChatInput::keyPressEvent(QKeyEvent *event)
{
    const bool return_key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (return_key && event->modifiers() == Qt::ControlModifier) {
        emit send_requested();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace musedeck
