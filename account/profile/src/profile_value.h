#pragma once
// Profile values as the service and the start program hand them over: a text, a number or
// nothing, shown as text in the form.

#include <QJsonValue>
#include <QString>

namespace profile::detail {

// A text as it is; a number in its shortest exact form ("2100", "12.5"); anything else (null,
// absent, a boolean, a list or an object) is no value and gives the empty text.
QString value_text(const QJsonValue &value);

} // namespace profile::detail
