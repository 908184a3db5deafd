// The module entry, called as each platform's loader calls it: for every reason, load and
// unload and the threads in between, it keeps the handle it is given and never refuses.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

struct EntryCall {
    const char* name;
    uint32_t reason;
    ModuleHandle instance;
};

void PrintTo(const EntryCall& call, std::ostream* out) {
    *out << call.name;
}

class ModuleEntryTest : public ::testing::TestWithParam<EntryCall> {};

TEST_P(ModuleEntryTest, RecordsTheInstanceAndReturnsOne) {
    const ModuleHandle before = ModuleInstance();
    EXPECT_EQ(ModuleEntry(GetParam().instance, GetParam().reason, nullptr), 1);
    EXPECT_EQ(ModuleInstance(), GetParam().instance);
    ModuleEntry(before, MODULE_THREAD_ATTACH, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ModuleEntryTest,
    ::testing::Values(EntryCall{"ProcessAttach", MODULE_PROCESS_ATTACH, 0x10000},
                      EntryCall{"ThreadAttach", MODULE_THREAD_ATTACH, 0x20000},
                      EntryCall{"ThreadDetach", MODULE_THREAD_DETACH, 0x30000},
                      EntryCall{"ProcessDetach", MODULE_PROCESS_DETACH, 0x40000}),
    [](const ::testing::TestParamInfo<EntryCall>& call) { return std::string(call.param.name); });

}  // namespace
}  // namespace orvane::platform
