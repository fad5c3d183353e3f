// Late-bound automation through the Windows backend, under Wine, which has no Office: reaching Word
// and Outlook fails cleanly, and property and method calls, value kinds, errors and reference
// counts are shown on Wine's own Scripting.Dictionary, reached from another process through a
// window's native object model and the running object table as Word's objects are.

#include "native_object_window.h"
#include "win32_test_support.h"

#include <platform/automation.h>

#include <cstdint>
#include <functional>

namespace {

using platform::AutomationError;
using platform::Object;
using platform::Value;
using namespace wintest;

platform::Automation &automation()
{
    platform::Automation &system = platform::system_automation();
    system.initialize_thread();
    return system;
}

// The AutomationError that action throws; fails the test when it throws none.
AutomationError error_of(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AutomationError &error) {
        return error;
    }
    ADD_FAILURE() << "no AutomationError";
    return AutomationError("none");
}

std::int32_t code(HRESULT hr)
{
    return static_cast<std::int32_t>(hr);
}

struct Unreachable {
    const char *name;
    bool create;
    const char16_t *prog_id;
    std::string message;
    HRESULT code;
};

void PrintTo(const Unreachable &c, std::ostream *out)
{
    *out << c.name;
}

class NoOffice : public ::testing::TestWithParam<Unreachable> {};

TEST_P(NoOffice, FailsCleanly)
{
    const Unreachable &c = GetParam();
    const AutomationError error = error_of([&] {
        if (c.create)
            automation().create(c.prog_id);
        else
            automation().attach(c.prog_id);
    });
    EXPECT_EQ(error.what(), c.message);
    EXPECT_EQ(error.code(), code(c.code));
}

INSTANTIATE_TEST_SUITE_P(
    Automation, NoOffice,
    ::testing::Values(
        Unreachable{"attach_word", false, u"Word.Application", "finding Word.Application failed (0x800401F3)",
                    CO_E_CLASSSTRING},
        Unreachable{"create_word", true, u"Word.Application", "finding Word.Application failed (0x800401F3)",
                    CO_E_CLASSSTRING},
        Unreachable{"attach_outlook", false, u"Outlook.Application",
                    "finding Outlook.Application failed (0x800401F3)", CO_E_CLASSSTRING},
        Unreachable{"create_outlook", true, u"Outlook.Application",
                    "finding Outlook.Application failed (0x800401F3)", CO_E_CLASSSTRING},
        // Known, but nothing of it runs; and it has no server program to start.
        Unreachable{"attach_not_running", false, u"Scripting.Dictionary",
                    "attaching to Scripting.Dictionary failed (0x800401E3)", MK_E_UNAVAILABLE},
        Unreachable{"create_in_process_only", true, u"Scripting.Dictionary",
                    "starting Scripting.Dictionary failed (0x80040154)", REGDB_E_CLASSNOTREG}),
    [](const auto &info) { return std::string(info.param.name); });

// Wine registers its own Scripting.Dictionary but no Office.
TEST(Automation, InstalledProgramsAreThoseRegistered)
{
    EXPECT_FALSE(automation().installed(u"Word.Application"));
    EXPECT_FALSE(automation().installed(u"Outlook.Application"));
    EXPECT_TRUE(automation().installed(u"Scripting.Dictionary"));
}

TEST(Automation, WindowsWithoutAnObjectModelFailCleanly)
{
    HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND stale = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(stale);
    for (HWND window : {HWND(nullptr), plain, stale}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(window));
        const AutomationError error =
            error_of([&] { automation().window_object(reinterpret_cast<platform::WindowHandle>(window)); });
        EXPECT_TRUE(std::string(error.what()).starts_with("reaching the object model of a window failed (0x"))
            << error.what();
        EXPECT_LT(error.code(), 0);
    }
    DestroyWindow(plain);
}

// The stand-in's dictionary, reached as the object model behind its "_WwG" control.
class OtherProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stand_in.ready());
        HWND document = FindWindowExW(stand_in.window(L"OpusApp"), nullptr, L"_WwG", nullptr);
        ASSERT_TRUE(document);
        dictionary = automation().window_object(reinterpret_cast<platform::WindowHandle>(document));
        ASSERT_TRUE(dictionary);
    }

    StandIn stand_in{L"word"};
    Object dictionary;
};

struct Kind {
    const char *name;
    Value value;
    Value::Kind kind;
};

TEST_F(OtherProcess, ValuesOfEveryKindGoThereAndBack)
{
    const Kind kinds[] = {
        {"true", true, Value::Kind::Boolean},
        {"false", false, Value::Kind::Boolean},
        {"integer", 42, Value::Kind::Integer},
        {"negative integer", -7, Value::Kind::Integer},
        {"integer beyond 32 bits", std::int64_t(1) << 40, Value::Kind::Integer},
        {"real", 2.5, Value::Kind::Real},
        {"string", u"Gr\u00FC\u00DFe \U0001F600", Value::Kind::String},
        {"empty string", u"", Value::Kind::String},
        {"nothing", Value(), Value::Kind::Empty},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        const std::u16string key(k.name, k.name + std::char_traits<char>::length(k.name));
        dictionary.call(u"Add", {key, k.value});
        const Value back = dictionary.item({key});
        EXPECT_EQ(back.kind(), k.kind);
        EXPECT_EQ(back, k.value);
        EXPECT_EQ(dictionary.get(u"Item", {key}), k.value);
        EXPECT_EQ(dictionary.call(u"Exists", {key}), Value(true));
    }
    EXPECT_EQ(dictionary.get(u"Count").as_int(), std::int64_t(std::size(kinds)));
    EXPECT_EQ(dictionary.call(u"Exists", {u"missing"}), Value(false));
    dictionary.call(u"Remove", {u"real"});
    EXPECT_EQ(dictionary.get(u"Count").as_int(), std::int64_t(std::size(kinds) - 1));
}

