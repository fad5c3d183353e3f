/*
 * Records every automation access in order and plays scripted failures, and backs that with a fake
 * object model: FakeObject answers gets, puts and calls from per-name handlers or stored values,
 * and FakeAutomation hands out running objects, factories and window objects by name. Each get,
 * put and call reports to the shared Recorder before the member is looked up, so unknown members
 * and failed accesses appear in the log too. The Recorder decides inside record() whether an
 * access fails, by the member's running count or the access's place overall, and throws after
 * logging it. describe() turns values into the text of the log lines.
 */
#include <platform_fakes/fake_automation.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform::fake {

// Rules last as long as the recorder; nth counts that member's accesses from 1, so fail("Text", 2,
// 1) fails only the second access of any member named Text, on whatever object.
void Recorder::fail(const std::string &member, int nth, int times)
{
    std::lock_guard lock(mutex_);
    rules_.push_back({member, nth, times});
}

// Counts from 0 over accesses of every kind: fail_access(3, 2) fails the fourth and fifth recorded
// access.
void Recorder::fail_access(std::size_t index, int times)
{
    std::lock_guard lock(mutex_);
    index_rules_.push_back({{}, static_cast<int>(index), times});
}

std::vector<Access> Recorder::accesses() const
{
    std::lock_guard lock(mutex_);
    return accesses_;
}

// An empty kinds list returns every line.
std::vector<std::string> Recorder::lines(std::initializer_list<Access::Kind> kinds) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Access &a : accesses_) {
        if (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), a.kind) != kinds.end())
            out.push_back(a.text);
    }
    return out;
}

std::vector<std::string> Recorder::writes() const
{
    return lines({Access::Kind::Put, Access::Kind::Call});
}

// Only the log is cleared; the per-member counts and the running total go on, so rules set before
// a clear keep counting from where they were.
void Recorder::clear()
{
    std::lock_guard lock(mutex_);
    accesses_.clear();
}

// Counting and the failure test happen under one lock, so the nth access of a member and its place
// overall are settled once, even across threads. A failing access is still logged, with " !failed"
// added, and still advances the counts.
void Recorder::record(Access::Kind kind, const std::string &member, std::string text)
{
    std::lock_guard lock(mutex_);
    const int n = ++counts_[member];
    // A rule fires from its first access for the given number of times, or without end when times
    // is always; for first 2 and times 1 only access 2 fires.
    const auto due = [](const Rule &r, int at) {
        return at >= r.first && (r.times == always || at < r.first + r.times);
    };
    const int place = static_cast<int>(total_++);
    bool failing = false;
    for (const Rule &r : rules_)
        failing = failing || (r.member == member && due(r, n));
    for (const Rule &r : index_rules_)
        failing = failing || due(r, place);
    accesses_.push_back({kind, failing ? text + " !failed" : text});
    if (failing)
        throw AutomationError(text + " failed as scripted", static_cast<std::int32_t>(0x80020009));
}

namespace {

// Escapes the UTF-8 form: quote, backslash and the common control characters get short escapes,
// other bytes below 0x20 become \xNN, and bytes from 0x80 up pass through unchanged, so non-ASCII
// text stays readable.
std::string quoted(const Text &s)
{
    std::string out = "\"";
    for (unsigned char c8 : to_utf8(s)) {
        const char c = static_cast<char>(c8);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\v': out += "\\v"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c8 < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c8));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Shortest round-trip form, with ".0" added when there is neither a point nor an exponent, so a
// real 12 logs as 12.0 and cannot be mistaken for the integer 12, while 12.95 stays 12.95.
std::string real_text(double d)
{
    if (!std::isfinite(d))
        return std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, end);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

} // namespace

std::string describe(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Empty: return "nothing";
    case Value::Kind::Boolean: return value.as_bool() ? "true" : "false";
    case Value::Kind::Integer: return std::to_string(value.as_int());
    case Value::Kind::Real: return real_text(value.as_real());
    case Value::Kind::String: return quoted(value.as_string());
    // Objects log by their fake's label, or as <object> when they are not fakes.
    case Value::Kind::Object: return label_of(value.as_object());
    }
    return "?";
}

std::string describe_args(std::span<const Value> args)
{
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            out += ',';
        out += describe(args[i]);
    }
    return out + ")";
}

std::shared_ptr<FakeObject> FakeObject::make(std::shared_ptr<Recorder> recorder, std::string label)
{
    return std::shared_ptr<FakeObject>(new FakeObject(std::move(recorder), std::move(label)));
}

FakeObject::FakeObject(std::shared_ptr<Recorder> recorder, std::string label)
    : recorder_(std::move(recorder)), label_(std::move(label))
{
}

std::shared_ptr<FakeObject> FakeObject::make_child(std::string label) const
{
    return make(recorder_, std::move(label));
}

FakeObject &FakeObject::set(const Text &name, Value value)
{
    values_[name] = std::move(value);
    return *this;
}

FakeObject &FakeObject::on_get(const Text &name, Getter getter)
{
    getters_[name] = std::move(getter);
    return *this;
}

FakeObject &FakeObject::on_put(const Text &name, Setter setter)
{
    setters_[name] = std::move(setter);
    return *this;
}

FakeObject &FakeObject::on_call(const Text &name, Method method)
{
    methods_[name] = std::move(method);
    return *this;
}

