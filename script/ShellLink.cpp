// Writing a shell link: see ShellLink.h.
#include "script/ShellLink.h"

#include "foundation/ExceptionHandler.h"
#include "platform/OleAutomation.h"
#include "platform/ShellLinkFile.h"
#include "script/OleAutoObject.h"

#include <cstring>
#include <string>

namespace {

constexpr int cannotSave = 210094;

std::string bytes(const String& text) {
    return std::string(text.chars(), text.length());
}

// A path name that was never set has the full text "."; an empty one was set
// to nothing. Neither names an icon file.
bool namesFile(const char* fullName) {
    return *fullName != '\0' && std::strcmp(fullName, ".") != 0;
}

} // namespace

int ShellLink::create(const PathName& linkFile) {
    platform::ShellLinkData link;
    link.arguments = bytes(arguments);
    link.description = bytes(description);
    if (hotkey.length() > 0) {
        link.hotkey =
            static_cast<std::uint16_t>(static_cast<unsigned char>(hotkey.chars()[0]) |
                                       (platform::hotkeyControl | platform::hotkeyAlt) << 8);
    }
    const char* icon = iconLocation.fullName();
    link.iconLocation = namesFile(icon) ? icon : path.fullName();
    if (!link.iconLocation.empty()) {
        link.iconIndex = iconIndex;
    }
    // A target never set is "." and is written as such.
    link.path = path.fullName();
    link.showCommand = showCmd;
    link.workingDirectory = bytes(workingDirectory);

    if (int code = platform::writeShellLinkFile(linkFile.fullName(), link)) {
        currentExceptionHandler().add(ERROR, cannotSave)
            << systemErrorText(platform::statusFromSystemError(code));
        return -1;
    }
    return 0;
}
