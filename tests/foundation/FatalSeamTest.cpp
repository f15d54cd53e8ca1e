// The fatal seam: the default report and stop, a replacement handler, the
// guard against a handler that fails itself, and exhausted string memory,
// which stops the program without leaving an output's file beside its
// target.
#include "foundation/FatalSeam.h"
#include "foundation/Allocation.h"
#include "platform/FileReplacement.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>

// Under AddressSanitizer an impossible allocation must answer null, as the C
// library does, instead of ending the test program.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

using ::testing::ExitedWithCode;

// The message layer installs its own handler when the program starts; the
// tests of the default handler put the default back first.
TEST(FatalSeamDeathTest, DefaultHandlerWritesOneLineAndStops) {
    EXPECT_EXIT(
        {
            setFatalHandler(nullptr);
            fatalError(11003, "2:4");
        },
        ExitedWithCode(1), "^FATAL \\[11003\\]: .* 2:4\n$");
}

TEST(FatalSeamDeathTest, StopSkipsExitHandlers) {
    EXPECT_EXIT(
        {
            setFatalHandler(nullptr);
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            fatalError(11002, "7", "text");
        },
        ExitedWithCode(1), "^FATAL \\[11002\\][^\n]*\n$");
}

void replacement(int number, const char* parameter, const char* second) {
    std::fprintf(stderr, "replaced %d %s %s\n", number, parameter, second ? second : "-");
    std::_Exit(3);
}

TEST(FatalSeamDeathTest, ReplacementHandlerReceivesNumberAndParameters) {
    EXPECT_EXIT(
        {
            setFatalHandler(replacement);
            fatalError(11002, "9", "abc");
        },
        ExitedWithCode(3), "replaced 11002 9 abc");
}

TEST(FatalSeamDeathTest, HandlerThatReturnsStillStops) {
    EXPECT_EXIT(
        {
            setFatalHandler([](int, const char*, const char*) {});
            fatalError(11004, "0:-1");
            std::fputs("went on\n", stderr);
        },
        ExitedWithCode(1), "^$");
}

TEST(FatalSeamDeathTest, FatalErrorInsideTheHandlerFallsBackToTheDefault) {
    EXPECT_EXIT(
        {
            setFatalHandler([](int, const char*, const char*) { outOfMemory(); });
            fatalError(11003, "1:9");
        },
        ExitedWithCode(1), "FATAL \\[10000\\]");
}

TEST(FatalSeam, SettingNullRestoresTheDefault) {
    FatalHandler original = setFatalHandler(nullptr);
    FatalHandler defaultHandler = setFatalHandler(replacement);
    EXPECT_EQ(setFatalHandler(nullptr), replacement);
    EXPECT_EQ(setFatalHandler(original), defaultHandler);
}

TEST(AllocationDeathTest, ExhaustedMemoryIsFatal10000) {
    // Through the exception handler: FATAL 10000 and ERROR 11001, newest first
    // (after the sanitizer's own warning, when it runs).
    const char* const report = "ERROR \\[011001\\]: .*\nFATAL \\[010000\\]: .*\n$";
    EXPECT_EXIT(outOfMemory(), ExitedWithCode(1), report);
    EXPECT_EXIT(reallocOrFail(nullptr, std::numeric_limits<std::size_t>::max() / 2),
                ExitedWithCode(1), report);
}

[[noreturn]] void throwBadAlloc() {
    throw std::bad_alloc();
}

// Where nothing catches it (the death test itself would).
void escapingBadAlloc() noexcept {
    throwBadAlloc();
}

// Exhausted memory leaves no output beside its target, and what the
// standard library allocates reaches the same stop: a failed operator new
// (its new-handler) and a std::bad_alloc nothing catches.
TEST(AllocationDeathTest, EveryExhaustedAllocationStopsTheSameWay) {
    const std::function<void()> failures[] = {
        [] { outOfMemory(); },
        [] { std::get_new_handler()(); },
        [] { escapingBadAlloc(); },
    };
    for (const auto& fail : failures) {
        TestTree tree;
        const std::string target = tree.write("out", "old");
        EXPECT_EXIT(
            {
                installOutOfMemoryStop();
                platform::BesideFile output(target, 0666);
                if (output.descriptor() < 0 || write(output.descriptor(), "new", 3) != 3)
                    std::_Exit(2);
                fail();
            },
            ExitedWithCode(1), "ERROR \\[011001\\]: .*\nFATAL \\[010000\\]: .*\n$");
        EXPECT_EQ(tree.names(), std::vector<std::string>{"out"});
        EXPECT_EQ(readWholeFile(target), "old");
    }
}

TEST(Allocation, BlocksAreUsable) {
    char* block = static_cast<char*>(allocOrFail(0));
    block = static_cast<char*>(reallocOrFail(block, 4));
    block[3] = 'x';
    std::free(block);
}

} // namespace
