/*
 * The body editor sends copy, cut, drag, paste and drop through the project's paste helpers,
 * falling back to QTextEdit's own handling where a helper declines. Its context menu gains "Paste
 * with Formatting" and, when something listens to history_step_requested, hands Undo and Redo to
 * that signal instead of the document. On an empty body the typing format survives keys that type
 * nothing.
 */
#include "editor/smart_paste_text_edit.h"

#include "common/constants.h"
#include "paste/editor_copy.h"
#include "paste/paste_pipeline.h"
#include "paste/paste_with_formatting.h"
#include "paste/rtf_conversion.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>

#include <memory>

namespace shellview {

SmartPasteTextEdit::SmartPasteTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    const QFont body_font(DEFAULT_BODY_FONT, DEFAULT_BODY_SIZE);
    setFont(body_font);
    // The widget font becomes the document's default font, in which unmarked text shows.
    document()->setDefaultFont(body_font);
}

QMimeData *SmartPasteTextEdit::createMimeDataFromSelection() const
{
    QMimeData *md = selection_mime_data(textCursor());
    return md ? md : QTextEdit::createMimeDataFromSelection();
}

bool SmartPasteTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return can_insert_pasted(source, [this](const QMimeData *md) { return QTextEdit::canInsertFromMimeData(md); });
}

void SmartPasteTextEdit::insertFromMimeData(const QMimeData *source)
{
    insert_pasted_mime(this, source, [this](const QMimeData *md) { QTextEdit::insertFromMimeData(md); });
}

void SmartPasteTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Without a listener the menu's Undo and Redo keep QTextEdit's own behaviour.
    if (isSignalConnected(QMetaMethod::fromSignal(&SmartPasteTextEdit::history_step_requested))) {
        for (const bool redo : {false, true}) {
            QAction *step =
                menu->findChild<QAction *>(redo ? QStringLiteral("edit-redo") : QStringLiteral("edit-undo"));
            if (!step)
                continue;
            // Every existing triggered connection is dropped first, so the standard undo or redo
            // no longer runs and the action only emits the signal, with true for "edit-redo".
            disconnect(step, &QAction::triggered, nullptr, nullptr);
            connect(step, &QAction::triggered, this, [this, redo] { emit history_step_requested(redo); });
        }
    }
    // Availability is judged from the enabled state, the converter and the clipboard's current
    // data at the moment the menu opens.
    const bool available = paste_with_formatting_available(isEnabled(), rtf_converter().available(),
                                                           QGuiApplication::clipboard()->mimeData());
    QAction *action = add_paste_with_formatting_action(menu.get(), available);
    connect(action, &QAction::triggered, this, &SmartPasteTextEdit::paste_with_formatting);
    menu->exec(event->globalPos());
}

void SmartPasteTextEdit::keyPressEvent(QKeyEvent *event)
{
    // The caret cannot move in an empty body, yet every cursor key drops the typing format (Qt
    // does so on any move attempt), and a font or size chosen there would be lost.
    if (!document()->isEmpty()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The format is restored only when the body is still empty afterwards, so a key that typed
    // text keeps the format Qt gave it.
    const QTextCharFormat typing = currentCharFormat();
    QTextEdit::keyPressEvent(event);
    if (document()->isEmpty())
        setCurrentCharFormat(typing);
}

HiddenWordRtfConverter &SmartPasteTextEdit::rtf_converter() const
{
    // A null pointer means no converter was set, so the process-wide one is used.
    return rtf_converter_ ? *rtf_converter_ : word_rtf_converter();
}

void SmartPasteTextEdit::paste_with_formatting()
{
    // The first callback inserts converted data through insertFromMimeData and so through the
    // paste pipeline; the second runs an ordinary paste.
    shellview::paste_with_formatting(rtf_converter(),
                                     {[this](const QMimeData *md) { insertFromMimeData(md); }, [this] { paste(); }});
}

} // namespace shellview
