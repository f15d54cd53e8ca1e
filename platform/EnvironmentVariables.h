// The operating system's environment block of this process, what child
// processes inherit. Read access serves the foundation's own lookups (home
// directory, temporary directory); changes are made only by the program's
// copy of the environment (foundation/ProcessEnvironment.h), which keeps the
// block and the copy in step. Names keep their case and compare exactly, as
// on Linux.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The value of environment variable `name`, or nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

// The block's entries ("name=value" texts), ended by a null pointer; never
// null itself. Valid until the next change of the block.
char** environmentEntries();

// Sets or replaces one variable of the block.
void setEnvironmentVariable(const char* name, const char* value);

// Removes one variable from the block; a missing one is no error.
void unsetEnvironmentVariable(const char* name);

} // namespace platform
