// Terminal tests over POSIX: see Terminal.h.
#include "platform/Terminal.h"

#include <unistd.h>

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
