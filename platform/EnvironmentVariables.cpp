// getenv, setenv, unsetenv and environ behind the platform line.
#include "platform/EnvironmentVariables.h"

#include <cstdlib>
#include <stdlib.h>

extern char** environ;

namespace platform {

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    // Copied, because a later change of the environment may invalidate the pointer getenv
    // returned.
    return std::string(value);
}

char** environmentEntries() {
    static char* none[] = {nullptr};
    // `environ` can be null, after clearenv for one; the static list holding just the end marker
    // lets callers loop without a check.
    return environ ? environ : none;
}

void setEnvironmentVariable(const char* name, const char* value) {
    ::setenv(name, value, 1);
}

void unsetEnvironmentVariable(const char* name) {
    ::unsetenv(name);
}

} // namespace platform
