#pragma once
// The one failure type of the service layer, and a value-or-failure result.

#include "services/services_export.h"

#include <QString>

#include <utility>
#include <variant>

namespace services {

// The longest failure text, in characters: a server's long answer is cut there, so a message box
// or a chat bubble that shows it stays readable.
inline constexpr qsizetype FAILURE_TEXT_CHARS = 500;

// A failure with a text fit to show the user: it never holds a key, an access code or a URL's
// query (texts from outside pass through a Scrubber before they become one, so a secret is hidden
// before the text is cut), and it is at most FAILURE_TEXT_CHARS characters and a closing "…".
class SERVICES_EXPORT ServiceError {
public:
    explicit ServiceError(const QString &text);
    const QString &text() const { return text_; }

private:
    QString text_;
};

// Either a value or the ServiceError that prevented it.
template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(ServiceError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(state_); }
    T &value() & { return std::get<0>(state_); }
    T &&value() && { return std::get<0>(std::move(state_)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    const ServiceError &error() const { return std::get<1>(state_); }

private:
    std::variant<T, ServiceError> state_;
};

} // namespace services
