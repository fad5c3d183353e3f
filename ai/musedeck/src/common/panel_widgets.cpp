#include "common/panel_widgets.h"

#include <QLabel>
#include <QPushButton>

namespace musedeck {

QLabel *plain_label(const QString &text, const char *object_name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(object_name));
    // Answers and language texts are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *panel_button(const QString &text, const char *object_name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(object_name));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

} // namespace musedeck
