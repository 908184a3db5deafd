#pragma once

#include "platform/Platform.h"

namespace orvane::host {

// Held for the whole of an export that starts, stops or rebinds something (Initialize,
// StartOrvane, TerminateOrvane, StartMesbox), so that these run one at a time whatever
// threads call them. The think and box threads never take it: a think or a box never
// waits for the host.
class SerialisedExport {
  public:
    SerialisedExport() { platform::LockModuleState(); }
    ~SerialisedExport() { platform::UnlockModuleState(); }
    SerialisedExport(const SerialisedExport&) = delete;
    SerialisedExport& operator=(const SerialisedExport&) = delete;
};

}  // namespace orvane::host
