#pragma once
// The profile window's fixed colours outside its style sheet: the country chooser's palettes and
// the fields' placeholder text and the small red notices under the VAT row and the chooser.

#include <commonwidgets/modern_dropdown.h>

#include <QString>

namespace profile::detail {

inline const commonwidgets::DropdownPalette COUNTRY_PALETTE_LIGHT{QColor(0x6E, 0x6C, 0x8A), QColor(0xFF, 0xFF, 0xFF),
                                                                  QColor(224, 224, 230, 255)};
inline const commonwidgets::DropdownPalette COUNTRY_PALETTE_DARK{QColor(0x70, 0x70, 0xA0), QColor(0x18, 0x1A, 0x2C),
                                                                 QColor(40, 42, 64, 255)};

// The fields' placeholder text: readable on the fields of the theme, yet lighter than what is typed.
QColor placeholder_colour(const QString &theme);

// An 11 px notice in a red that keeps a contrast of at least 4.5:1 with the form's background in
// either theme; extra declarations follow.
QString small_notice_style(const QString &theme, const QString &extra = {});

} // namespace profile::detail
