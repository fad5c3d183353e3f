#include "commonwidgets/placeholder_colour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace commonwidgets {

void set_placeholder_colour(QWidget *window, const QColor &colour)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets << window;
    for (QWidget *widget : widgets) {
        if (!qobject_cast<QLineEdit *>(widget) && !qobject_cast<QComboBox *>(widget))
            continue;
        // Polished first, so that the style sheet's palette is in place and this one goes on top.
        widget->ensurePolished();
        QPalette palette = widget->palette();
        palette.setColor(QPalette::PlaceholderText, colour);
        widget->setPalette(palette);
    }
}

} // namespace commonwidgets
