// Test windows on Windows: a real window of a class of its own, so that each starts with a
// class that has no icon.

#include "platform/tests/TestWindow.h"

#include <atomic>
#include <string>

#include "platform/win32/Win32.h"

namespace orvane::platform::testing {
namespace {

std::atomic<int32_t> LastClass{0};

std::string ClassName(int32_t number) {
    return "OrvaneTestWindow" + std::to_string(number);
}

// The class a window was made with is in its name, so closing needs nothing else.
std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace

WindowHandle OpenTestWindow() {
    const std::string name = ClassName(LastClass.fetch_add(1) + 1);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name.c_str();
    if (::RegisterClassA(&windowClass) == 0) return 0;
    HWND window = ::CreateWindowExA(0, name.c_str(), "icon test", WS_OVERLAPPED, 0, 0, 64, 64,
                                    nullptr, nullptr, windowClass.hInstance, nullptr);
    return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(window));
}

void CloseTestWindow(WindowHandle window) {
    HWND handle = win32::AsWindow(window);
    const std::string name = ClassOf(handle);
    ::DestroyWindow(handle);
    ::UnregisterClassA(name.c_str(), ::GetModuleHandleA(nullptr));
}

}  // namespace orvane::platform::testing
