// The Shell Link binary format writer: see ShellLinkFile.h. Every number in
// the file is little-endian.
#include "platform/ShellLinkFile.h"

#include "platform/FileReplacement.h"
#include "platform/LittleEndianWord.h"
#include "platform/Windows1252.h"

#include <cerrno>
#include <initializer_list>

namespace platform {

namespace {

constexpr std::uint32_t headerSize = 0x4C;
// The class identifier every link file carries: 00021401-0000-0000-C000-
// 000000000046, stored as its three numbers little-endian and eight bytes.
const unsigned char linkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Link flags.
constexpr std::uint32_t hasLinkInfo = 0x02;
constexpr std::uint32_t hasName = 0x04;
constexpr std::uint32_t hasWorkingDir = 0x10;
constexpr std::uint32_t hasArguments = 0x20;
constexpr std::uint32_t hasIconLocation = 0x40;
constexpr std::uint32_t isUnicode = 0x80;

// Link information: a header with the Unicode offsets (size 0x24), one flag.
constexpr std::uint32_t linkInfoHeaderSize = 0x24;
constexpr std::uint32_t volumeIdAndLocalBasePath = 0x01;
// The volume of a Linux path is nothing the format can describe.
constexpr std::uint32_t driveUnknown = 0;
constexpr std::uint32_t volumeIdHeaderSize = 0x10;

constexpr std::size_t maximumCharacters = 0xffff;

void putUtf16(std::string& out, const std::u16string& text) {
    for (char16_t unit : text) {
        appendLittleEndian16(out, unit);
    }
}

// Link information holding the target as its local base path, in the code
// page and in UTF-16, with an empty common path suffix.
std::string linkInfo(const std::string& path) {
    std::uint32_t volumeIdSize = volumeIdHeaderSize + 1; // an empty label
    std::uint32_t volumeIdOffset = linkInfoHeaderSize;
    std::uint32_t basePathOffset = volumeIdOffset + volumeIdSize;
    std::uint32_t suffixOffset = basePathOffset + static_cast<std::uint32_t>(path.size()) + 1;
    std::uint32_t basePathUnicodeOffset = suffixOffset + 1;
    std::u16string wide = windows1252ToUtf16(path);
    std::uint32_t suffixUnicodeOffset =
        basePathUnicodeOffset + 2 * (static_cast<std::uint32_t>(wide.size()) + 1);
    std::uint32_t size = suffixUnicodeOffset + 2;

    std::string out;
    appendLittleEndian32(out, size);
    appendLittleEndian32(out, linkInfoHeaderSize);
    appendLittleEndian32(out, volumeIdAndLocalBasePath);
    appendLittleEndian32(out, volumeIdOffset);
    appendLittleEndian32(out, basePathOffset);
    appendLittleEndian32(out, 0); // no network location
    appendLittleEndian32(out, suffixOffset);
    appendLittleEndian32(out, basePathUnicodeOffset);
    appendLittleEndian32(out, suffixUnicodeOffset);
    appendLittleEndian32(out, volumeIdSize);
    appendLittleEndian32(out, driveUnknown);
    appendLittleEndian32(out, 0); // drive serial number
    appendLittleEndian32(out, volumeIdHeaderSize);
    out += '\0';
    out += path;
    out += '\0';
    out += '\0';
    putUtf16(out, wide);
    appendLittleEndian16(out, 0);
    appendLittleEndian16(out, 0);
    return out;
}

std::int32_t storedShowCommand(std::int32_t showCommand) {
    switch (showCommand) {
    case showMaximized:
        return showMaximized;
    case showMinimized:
    case showMinimizedNoActive:
        return showMinimizedNoActive;
    default:
        return showNormal;
    }
}

bool fitsCounts(const ShellLinkData& link) {
    for (const std::string* text :
         {&link.description, &link.workingDirectory, &link.arguments, &link.iconLocation}) {
        if (text->size() > maximumCharacters) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string encodeShellLink(const ShellLinkData& link) {
    std::uint32_t flags = isUnicode;
    if (!link.path.empty()) {
        flags |= hasLinkInfo;
    }
    if (!link.description.empty()) {
        flags |= hasName;
    }
    if (!link.workingDirectory.empty()) {
        flags |= hasWorkingDir;
    }
    if (!link.arguments.empty()) {
        flags |= hasArguments;
    }
    if (!link.iconLocation.empty()) {
        flags |= hasIconLocation;
    }

    std::string out;
    appendLittleEndian32(out, headerSize);
    out.append(reinterpret_cast<const char*>(linkClassId), sizeof linkClassId);
    appendLittleEndian32(out, flags);
    appendLittleEndian32(out, 0); // the target's file attributes: not known
    for (int i = 0; i < 6; ++i) {
        appendLittleEndian32(out, 0); // its creation, access and write times: not known
    }
    appendLittleEndian32(out, 0); // its size: not known
    appendLittleEndian32(out, static_cast<std::uint32_t>(link.iconIndex));
    appendLittleEndian32(out, static_cast<std::uint32_t>(storedShowCommand(link.showCommand)));
    appendLittleEndian16(out, link.hotkey);
    appendLittleEndian16(out, 0);
    appendLittleEndian32(out, 0);
    appendLittleEndian32(out, 0);

    if (flags & hasLinkInfo) {
        out += linkInfo(link.path);
    }
    // The string data, in the format's order.
    for (const std::string* text :
         {&link.description, &link.workingDirectory, &link.arguments, &link.iconLocation}) {
        if (!text->empty()) {
            std::u16string wide = windows1252ToUtf16(*text);
            appendLittleEndian16(out, static_cast<std::uint16_t>(wide.size()));
            putUtf16(out, wide);
        }
    }
    appendLittleEndian32(out, 0); // the terminal block of the extra data
    return out;
}

int writeShellLinkFile(const std::string& file, const ShellLinkData& link) {
    if (!fitsCounts(link)) {
        return EOVERFLOW;
    }
    if (replaceFileContents(file, encodeShellLink(link), 0666) != 0) {
        return errno;
    }
    return 0;
}

} // namespace platform
