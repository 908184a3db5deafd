// The module's lock on POSIX: a mutex that needs no set-up call.

#include <pthread.h>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

pthread_mutex_t ModuleStateMutex = PTHREAD_MUTEX_INITIALIZER;

}  // namespace

void LockModuleState() {
    pthread_mutex_lock(&ModuleStateMutex);
}

void UnlockModuleState() {
    pthread_mutex_unlock(&ModuleStateMutex);
}

}  // namespace orvane::platform
