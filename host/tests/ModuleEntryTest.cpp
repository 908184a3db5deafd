// The module entry, called as the platform's loader calls it: for every reason, load and
// unload and the threads in between, it keeps the handle it is given and never refuses.

#include <gtest/gtest.h>

#include <string>

#include "host/KeptRecords.h"
#include "platform/Platform.h"

namespace orvane::host {
namespace {

struct EntryCall {
    const char* name;
    uint32_t reason;
    platform::ModuleHandle instance;
};

class ModuleEntryTest : public ::testing::TestWithParam<EntryCall> {};

TEST_P(ModuleEntryTest, RecordsTheInstanceAndReturnsOne) {
    const platform::ModuleHandle before = ModuleInstance.load();
    EXPECT_EQ(platform::ModuleEntry(GetParam().instance, GetParam().reason, nullptr), 1);
    EXPECT_EQ(ModuleInstance.load(), GetParam().instance);
    ModuleInstance.store(before);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ModuleEntryTest,
    ::testing::Values(EntryCall{"ProcessAttach", platform::MODULE_PROCESS_ATTACH, 0x10000},
                      EntryCall{"ThreadAttach", platform::MODULE_THREAD_ATTACH, 0x20000},
                      EntryCall{"ThreadDetach", platform::MODULE_THREAD_DETACH, 0x30000},
                      EntryCall{"ProcessDetach", platform::MODULE_PROCESS_DETACH, 0x40000}),
    [](const ::testing::TestParamInfo<EntryCall>& call) { return std::string(call.param.name); });

}  // namespace
}  // namespace orvane::host
