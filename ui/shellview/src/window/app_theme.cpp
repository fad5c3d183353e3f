/*
 * Applies the light or dark theme to the whole application. Four named colours from the theme
 * table go into the application palette, and then the theme's style sheet is set.
 */
#include "shellview/app_theme.h"

#include <resources/style_sheet.h>

#include <QApplication>
#include <QPalette>

namespace shellview {

void apply_app_theme(bool dark)
{
    const QHash<QString, QString> colours = resources::theme_colours(dark);
    const QColor text(colours.value(QStringLiteral("text")));
    const QColor placeholder(colours.value(QStringLiteral("placeholder")));
    const QColor selection(colours.value(QStringLiteral("selection")));
    const QColor rule(colours.value(QStringLiteral("rule")));
    // A name missing from the table yields an empty string, which makes an invalid colour. In that
    // case the palette stays as it was, though the style sheet below is still applied.
    if (text.isValid() && placeholder.isValid() && selection.isValid() && rule.isValid()) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::PlaceholderText, placeholder);
        palette.setColor(QPalette::Highlight, selection);
        palette.setColor(QPalette::HighlightedText, text);
        // The body draws its separator lines in the palette's dark shade.
        palette.setColor(QPalette::Dark, rule);
        QApplication::setPalette(palette);
    }
    qApp->setStyleSheet(resources::app_style_sheet(dark));
}

} // namespace shellview
