// The user information lives in one process-wide record that the first
// request fills; the texts have any length.
#include "foundation/UserInformation.h"

#include "foundation/String.h"
#include "platform/EnvironmentVariables.h"
#include "platform/UserAccount.h"

#include <optional>
#include <string>

namespace {

struct UserInformation {
    String userName;
    String homeDirectory;
};

// Made on first use and never destroyed, so that it can be asked for from
// exit handlers and other static objects' destructors.
const UserInformation& userInformation() {
    static const UserInformation* info = [] {
        auto* made = new UserInformation;
        std::optional<std::string> account = platform::currentUserName();
        if (account && !account->empty()) {
            made->userName = account->c_str();
            made->userName.toLower();
        } else {
            made->userName = "nobody";
        }
        // The drive-and-path pair comes first because scripts of the
        // original platform set it; HOME is what Linux has.
        std::optional<std::string> drive = platform::environmentVariable("HOMEDRIVE");
        std::optional<std::string> path = platform::environmentVariable("HOMEPATH");
        if (drive && path)
            made->homeDirectory = (*drive + *path).c_str();
        else if (std::optional<std::string> home = platform::environmentVariable("HOME"))
            made->homeDirectory = home->c_str();
        return made;
    }();
    return *info;
}

} // namespace

const String& currentUserName() {
    return userInformation().userName;
}

const String& currentRealName() {
    return userInformation().userName;
}

const String& currentHomeDirectory() {
    return userInformation().homeDirectory;
}

const char* superUserName() {
    return "administrator";
}
