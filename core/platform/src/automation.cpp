#include <platform/automation.h>

#include "utf8.h"

#include <cmath>

namespace platform {

namespace {

const char *kind_name(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Empty: return "nothing";
    case Value::Kind::Boolean: return "a boolean";
    case Value::Kind::Integer: return "an integer";
    case Value::Kind::Real: return "a real";
    case Value::Kind::String: return "a string";
    case Value::Kind::Object: return "an object";
    }
    return "an unknown value";
}

[[noreturn]] void wrong_kind(Value::Kind got, const char *wanted)
{
    throw AutomationError(std::string("expected ") + wanted + ", got " + kind_name(got));
}

// The object a member gave, which the caller needs to go on.
Object object_from(const Value &v, TextView member)
{
    if (v.kind() != Value::Kind::Object)
        throw AutomationError(to_utf8(member) + " gave no object");
    return v.as_object();
}

} // namespace

Value::Value(platform::Object o)
{
    if (o)
        data_ = std::move(o);
}

bool Value::as_bool() const
{
    if (const bool *b = std::get_if<bool>(&data_))
        return *b;
    wrong_kind(kind(), "a boolean");
}

std::int64_t Value::as_int() const
{
    if (const std::int64_t *i = std::get_if<std::int64_t>(&data_))
        return *i;
    if (const double *d = std::get_if<double>(&data_)) {
        // A whole number within the range of a 64-bit integer (2^63 is exactly representable).
        if (*d >= -9223372036854775808.0 && *d < 9223372036854775808.0 && std::trunc(*d) == *d)
            return static_cast<std::int64_t>(*d);
    }
    wrong_kind(kind(), "an integer");
}

double Value::as_real() const
{
    if (const double *d = std::get_if<double>(&data_))
        return *d;
    if (const std::int64_t *i = std::get_if<std::int64_t>(&data_))
        return static_cast<double>(*i);
    wrong_kind(kind(), "a number");
}

const Text &Value::as_string() const
{
    if (const Text *s = std::get_if<Text>(&data_))
        return *s;
    wrong_kind(kind(), "a string");
}

Object Value::as_object() const
{
    if (const Object *o = std::get_if<Object>(&data_))
        return *o;
    wrong_kind(kind(), "an object");
}

Dispatch &Object::checked() const
{
    if (!impl_)
        throw AutomationError("member access on no object");
    return *impl_;
}

Value Object::get(TextView name, std::initializer_list<Value> args) const
{
    return checked().get(name, std::span<const Value>(args.begin(), args.size()));
}

Object Object::get_object(TextView name, std::initializer_list<Value> args) const
{
    return object_from(get(name, args), name);
}

void Object::put(TextView name, const Value &value) const
{
    checked().put(name, value);
}

Value Object::call(TextView name, std::initializer_list<Value> args) const
{
    return checked().call(name, std::span<const Value>(args.begin(), args.size()));
}

Object Object::call_object(TextView name, std::initializer_list<Value> args) const
{
    return object_from(call(name, args), name);
}

Value Object::item(std::initializer_list<Value> args) const
{
    return checked().get(TextView(), std::span<const Value>(args.begin(), args.size()));
}

std::string to_utf8(TextView text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        append_utf8(out, c);
    }
    return out;
}

} // namespace platform
