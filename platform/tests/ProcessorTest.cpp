// The processor test, on every layer: each machine the module runs on has MMX or, without
// CPUID (WebAssembly), needs none, so the answer is yes. (A processor without MMX is faked
// by the host tests through the POSIX layer's hook.)

#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

TEST(Processor, ReportsMmx) {
    EXPECT_TRUE(ProcessorHasMmx());
}

}  // namespace
}  // namespace orvane::platform
