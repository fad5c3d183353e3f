/*
 * Gives InputField a validator that rewrites the whole text through commonwidgets::one_line on
 * every edit. After each polish or style change, it also sets the placeholder colour to a blend of
 * the palette's text and base colours.
 */
#include "input_field.h"

#include <commonwidgets/one_line.h>

#include <QEvent>
#include <QValidator>

#include <algorithm>

namespace dialogs::detail {
namespace {

QColor mixed(const QColor &front, const QColor &back, double front_share)
{
    const auto channel = [front_share](double f, double b) { return f * front_share + b * (1 - front_share); };
    return QColor::fromRgbF(channel(front.redF(), back.redF()), channel(front.greenF(), back.greenF()),
                            channel(front.blueF(), back.blueF()));
}

// Turns every line break into a space as the text comes in, by whatever road: typed, pasted,
// dropped or set.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        const QString before = commonwidgets::one_line(input.left(pos));
        input = commonwidgets::one_line(input);
        // The cursor goes after the rewritten text that came before it, clamped to the new length,
        // so a shorter text cannot leave it past the end.
        pos = int(std::min(before.size(), input.size()));
        return Acceptable;
    }
};

} // namespace

InputField::InputField(const QString &text)
{
    setValidator(new OneLine(this));
    setText(text);
}

bool InputField::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    // The base class handles the event first, so the palette read here is the one just applied.
    // For example, black text on a white base gives each placeholder channel 0 * 2/3 + 1 * 1/3 =
    // 0.33.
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
