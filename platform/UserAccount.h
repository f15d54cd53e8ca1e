// Account names from the user database: who runs the program, and who owns a
// file. Both are shown to scripts and written into repository credentials.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The account name of the user the process runs as (its effective user id),
// or nothing when the user database has no entry for it.
std::optional<std::string> currentUserName();

// The account name of user id `uid`, or nothing when it has no entry.
std::optional<std::string> accountName(unsigned long uid);

} // namespace platform
