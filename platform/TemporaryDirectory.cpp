// "TEMP" comes first because scripts written for the original platform set
// it; "TMPDIR" is the Linux convention.
#include "platform/TemporaryDirectory.h"

#include "platform/EnvironmentVariables.h"

namespace platform {

std::string systemTemporaryDirectory() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        std::optional<std::string> value = environmentVariable(name);
        if (value && !value->empty()) {
            std::string dir = *value;
            while (dir.size() > 1 && dir.back() == '/')
                dir.pop_back();
            return dir;
        }
    }
    return "/tmp";
}

} // namespace platform
