// The load notification where the module is a shared object or a WebAssembly instance: by
// the time anything can call the module, the module entry has recorded its handle, the one
// its icons are found by.

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/shared/Layer.h"

namespace orvane::platform::shared {
namespace {

TEST(ModuleLoad, TheModuleEntryHasTheModulesOwnHandle) {
    EXPECT_NE(ModuleInstance(), 0);
    EXPECT_EQ(ModuleInstance(), ThisModule());
}

}  // namespace
}  // namespace orvane::platform::shared
