#pragma once
// Whether the editor puts a key's text into the body.

#include <glyphrun/code_points.h>

#include <QChar>
#include <QKeyEvent>

namespace shellview::detail {

// The editor puts in every key text but a control character (Tab aside), also a no-break or
// other space, a format character (a joiner) or a private-use one, except under Ctrl or
// Ctrl+Shift alone (AltGr, which Windows reports as Ctrl+Alt, types).
inline bool editor_types_text(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    qsizetype first = 0;
    return text == u"\t" || QChar::category(glyphrun::next_code_point(text, first)) != QChar::Other_Control;
}

} // namespace shellview::detail
