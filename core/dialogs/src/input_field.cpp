#include "input_field.h"

#include <QEvent>

namespace dialogs::detail {
namespace {

QColor mixed(const QColor &front, const QColor &back, double front_share)
{
    const auto channel = [front_share](double f, double b) { return f * front_share + b * (1 - front_share); };
    return QColor::fromRgbF(channel(front.redF(), back.redF()), channel(front.greenF(), back.greenF()),
                            channel(front.blueF(), back.blueF()));
}

} // namespace

bool InputField::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        QPalette colors = palette();
        const QColor placeholder = mixed(colors.color(QPalette::Text), colors.color(QPalette::Base), 2.0 / 3);
        if (colors.color(QPalette::PlaceholderText) != placeholder) {
            colors.setColor(QPalette::PlaceholderText, placeholder);
            setPalette(colors);
        }
    }
    return handled;
}

} // namespace dialogs::detail
