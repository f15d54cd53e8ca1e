// A reader of shell-link files for the tests, written from the published
// format rather than from our writer: it walks the header, the link
// information and the string data, checks every size and offset against the
// bytes there are, and answers the fields as it found them. A file it cannot
// walk gives an error text instead.
#pragma once

#include <cstdint>
#include <string>

// Parses a shell-link file held in memory into a plain record of fields. A single offset moves
// forward through the bytes: the fixed header comes first, its flags decide which of the optional
// parts follow, and a chain of sized blocks must end exactly at the last byte. Each part has to
// leave the offset at the start of the next one, so the order of the steps is the order of the
// file. Failure stops the walk at once, and fields filled before it keep their values, so the
// error text has to be checked first.
struct ShellLinkFields {
    std::string error; // empty when the file was read whole
    std::uint32_t flags = 0;
    std::int32_t iconIndex = 0;
    std::uint32_t showCommand = 0;
    std::uint16_t hotkey = 0;
    bool hasTarget = false;
    std::string localBasePath;        // code-page bytes
    std::u16string localBasePathWide; // present with a large enough header
    bool hasDescription = false, hasWorkingDirectory = false, hasArguments = false,
         hasIconLocation = false;
    std::u16string description, workingDirectory, arguments, iconLocation;
};

// Holds only a reference to the bytes; the instance lives inside read(), so the caller's string
// outlasts it.
class ShellLinkReader {
public:
    static ShellLinkFields read(const std::string& bytes) {
        ShellLinkReader reader(bytes);
        ShellLinkFields fields;
        // A failed bounds check returns false without a text and is reported here as "truncated";
        // a more specific text set during the walk is kept.
        if (!reader.walk(fields) && fields.error.empty()) {
            fields.error = "truncated";
        }
        return fields;
    }

    // ASCII text as UTF-16, for comparisons.
    static std::u16string wide(const std::string& text) {
        return std::u16string(text.begin(), text.end());
    }

private:
    explicit ShellLinkReader(const std::string& bytes) : bytes_(bytes) {}

