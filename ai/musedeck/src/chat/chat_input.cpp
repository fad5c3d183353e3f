#include "chat/chat_input.h"

#include <commonwidgets/plain_text_of.h>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>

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

void ChatInput::insertFromMimeData(const QMimeData *source)
{
    // Only the plain text goes in: Qt's own insertion would read Markdown as rich text.
    const std::optional<QString> text = source ? commonwidgets::plain_text_of(*source) : std::nullopt;
    if (!text)
        return;
    QMimeData plain;
    plain.setText(*text);
    QTextEdit::insertFromMimeData(&plain);
}

} // namespace musedeck
