// COM late binding through IDispatch. Every interface pointer is owned by exactly one holder and
// released once; every VARIANT is cleared and every BSTR freed, also when a call fails.
#include <platform/automation.h>

#include <windows.h>
#include <oleauto.h>
#include <oleacc.h>

#include <cstdio>
#include <vector>

namespace platform {

namespace {

// Formats an HRESULT as "0x" and eight upper-case hex digits, so 0x80004005 prints as
// "0x80004005". The cast to unsigned long keeps a negative HRESULT from printing with a sign. The
// 16-byte buffer holds those 10 characters and the terminator.
std::string hresult_text(HRESULT hr)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

// Always throws. The message reads "<what> failed (0x...)", and the raw HRESULT goes along as a
// 32-bit code for callers that test it.
[[noreturn]] void fail(const std::string &what, HRESULT hr)
{
    throw AutomationError(what + " failed (" + hresult_text(hr) + ")", static_cast<std::int32_t>(hr));
}

// Copies element by element into wchar_t; nothing beyond that per-element widening is done.
std::wstring wide(TextView text)
{
    return std::wstring(text.begin(), text.end());
}

// The inverse of wide: copies `length` units, so embedded nulls inside a BSTR are kept.
Text from_wide(const wchar_t *text, std::size_t length)
{
    return Text(text, text + length);
}

// A VARIANT that is cleared (its BSTR freed, its interface released) when it goes.
class VariantHolder {
public:
    // VariantInit sets VT_EMPTY, so VariantClear in the destructor is harmless when nothing was
    // stored. Copying is deleted so two holders never clear the same contents.
    VariantHolder() { VariantInit(&v); }
    ~VariantHolder() { VariantClear(&v); }
    VariantHolder(const VariantHolder &) = delete;
    VariantHolder &operator=(const VariantHolder &) = delete;
    VARIANT v;
};

// EXCEPINFO's strings are the caller's to free.
class ExcepInfoHolder {
public:
    // Zeroing leaves every BSTR null, and SysFreeString ignores null, so fields the server never
    // filled are freed without harm. It also leaves pfnDeferredFillIn null.
    ExcepInfoHolder() { ZeroMemory(&e, sizeof e); }
    ~ExcepInfoHolder()
    {
        SysFreeString(e.bstrSource);
        SysFreeString(e.bstrDescription);
        SysFreeString(e.bstrHelpFile);
    }
    ExcepInfoHolder(const ExcepInfoHolder &) = delete;
    ExcepInfoHolder &operator=(const ExcepInfoHolder &) = delete;
    // Runs the server's deferred fill-in first, since the strings may only be set by it. Returns
    // empty when no description is given.
    std::string description()
    {
        if (e.pfnDeferredFillIn)
            e.pfnDeferredFillIn(&e);
        if (!e.bstrDescription)
            return {};
        return to_utf8(from_wide(e.bstrDescription, SysStringLen(e.bstrDescription)));
    }
    EXCEPINFO e;
};

// Declared ahead because from_variant wraps returned interfaces in Objects.
Object adopt(IDispatch *dispatch);

class ComDispatch final : public Dispatch {
public:
    // Takes over one reference of dispatch.
    explicit ComDispatch(IDispatch *dispatch) : dispatch_(dispatch) {}
    // Releases the single reference handed to the constructor; copying is deleted so it is
    // released only once.
    ~ComDispatch() override { dispatch_->Release(); }
    ComDispatch(const ComDispatch &) = delete;
    ComDispatch &operator=(const ComDispatch &) = delete;

    IDispatch *raw() const { return dispatch_; }

    // An empty name reaches the default member through dispid.
    Value get(TextView name, std::span<const Value> args) override
    {
        // With arguments Office's "properties" are often methods: ask for either.
        WORD flags = DISPATCH_PROPERTYGET;
        if (!args.empty())
            flags |= DISPATCH_METHOD;
        return invoke(name, flags, args);
    }

    void put(TextView name, const Value &value) override
    {
        // A property put passes its one argument under the named DISPID_PROPERTYPUT, hence
        // DISPPARAMS with one argument and one name.
        const DISPID id = dispid(name);
        VariantHolder arg;
        to_variant(value, arg.v);
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&arg.v, &named, 1, 1};
        ExcepInfoHolder excep;
        // Starting at DISP_E_MEMBERNOTFOUND sends non-object values straight to the plain put. An
        // object whose member refuses the by-reference put falls through to it too.
        HRESULT hr = DISP_E_MEMBERNOTFOUND;
        if (value.kind() == Value::Kind::Object) {
            // An object is assigned by reference where the member allows it, else by value.
            hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUTREF, &params,
                                   nullptr, &excep.e, nullptr);
        }
        if (hr == DISP_E_MEMBERNOTFOUND)
            hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                   nullptr, &excep.e, nullptr);
        // Only the outcome of the last attempt is checked.
        check(hr, name, excep);
    }

    Value call(TextView name, std::span<const Value> args) override
    {
        // Asks for method or property get, so a member exposed as a property can be called as
        // well.
        return invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
    }

