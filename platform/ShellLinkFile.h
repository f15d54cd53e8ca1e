// Shell links: shortcut files that name a target with its arguments, working
// directory, description, icon, show command and hot key. Linux has no shell
// that makes them, so the program writes the file itself in the published
// Shell Link binary format, which the shells of the system it comes from
// open: the header, the target as a local base path in the link information,
// the string data as UTF-16 and an empty list of extra data blocks.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The show commands of the format.
constexpr std::int32_t showNormal = 1;
constexpr std::int32_t showMinimized = 2;
constexpr std::int32_t showMaximized = 3;
// What the format stores for a minimized window: the file knows only 1, 3
// and 7, and every other number reads as normal.
constexpr std::int32_t showMinimizedNoActive = 7;

// The modifier bits of a hot key's high byte.
constexpr std::uint16_t hotkeyShift = 0x01;
constexpr std::uint16_t hotkeyControl = 0x02;
constexpr std::uint16_t hotkeyAlt = 0x04;

// The fields of one link. Texts are the system's Windows-1252 text; an empty
// text is left out of the file.
struct ShellLinkData {
    std::string description;
    std::string workingDirectory;
    std::string arguments;
    std::string iconLocation;
    std::string path; // the target
    std::int32_t iconIndex = 0;
    // showNormal, showMinimized or showMaximized; minimized is written as
    // showMinimizedNoActive, and any other number as showNormal.
    std::int32_t showCommand = showNormal;
    // The virtual-key code in the low byte, modifier bits in the high byte;
    // 0 for none.
    std::uint16_t hotkey = 0;
};

// The file's bytes.
std::string encodeShellLink(const ShellLinkData& link);

// Writes the link file in one step (platform/FileReplacement.h): 0, or an
// error number; a failure leaves no new file. A text too long for the
// format's 16-bit character counts is EOVERFLOW.
int writeShellLinkFile(const std::string& file, const ShellLinkData& link);

} // namespace platform
