#pragma once
// A scriptable, recording stand-in for automation, for tests of any library.
//
// Objects of one fake share a Recorder that logs every access as text ("Range(3,8).Font.Bold=true",
// "Styles.Add(\"x\",1)", "Selection.Start") and can be told to fail a member on its n-th access.
// A FakeObject answers the members it was scripted with: stored properties, getters, setters and
// methods; any other member throws AutomationError, as an unknown name does in a real program.

#include <platform/automation.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::fake {

struct Access {
    enum class Kind { Get, Put, Call, Attach, Create, Window, Initialize };
    Kind kind;
    std::string text;
};

class Recorder {
public:
    // Every access is counted per member name from the fake's creation (a default member under
    // its object's label and "()", the services as "attach", "create", "window_object" and
    // "initialize_thread"). The accesses nth to nth + times - 1 (1-based) of member then throw
    // AutomationError and are logged with " !failed"; times = always for good.
    static constexpr int always = -1;
    void fail(const std::string &member, int nth = 1, int times = 1);
    // The same by place in the log instead of by member: the accesses index to index + times - 1
    // (0-based, of any member) throw; times = always for every access from index on, as when the
    // program goes away in the middle of a call sequence.
    void fail_access(std::size_t index, int times = 1);

    std::vector<Access> accesses() const;
    // The texts of the accesses of the given kinds (all kinds when empty), in order.
    std::vector<std::string> lines(std::initializer_list<Access::Kind> kinds = {}) const;
    // Puts and calls only: what changed or was asked of the program.
    std::vector<std::string> writes() const;
    void clear();

    // For fakes: records an access to member and throws when a failure is due.
    void record(Access::Kind kind, const std::string &member, std::string text);

private:
    struct Rule {
        std::string member;
        int first;
        int times;
    };
    mutable std::mutex mutex_;
    std::vector<Access> accesses_;
    std::map<std::string, int> counts_;
    std::vector<Rule> rules_;
    std::vector<Rule> index_rules_; // first: a 0-based place in the log
    std::size_t total_ = 0;         // accesses recorded since creation
};

// How a value appears in the log: true, 12, 10.5, 18.0, "a\r", an object's label, nothing.
std::string describe(const Value &value);
std::string describe_args(std::span<const Value> args);

class FakeObject : public Dispatch, public std::enable_shared_from_this<FakeObject> {
public:
    using Args = std::span<const Value>;
    using Getter = std::function<Value(Args)>;
    using Setter = std::function<void(const Value &)>;
    using Method = std::function<Value(Args)>;

    static std::shared_ptr<FakeObject> make(std::shared_ptr<Recorder> recorder, std::string label);
    // A new object sharing this one's recorder.
    std::shared_ptr<FakeObject> make_child(std::string label) const;

    const std::string &label() const { return label_; }
    const std::shared_ptr<Recorder> &recorder() const { return recorder_; }
    Object object() { return Object(shared_from_this()); }

    // Scripting. A stored property can be read and written; a getter or setter takes precedence.
    FakeObject &set(const Text &name, Value value);
    FakeObject &on_get(const Text &name, Getter getter);
    FakeObject &on_put(const Text &name, Setter setter);
    FakeObject &on_call(const Text &name, Method method);
    // The default member, read with arguments (collection(i)).
    FakeObject &on_item(Getter getter);

    // A stored property without recording an access; nothing when it was never set.
    Value value(const Text &name) const;
    const std::map<Text, Value> &values() const { return values_; }

    // Whatever the fake that made the object wants to find again behind it.
    std::shared_ptr<void> payload;

    Value get(TextView name, std::span<const Value> args) override;
    void put(TextView name, const Value &value) override;
    Value call(TextView name, std::span<const Value> args) override;

private:
    FakeObject(std::shared_ptr<Recorder> recorder, std::string label);
    std::string path(TextView name) const;

    std::shared_ptr<Recorder> recorder_;
    std::string label_;
    std::map<Text, Value> values_;
    std::map<Text, Getter> getters_;
    std::map<Text, Setter> setters_;
    std::map<Text, Method> methods_;
};

// The label of a fake object, or "<object>" for anything else.
std::string label_of(const Object &object);
// The FakeObject behind an object, or null.
std::shared_ptr<FakeObject> fake_of(const Object &object);

class FakeAutomation final : public Automation {
public:
    explicit FakeAutomation(std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>());

    const std::shared_ptr<Recorder> &recorder() const { return recorder_; }

    // What attach(prog_id) finds; nothing registered means the program is not running.
    void set_running(const Text &prog_id, Object object);
    // What create(prog_id) makes; each call of factory gives a new instance.
    void set_creatable(const Text &prog_id, std::function<Object()> factory);
    // The object behind a window handle.
    void set_window(WindowHandle window, Object object);

    // How often initialize_thread() was called on any thread.
    int initialize_count() const;

    void initialize_thread() noexcept override;
    Object attach(TextView prog_id) override;
    Object create(TextView prog_id) override;
    // True for what set_creatable registered.
    bool installed(TextView prog_id) noexcept override;
    Object window_object(WindowHandle window) override;

private:
    std::shared_ptr<Recorder> recorder_;
    mutable std::mutex mutex_;
    std::map<Text, Object> running_;
    std::map<Text, std::function<Object()>> creatable_;
    std::map<WindowHandle, Object> windows_;
    int initialize_count_ = 0;
};

} // namespace platform::fake