private:
    // An empty name means the default member, DISPID_VALUE, without a lookup. A failed lookup
    // throws with the name.
    DISPID dispid(TextView name)
    {
        if (name.empty())
            return DISPID_VALUE;
        std::wstring member = wide(name);
        LPOLESTR names[] = {member.data()};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            fail("looking up " + to_utf8(name), hr);
        return id;
    }

    Value invoke(TextView name, WORD flags, std::span<const Value> args)
    {
        const DISPID id = dispid(name);
        // DISPPARAMS holds the arguments last to first.
        std::vector<VariantHolder> holders(args.size());
        std::vector<VARIANT> variants(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            to_variant(args[i], holders[i].v);
            variants[args.size() - 1 - i] = holders[i].v;  // a shallow copy; holders own the contents
        }
        // With no arguments the array pointer is null and the count zero.
        DISPPARAMS params{variants.empty() ? nullptr : variants.data(), nullptr,
                          static_cast<UINT>(variants.size()), 0};
        VariantHolder result;
        ExcepInfoHolder excep;
        const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                             &result.v, &excep.e, nullptr);
        check(hr, name, excep);
        // from_variant copies out of result before its holder clears it at return; an interface
        // gets its own reference there.
        return from_variant(result.v);
    }

    // On DISP_E_EXCEPTION the server's description is appended, giving "Open (description)", and a
    // failing scode replaces the generic HRESULT. That way the thrown code is the server's own.
    static void check(HRESULT hr, TextView name, ExcepInfoHolder &excep)
    {
        if (SUCCEEDED(hr))
            return;
        std::string what = name.empty() ? std::string("default member") : to_utf8(name);
        if (hr == DISP_E_EXCEPTION) {
            const std::string description = excep.description();
            if (!description.empty())
                what += " (" + description + ")";
            if (FAILED(excep.e.scode))
                hr = excep.e.scode;
        }
        fail(what, hr);
    }

    // Expects a freshly initialised VARIANT. A string becomes a new BSTR and an object gains a
    // reference; both are owned by the VARIANT and freed when it is cleared.
    static void to_variant(const Value &value, VARIANT &out)
    {
        switch (value.kind()) {
        case Value::Kind::Empty:
            out.vt = VT_EMPTY;
            break;
        case Value::Kind::Boolean:
            out.vt = VT_BOOL;
            out.boolVal = value.as_bool() ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case Value::Kind::Integer: {
            const std::int64_t i = value.as_int();
            // Values inside the 32-bit range go as VT_I4 (5), others as VT_I8 (3000000000).
            if (i >= INT32_MIN && i <= INT32_MAX) {
                out.vt = VT_I4;
                out.lVal = static_cast<LONG>(i);
            } else {
                out.vt = VT_I8;
                out.llVal = i;
            }
            break;
        }
        case Value::Kind::Real:
            out.vt = VT_R8;
            out.dblVal = value.as_real();
            break;
        case Value::Kind::String: {
            const std::wstring s = wide(value.as_string());
            BSTR b = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
            if (!b)
                throw AutomationError("out of memory for a string argument",
                                      static_cast<std::int32_t>(E_OUTOFMEMORY));
            out.vt = VT_BSTR;
            out.bstrVal = b;
            break;
        }
        case Value::Kind::Object: {
            // Only objects made by adopt hold a ComDispatch; anything else is refused.
            auto com = std::dynamic_pointer_cast<ComDispatch>(value.as_object().dispatch());
            if (!com)
                throw AutomationError("an object of another kind cannot be passed to COM");
            com->raw()->AddRef();
            out.vt = VT_DISPATCH;
            out.pdispVal = com->raw();
            break;
        }
        }
    }

    // Every integer type widens to int64 without loss, since even VT_UI4's 4294967295 fits. Empty,
    // null and null interface pointers all become an empty Value.
    static Value from_variant(VARIANT &in)
    {
        switch (in.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return Value();
        case VT_BOOL:
            return Value(in.boolVal != VARIANT_FALSE);
        case VT_I1: return Value(static_cast<std::int64_t>(in.cVal));
        case VT_UI1: return Value(static_cast<std::int64_t>(in.bVal));
        case VT_I2: return Value(static_cast<std::int64_t>(in.iVal));
        case VT_UI2: return Value(static_cast<std::int64_t>(in.uiVal));
        case VT_I4: return Value(static_cast<std::int64_t>(in.lVal));
        case VT_UI4: return Value(static_cast<std::int64_t>(in.ulVal));
        case VT_INT: return Value(static_cast<std::int64_t>(in.intVal));
        case VT_UINT: return Value(static_cast<std::int64_t>(in.uintVal));
        case VT_I8: return Value(static_cast<std::int64_t>(in.llVal));
        case VT_R4: return Value(static_cast<double>(in.fltVal));
        case VT_R8: return Value(in.dblVal);
        case VT_BSTR:
            return Value(in.bstrVal ? from_wide(in.bstrVal, SysStringLen(in.bstrVal)) : Text());
        case VT_DISPATCH:
            if (!in.pdispVal)
                return Value();
            // adopt takes over one reference, and the result holder keeps releasing its own, so an
            // extra one is added first.
            in.pdispVal->AddRef();  // the result VARIANT keeps and releases its own reference
            return Value(adopt(in.pdispVal));
        case VT_UNKNOWN: {
            if (!in.punkVal)
                return Value();
            IDispatch *dispatch = nullptr;
            // QueryInterface adds the reference that adopt takes over; punkVal stays with the
            // holder that clears it.
            const HRESULT hr = in.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch));
            if (FAILED(hr) || !dispatch)
                fail("asking a result for IDispatch", FAILED(hr) ? hr : E_NOINTERFACE);
            return Value(adopt(dispatch));
        }
        default: {
            // Currency, decimals, dates and the like arrive as reals.
            VariantHolder real;
            // Converts into a fresh holder, leaving `in` untouched; a type with no real form
            // throws, naming its vt number.
            const HRESULT hr = VariantChangeType(&real.v, &in, 0, VT_R8);
            if (FAILED(hr))
                fail("reading a result of variant type " + std::to_string(in.vt), hr);
            return Value(real.v.dblVal);
        }
        }
    }

    IDispatch *dispatch_;
};

