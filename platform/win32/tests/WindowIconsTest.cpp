// What the Win32 icon layer adds to the contract (platform/tests/WindowIconsTest.cpp): the
// icon set is the one the window class holds, where Windows itself reads it.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/tests/TestWindow.h"
#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

TEST(Win32WindowIcons, TheClassHoldsTheIconSet) {
    const WindowHandle window = testing::OpenTestWindow();
    ASSERT_NE(window, 0u);
    const IconHandle icon = LoadModuleIcon(ModuleInstance(), 107);
    ASSERT_NE(icon, 0);
    SetWindowClassIcon(window, icon);
    EXPECT_EQ(::GetClassLongA(win32::AsWindow(window), GCL_HICON), static_cast<DWORD>(icon));
    SetWindowClassIcon(window, 0);
    EXPECT_EQ(::GetClassLongA(win32::AsWindow(window), GCL_HICON), 0u);
    testing::CloseTestWindow(window);
}

}  // namespace
}  // namespace orvane::platform
