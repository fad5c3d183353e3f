#pragma once
// A window that hands out an object as its native object model, as Word's document control does:
// WM_GETOBJECT for OBJID_NATIVEOM is answered with the object marshalled by LresultFromObject.

#include <windows.h>
#include <oleacc.h>

namespace wintest {

inline LRESULT CALLBACK native_object_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_NATIVEOM) {
        if (auto *object = reinterpret_cast<IDispatch *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            return LresultFromObject(IID_IDispatch, wparam, object);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A window of class_name (registered on first use) whose native object model is object. The
// window does not own the object: the caller keeps it alive while the window exists.
inline HWND create_native_object_window(const wchar_t *class_name, DWORD style, HWND parent, IDispatch *object)
{
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = native_object_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = class_name;
    RegisterClassW(&window_class);  // fails harmlessly when the class exists
    HWND window = CreateWindowExW(0, class_name, L"", style, 0, 0, 400, 300, parent, nullptr,
                                  window_class.hInstance, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    return window;
}

} // namespace wintest
