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
    if (text.isValid() && placeholder.isValid()) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::PlaceholderText, placeholder);
        QApplication::setPalette(palette);
    }
    qApp->setStyleSheet(resources::app_style_sheet(dark));
}

} // namespace shellview