FakeObject &FakeObject::on_item(Getter getter)
{
    return on_get(Text(), std::move(getter));
}

Value FakeObject::value(const Text &name) const
{
    auto it = values_.find(name);
    return it == values_.end() ? Value() : it->second;
}

// An empty label leaves bare member names, as the document's own members are logged; an empty
// name, used for item access, gives the label alone.
std::string FakeObject::path(TextView name) const
{
    if (label_.empty())
        return to_utf8(name);
    if (name.empty())
        return label_;
    return label_ + "." + to_utf8(name);
}

// A getter takes precedence over a stored value, and a stored value answers only a read without
// arguments. Item access is counted under the label followed by "()".
Value FakeObject::get(TextView name, std::span<const Value> args)
{
    const std::string member = name.empty() ? label_ + "()" : to_utf8(name);
    recorder_->record(Access::Kind::Get, member,
                      args.empty() ? path(name) : path(name) + describe_args(args));
    const Text key(name);
    if (auto it = getters_.find(key); it != getters_.end())
        return it->second(args);
    if (auto it = values_.find(key); it != values_.end() && args.empty())
        return it->second;
    throw AutomationError("unknown member " + path(name), static_cast<std::int32_t>(0x80020006));
}

// A setter wins; otherwise only a value already set may be overwritten, so a put never adds a
// member.
void FakeObject::put(TextView name, const Value &value)
{
    recorder_->record(Access::Kind::Put, to_utf8(name), path(name) + "=" + describe(value));
    const Text key(name);
    if (auto it = setters_.find(key); it != setters_.end())
        return it->second(value);
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
        return;
    }
    throw AutomationError("unknown member " + path(name), static_cast<std::int32_t>(0x80020006));
}

Value FakeObject::call(TextView name, std::span<const Value> args)
{
    recorder_->record(Access::Kind::Call, to_utf8(name), path(name) + describe_args(args));
    if (auto it = methods_.find(Text(name)); it != methods_.end())
        return it->second(args);
    throw AutomationError("unknown method " + path(name), static_cast<std::int32_t>(0x80020006));
}

std::shared_ptr<FakeObject> fake_of(const Object &object)
{
    return std::dynamic_pointer_cast<FakeObject>(object.dispatch());
}

std::string label_of(const Object &object)
{
    auto fake = fake_of(object);
    return fake ? fake->label() : "<object>";
}

FakeAutomation::FakeAutomation(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder))
{
}

void FakeAutomation::set_running(const Text &prog_id, Object object)
{
    std::lock_guard lock(mutex_);
    running_[prog_id] = std::move(object);
}

void FakeAutomation::set_creatable(const Text &prog_id, std::function<Object()> factory)
{
    std::lock_guard lock(mutex_);
    creatable_[prog_id] = std::move(factory);
}

void FakeAutomation::set_window(WindowHandle window, Object object)
{
    std::lock_guard lock(mutex_);
    windows_[window] = std::move(object);
}

int FakeAutomation::initialize_count() const
{
    std::lock_guard lock(mutex_);
    return initialize_count_;
}

// The count rises before the recording, so a call is counted even when its recording is scripted
// to fail.
void FakeAutomation::initialize_thread() noexcept
{
    {
        std::lock_guard lock(mutex_);
        ++initialize_count_;
    }
    try {
        recorder_->record(Access::Kind::Initialize, "initialize_thread", "initialize_thread");
    } catch (const AutomationError &) {
        // A scripted failure of the initialisation is ignored, as the system's would be.
    }
}

// Recorded before the lookup, so an attach to a program that is not running is still logged.
Object FakeAutomation::attach(TextView prog_id)
{
    recorder_->record(Access::Kind::Attach, "attach", "attach(" + to_utf8(prog_id) + ")");
    std::lock_guard lock(mutex_);
    auto it = running_.find(Text(prog_id));
    if (it == running_.end())
        throw AutomationError("operation unavailable: " + to_utf8(prog_id) + " is not running",
                              static_cast<std::int32_t>(0x800401E3));
    return it->second;
}

// The factory is copied out and run after the lock is released, so it may call back into this
// object, for example set_running, without blocking on the non-recursive mutex.
Object FakeAutomation::create(TextView prog_id)
{
    recorder_->record(Access::Kind::Create, "create", "create(" + to_utf8(prog_id) + ")");
    std::function<Object()> factory;
    {
        std::lock_guard lock(mutex_);
        auto it = creatable_.find(Text(prog_id));
        if (it == creatable_.end())
            throw AutomationError("class not registered: " + to_utf8(prog_id),
                                  static_cast<std::int32_t>(0x80040154));
        factory = it->second;
    }
    return factory();
}

// Looks only at the creatable programs, not the running ones, and records nothing.
bool FakeAutomation::installed(TextView prog_id) noexcept
{
    std::lock_guard lock(mutex_);
    return creatable_.contains(Text(prog_id));
}

Object FakeAutomation::window_object(WindowHandle window)
{
    recorder_->record(Access::Kind::Window, "window_object",
                      "window_object(" + std::to_string(window) + ")");
    std::lock_guard lock(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end())
        throw AutomationError("no object model behind window " + std::to_string(window),
                              static_cast<std::int32_t>(0x80004005));
    return it->second;
}

} // namespace platform::fake
