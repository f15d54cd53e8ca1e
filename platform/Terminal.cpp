// Terminal tests over POSIX: see Terminal.h.
#include "platform/Terminal.h"

#include <unistd.h>

namespace platform {

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

} // namespace platform
