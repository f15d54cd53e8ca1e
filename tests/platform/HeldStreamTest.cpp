// The held stream keeps every byte written, in the same order, whether its
// file takes them all, stops taking them part-way (a file size limit fails
// writes as a full disk does) or cannot be made at all.
#include "platform/HeldStream.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using platform::HeldStream;

namespace {

// Lines of differing lengths, as a page's PostScript comes.
std::string document(std::size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line)
        text += std::to_string(line) + std::string(static_cast<std::size_t>(line % 97), 'x') + "\n";
    text.resize(bytes);
    return text;
}

// The bytes [from, to) as the stream copies them out.
std::string copied(HeldStream& held, std::size_t from, std::size_t to) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    const bool ok = held.copy(from, to, out);
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return ok ? text : "(not copied)";
}

} // namespace

TEST(HeldStream, KeepsTheBytesWhereverItHoldsThem) {
    TestTree tree;
    const std::string folder = tree.makeDirectory("tmp");
    struct Case {
        const char* what;
        std::string directory;
        rlim_t fileSizeLimit;
        bool onDisk;
    };
    const Case cases[] = {
        {"a folder with room", folder, RLIM_INFINITY, true},
        {"no folder", tree / "missing", RLIM_INFINITY, false},
        {"a file that fills part-way", folder, 100000, false},
        {"a file that takes nothing", folder, 0, false},
    };
    const std::string text = document(1000000);
    for (const Case& c : cases) {
        HeldStream held(c.directory.c_str());
        ASSERT_NE(held.stream(), nullptr) << c.what;
        const bool closed = withFileSizeLimit(c.fileSizeLimit, [&] {
            std::fwrite(text.data(), 1, 300001, held.stream());
            EXPECT_EQ(std::ftell(held.stream()), 300001) << c.what;
            std::fputs(text.c_str() + 300001, held.stream());
            return held.close();
        });
        ASSERT_TRUE(closed) << c.what;
        EXPECT_EQ(held.onDisk(), c.onDisk) << c.what;
        EXPECT_EQ(held.size(), text.size()) << c.what;
        EXPECT_EQ(copied(held, 0, text.size()), text) << c.what;
        EXPECT_EQ(copied(held, 12345, 700000), text.substr(12345, 700000 - 12345)) << c.what;
        // The file has no name to leave behind.
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.what;
    }
}
