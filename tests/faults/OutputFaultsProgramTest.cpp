// The program prints the fixture's class diagram Orders over existing files
// while the disk refuses the bytes: a file size limit too small for the
// output, or a directory the program may not write. Each print fails with the
// system's error and the path, and the old files stay as they were with
// nothing left beside them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "tests/program/ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/OrdersPrintScript.h"
#include "tests/support/TestTree.h"

namespace {

// The targets of the four file outputs (the printer document sent to a
// file is the PostScript one), each there before the print.
struct Output {
    const char* format;
    const char* file;
};
constexpr Output outputs[] = {
    {"NONE", "orders.ps"}, {"EPSI", "orders.eps"}, {"WMF", "orders.wmf"}, {"EMF", "orders.emf"}};

const std::string oldContents = "the old print, kept\n";

// The script prints Orders in every format into `directory` and writes one
// line per print: the format, catch's answer, whether the error names the
// file, and the message numbers of the error, oldest first.
std::string printScript(const std::string& directory) {
    std::ostringstream script;
    script << "cd {" << directory << "}\n"
           << ordersPrintOutScript << errorNumbersScript << R"(
proc report {format file} {
    set code [catch {$::printer printEncapsulated $::po Orders $file $format} message]
    set numbers [expr {$code ? [errorNumbers] : {}}]
    puts "$format $code [string match *$file* $message] $numbers"
    puts "text: [join [split $message \n] |]"
}
)";
    for (const Output& o : outputs)
        script << "report " << o.format << " " << o.file << "\n";
    return script.str();
}

class OutputFaults : public ::testing::Test {
protected:
    void SetUp() override {
        peer = std::make_unique<OrbPeer>(fixtureRepository::scenario());
        directory = tree.makeDirectory("prints");
        for (const Output& o : outputs)
            tree.write(std::string("prints/") + o.file, oldContents);
        tree.write("user.txt", "K5_levelpath=;\n");
    }
    void TearDown() override { chmod(directory.c_str(), 0755); }

    // Runs the script with `prepare` done in the program's process first,
    // with `temporary` as its temporary folder when one is given.
    ProgramResult print(std::function<void()> prepare, const std::string& temporary = "") {
        ScriptFile file(printScript(directory));
        ProgramRun run({file.path()});
        run.environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("KadmoUserEnv", tree / "user.txt")
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .beforeStart(std::move(prepare));
        if (!temporary.empty())
            run.environment("TEMP", temporary).environment("TMPDIR", temporary);
        return run.run();
    }

    // Every print failed with the system's error for `error`, then 10202
    // with the path; the script itself went on to its end.
    static void expectFailedWrites(const ProgramResult& result, int error) {
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        std::vector<std::string> lines, texts;
        for (const auto& line : result.outLines()) {
            if (line.rfind("text: ", 0) == 0)
                texts.push_back(line);
            for (const Output& o : outputs)
                if (line.rfind(std::string(o.format) + " ", 0) == 0)
                    lines.push_back(line);
        }
        std::vector<std::string> expected;
        for (const Output& o : outputs)
            expected.push_back(std::string(o.format) + " 1 1 " + std::to_string(error) + " 10202");
        EXPECT_EQ(lines, expected) << result.out << result.err;
        for (const auto& text : texts)
            EXPECT_NE(text.find(std::strerror(error)), std::string::npos) << text;
    }

    // The outputs and nothing beside them.
    void expectOutputsAlone() const {
        std::vector<std::string> names, expected;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        for (const Output& o : outputs)
            expected.push_back(o.file);
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << "no temporary file";
    }

    // The old files as they were and nothing beside them.
    void expectOldFilesAlone() const {
        expectOutputsAlone();
        for (const Output& o : outputs)
            EXPECT_EQ(readWholeFile(directory + "/" + o.file), oldContents) << o.file;
    }

    // The loads of the diagram: a print loads it when it prepares.
    size_t loads() const {
        size_t n = 0;
        for (const auto& call : peer->calls())
            n += call.text("interface") == "Graph" && call.number("op") == 4;
        return n;
    }

    std::unique_ptr<OrbPeer> peer;
    TestTree tree;
    std::string directory;
};

// The limit lets the program write its small temporary files, not a print;
// with SIGXFSZ ignored a write beyond it fails with EFBIG.
TEST_F(OutputFaults, AFileSizeLimitTooSmallForThePrintKeepsTheOldFiles) {
    const ProgramResult result = print([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    expectFailedWrites(result, EFBIG);
    expectOldFilesAlone();
    // The prints were drawn before their bytes met the limit.
    EXPECT_GE(loads(), 1u);
}

// No new file can be made where the directory cannot be written (the old
// files are written in place: tests/faults/OutputTargetsProgramTest.cpp).
// Permission bits do not stop a process with the capability to override
// them, as a test run by root has: the program is started without it.
TEST_F(OutputFaults, ADirectoryThatCannotBeWrittenFailsBeforeAnythingIsDrawn) {
    for (const Output& o : outputs)
        std::filesystem::remove(directory + "/" + o.file);
    ASSERT_EQ(chmod(directory.c_str(), 0555), 0);
    if (geteuid() == 0 && prctl(PR_CAPBSET_READ, CAP_DAC_OVERRIDE) == 1) {
        // Dropping the capability needs another one; try in a child first.
        const pid_t child = fork();
        if (child == 0)
            _exit(prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) == 0 ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            GTEST_SKIP() << "root that cannot give up overriding permissions";
    }
    const ProgramResult result = print([] {
        if (geteuid() == 0)
            prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE);
    });
    expectFailedWrites(result, EACCES);
    EXPECT_TRUE(std::filesystem::is_empty(directory)) << "nothing made";
    EXPECT_EQ(loads(), 0u) << "nothing prepared";
}

// The prints, their dates aside.
std::vector<std::string> printedFiles(const std::string& directory) {
    std::vector<std::string> files;
    for (const Output& o : outputs) {
        std::istringstream in(readWholeFile(directory + "/" + o.file));
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("%%CreationDate:", 0) != 0)
                kept += line + "\n";
        files.push_back(kept);
    }
    return files;
}

// A temporary folder on a full file system of 64 KB holds no print back:
// each is the one an ample folder gives, and nothing is left in either.
TEST_F(OutputFaults, AFullTemporaryFolderPrintsAsAnAmpleOne) {
    const std::string small = tree.makeDirectory("small");
    if (geteuid() != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no file system of 64 KB can be mounted here";
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    {
        std::ofstream fill(small + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
            fill.flush();
    }
    const ProgramResult ample = print([] {});
    const std::vector<std::string> expected = printedFiles(directory);
    const ProgramResult full = print([] {}, small);
    EXPECT_EQ(full.out, ample.out) << full.err;
    EXPECT_NE(full.out.find("EPSI 0 0"), std::string::npos) << full.out << full.err;
    EXPECT_EQ(printedFiles(directory), expected);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(small))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"fill"});
    expectOutputsAlone();
}

} // namespace
