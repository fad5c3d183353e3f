#pragma once
// The one failure type of the service layer, and a value-or-failure result.

#include <QString>

#include <utility>
#include <variant>

namespace services {

// A failure with a text fit to show the user: it never holds a key, an access code or a URL's
// query (texts from outside pass through a Scrubber before they become one).
class ServiceError {
public:
    explicit ServiceError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Either a value or the ServiceError that prevented it.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(ServiceError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    const ServiceError &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, ServiceError> m_state;
};

} // namespace services
