// A stand-in for another program's windows, run in a process of its own by the Windows tests:
//   stand_in_window word EVENT   Word's main window ("OpusApp") with its document control ("_WwG")
//                                focused; the control's native object model, and the running
//                                object table, offer a Scripting.Dictionary of this process.
//   stand_in_window plain EVENT  an ordinary window with a Unicode title and a focused edit control.
//   stand_in_window hung EVENT   a window whose program stops answering messages once it is up.
// It sets the named event EVENT once its windows are up, and ends when its main window is closed.

#include "native_object_window.h"

#include <windows.h>
#include <oleauto.h>

#include <cwchar>

namespace {

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND create_main_window(const wchar_t *class_name, const wchar_t *title)
{
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = main_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = class_name;
    RegisterClassW(&window_class);
    return CreateWindowExW(0, class_name, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500, 400,
                           nullptr, nullptr, window_class.hInstance, nullptr);
}

IDispatch *create_dictionary(CLSID &clsid)
{
    IDispatch *dictionary = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(L"Scripting.Dictionary", &clsid)))
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void **>(&dictionary));
    return dictionary;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    const bool word = std::wcscmp(argv[1], L"word") == 0;
    const bool hung = std::wcscmp(argv[1], L"hung") == 0;
    CoInitialize(nullptr);

    CLSID clsid{};
    IDispatch *dictionary = nullptr;
    DWORD registration = 0;
    HWND main_window = nullptr;
    HWND focus = nullptr;
    if (word) {
        dictionary = create_dictionary(clsid);
        if (!dictionary)
            return 3;
        RegisterActiveObject(dictionary, clsid, ACTIVEOBJECT_STRONG, &registration);
        main_window = create_main_window(L"OpusApp", L"Document1 - Word");
        focus = wintest::create_native_object_window(L"_WwG", WS_CHILD | WS_VISIBLE, main_window, dictionary);
    } else if (hung) {
        main_window = create_main_window(L"ZubHungWindow", L"Not responding");
        focus = main_window;
    } else {
        main_window = create_main_window(L"ZubStandInWindow", L"Notizen \u2013 Gr\u00FC\u00DFe \U0001F600");
        focus = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 30, main_window, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    if (!main_window || !focus)
        return 4;
    SetForegroundWindow(main_window);
    SetFocus(focus);

    if (HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2])) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    if (hung)
        Sleep(INFINITE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (registration)
        RevokeActiveObject(registration, nullptr);
    if (dictionary)
        dictionary->Release();
    CoUninitialize();
    return 0;
}
