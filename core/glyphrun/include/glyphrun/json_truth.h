#pragma once
// Whether a JSON value counts as true, for stored flags and service replies alike: true, a
// non-zero number, or a non-empty text, array or object. False, null, zero, empty values and an
// absent member do not. Inline, so it needs no exported symbol.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace glyphrun {

inline bool is_truthy(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble() != 0.0;
    case QJsonValue::String: return !value.toString().isEmpty();
    case QJsonValue::Array: return !value.toArray().isEmpty();
    case QJsonValue::Object: return !value.toObject().isEmpty();
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return false;
}

} // namespace glyphrun
