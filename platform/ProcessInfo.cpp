// getpid behind the platform line.
#include "platform/ProcessInfo.h"

#include <unistd.h>

namespace platform {

unsigned long processId() {
    return static_cast<unsigned long>(getpid());
}

} // namespace platform
