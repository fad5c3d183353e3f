#pragma once
// Whether a key press types text into the body: printable characters or a Tab, without Ctrl or
// Alt; and whether the editor itself puts a key's text in, which takes more.

#include <glyphrun/code_points.h>

#include <QChar>
#include <QKeyEvent>

namespace shellview::detail {

// Printable: no control, format, surrogate, private-use or unassigned code point and no line,
// paragraph or space separator, except the ordinary space.
inline bool is_printable(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = glyphrun::next_code_point(text, i);
        if (c == u' ')
            continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Separator_Space: return false;
        default: break;
        }
    }
    return true;
}

// A Tab is put in as text too, so it goes where typed text goes.
inline bool types_text(const QKeyEvent *event)
{
    const QString text = event->text();
    return (text == u"\t" || (!text.isEmpty() && is_printable(text)))
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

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
