#include "host/KeptRecords.h"
#include "host/orvane3.h"
#include "platform/Platform.h"

namespace orvane::host {
namespace {

// The icon groups by the low two bits of SetWindowIcon's argument; there is no 108.
constexpr int32_t IconGroups[4] = {105, 106, 107, 109};
constexpr int32_t ICON_CHOICE_MASK = 3;

}  // namespace
}  // namespace orvane::host

// A failed load passes the null icon on, which clears the class icon, as the host's
// platform does.
extern "C" int32_t ORVANE_CALL SetWindowIcon(int32_t which) {
    using namespace orvane;
    const int32_t group = host::IconGroups[which & host::ICON_CHOICE_MASK];
    const platform::IconHandle icon = platform::LoadModuleIcon(platform::ModuleInstance(), group);
    return platform::SetWindowClassIcon(host::HostMainWindow(), icon);
}
