#include "shell/instance_guard.h"

namespace karuneo::shell {

TInstanceGuard AcquireInstance() {
    TInstanceGuard guard;
    if (platform::NamedMutex::Exists(kProductMutex)) {
        guard.refusal = kProductRunningText;
    } else if (platform::NamedMutex::Exists(kToolsMutex)) {
        guard.refusal = kToolsRunningText;
    } else {
        // Another link program may take the mutex between a test and the taking; a refused
        // take is that same refusal.
        guard.mutex = platform::NamedMutex::TryCreate(kLinkMutex);
        if (!guard.mutex) guard.refusal = kAlreadyRunningText;
    }
    return guard;
}

}  // namespace karuneo::shell
