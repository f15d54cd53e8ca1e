// The codeset of the process locale's character type, as the C library names
// it ("UTF-8", "GB18030", "ANSI_X3.4-1968"); valid once the locale is set.
#pragma once

#include <string>

namespace platform {

std::string localeCodeset();

} // namespace platform
