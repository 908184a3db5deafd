#pragma once

// The module's icon groups read back from its resources, as the icon files they were
// built from.

#include <cstdint>
#include <vector>

#include "host/tests/win32/Win32Lock.h"

namespace orvane::hosttest::win32 {

// The icon groups a host can choose from.
inline constexpr int32_t ICON_GROUPS[] = {105, 106, 107, 109};

// The .ico file that resource compilation turned into icon group `group` of `module`,
// rebuilt byte for byte from the group directory and its images; empty when `module`
// has no such group.
std::vector<uint8_t> IconFileFromResources(HMODULE module, int32_t group);

// The group of `module` whose icon `icon` is (icons loaded from resources are shared, so
// loading the group again gives the same handle), or 0 when it is none of them.
int32_t IconGroupOf(HMODULE module, HICON icon);

}  // namespace orvane::hosttest::win32
