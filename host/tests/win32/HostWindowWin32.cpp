// The host's main window for the scenarios: a real window of the test's own, made and
// served by a thread of its own that pumps its messages, as a host program's main
// thread does. The message box that the module shows is modal to this window, so the
// window's thread must answer while the box is open.

#include <cstdint>

#include "host/tests/SubstituteHost.h"
#include "host/tests/win32/Win32Lock.h"

namespace orvane::hosttest {
namespace {

constexpr const char* WINDOW_CLASS = "OrvaneTestHostWindow";
constexpr DWORD WINDOW_READY_MS = 10000;

struct WindowStart {
    HANDLE ready;
    HWND window;
};

DWORD WINAPI WindowThreadMain(LPVOID parameter) {
    WindowStart* start = static_cast<WindowStart*>(parameter);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WINDOW_CLASS;
    ::RegisterClassA(&windowClass);
    start->window =
        ::CreateWindowExA(0, WINDOW_CLASS, "Orvane test host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                          nullptr, nullptr, windowClass.hInstance, nullptr);
    ::SetEvent(start->ready);
    if (start->window == nullptr) return 1;
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return 0;
}

uint32_t MakeHostWindow() {
    static WindowStart start{::CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr};
    HANDLE thread = ::CreateThread(nullptr, 0, WindowThreadMain, &start, 0, nullptr);
    if (thread == nullptr) return 0;
    ::CloseHandle(thread);
    ::WaitForSingleObject(start.ready, WINDOW_READY_MS);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(start.window));
}

}  // namespace

uint32_t HostWindow() {
    static const uint32_t window = MakeHostWindow();
    return window;
}

}  // namespace orvane::hosttest