    bool u16(std::size_t at, std::uint16_t& value) const {
        // The first test keeps the unsigned subtraction from wrapping. With 10 bytes, offset 8
        // passes, while 9 leaves one byte and fails.
        if (at > bytes_.size() || bytes_.size() - at < 2) {
            return false;
        }
        // Little-endian: the bytes 4C 00 give 0x004C.
        value = static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& value) const {
        std::uint16_t low = 0, high = 0;
        if (!u16(at, low) || !u16(at + 2, high)) {
            return false;
        }
        value = low | static_cast<std::uint32_t>(high) << 16;
        return true;
    }
    // Without the cast, a byte such as 0xC0 would turn negative where char is signed and spoil the
    // values put together from it. There is no bounds check here; callers make it first.
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }

    // A NUL-terminated text inside [at, end).
    bool cString(std::size_t at, std::size_t end, std::string& text) const {
        text.clear();
        for (std::size_t i = at; i < end; ++i) {
            if (bytes_[i] == '\0') {
                return true;
            }
            text += bytes_[i];
        }
        return false;
    }
    bool wideString(std::size_t at, std::size_t end, std::u16string& text) const {
        text.clear();
        // Stops before a lone last byte, so a unit never straddles the end; text without a zero
        // unit fails.
        for (std::size_t i = at; i + 1 < end; i += 2) {
            std::uint16_t unit = 0;
            u16(i, unit);
            if (unit == 0) {
                return true;
            }
            text += static_cast<char16_t>(unit);
        }
        return false;
    }

    bool walk(ShellLinkFields& fields) {
        std::uint32_t headerSize = 0;
        if (!u32(0, headerSize) || headerSize != 0x4C || bytes_.size() < 0x4C) {
            fields.error = "bad header";
            return false;
        }
        static const unsigned char classId[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0,
                                                  0xC0, 0,    0,    0, 0, 0, 0, 0x46};
        for (int i = 0; i < 16; ++i) {
            if (byte(4 + i) != classId[i]) {
                fields.error = "bad class identifier";
                return false;
            }
        }
        std::uint32_t iconIndex = 0;
        // Results can be ignored from here to the hotkey: the size check above guarantees 0x4C
        // bytes, and the last of these reads ends at 66.
        u32(20, fields.flags);
        u32(56, iconIndex);
        fields.iconIndex = static_cast<std::int32_t>(iconIndex);
        u32(60, fields.showCommand);
        u16(64, fields.hotkey);
        std::size_t at = 0x4C;
        if (fields.flags & 0x01) { // an item id list: skipped by its size
            std::uint16_t size = 0;
            if (!u16(at, size)) {
                return false;
            }
            // The size excludes its own two bytes. An offset pushed past the end is caught by the
            // next read.
            at += 2 + size;
        }
        if (fields.flags & 0x02) {
            if (!linkInfo(at, fields)) {
                return false;
            }
        }
        bool unicode = (fields.flags & 0x80) != 0;
        struct Entry {
            std::uint32_t flag;
            bool* has;
            std::u16string* text;
        } entries[] = {
            {0x04, &fields.hasDescription, &fields.description},
            {0x08, nullptr, nullptr}, // relative path
            {0x10, &fields.hasWorkingDirectory, &fields.workingDirectory},
            {0x20, &fields.hasArguments, &fields.arguments},
            {0x40, &fields.hasIconLocation, &fields.iconLocation},
        };
        // The table follows the order of the strings in the file. The relative path has no
        // destination but must still be stepped over, or the later strings would be misread.
        for (Entry& entry : entries) {
            if (!(fields.flags & entry.flag)) {
                continue;
            }
            std::uint16_t count = 0;
            if (!u16(at, count)) {
                return false;
            }
            at += 2;
            // The count is in characters: 5 takes 10 bytes as UTF-16 and 5 otherwise.
            std::size_t length = unicode ? 2u * count : count;
            if (bytes_.size() - at < length) {
                return false;
            }
            std::u16string text;
            for (std::size_t i = 0; i < count; ++i) {
                std::uint16_t unit = 0;
                if (unicode) {
                    u16(at + 2 * i, unit);
                } else {
                    // Single bytes are widened as they are, with no code-page conversion.
                    unit = static_cast<std::uint16_t>(byte(at + i));
                }
                text += static_cast<char16_t>(unit);
            }
            at += length;
            if (entry.has != nullptr) {
                *entry.has = true;
                *entry.text = text;
            }
        }
        // Extra data blocks, each by its size, up to the terminal block.
        for (;;) {
            std::uint32_t size = 0;
            if (!u32(at, size)) {
                return false;
            }
            // A size below 4 could not cover its own field, so it marks the end; larger sizes
            // always move the offset on, so the loop finishes.
            if (size < 4) {
                if (at + 4 != bytes_.size()) {
                    fields.error = "bytes after the terminal block";
                    return false;
                }
                return true;
            }
            if (bytes_.size() - at < size) {
                return false;
            }
            at += size;
        }
    }

    // Offsets inside the block count from its start. `at` moves past the block only on success.
    bool linkInfo(std::size_t& at, ShellLinkFields& fields) {
        std::uint32_t size = 0, headerSize = 0, flags = 0, volumeOffset = 0, baseOffset = 0,
                      suffixOffset = 0, baseUnicodeOffset = 0;
        if (!u32(at, size) || size < 0x1C || bytes_.size() - at < size ||
            !u32(at + 4, headerSize) || headerSize < 0x1C || headerSize > size ||
            !u32(at + 8, flags) || !u32(at + 12, volumeOffset) || !u32(at + 16, baseOffset) ||
            !u32(at + 24, suffixOffset)) {
            fields.error = "bad link information";
            return false;
        }
        std::size_t end = at + size;
        fields.hasTarget = true;
        if (flags & 0x01) {
            std::uint32_t volumeSize = 0;
            if (volumeOffset >= size || !u32(at + volumeOffset, volumeSize) || volumeSize < 0x10 ||
                volumeSize > size - volumeOffset || baseOffset >= size ||
                !cString(at + baseOffset, end, fields.localBasePath)) {
                fields.error = "bad local base path";
                return false;
            }
            // The wide offset sits at byte 28, which a 0x1C-byte header does not contain.
            if (headerSize >= 0x24) {
                if (!u32(at + 28, baseUnicodeOffset) || baseUnicodeOffset >= size ||
                    !wideString(at + baseUnicodeOffset, end, fields.localBasePathWide)) {
                    fields.error = "bad wide local base path";
                    return false;
                }
            }
        }
        // Read only to check that it is terminated inside the block; the text is dropped.
        std::string suffix;
        if (suffixOffset >= size || !cString(at + suffixOffset, end, suffix)) {
            fields.error = "bad common path suffix";
            return false;
        }
        at = end;
        return true;
    }

    const std::string& bytes_;
};
