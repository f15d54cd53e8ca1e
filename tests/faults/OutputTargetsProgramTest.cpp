// Every writer of the program against every kind of thing that can stand at
// its path, in every kind of directory, and through a descriptor. The
// program runs one script per kind, in which each writer (the four one-call
// prints, the printer document through openFile, print and close, the shell
// link, the reverse-engineering save, the save of the user's configuration,
// the registry, and a script's file copy and whole text) writes its own
// target. For each: the answer, the bytes at the path and at the end of its
// links, the mode, the owner, the ACL and attributes, what the path still
// is, and that nothing was left beside it or in the temporary directory.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/program/ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/OrdersPrintScript.h"
#include "tests/support/ReachableInstallation.h"
#include "tests/support/TestTree.h"

namespace {

// The account of an ordinary user, to whom a test run by root gives the
// files of every case; a test run by an ordinary user keeps them.
constexpr uid_t user = 65534;
constexpr gid_t group = 65534;
uid_t caseOwner() {
    return geteuid() == 0 ? user : geteuid();
}
gid_t caseGroup() {
    return geteuid() == 0 ? group : getegid();
}

enum class Refusal {
    numbered, // catch answers 1 with the system's error, then `message`
    texted,   // catch answers 1 with `message`, whose text holds the system's
    answered, // the command answers 1 and shows the system's error, then `message`
};

struct Writer {
    const char* name;
    // Tcl that writes $path.
    const char* script;
    Refusal refusal;
    int message;
    // The mark of its output: at the start of the file, or anywhere in it.
    std::string mark;
    bool markAtStart;
    // Its old contents, which it can read back when it reads its target
    // before writing it.
    std::string old;
    // What it keeps of them, for a writer that reads its target first.
    std::string oldMark;
    unsigned newMode;
    // The registry's file is where its store is, not where a script says.
    bool choosesPath = true;
    // The system's error with which it refuses a target that is not a
    // regular file, for a writer that reads its target first; 0: none.
    int nonRegular = 0;
    // What the command answers when it wrote its target.
    const char* answer = "";
    // The message a refusal adds after `message`; 0: none.
    int lastMessage = 0;
    // Whether it reads a FIFO or a device as a file of what it holds (a
    // FIFO without a writer as empty), refusing only a pipe it writes
    // itself.
    bool readsSpecialFiles = false;
};

const std::string plainOld = "the old contents\n";
const std::string registryOld = "# ziDirid registry: HKEY_CURRENT_USER\nkey \"\"\nkey \"Old\"\n";

const Writer writers[] = {
    {"eps", "$::printer printEncapsulated $::po Orders $path EPSI", Refusal::numbered, 10202,
     "%!PS-Adobe-3.0 EPSF", true, plainOld, "", 0644},
    {"wmf", "$::printer printEncapsulated $::po Orders $path WMF", Refusal::numbered, 10202,
     "\xd7\xcd\xc6\x9a", true, plainOld, "", 0644},
    {"emf", "$::printer printEncapsulated $::po Orders $path EMF", Refusal::numbered, 10202,
     std::string("\x01\x00\x00\x00", 4), true, plainOld, "", 0644},
    {"none", "$::printer printEncapsulated $::po Orders $path NONE", Refusal::numbered, 10202,
     "%!PS-Adobe-3.0", true, plainOld, "", 0644},
    {"document", "$::printer openFile Orders $path; $::printer print $::po; $::printer close",
     Refusal::numbered, 10202, "%!PS-Adobe-3.0", true, plainOld, "", 0644},
    {"shelllink", "set l [ShellLink new]; $l path /bin/true; $l createIt $path", Refusal::texted,
     210094, std::string("\x4c\x00\x00\x00", 4), true, plainOld, "", 0644},
    {"reveng", "set d [REDiagram new]; $d addClass Shape; $d save $path", Refusal::answered, 10202,
     "# Import Tool script generated", true, plainOld, "", 0644, true, 0, "0"},
    {"k5save", "set ::env(KadmoUserEnv) $path; k5_var set K5_saved 42; k5_var save",
     Refusal::numbered, 210057, "K5_saved=42;RW", false, "K5_old=kept;RW\n", "K5_old=kept;RW", 0644, true, EINVAL,
     "", 0, true},
    {"registry", "registry create HKEY_CURRENT_USER New", Refusal::texted, 210074, "key \"New\"", false,
     registryOld, "key \"Old\"", 0600, false, EUCLEAN},
    // The copy's source is the script itself.
    {"copy", "BasicFS::copyFile [info script] $path", Refusal::numbered, 11018, "proc report", false, plainOld,
     "", 0644, true, 0, "0", 11029},
    // The text is made as the script runs, so that a copy of the script
    // does not hold it.
    {"text", "BasicFS::writeFile $path \"[string repeat ab 3] written whole\"", Refusal::numbered, 11018,
     "ababab written whole", true, plainOld, "", 0644, true, 0, "0"},
};

enum class Stands { nothing, file, link, chain, dangling, loop, fifo, device, directory, stdoutPipe, descriptorPipe };

// Who runs the program: whoever runs the test, the files' owner, or root.
enum class As { tester, owner, root };

// What the directory of the target is, or what holds the file.
enum class Place {
    plain,
    readOnly,  // 0555: no file can be made beside the target
    sticky,    // 1777 of root's, the target another user's 0666 file
    mounted,   // the target a file bind-mounted over another
    longName,   // the target's name 250 bytes long
    attributed, // the target has an ACL and a user attribute
    unreadable  // the target may be written, not read: a writer that reads
                // it first refuses before it writes
};

struct Kind {
    const char* name;
    Stands stands;
    unsigned mode; // of the file that stands there, or at the end of the links
    As as;
    int error; // 0: written
    Place place = Place::plain;
};

// The owner of the file in a sticky directory, neither the runner nor root.
constexpr uid_t otherUser = 4242;
constexpr gid_t otherGroup = 4242;

const Kind kinds[] = {
    {"none yet", Stands::nothing, 0, As::tester, 0},
    {"a regular file", Stands::file, 0664, As::tester, 0},
    {"a private file", Stands::file, 0600, As::tester, 0},
    {"a write-protected file, as its owner", Stands::file, 0444, As::owner, EACCES},
    {"a write-protected file, as root", Stands::file, 0444, As::root, 0},
    {"a link to a file", Stands::link, 0640, As::tester, 0},
    {"a chain of links to a file", Stands::chain, 0640, As::tester, 0},
    {"a link to a file not yet there", Stands::dangling, 0, As::tester, 0},
    {"a link loop", Stands::loop, 0, As::tester, ELOOP},
    {"a FIFO with a reader", Stands::fifo, 0, As::tester, 0},
    {"/dev/null", Stands::device, 0, As::tester, 0},
    {"a directory", Stands::directory, 0, As::tester, EISDIR},
    {"a file in a non-writable directory", Stands::file, 0644, As::owner, 0, Place::readOnly},
    {"another user's file in a sticky directory", Stands::file, 0666, As::owner, 0, Place::sticky},
    {"a bind-mounted file", Stands::file, 0644, As::root, 0, Place::mounted},
    {"a file of a 250-byte name", Stands::file, 0644, As::tester, 0, Place::longName},
    {"a file with an ACL and an attribute", Stands::file, 0660, As::tester, 0, Place::attributed},
    {"a write-only file, as its owner", Stands::file, 0200, As::owner, 0, Place::unreadable},
    {"/dev/stdout as a pipe", Stands::stdoutPipe, 0, As::tester, 0},
    {"/dev/fd/N of a pipe", Stands::descriptorPipe, 0, As::tester, 0},
};

// The descriptor a /dev/fd/N case writes to.
constexpr int pipeDescriptor = 7;

// An access ACL of user:rw-, user 4243:rw-, group:r--, mask:rw-, other:---
// in the kernel's form (system.posix_acl_access).
std::string sharedAcl() {
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {{0x01, 6, 0xffffffff}, {0x02, 6, 4243}, {0x04, 4, 0xffffffff}, {0x10, 6, 0xffffffff},
                   {0x20, 0, 0xffffffff}};
    std::string bytes("\x02\x00\x00\x00", 4);
    for (const auto& entry : entries) {
        bytes.append(reinterpret_cast<const char*>(&entry.tag), 2);
        bytes.append(reinterpret_cast<const char*>(&entry.permissions), 2);
        bytes.append(reinterpret_cast<const char*>(&entry.id), 4);
    }
    return bytes;
}

std::string attributeOf(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

// The test process's own mounts, so that a bind mount made for a case is
// seen by the program it starts and by nobody else.
bool mountsArePrivate() {
    static const bool made = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                             mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

// A thread of the test must be past its start before the program is forked:
// a child forked while it starts could inherit a lock that nobody releases.
void waitUntilStarted(const std::atomic<bool>& started) {
    while (!started)
        std::this_thread::yield();
}

// The read end of a pipe drained while the program writes into the other.
class PipePeer {
public:
    PipePeer() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        in_ = ends[0];
        out_ = ends[1];
        thread_ = std::thread([this] {
            char block[4096];
            ssize_t n;
            started_ = true;
            while ((n = read(in_, block, sizeof block)) > 0)
                received_.append(block, static_cast<std::size_t>(n));
        });
        waitUntilStarted(started_);
    }
    int writeEnd() const { return out_; }
    std::string finish() {
        if (out_ >= 0)
            close(out_);
        out_ = -1;
        if (thread_.joinable())
            thread_.join();
        if (in_ >= 0)
            close(in_);
        in_ = -1;
        return received_;
    }
    ~PipePeer() { finish(); }

private:
    int in_ = -1;
    int out_ = -1;
    std::string received_;
    std::atomic<bool> started_{false};
    std::thread thread_;
};

// Where one writer writes in one case: its directory, and the path its
// script is given.
struct Site {
    std::string directory;
    std::string target; // directory + "/" + base
    std::string path;   // what the script writes
};

// A FIFO's other end in the test: it reads what the program writes.
class FifoPeer {
public:
    explicit FifoPeer(const std::string& fifo) : fifo_(fifo) {
        thread_ = std::thread([this] {
            started_ = true;
            const int in = open(fifo_.c_str(), O_RDONLY);
            if (in >= 0) {
                char block[4096];
                ssize_t n;
                while ((n = read(in, block, sizeof block)) > 0)
                    received_.append(block, static_cast<std::size_t>(n));
                close(in);
            }
            done_ = true;
        });
        waitUntilStarted(started_);
    }
    // Ends the thread where it still waits for the program to open its end.
    std::string finish() {
        while (!done_) {
            for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
                const int end = open(fifo_.c_str(), flags);
                if (end >= 0)
                    close(end);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
        return received_;
    }

private:
    std::string fifo_;
    std::string received_;
    std::atomic<bool> started_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

std::string printScript(const std::vector<std::pair<const Writer*, Site>>& sites) {
    std::ostringstream script;
    script << ordersPrintOutScript << errorNumbersScript << R"(
proc report {name path body} {
    set code [catch {uplevel #0 [list set path $path]; uplevel #0 $body} message]
    set numbers [expr {$code ? [errorNumbers] : {}}]
    puts stderr "=$name $code {$numbers} {[expr {$code ? {} : $message}]}"
    puts stderr "text: [join [split $message \n] |]"
}
)";
    for (const auto& [writer, site] : sites)
        script << "report " << writer->name << " {" << site.path << "} {" << writer->script << "}\n";
    return script.str();
}

// The names under a directory, links not followed.
void collectNames(const std::string& directory, const std::string& prefix, std::set<std::string>& names) {
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names.insert(prefix + name);
        struct stat status;
        if (lstat((directory + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            collectNames(directory + "/" + name, prefix + name + "/", names);
    }
    closedir(listing);
}

std::set<std::string> namesUnder(const std::string& directory) {
    std::set<std::string> names;
    collectNames(directory, "", names);
    return names;
}

class OutputTargets : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { peer = std::make_unique<OrbPeer>(fixtureRepository::scenario()); }

    Site siteOf(const Kind& kind, const Writer& writer) const {
        Site site;
        site.directory = writer.choosesPath ? tree.makeDirectory(writer.name)
                                            : tree / "xdg/zidirid/registry";
        std::filesystem::create_directories(site.directory);
        const std::string base = kind.place == Place::longName ? std::string(250, 'n') : std::string("out");
        site.target = site.directory + (writer.choosesPath ? "/" + base : std::string("/HKEY_CURRENT_USER"));
        site.path = site.target;
        return site;
    }

    // Makes what stands at the site in this case.
    void make(const Kind& kind, const Writer& writer, Site& site) const {
        const std::string& target = site.target;
        const std::string real = site.directory + "/real";
        switch (kind.stands) {
        case Stands::nothing:
            break;
        case Stands::file:
            writeFile(target, writer.old, kind.mode);
            if (kind.place == Place::mounted) {
                writeFile(site.directory + "/source", writer.old, kind.mode);
                ASSERT_EQ(mount((site.directory + "/source").c_str(), target.c_str(), nullptr, MS_BIND, nullptr), 0)
                    << std::strerror(errno);
            }
            if (kind.place == Place::attributed) {
                const std::string acl = sharedAcl();
                ASSERT_EQ(setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
                    << std::strerror(errno);
                ASSERT_EQ(setxattr(target.c_str(), "user.note", "kept", 4, 0), 0) << std::strerror(errno);
            }
            break;
        case Stands::link:
        case Stands::chain:
            std::filesystem::create_directory(real);
            writeFile(real + "/file", writer.old, kind.mode);
            if (kind.stands == Stands::link) {
                ASSERT_EQ(symlink("real/file", target.c_str()), 0);
            } else {
                ASSERT_EQ(symlink((real + "/file").c_str(), (site.directory + "/hop").c_str()), 0);
                ASSERT_EQ(symlink("hop", target.c_str()), 0);
            }
            break;
        case Stands::dangling:
            std::filesystem::create_directory(real);
            ASSERT_EQ(symlink("real/new", target.c_str()), 0);
            break;
        case Stands::loop:
            ASSERT_EQ(symlink("loop", target.c_str()), 0);
            ASSERT_EQ(symlink(target.c_str(), (site.directory + "/loop").c_str()), 0);
            break;
        case Stands::fifo:
            ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);
            break;
        case Stands::device:
            if (writer.choosesPath)
                site.path = "/dev/null";
            else
                ASSERT_EQ(symlink("/dev/null", target.c_str()), 0);
            break;
        case Stands::directory:
            ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
            break;
        case Stands::stdoutPipe:
        case Stands::descriptorPipe: {
            const std::string descriptor =
                kind.stands == Stands::stdoutPipe ? "/dev/stdout" : "/dev/fd/" + std::to_string(pipeDescriptor);
            if (writer.choosesPath)
                site.path = descriptor;
            else
                ASSERT_EQ(symlink(descriptor.c_str(), target.c_str()), 0);
            break;
        }
        }
    }

    // What the directory becomes once the tree is the runner's.
    static void arrange(const Kind& kind, const Site& site) {
        if (kind.place == Place::readOnly) {
            ASSERT_EQ(chmod(site.directory.c_str(), 0555), 0);
        }
        if (kind.place == Place::sticky) {
            ASSERT_EQ(chown(site.directory.c_str(), 0, 0), 0);
            ASSERT_EQ(chmod(site.directory.c_str(), 01777), 0);
            ASSERT_EQ(chown(site.target.c_str(), otherUser, otherGroup), 0);
        }
    }

    static void restore(const Kind& kind, const Site& site) {
        if (kind.place == Place::readOnly || kind.place == Place::sticky)
            chmod(site.directory.c_str(), 0755);
    }

    // A bind mount made for the case goes with it.
    struct Unmounted {
        std::vector<std::string> targets;
        ~Unmounted() {
            for (const auto& target : targets)
                umount2(target.c_str(), MNT_DETACH);
        }
    };

    static void writeFile(const std::string& path, const std::string& bytes, unsigned mode) {
        {
            std::ofstream out(path, std::ios::binary);
            out << bytes;
        }
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        // Owned by the ordinary user, so that a root that writes it shows
        // whether the owner is kept.
        ASSERT_EQ(chown(path.c_str(), caseOwner(), caseGroup()), 0);
    }

    static void giveToUser(const std::string& top) {
        ASSERT_EQ(lchown(top.c_str(), user, group), 0);
        for (const auto& name : namesUnder(top))
            ASSERT_EQ(lchown((top + "/" + name).c_str(), user, group), 0) << name;
    }

    // The test runs as root, who may write any file; the case is made for
    // an ordinary user, and the program runs as one. A test run by an
    // ordinary user runs it as itself.
    static bool switchesUser(const Kind& kind) { return kind.as == As::owner && geteuid() == 0; }

    ProgramResult run(const Kind& kind, const std::string& file, int pipeEnd) {
        const bool switchUser = switchesUser(kind);
        std::optional<ReachableInstallation> installation;
        if (switchUser)
            installation.emplace();
        return ProgramRun({file})
            .program(installation ? installation->program() : ZIDIRID_PROGRAM)
            .environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("KadmoUserEnv", tree / "user.txt")
            .environment("K5_HOME", installation ? installation->home() : ZIDIRID_SOURCE_DIR)
            .environment("XDG_CONFIG_HOME", tree / "xdg")
            .environment("HOME", tree.path())
            .environment("TMPDIR", tree / "tmp")
            .beforeStart([switchUser, pipeEnd] {
                umask(022);
                // A pipe that is already on that descriptor keeps its
                // close-on-exec through dup2.
                if (pipeEnd >= 0 && (dup2(pipeEnd, pipeDescriptor) != pipeDescriptor ||
                                     fcntl(pipeDescriptor, F_SETFD, 0) != 0))
                    _exit(125);
                if (switchUser && (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
                                   setresuid(user, user, user) != 0))
                    _exit(126);
            })
            .run();
    }

    std::unique_ptr<OrbPeer> peer;
    // The ordinary user a case runs as must reach it.
    TestTree tree{everyonesTemporaryDirectory()};
};

TEST_P(OutputTargets, EveryWriterTreatsWhatStandsAtItsPathAsAnOpenForWritingWould) {
    const Kind& kind = GetParam();
    if (kind.as == As::root && geteuid() != 0)
        GTEST_SKIP() << "what root may write";
    if (kind.place == Place::sticky && geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    if (kind.place == Place::mounted && !mountsArePrivate())
        GTEST_SKIP() << "no mounts can be made here";
    if (kind.place == Place::unreadable && geteuid() != 0)
        GTEST_SKIP() << "the test could not read the file back";
    std::vector<std::pair<const Writer*, Site>> sites;
    std::vector<std::unique_ptr<FifoPeer>> fifos;
    Unmounted mounts;
    for (const Writer& writer : writers) {
        Site site = siteOf(kind, writer);
        make(kind, writer, site);
        if (kind.place == Place::mounted)
            mounts.targets.push_back(site.target);
        if (kind.stands == Stands::fifo)
            fifos.push_back(std::make_unique<FifoPeer>(site.target));
        sites.emplace_back(&writer, site);
    }
    const std::set<std::string> before = [&] {
        std::set<std::string> all;
        for (const auto& [writer, site] : sites)
            for (const auto& name : namesUnder(site.directory))
                all.insert(site.directory + "/" + name);
        return all;
    }();
    tree.write("user.txt", "K5_levelpath=;\n");
    std::filesystem::create_directory(tree / "tmp");
    const std::string script = tree.write("script.tcl", printScript(sites));
    if (switchesUser(kind))
        giveToUser(tree.path());
    for (const auto& [writer, site] : sites)
        arrange(kind, site);
    std::optional<PipePeer> pipePeer;
    if (kind.stands == Stands::descriptorPipe)
        pipePeer.emplace();
    const ProgramResult result = run(kind, script, pipePeer ? pipePeer->writeEnd() : -1);
    std::vector<std::string> received;
    for (auto& fifo : fifos)
        received.push_back(fifo->finish());
    const std::string piped = kind.stands == Stands::descriptorPipe ? pipePeer->finish()
                              : kind.stands == Stands::stdoutPipe  ? result.out
                                                                   : std::string();
    for (const auto& [writer, site] : sites)
        restore(kind, site);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(namesUnder(tree / "tmp"), std::set<std::string>{}) << "nothing left in the temporary directory";

    std::vector<std::string> lines;
    {
        std::istringstream err(result.err);
        for (std::string line; std::getline(err, line);)
            lines.push_back(line);
    }
    const bool throughDescriptor = kind.stands == Stands::stdoutPipe || kind.stands == Stands::descriptorPipe;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const Writer& writer = *sites[i].first;
        const Site& site = sites[i].second;
        SCOPED_TRACE(writer.name);
        const bool nonRegular = kind.stands == Stands::fifo || kind.stands == Stands::device ||
                                kind.stands == Stands::directory || throughDescriptor;
        int error = kind.error;
        if (kind.place == Place::unreadable && writer.nonRegular != 0)
            error = EACCES;
        const bool readAsFile =
            writer.readsSpecialFiles && (kind.stands == Stands::fifo || kind.stands == Stands::device);
        if (nonRegular && writer.nonRegular != 0 && !readAsFile)
            error = kind.stands == Stands::directory && writer.nonRegular != EUCLEAN ? EISDIR : writer.nonRegular;

        // The answer.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(std::string("=") + writer.name + " ", 0) == 0;
        });
        ASSERT_NE(line, lines.end()) << result.out << result.err;
        const std::string text = line + 1 != lines.end() ? *(line + 1) : std::string();
        std::string expected = std::string("=") + writer.name + " ";
        // A refusal the answer tells is shown on the console.
        const std::string& told = writer.refusal == Refusal::answered ? result.err : text;
        if (error == 0)
            expected += std::string("0 {} {") + writer.answer + "}";
        else if (writer.refusal == Refusal::answered)
            expected += "0 {} {1}";
        else if (writer.refusal == Refusal::numbered)
            expected += "1 {" + std::to_string(error) + " " + std::to_string(writer.message) +
                        (writer.lastMessage != 0 ? " " + std::to_string(writer.lastMessage) : "") + "} {}";
        else
            expected += "1 {" + std::to_string(writer.message) + "} {}";
        EXPECT_EQ(*line, expected) << text;
        if (error != 0) {
            EXPECT_NE(told.find(std::strerror(error)), std::string::npos) << told;
        }
        if (error != 0 && writer.message == 10202) {
            EXPECT_NE(told.find(site.path), std::string::npos) << told;
        }

        if (throughDescriptor) {
            if (error == 0) {
                EXPECT_NE(piped.find(writer.mark), std::string::npos) << "the bytes through the descriptor";
            }
            EXPECT_EQ(namesUnder(site.directory).size(), writer.choosesPath ? 0u : 1u) << "nothing beside";
            continue;
        }

        // What the path still is.
        struct stat at;
        ASSERT_EQ(lstat(site.path.c_str(), &at), 0);
        switch (kind.stands) {
        case Stands::stdoutPipe:
        case Stands::descriptorPipe:
            break;
        case Stands::nothing:
        case Stands::file:
            EXPECT_TRUE(S_ISREG(at.st_mode));
            break;
        case Stands::link:
        case Stands::chain:
        case Stands::dangling:
        case Stands::loop:
            EXPECT_TRUE(S_ISLNK(at.st_mode)) << "still a link";
            break;
        case Stands::fifo:
            EXPECT_TRUE(S_ISFIFO(at.st_mode)) << "still a FIFO";
            break;
        case Stands::device:
            EXPECT_TRUE(writer.choosesPath ? S_ISCHR(at.st_mode) : S_ISLNK(at.st_mode));
            break;
        case Stands::directory:
            EXPECT_TRUE(S_ISDIR(at.st_mode)) << "still a directory";
            break;
        }

        // The bytes and the mode of the file that holds them.
        std::string holder;
        if (kind.stands == Stands::nothing || kind.stands == Stands::file)
            holder = site.target;
        else if (kind.stands == Stands::link || kind.stands == Stands::chain)
            holder = site.directory + "/real/file";
        else if (kind.stands == Stands::dangling)
            holder = site.directory + "/real/new";
        std::string bytes;
        if (kind.stands == Stands::fifo)
            bytes = received[i];
        else if (!holder.empty())
            bytes = readWholeFile(holder);
        const bool written = error == 0 && kind.stands != Stands::device;
        if (written) {
            const auto found = bytes.find(writer.mark);
            EXPECT_TRUE(writer.markAtStart ? found == 0 : found != std::string::npos) << bytes.substr(0, 64);
            if (!writer.oldMark.empty() && kind.stands != Stands::nothing && kind.stands != Stands::dangling &&
                kind.stands != Stands::fifo) {
                EXPECT_NE(bytes.find(writer.oldMark), std::string::npos) << "the old contents read back: " << bytes;
            }
        } else if (kind.stands == Stands::fifo) {
            EXPECT_EQ(bytes, "");
        } else if (!holder.empty()) {
            EXPECT_EQ(bytes, writer.old) << "unchanged";
        }
        if (!holder.empty()) {
            struct stat held;
            ASSERT_EQ(stat(holder.c_str(), &held), 0);
            const bool isNew = kind.stands == Stands::nothing || kind.stands == Stands::dangling;
            EXPECT_EQ(held.st_mode & 07777, isNew ? writer.newMode : kind.mode);
            if (!isNew) {
                const bool other = kind.place == Place::sticky;
                EXPECT_EQ(held.st_uid, other ? otherUser : caseOwner()) << "the owner kept";
                EXPECT_EQ(held.st_gid, other ? otherGroup : caseGroup()) << "the group kept";
            }
            if (kind.place == Place::attributed) {
                EXPECT_EQ(attributeOf(holder, "system.posix_acl_access"), sharedAcl()) << "the ACL kept";
                EXPECT_EQ(attributeOf(holder, "user.note"), "kept");
            }
        }

        // Nothing beside the target but what stood there and what was made.
        std::set<std::string> expectedNames;
        for (const auto& name : before)
            if (name.rfind(site.directory + "/", 0) == 0)
                expectedNames.insert(name.substr(site.directory.size() + 1));
        if (written && (kind.stands == Stands::nothing || kind.stands == Stands::dangling))
            expectedNames.insert(std::filesystem::relative(holder, site.directory).string());
        // The save and the registry lock their folder; in one others may
        // write, through the user's own lock file, which stays.
        const std::string writerName = writer.name;
        if (kind.place == Place::sticky && (writerName == "k5save" || writerName == "registry"))
            expectedNames.insert(".zidirid.lock");
        if (kind.place == Place::mounted) {
            EXPECT_EQ(readWholeFile(site.directory + "/source"), bytes) << "written into the mounted file";
        }
        EXPECT_EQ(namesUnder(site.directory), expectedNames) << "no temporary file";
    }
}

// A script that ends the program with a printer document still open: the
// old file stays as it was, and nothing of the document beside it.
TEST(OutputLeftOpen, TheProgramsExitLeavesTheOldFileAndNothingBesideIt) {
    OrbPeer peer(fixtureRepository::scenario());
    TestTree tree;
    const std::string directory = tree.makeDirectory("prints");
    const std::string target = tree.write("prints/orders.ps", plainOld);
    tree.write("user.txt", "K5_levelpath=;\n");
    const std::string script = tree.write(
        "script.tcl", std::string(ordersPrintOutScript) + "$printer openFile Orders {" + target +
                          "}\n$printer print $po\nputs [llength [glob -types f -directory {" + directory +
                          "} * .*]]\nexit 3\n");
    const ProgramResult result = ProgramRun({script})
                                     .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("KadmoUserEnv", tree / "user.txt")
                                     .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                                     .environment("HOME", tree.path())
                                     .run();
    EXPECT_EQ(result.status, 3) << result.out << result.err;
    EXPECT_NE(result.out.find("\n2\n"), std::string::npos) << "the document was beside its target: " << result.out;
    EXPECT_EQ(namesUnder(directory), std::set<std::string>{"orders.ps"});
    EXPECT_EQ(readWholeFile(target), plainOld);
}

std::string testName(const char* text) {
    std::string name;
    for (const char* c = text; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// A print that ends before its output is complete: a signal that stops the
// program, or a write past the file size limit. The old file stays as it
// was and nothing is left beside it or in the temporary directory; the
// signal ends the program as it would have without the program's clean-up,
// and the limit fails the print with its error.
struct Interruption {
    const char* name;
    int signal; // sent by the script while its document is open; 0: none
    rlim_t sizeLimit;
};

const Interruption interruptions[] = {
    {"SIGINT", SIGINT, RLIM_INFINITY},
    {"SIGTERM", SIGTERM, RLIM_INFINITY},
    {"SIGHUP", SIGHUP, RLIM_INFINITY},
    {"a file size limit", 0, 16384},
};

class InterruptedPrint : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptedPrint, LeavesTheOldFileAndNothingBesideIt) {
    const Interruption& interruption = GetParam();
    OrbPeer peer(fixtureRepository::scenario());
    TestTree tree;
    const std::string directory = tree.makeDirectory("prints");
    const std::string temporary = tree.makeDirectory("tmp");
    const std::string target = tree.write("prints/orders.ps", plainOld);
    tree.write("user.txt", "K5_levelpath=;\n");
    std::string body;
    if (interruption.signal != 0)
        body = "$printer openFile Orders {" + target + "}\n$printer print $po\nexec kill -s " +
               std::string(interruption.name).substr(3) + " [pid]\nputs stderr {=not ended}\n";
    else
        body = "set code [catch {$printer printEncapsulated $po Orders {" + target +
               "} NONE}]\nputs stderr \"=$code [errorNumbers]\"\n";
    const std::string script =
        tree.write("script.tcl", std::string(ordersPrintOutScript) + errorNumbersScript + body);
    const rlim_t limit = interruption.sizeLimit;
    const ProgramResult result = ProgramRun({script})
                                     .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("KadmoUserEnv", tree / "user.txt")
                                     .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                                     .environment("HOME", tree.path())
                                     .environment("TMPDIR", temporary)
                                     .beforeStart([limit] {
                                         // As from a terminal, whatever started the test.
                                         for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ})
                                             ::signal(signal, SIG_DFL);
                                         const struct rlimit size = {limit, limit};
                                         setrlimit(RLIMIT_FSIZE, &size);
                                     })
                                     .run();
    if (interruption.signal != 0) {
        EXPECT_EQ(result.signal, interruption.signal) << result.status << result.out << result.err;
    } else {
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_NE(result.err.find("=1 " + std::to_string(EFBIG) + " 10202"), std::string::npos) << result.err;
    }
    EXPECT_EQ(namesUnder(directory), std::set<std::string>{"orders.ps"});
    EXPECT_EQ(namesUnder(temporary), std::set<std::string>{});
    EXPECT_EQ(readWholeFile(target), plainOld);
}

INSTANTIATE_TEST_SUITE_P(Ends, InterruptedPrint, ::testing::ValuesIn(interruptions),
                         [](const auto& info) { return testName(info.param.name); });

// Services, cron jobs and containers run with a home that does not exist;
// a printer document into a file needs none.
TEST(OutputWithoutHome, APrinterDocumentIntoAFileNeedsNoSpoolDirectory) {
    OrbPeer peer(fixtureRepository::scenario());
    TestTree tree(everyonesTemporaryDirectory());
    const std::string directory = tree.makeDirectory("prints");
    tree.write("user.txt", "K5_levelpath=;\n");
    const std::string script = tree.write(
        "script.tcl", std::string(ordersPrintOutScript) + errorNumbersScript +
                          "proc report {body} {set code [catch {uplevel #0 $body}]\n"
                          "    puts stderr \"=$code [expr {$code ? [errorNumbers] : {}}]\"}\n"
                          "report {$printer printEncapsulated $po Orders {" + directory + "/one.ps} NONE}\n"
                          "report {$printer openFile Orders {" + directory +
                          "/two.ps}; $printer print $po; $printer close}\n");
    const bool switchUser = geteuid() == 0;
    std::optional<ReachableInstallation> installation;
    if (switchUser) {
        ASSERT_EQ(lchown(tree.path().c_str(), user, group), 0);
        for (const auto& name : namesUnder(tree.path()))
            ASSERT_EQ(lchown((tree / name).c_str(), user, group), 0) << name;
        installation.emplace();
    }
    const ProgramResult result = ProgramRun({script})
                                     .program(installation ? installation->program() : ZIDIRID_PROGRAM)
                                     .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("KadmoUserEnv", tree / "user.txt")
                                     .environment("K5_HOME", installation ? installation->home()
                                                                          : ZIDIRID_SOURCE_DIR)
                                     .environment("HOME", "/nonexistent")
                                     .beforeStart([switchUser] {
                                         unsetenv("XDG_STATE_HOME");
                                         unsetenv("XDG_CONFIG_HOME");
                                         if (switchUser && (setgroups(0, nullptr) != 0 ||
                                                            setresgid(group, group, group) != 0 ||
                                                            setresuid(user, user, user) != 0))
                                             _exit(126);
                                     })
                                     .run();
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::istringstream err(result.err);
    int written = 0;
    for (std::string line; std::getline(err, line);)
        written += line.rfind("=0", 0) == 0 ? 1 : 0;
    EXPECT_EQ(written, 2) << result.err;
    for (const char* name : {"one.ps", "two.ps"})
        EXPECT_EQ(readWholeFile(directory + "/" + name).rfind("%!PS-Adobe-3.0", 0), 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputTargets, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return testName(info.param.name); });

} // namespace
