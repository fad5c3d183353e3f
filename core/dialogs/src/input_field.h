#pragma once

#include <QLineEdit>

namespace dialogs::detail {

// A line edit whose placeholder stays readable. Qt 6.4 style sheets cannot colour placeholder
// text and paint it in the text colour at half strength, too faint on a light field; this one
// paints it at two thirds of the text colour over the field's background, set again whenever
// the style sheet polishes the field.
class InputField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent *event) override;
};

} // namespace dialogs::detail