// If building the shared object throws, the reference handed over is released before rethrowing.
// Callers therefore never release after calling adopt.
Object adopt(IDispatch *dispatch)
{
    try {
        return Object(std::make_shared<ComDispatch>(dispatch));
    } catch (...) {
        dispatch->Release();
        throw;
    }
}

// Resolves a ProgID to its class ID, throwing with the ProgID's name when it is unknown.
CLSID clsid_of(TextView prog_id)
{
    const std::wstring id = wide(prog_id);
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(id.c_str(), &clsid);
    if (FAILED(hr))
        fail("finding " + to_utf8(prog_id), hr);
    return clsid;
}

class ComAutomation final : public Automation {
public:
    void initialize_thread() noexcept override
    {
        // A single-threaded apartment; a failure (another model already chosen) is ignored.
        (void)CoInitialize(nullptr);
    }

    // Finds only an instance already registered as running. The IUnknown is released right after
    // the query, whatever its outcome. Success with a null pointer is reported as
    // MK_E_UNAVAILABLE.
    Object attach(TextView prog_id) override
    {
        const CLSID clsid = clsid_of(prog_id);
        IUnknown *unknown = nullptr;
        HRESULT hr = GetActiveObject(clsid, nullptr, &unknown);
        if (FAILED(hr) || !unknown)
            fail("attaching to " + to_utf8(prog_id), FAILED(hr) ? hr : MK_E_UNAVAILABLE);
        IDispatch *dispatch = nullptr;
        hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch));
        unknown->Release();
        if (FAILED(hr) || !dispatch)
            fail("asking " + to_utf8(prog_id) + " for IDispatch", FAILED(hr) ? hr : E_NOINTERFACE);
        return adopt(dispatch);
    }

    // Always starts a new instance, in a process of its own (a local server).
    Object create(TextView prog_id) override
    {
        const CLSID clsid = clsid_of(prog_id);
        IDispatch *dispatch = nullptr;
        const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                            reinterpret_cast<void **>(&dispatch));
        if (FAILED(hr) || !dispatch)
            fail("starting " + to_utf8(prog_id), FAILED(hr) ? hr : E_NOINTERFACE);
        return adopt(dispatch);
    }

    // True when the ProgID resolves to a class; nothing is started and nothing is thrown.
    bool installed(TextView prog_id) noexcept override
    {
        CLSID clsid;
        return SUCCEEDED(CLSIDFromProgID(wide(prog_id).c_str(), &clsid));
    }

    // OBJID_NATIVEOM asks the window, through accessibility, for its native object model. A
    // success that yields no pointer throws without an HRESULT.
    Object window_object(WindowHandle window) override
    {
        IDispatch *dispatch = nullptr;
        const HRESULT hr = AccessibleObjectFromWindow(
            reinterpret_cast<HWND>(window), static_cast<DWORD>(OBJID_NATIVEOM), IID_IDispatch,
            reinterpret_cast<void **>(&dispatch));
        if (FAILED(hr))
            fail("reaching the object model of a window", hr);
        if (!dispatch)
            throw AutomationError("no Word object behind this window");
        return adopt(dispatch);  // the reference handed over is the one the object releases
    }
};

} // namespace

// One instance for the whole program, built on first call; C++ initialises a function-local static
// only once, even across threads.
Automation &system_automation()
{
    static ComAutomation automation;
    return automation;
}

} // namespace platform
