#pragma once
// Late-bound automation of other programs (COM IDispatch on Windows), without Qt.
//
// An Object is a shared handle to a program's object; members are reached by name. Every failure
// (no such member, a wrong argument, the program not answering, a value of another kind than
// asked for) throws AutomationError. Objects belong to the thread that obtained them.

#include <platform/window.h>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Member names, ProgIDs and strings cross the interface as UTF-16.
using Text = std::u16string;
using TextView = std::u16string_view;

class AutomationError : public std::runtime_error {
public:
    // code: the system's error code (an HRESULT on Windows), 0 when there is none.
    explicit AutomationError(const std::string &message, std::int32_t code = 0)
        : std::runtime_error(message), code_(code)
    {
    }
    std::int32_t code() const noexcept { return code_; }

private:
    std::int32_t code_;
};

class Dispatch;
class Value;

class Object {
public:
    Object() = default;
    explicit Object(std::shared_ptr<Dispatch> impl) : impl_(std::move(impl)) {}

    explicit operator bool() const { return impl_ != nullptr; }
    const std::shared_ptr<Dispatch> &dispatch() const { return impl_; }
    friend bool operator==(const Object &, const Object &) = default;

    // Property read; with arguments an indexed property (or a method called for its result).
    Value get(TextView name, std::initializer_list<Value> args = {}) const;
    // The same, for a result that must be an object.
    Object get_object(TextView name, std::initializer_list<Value> args = {}) const;
    // Property write; an object value is assigned by reference.
    void put(TextView name, const Value &value) const;
    // Method call.
    Value call(TextView name, std::initializer_list<Value> args = {}) const;
    Object call_object(TextView name, std::initializer_list<Value> args = {}) const;
    // The object's default member with arguments, as `collection(i)` reads in Basic.
    Value item(std::initializer_list<Value> args) const;

private:
    Dispatch &checked() const;
    std::shared_ptr<Dispatch> impl_;
};

class Value {
public:
    enum class Kind { Empty, Boolean, Integer, Real, String, Object };

    Value() = default;  // empty: "nothing", VT_EMPTY or a null object
    Value(bool b) : data_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>)
    Value(T i) : data_(static_cast<std::int64_t>(i))
    {
    }
    Value(double d) : data_(d) {}
    Value(Text s) : data_(std::move(s)) {}
    Value(TextView s) : data_(Text(s)) {}
    Value(const char16_t *s) : data_(Text(s)) {}
    Value(const char *) = delete;  // would silently become a boolean
    Value(platform::Object o);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_empty() const { return kind() == Kind::Empty; }

    // Each accessor throws AutomationError when the value is of another kind.
    bool as_bool() const;
    std::int64_t as_int() const;  // an Integer, or a Real that holds a whole number
    double as_real() const;       // an Integer or a Real
    const Text &as_string() const;
    platform::Object as_object() const;

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, Text, platform::Object> data_;
};

// What a backend implements for one object. An empty name in get() is the default member.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual Value get(TextView name, std::span<const Value> args) = 0;
    virtual void put(TextView name, const Value &value) = 0;
    virtual Value call(TextView name, std::span<const Value> args) = 0;
};

// The ways to reach a program's objects.
class Automation {
public:
    virtual ~Automation() = default;
    // Prepares the calling thread for automation (a single-threaded COM apartment). Never fails;
    // a thread calls it before its first automation call. Repeating it is harmless.
    virtual void initialize_thread() noexcept = 0;
    // The running instance registered under prog_id ("Word.Application"). Never starts one.
    virtual Object attach(TextView prog_id) = 0;
    // A new instance of prog_id, started for this program and not shown.
    virtual Object create(TextView prog_id) = 0;
    // Whether a program is registered under prog_id, so that create may start it. Asking starts
    // nothing and never fails.
    virtual bool installed(TextView prog_id) noexcept = 0;
    // The native object model behind a window (for a Word document control: Word's Window).
    virtual Object window_object(WindowHandle window) = 0;
};

// The automation of the system the program runs on. Where there is none, attach, create and
// window_object always throw.
Automation &system_automation();

// UTF-8 for messages and logs.
std::string to_utf8(TextView text);

} // namespace platform
