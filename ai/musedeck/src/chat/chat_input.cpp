#include "chat/chat_input.h"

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
    // Qt's own insertion reads data whose first flavour is Markdown as rich text even with rich
    // text off: headings, lists and pictures, each picture read from the file it names as soon
    // as it is shown (a device or a pipe froze the window). The plain text goes in instead, and
    // Markdown that comes alone goes in as written.
    static const QString markdown = QStringLiteral("text/markdown");
    if (!source || (!source->hasText() && !source->hasFormat(markdown)))
        return;
    QMimeData plain;
    plain.setText(source->hasText() ? source->text() : QString::fromUtf8(source->data(markdown)));
    QTextEdit::insertFromMimeData(&plain);
}

} // namespace musedeck
