// The signals of the program's writers: a signal whose default ends the
// program, sent while a copy is half written, ends it by that signal with
// nothing left beside the target; and the file size limit that fails the
// program's own writes still ends the programs it starts, after its first
// write as before it.
#include "tests/program/ProgramRun.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Guards the waits on the program below, which end as soon as it gets
// there: a program that never does fails the test instead of hanging it.
constexpr auto patience = std::chrono::seconds(30);

// Feeds `fifo`, the copy's source, with `bytes` and holds it open; once the
// copy beside `directory` holds them all, sends `signal` to the program that
// writes it (its PID is in the temporary's name), then lets the copy end.
void interruptTheCopy(const std::string& fifo, const std::string& directory, std::size_t bytes,
                      int signal) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int feed = -1;
    while ((feed = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (feed < 0) {
        ADD_FAILURE() << "the program never read the source";
        return;
    }
    fcntl(feed, F_SETFL, 0);
    const std::string block(bytes, 'x');
    EXPECT_EQ(write(feed, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    bool sent = false;
    while (!sent && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : namesIn(directory)) {
            long pid = 0;
            struct stat status {};
            if (std::sscanf(name.c_str(), ".zidirid-%ld-", &pid) == 1 &&
                stat((directory + "/" + name).c_str(), &status) == 0 &&
                static_cast<std::size_t>(status.st_size) == bytes) {
                sent = kill(static_cast<pid_t>(pid), signal) == 0;
                break;
            }
        }
        if (!sent)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sent) << "no half-written copy to interrupt";
    close(feed);
}

struct Ending {
    const char* name;
    int signal;
};

class InterruptedCopy : public ::testing::TestWithParam<Ending> {};

TEST_P(InterruptedCopy, EndsByTheSignalWithNothingBesideTheTarget) {
    const int signal = GetParam().signal;
    TestTree tree;
    const std::string directory = tree.makeDirectory("copies");
    const std::string target = tree.write("copies/copy.bin", "old");
    const std::string fifo = tree / "source";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script =
        tree.write("script.tcl",
                   "BasicFS::copyFile {" + fifo + "} {" + target + "}\nputs stderr {=not ended}\n");
    std::thread feeder(interruptTheCopy, fifo, directory, 65536, signal);
    const ProgramResult result = ProgramRun({script})
                                     .environment("KadmoUserEnv", tree / "user.txt")
                                     .environment("HOME", tree.path())
                                     .beforeStart([] {
                                         // As from a terminal, whatever started the test, and
                                         // without a core file beside the target.
                                         for (int s = 1; s < NSIG; ++s)
                                             ::signal(s, SIG_DFL);
                                         const rlimit none{0, 0};
                                         setrlimit(RLIMIT_CORE, &none);
                                         if (chdir("/") != 0)
                                             _exit(126);
                                     })
                                     .run();
    feeder.join();
    EXPECT_EQ(result.signal, signal) << result.status << result.out << result.err;
    EXPECT_EQ(namesIn(directory), std::set<std::string>{"copy.bin"});
    EXPECT_EQ(readWholeFile(target), "old");
}

const Ending endings[] = {
    {"SIGQUIT", SIGQUIT}, {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},
    {"SIGALRM", SIGALRM}, {"SIGTERM", SIGTERM}, {"SIGXCPU", SIGXCPU},
};

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedCopy, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// A program past its file size limit ends by SIGXFSZ (status 153 in the
// shell) where it gets the default, and goes on with EFBIG (status 1 of
// dd) where it inherits the signal ignored.
TEST(StartedPrograms, EndByTheFileSizeLimitAfterTheFirstWriteAsBefore) {
    TestTree tree;
    const std::string pastTheLimit =
        "ulimit -f 1; dd if=/dev/zero of=big bs=4096 count=1 2>/dev/null; echo $? >status";
    const std::string script = tree.write(
        "script.tcl", "cd {" + tree.path() + "}\nset pastTheLimit {" + pastTheLimit + "}\n" + R"(
proc started {how} {
    file delete status
    switch $how {
        exec {exec sh -c $::pastTheLimit}
        pipe {close [open "|sh -c {$::pastTheLimit}"]}
        system {system "sh -c \"$::pastTheLimit\""}
    }
    set f [open status]
    set status [string trim [read $f]]
    close $f
    return $status
}
foreach when {before after} {
    foreach how {exec pipe system} {
        puts "$when $how [started $how]"
    }
    BasicFS::writeFile written.txt text
}
)");
    const ProgramResult result = ProgramRun({script})
                                     .environment("KadmoUserEnv", tree / "user.txt")
                                     .environment("HOME", tree.path())
                                     .beforeStart([] { ::signal(SIGXFSZ, SIG_DFL); })
                                     .run();
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (const char* when : {"before", "after"})
        for (const char* how : {"exec", "pipe", "system"})
            EXPECT_NE(result.out.find(std::string("\n") + when + " " + how + " 153\n"),
                      std::string::npos)
                << when << " " << how << ":\n"
                << result.out << result.err;
}

} // namespace
