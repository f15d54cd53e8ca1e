// Eight main jobs at once into one folder, round after round, as several
// cron jobs or users print into one share: each succeeds, every file is a
// clean run's, and the attributes set on the old printer documents (an ACL
// and a user attribute) stay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/CreationDate.h"
#include "tests/support/MainJob.h"
#include "tests/support/TestTree.h"

namespace {

constexpr int jobs = 8;
constexpr int rounds = 3;

// An access ACL that gives user 65534 read and write: the owner, the named
// user, the owning group, the mask and the others.
std::string accessAcl() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t version = 2;
    const Entry entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, 65534}, {0x04, 4, 0xFFFFFFFF},
                             {0x10, 6, 0xFFFFFFFF}, {0x20, 4, 0xFFFFFFFF}};
    std::string value(reinterpret_cast<const char*>(&version), sizeof version);
    for (const Entry& e : entries) {
        value.append(reinterpret_cast<const char*>(&e.tag), sizeof e.tag);
        value.append(reinterpret_cast<const char*>(&e.perm), sizeof e.perm);
        value.append(reinterpret_cast<const char*>(&e.id), sizeof e.id);
    }
    return value;
}

std::string attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// Runs the jobs into `folder` at once, each on the fixed day, so that a
// clean run and a later round print the same dates: the exit status of each.
std::vector<int> runJobs(const TestTree& tree, const std::string& folder, int count) {
    const std::string script =
        tree.write("onAFixedDay.tcl", mainJob::onAFixedDay(ZIDIRID_SOURCE_DIR "/examples/print.tcl"));
    std::string command = "cd '" + tree.path() + "' || exit 1; export K5_HOME='" ZIDIRID_SOURCE_DIR "'; ";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        command += "{ timeout 600 '" ZIDIRID_SOURCE_DIR "/scripts/main-job' --script '" + script + "' '"
                   ZIDIRID_PROGRAM "' '" + folder + "' >out" + n + " 2>err" + n + "; echo $? >status" + n +
                   "; } & ";
    }
    command += "wait";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<int> statuses;
    for (int i = 0; i < count; ++i) {
        const std::string text = readWholeFile(tree / ("status" + std::to_string(i)));
        statuses.push_back(text.empty() ? -1 : std::atoi(text.c_str()));
    }
    return statuses;
}

TEST(MainJobsAtOnce, EachSucceedsAndEveryFileIsACleanRunsWithItsAttributesKept) {
    TestTree tree;
    ASSERT_EQ(runJobs(tree, "clean", 1), std::vector<int>{0}) << readWholeFile(tree / "err0");
    const std::vector<std::string> names = mainJob::expectedFiles();
    ASSERT_EQ(mainJob::filesIn(tree / "clean"), names);
    std::map<std::string, std::string> clean;
    for (const std::string& name : names)
        clean[name] = undated(readWholeFile(tree / ("clean/" + name)));

    // The share holds an older print, the printer documents marked.
    ASSERT_EQ(runJobs(tree, "share", 1), std::vector<int>{0});
    const std::string acl = accessAcl();
    bool marked = true;
    for (const std::string& name : names) {
        if (name.size() < 3 || name.compare(name.size() - 3, 3, ".ps") != 0)
            continue;
        const std::string path = tree / ("share/" + name);
        marked = marked && setxattr(path.c_str(), "user.origin", "shop", 4, 0) == 0 &&
                 setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    }
    const int markError = errno;

    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<int> statuses = runJobs(tree, "share", jobs);
        for (int i = 0; i < jobs; ++i)
            EXPECT_EQ(statuses[i], 0) << "job " << i << ": " << readWholeFile(tree / ("err" + std::to_string(i)));
        ASSERT_EQ(mainJob::filesIn(tree / "share"), names);
        for (const std::string& name : names) {
            const std::string path = tree / ("share/" + name);
            EXPECT_EQ(undated(readWholeFile(path)), clean.at(name)) << name;
            if (marked && name.compare(name.size() - 3, 3, ".ps") == 0) {
                EXPECT_EQ(attribute(path, "user.origin"), "shop") << name;
                EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl) << name;
            }
        }
    }
    if (!marked)
        GTEST_SKIP() << "the attributes cannot be set here (" << std::strerror(markError)
                     << "): only the prints were checked";
}

} // namespace
