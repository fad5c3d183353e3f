#pragma once

#include <QLineEdit>

namespace dialogs::detail {

// A line edit whose placeholder stays readable and whose text is the one line it shows.
//
// Qt 6.4 style sheets cannot colour placeholder text and paint it in the text colour at half
// strength, too faint on a light field; this one paints it at two thirds of the text colour over
// the field's background, set again whenever the style sheet polishes the field.
//
// A line edit keeps the line breaks of a pasted or dropped text and shows each as a space; here
// each becomes the space it shows (a CR LF pair one space), so the answer is what the user saw.
class InputField : public QLineEdit {
    Q_OBJECT

public:
    explicit InputField(const QString &text);

protected:
    bool event(QEvent *event) override;
};

} // namespace dialogs::detail
