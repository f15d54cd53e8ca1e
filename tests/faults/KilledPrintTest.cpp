// A print killed halfway: a child process prints a drawing of 10,000
// components over an existing file and is killed with SIGKILL as soon as its
// first write into the test's directory has been made. The child runs
// traced, so that it stops at that write whatever the machine's load. The
// target is the old file, whole; what was written so far is only the file
// beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "context/IdleTaskManager.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrPicture.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrText.h"
#include "graphics/Pen.h"
#include "graphics/PrintDevice.h"
#include "print/MsPrinter.h"
#include "print/PrintOut.h"
#include "tests/support/TestTree.h"

#include <memory>
#include <vector>

namespace {

// 5,000 boxes on a 100-column grid with a name in each, laid out for the
// device it is prepared for, printed on one page.
class LargePrintOut : public PrintOut {
public:
    explicit LargePrintOut(int boxes) {
        for (int i = 0; i < boxes; ++i) {
            const FPoint at((i % 100) * 180.0f, (i / 100) * 120.0f);
            parts.push_back(std::make_unique<GrRectangle>(&picture, at, 140, 80));
            auto* box = static_cast<GrRectangle*>(parts.back().get());
            box->setPen(&pen);
            box->setBrush(&brush);
            auto name = std::make_unique<GrText>(&picture, FPoint(at.x + 70, at.y + 40), &look, &look);
            name->setText(("Class" + std::to_string(i)).c_str());
            parts.push_back(std::move(name));
        }
        for (auto& part : parts)
            part->show();
        setPicture(&picture);
        doInfoBox = 0;
    }
    int prepare(PrintDevice& device) override {
        picture.setDevice(&device);
        picture.relayoutAll();
        picture.clearDevice();
        return 0;
    }

    IdleTaskManager idle;
    GrPicture picture;
    Pen pen{0, 1, Color(0, 0, 0)};
    Brush brush{0, Color(255, 255, 255)};
    FontColor look{FontSpec("Arial", 0, 15, 0), Color(0, 0, 0), Color(255, 255, 255)};
    std::vector<std::unique_ptr<GrObject>> parts;
};

const std::string oldContents = "the old print, kept\n";

// In the child: the whole print, traced by the test from its start.
[[noreturn]] void printInChild(const std::string& target, MsPrinter::EncapsulatedFormat format) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        _exit(2);
    raise(SIGSTOP);
    globalEnvironment().set(K5_home, ZIDIRID_SOURCE_DIR, K5_RW);
    LargePrintOut printOut(5000);
    MsPrinter printer;
    const int answer = printer.printEncapsulated(printOut, "big", PathName(target.c_str()), format);
    _exit(answer == 0 ? 0 : 1);
}

// The size of the first file in the directory other than `target`, or -1.
long besideSize(const std::string& directory, const std::string& target) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        if (entry.path().string() != target)
            return static_cast<long>(entry.file_size(ignored));
    return -1;
}

bool writesFileContents(unsigned long long call) {
    return call == SYS_write || call == SYS_writev || call == SYS_pwrite64 || call == SYS_pwritev ||
           call == SYS_pwritev2;
}

// Where the traced child's descriptor leads.
std::string descriptorPath(pid_t child, unsigned long long descriptor) {
    const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(descriptor);
    char path[PATH_MAX];
    const ssize_t n = readlink(link.c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Lets the traced child run from one system call to the next until a write
// into `directory` has returned, and leaves it stopped there: true. False
// when it ended first (its status in `status`).
bool stopAfterFirstWriteInto(pid_t child, const std::string& directory, int& status) {
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return false;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    const std::string prefix = std::filesystem::canonical(directory).string() + "/";
    bool inWrite = false;
    int signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0 || waitpid(child, &status, 0) != child ||
            !WIFSTOPPED(status))
            return false;
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // the child's own, passed on
            continue;
        }
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0)
            return false;
        if (call.op == PTRACE_SYSCALL_INFO_EXIT && inWrite)
            return true;
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY && writesFileContents(call.entry.nr))
            inWrite = descriptorPath(child, call.entry.args[0]).starts_with(prefix);
    }
}

TEST(KilledPrint, TheOldTargetStaysWholeAndTheNewOutputIsOnlyBesideIt) {
    const struct {
        const char* name;
        MsPrinter::EncapsulatedFormat format;
    } cases[] = {{"big.eps", MsPrinter::EPSI}, {"big.ps", MsPrinter::NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTree tree;
        const std::string target = tree.write(c.name, oldContents);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            printInChild(target, c.format);
        // Killed after its first write into the directory; a print that
        // ends first fails the case.
        int status = 0;
        const bool stopped = stopAfterFirstWriteInto(child, tree.path(), status);
        if (stopped || !(WIFEXITED(status) || WIFSIGNALED(status))) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_TRUE(stopped) << "the print ended before it could be killed, status " << status;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(readWholeFile(target), oldContents);
        EXPECT_GT(besideSize(tree.path(), target), 0) << "the output begun beside the target";
    }
}

} // namespace
