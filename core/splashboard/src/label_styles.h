#pragma once
// The loading card's text styles, one style-sheet string each (Qt reads letter-spacing in em
// as a percentage of the glyph advance).

namespace splashboard::detail {

// Text colours are the card's lavender family, dark enough for a contrast of at least 4.5:1 on
// the card's lightest and darkest shade.
inline constexpr char TITLE_STYLE[] =
    "font-family:'Segoe UI'; font-size:22px; font-weight:700;color:#1C1C2E; background:transparent;";
inline constexpr char TAGLINE_STYLE[] =
    "font-family:'Segoe UI'; font-size:11px; font-weight:400;color:#66658F; letter-spacing:0.03em; "
    "background:transparent;";
inline constexpr char STATUS_STYLE[] =
    "font-family:'Segoe UI'; font-size:11px; font-weight:500;color:#625F99; letter-spacing:0.02em; "
    "background:transparent;";
inline constexpr char PERCENT_STYLE[] =
    "font-family:'Segoe UI'; font-size:11px; font-weight:600;color:#5C58A3; background:transparent;";
inline constexpr char VERSION_STYLE[] =
    "font-family:'Segoe UI'; font-size:10px; font-weight:400;color:#6B6894; letter-spacing:0.04em; "
    "background:transparent;";

} // namespace splashboard::detail