TEST_F(OtherProcess, PropertyWritesTakeEffect)
{
    // Text comparison (1) can only be chosen while the dictionary is empty.
    dictionary.put(u"CompareMode", 1);
    EXPECT_EQ(dictionary.get(u"CompareMode"), Value(1));
    dictionary.call(u"Add", {u"Key", u"value"});
    EXPECT_EQ(dictionary.call(u"Exists", {u"KEY"}), Value(true));
    const AutomationError error = error_of([&] { dictionary.put(u"CompareMode", 0); });
    EXPECT_EQ(error.code(), code(0x800A0005));  // "Invalid procedure call or argument"
}

struct Failure {
    const char *name;
    std::function<void(const Object &)> action;
    std::string message_start;
    std::int32_t code;
};

TEST_F(OtherProcess, FailuresAreAutomationErrors)
{
    dictionary.call(u"Add", {u"taken", 1});
    const Failure failures[] = {
        {"unknown member", [](const Object &o) { o.call(u"NoSuchMember"); },
         "looking up NoSuchMember failed (0x80020006)", code(DISP_E_UNKNOWNNAME)},
        {"key already there", [](const Object &o) { o.call(u"Add", {u"taken", 2}); }, "Add", code(0x800A01C9)},
        {"argument missing", [](const Object &o) { o.call(u"Exists"); }, "Exists", code(DISP_E_BADPARAMCOUNT)},
        {"read-only property", [](const Object &o) { o.put(u"Count", 3); }, "Count", code(DISP_E_MEMBERNOTFOUND)},
        {"result of a kind with no value here", [](const Object &o) { o.call(u"Keys"); },
         "reading a result of variant type 8204 failed", code(DISP_E_TYPEMISMATCH)},
        {"no object where one is needed", [](const Object &o) { o.get_object(u"Count"); }, "Count gave no object",
         0},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.name);
        const AutomationError error = error_of([&] { f.action(dictionary); });
        EXPECT_TRUE(std::string(error.what()).starts_with(f.message_start)) << error.what();
        EXPECT_EQ(error.code(), f.code);
    }
    // The object still answers after every failure.
    EXPECT_EQ(dictionary.get(u"Count"), Value(1));
}

// The running object table offers the same object: what one handle writes, the other reads; an
// object passed there and back is still that object.
TEST_F(OtherProcess, RunningObjectTableOffersTheSameObject)
{
    const Object attached = automation().attach(u"Scripting.Dictionary");
    ASSERT_TRUE(attached);
    attached.call(u"Add", {u"from the table", 1});
    EXPECT_EQ(dictionary.get(u"Count"), Value(1));
    dictionary.call(u"Add", {u"itself", attached});
    const Object back = dictionary.item({u"itself"}).as_object();
    EXPECT_EQ(back.get(u"Count"), Value(2));
    dictionary.call(u"Remove", {u"itself"});  // no cycle left behind
}

// Each Object holds one reference of its own and gives it back when the last copy goes, also when
// a call fails; arguments and results are released once. Shown in this process, where the counts
// can be read; across processes COM's stubs keep references of their own.
TEST(Automation, ReferenceCountsAreBalanced)
{
    automation();
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"Scripting.Dictionary", &clsid), S_OK);
    IDispatch *raw[2] = {};
    for (IDispatch *&object : raw)
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void **>(&object)),
                  S_OK);
    const auto references = [](IDispatch *object) {
        object->AddRef();
        return object->Release();
    };
    HWND windows[2];
    for (int i = 0; i < 2; ++i)
        windows[i] = create_native_object_window(L"ZubObjectWindow", WS_POPUP, nullptr, raw[i]);
    const auto window_object = [&](int i) {
        return automation().window_object(reinterpret_cast<platform::WindowHandle>(windows[i]));
    };
    {
        Object outer = window_object(0);
        EXPECT_EQ(references(raw[0]), 2u);
        const Object copy = outer;
        EXPECT_EQ(references(raw[0]), 2u);
        Object inner = window_object(1);
        EXPECT_EQ(references(raw[1]), 2u);

        outer.call(u"Add", {u"inner", inner});
        EXPECT_EQ(references(raw[1]), 3u);  // the dictionary holds one
        {
            const Object back = outer.item({u"inner"}).as_object();
            EXPECT_EQ(back, back);
            EXPECT_EQ(references(raw[1]), 4u);
        }
        EXPECT_EQ(references(raw[1]), 3u);
        EXPECT_THROW(outer.call(u"Add", {u"inner", inner}), AutomationError);
        EXPECT_EQ(references(raw[1]), 3u);
        EXPECT_THROW(outer.call(u"Keys"), AutomationError);  // the array result is freed
        outer.call(u"Remove", {u"inner"});
        EXPECT_EQ(references(raw[1]), 2u);
    }
    EXPECT_EQ(references(raw[0]), 1u);
    EXPECT_EQ(references(raw[1]), 1u);
    for (int i = 0; i < 2; ++i) {
        DestroyWindow(windows[i]);
        raw[i]->Release();
    }
}

} // namespace
