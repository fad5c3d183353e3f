/*
 * Builds the emoji picker's look for a dark or a light theme. emoji_style copies STYLE_TEMPLATE
 * and puts in place of each @name the PALETTE colour of that name for the theme chosen.
 * emoji_picker_colours hands out the few colours the picker sets outside the style sheet, from the
 * same palette. emoji_picker_dark reads the theme choice from the settings.
 */
#include "emoji/emoji_picker_style.h"

#include <resources/user_theme.h>

#include <QHash>
#include <QRegularExpression>

namespace shellview {
namespace {

// Palette entries by name, dark first. Focus rings and the placeholder use the main window's
// focus and placeholder colours, which stand out from the backgrounds of both palettes (3:1 for a
// ring, 4.5:1 for text).
struct Entry {
    const char *name;
    const char *dark;
    const char *light;
};

// Looked up by a linear scan on name, so with duplicate names the first entry wins; each @name in
// STYLE_TEMPLATE needs an entry here.
constexpr Entry PALETTE[] = {
    {"bg", "#111220", "#FFFFFF"},        {"border", "#282A40", "#D0D0E0"},      {"cat_hover", "#1E2038", "#F0F0F8"},
    {"cat_chk", "#22243A", "#E8E8F5"},   {"cat_chk_b", "#35385E", "#B0A8E8"},   {"btn_hover", "#1E2038", "#F0F0F8"},
    {"btn_hov_b", "#24273A", "#C8C0F0"}, {"srch_bg", "#181A2C", "#F5F5FC"},     {"srch_fg", "#D8D8EE", "#1A1A2E"},
    {"srch_brd", "#1C1E30", "#D0D0E0"},  {"sb_handle", "#3B3855", "#C8C0F0"},   {"focus", "#9D91FF", "#5B4FD6"},
    {"sep", "#1C1E30", "#D0D0E0"},       {"placeholder", "#9894B6", "#6E6A87"},
};

QString colour(QStringView name, bool dark)
{
    for (const Entry &entry : PALETTE) {
        if (name == QLatin1String(entry.name))
            return QString::fromLatin1(dark ? entry.dark : entry.light);
    }
    // A name with no entry gives an empty string, so emoji_style leaves that property's value
    // empty in the sheet.
    return {};
}

const char *const STYLE_TEMPLATE = R"(
QDialog#emojiPicker { background-color: @bg; border: 1px solid @border; }
QPushButton#emojiCat { background: transparent; border: 1px solid transparent; border-radius: 9px;
    font-size: 17px; padding: 0; color: #9B8FFF; }
QPushButton#emojiCat:hover { background: @cat_hover; border-color: @border; }
QPushButton#emojiCat:checked { background: @cat_chk; border-color: @cat_chk_b; }
QPushButton#emojiCat:focus { background: @cat_chk; border: 2px solid @focus; outline: none; }
QPushButton#emojiBtn { background: transparent; border: 1px solid transparent; border-radius: 8px;
    font-size: 20px; padding: 0; }
QPushButton#emojiBtn:hover { background: @btn_hover; border-color: @btn_hov_b; }
QPushButton#emojiBtn:focus { background: @btn_hover; border: 2px solid @focus; outline: none; }
QLineEdit#emojiSearch { background: @srch_bg; border: 1px solid @srch_brd;
    border-radius: 10px; padding: 0 10px; font-size: 13px; font-family: Inter, "Segoe UI", sans-serif;
    selection-background-color: #3D3860; selection-color: #FFFFFF; }
QLineEdit#emojiSearch:focus { border-color: @focus; }
QScrollBar:vertical { background: transparent; width: 4px; margin: 0; }
QScrollBar::handle:vertical { background: @sb_handle; border-radius: 2px; min-height: 24px; }
QScrollBar::handle:vertical:hover { background: #7773B5; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)";

} // namespace

bool emoji_picker_dark(const QJsonObject &settings)
{
    // The picker is dark until the user chooses a theme.
    return resources::chosen_theme(settings).value_or(resources::Theme::Dark) == resources::Theme::Dark;
}

QString emoji_style(bool dark)
{
    // The greedy run of lower-case letters and underscores takes "@cat_chk_b" whole instead of
    // stopping at "@cat_chk". Static, so it is compiled only once.
    static const QRegularExpression entry_name(QStringLiteral("@([a-z_]+)"));
    const QString style = QString::fromLatin1(STYLE_TEMPLATE);
    QString filled;
    qsizetype done = 0;
    // Appends the text since the previous match and then the colour in place of the @name. After
    // the loop, the text past the last match is added.
    for (const QRegularExpressionMatch &match : entry_name.globalMatch(style)) {
        filled += QStringView(style).mid(done, match.capturedStart() - done);
        filled += colour(match.captured(1), dark);
        done = match.capturedEnd();
    }
    filled += QStringView(style).mid(done);
    return filled;
}

// The colours the picker sets outside the style sheet: palette and widget colours that a style
// sheet selector cannot reach.
EmojiPickerColours emoji_picker_colours(bool dark)
{
    return {colour(u"bg", dark), colour(u"sep", dark), colour(u"srch_fg", dark), colour(u"placeholder", dark)};
}

} // namespace shellview
