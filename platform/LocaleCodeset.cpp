/*
 * Copies the name nl_langinfo returns, since later calls may overwrite it.
 */
#include "platform/LocaleCodeset.h"

#include <langinfo.h>

namespace platform {

std::string localeCodeset() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr ? codeset : "";
}

} // namespace platform
