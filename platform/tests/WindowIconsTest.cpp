// The module's icons and a window's class icon, on every layer: the four icon groups load
// from the module's own handle and no other group does, setting a class icon returns the
// one it replaced, and window 0 has none to set. (Each layer's tests make the module's
// handle hold the icons as the module's does: platform/*/tests.)

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Platform.h"
#include "platform/tests/TestWindow.h"

namespace orvane::platform {
namespace {

using testing::CloseTestWindow;
using testing::OpenTestWindow;

TEST(WindowIcons, TheFourIconGroupsLoadAndNoOther) {
    for (int32_t group : {105, 106, 107, 109}) {
        EXPECT_NE(LoadModuleIcon(ModuleInstance(), group), 0) << "group " << group;
    }
    for (int32_t group : {0, 104, 108, 110, -105}) {
        EXPECT_EQ(LoadModuleIcon(ModuleInstance(), group), 0) << "group " << group;
    }
}

TEST(WindowIcons, EachChangeReturnsTheIconItReplaced) {
    const IconHandle first = LoadModuleIcon(ModuleInstance(), 105);
    const IconHandle second = LoadModuleIcon(ModuleInstance(), 109);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    const WindowHandle window = OpenTestWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(SetWindowClassIcon(window, first), 0);  // the class had no icon
    EXPECT_EQ(SetWindowClassIcon(window, second), static_cast<int32_t>(first));
    EXPECT_EQ(SetWindowClassIcon(window, 0), static_cast<int32_t>(second));
    EXPECT_EQ(SetWindowClassIcon(window, first), 0);  // cleared
    CloseTestWindow(window);
}

TEST(WindowIcons, WindowZeroHasNoClassIcon) {
    EXPECT_EQ(SetWindowClassIcon(0, LoadModuleIcon(ModuleInstance(), 105)), 0);
    EXPECT_EQ(SetWindowClassIcon(0, 0), 0);
}

}  // namespace
}  // namespace orvane::platform
