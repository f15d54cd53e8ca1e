// A print killed halfway: a child process prints a drawing of 10,000
// components over an existing file and is killed with SIGKILL once the new
// output beside the target has begun to grow. The target is the old file,
// whole; what was written so far is only the file beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

// In the child: the whole print.
[[noreturn]] void printInChild(const std::string& target, MsPrinter::EncapsulatedFormat format) {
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
        // Killed as soon as the new output holds bytes; a print that ends
        // first fails the case.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(50);
        int status = 0;
        bool ended = false;
        while (std::chrono::steady_clock::now() < limit) {
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            if (besideSize(tree.path(), target) > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_FALSE(ended) << "the print ended before it could be killed, status " << status;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(readWholeFile(target), oldContents);
        EXPECT_GT(besideSize(tree.path(), target), 0) << "the output begun beside the target";
    }
}

} // namespace
