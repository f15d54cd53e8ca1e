// The text of the files scripts read through the host's commands: the
// suite's files hold Windows-1252, so every byte 0x80 to 0xFF arrives as its
// Windows-1252 character and goes back as the same byte; a script is the
// person's and reads in the locale's encoding, as its output does.
#include "HostCommandFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string highBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

class FileTextTest : public HostCommandTest {};

TEST_F(FileTextTest, EachKindReadsAsItsSideAndWritesBackItsBytes) {
    struct Case {
        const char* kind;
        std::string contents;
        const char* read;      // sets t from $dir/in
        const char* writeBack; // writes t to $dir/out
        const char* firstCode; // of the first character
        const char* length;
    };
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xC2\xABx\xC2\xBB \xC3\xA9";
    const Case cases[] = {
        {"file contents", highBytes(), "set t [BasicFS::readFile $dir/in]", "BasicFS::writeFile $dir/out $t",
         "8364", "128"},
        {"template", highBytes(), "set s [TextSection new]; expand_file $s $dir/in; set t [$s contents]",
         "set f [open $dir/out w]; fconfigure $f -encoding cp1252; $s write $f; close $f", "8364", "128"},
        {"script", "set t \"" + utf8 + "\"", "source $dir/in",
         "set f [open $dir/out w]; puts -nonewline $f \"set t \\\"$t\\\"\"; close $f", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        tree().write("in", c.contents);
        ok(c.read);
        if (c.firstCode != nullptr) {
            EXPECT_EQ(ok("scan [string index $t 0] %c"), c.firstCode);
            EXPECT_EQ(ok("string length $t"), c.length);
        }
        ok(c.writeBack);
        EXPECT_EQ(readWholeFile(tree() / "out"), c.contents);
    }
}

} // namespace
