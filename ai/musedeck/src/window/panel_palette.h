#pragma once
// The colours the window draws itself; everything else comes from the style sheet.

#include <QColor>

namespace musedeck::palette {

inline QColor header_title(bool dark)
{
    return dark ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x17, 0x17, 0x3A);
}

inline QColor status(bool dark, bool online)
{
    // The light theme's green is dark enough for small text on the light header (5:1).
    if (online)
        return dark ? QColor(0x4A, 0xDE, 0x80) : QColor(0x15, 0x80, 0x3D);
    return dark ? QColor(0xE0, 0x50, 0x50) : QColor(0xC0, 0x39, 0x2B);
}

// The chat input's placeholder: style sheets cannot set it, and Qt's half-transparent text colour
// is too faint on the input's background.
inline QColor placeholder(bool dark)
{
    return dark ? QColor(0xA9, 0xA5, 0xC4) : QColor(0x6E, 0x6A, 0x87);
}

inline QColor wave(bool dark)
{
    return dark ? QColor(0x9B, 0x8F, 0xFF) : QColor(0x8B, 0x5C, 0xF6);
}

} // namespace musedeck::palette
