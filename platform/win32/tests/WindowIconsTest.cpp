// Icons from a module's own resources and a window class's icon. This test program
// carries the module's resource script, so its own instance stands in for the module.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

ModuleHandle OwnModule() {
    return reinterpret_cast<ModuleHandle>(::GetModuleHandleA(nullptr));
}

TEST(WindowIconWin32Test, LoadsTheFourIconGroupsAndNoOther) {
    for (int32_t group : {105, 106, 107, 109}) {
        EXPECT_NE(LoadModuleIcon(OwnModule(), group), 0) << "group " << group;
    }
    for (int32_t group : {104, 108, 110}) {
        EXPECT_EQ(LoadModuleIcon(OwnModule(), group), 0) << "group " << group;
    }
}

TEST(WindowIconWin32Test, SetsTheClassIconAndReturnsThePreviousOne) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OrvaneIconTestWindow";
    ASSERT_NE(::RegisterClassA(&windowClass), 0);
    HWND window = ::CreateWindowExA(0, windowClass.lpszClassName, "icon test", WS_OVERLAPPED, 0, 0,
                                    64, 64, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    const auto handle = static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(window));

    const IconHandle first = LoadModuleIcon(OwnModule(), 105);
    const IconHandle second = LoadModuleIcon(OwnModule(), 109);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(SetWindowClassIcon(handle, first), 0);  // the class had no icon
    EXPECT_EQ(::GetClassLongA(window, GCL_HICON), static_cast<DWORD>(first));
    EXPECT_EQ(SetWindowClassIcon(handle, second), static_cast<int32_t>(first));
    EXPECT_EQ(::GetClassLongA(window, GCL_HICON), static_cast<DWORD>(second));
    EXPECT_EQ(SetWindowClassIcon(handle, 0), static_cast<int32_t>(second));
    EXPECT_EQ(::GetClassLongA(window, GCL_HICON), 0u);

    ::DestroyWindow(window);
    ::UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
}

TEST(WindowIconWin32Test, NoWindowGivesZero) {
    EXPECT_EQ(SetWindowClassIcon(0, LoadModuleIcon(OwnModule(), 105)), 0);
}

}  // namespace
}  // namespace orvane::platform
