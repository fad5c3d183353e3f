/*
 * Builds the text prompt on the shared card frame and keeps the answer in _value and _ok_clicked.
 * _value starts as default_text and is replaced by the line edit's text only in _accept, which
 * both the OK click and Return in the field reach. get_text runs a dialog on the stack modally and
 * returns text_result afterwards. keyPressEvent turns Up and Down into a focus cycle over the
 * field and both buttons, and passes every other key to QDialog.
 */
#include "dialogs/app_input.h"

#include "card_frame.h"
#include "input_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace dialogs {

AppInput::AppInput(QWidget *parent, const QString &title, const QString &label, const QString &default_text,
                   const QString &placeholder, const QString &btn_ok, const QString &btn_cancel)
    : QDialog(parent), _value(default_text)
{
    QVBoxLayout *card_layout = detail::build_card_frame(this);

    card_layout->addWidget(detail::text_label(title, "_title"));
    card_layout->addSpacing(10);

    card_layout->addWidget(detail::text_label(label, "_msg"));
    card_layout->addSpacing(10);

    _field = new detail::InputField(default_text);
    _field->setObjectName(QStringLiteral("_input"));
    _field->setMinimumWidth(320);
    if (!placeholder.isEmpty())
        _field->setPlaceholderText(placeholder);
    // Return in the field accepts directly, without going through the default OK button.
    connect(_field, &QLineEdit::returnPressed, this, &AppInput::_accept);
    card_layout->addWidget(_field);
    card_layout->addSpacing(22);

    QHBoxLayout *buttons = detail::button_row();
    _btn_cancel = detail::add_button(buttons, btn_cancel, "_secondary");
    connect(_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _btn_ok = detail::add_button(buttons, btn_ok, "_primary");
    _btn_ok->setDefault(true);
    connect(_btn_ok, &QPushButton::clicked, this, &AppInput::_accept);
    card_layout->addLayout(buttons);

    _field->setFocus();
    // With all of the default text selected, the first key typed replaces it.
    _field->selectAll();
}

TextResult AppInput::get_text(QWidget *parent, const QString &title, const QString &label, const QString &default_text,
                              const QString &placeholder, const QString &btn_ok, const QString &btn_cancel)
{
    AppInput dialog(parent, title, label, default_text, placeholder, btn_ok, btn_cancel);
    dialog.exec();
    return dialog.text_result();
}

void AppInput::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Down && event->key() != Qt::Key_Up) {
        QDialog::keyPressEvent(event);
        return;
    }
    const std::array<QWidget *, 3> ring{_field, _btn_cancel, _btn_ok};
    const auto found = std::find(ring.begin(), ring.end(), focusWidget());
    // A focus outside the ring counts as the field, so Down then moves to Cancel and Up moves to
    // OK.
    const int index = found == ring.end() ? 0 : int(found - ring.begin());
    const int step = event->key() == Qt::Key_Down ? 1 : -1;
    // Adding the ring size before the modulo keeps the index non-negative: Up from the field gives
    // (0 - 1 + 3) % 3 = 2, the OK button.
    const int next = (index + step + int(ring.size())) % int(ring.size());
    ring[next]->setFocus(event->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    event->accept();
}

void AppInput::_accept()
{
    _value = _field->text();
    _ok_clicked = true;
    accept();
}

} // namespace dialogs
