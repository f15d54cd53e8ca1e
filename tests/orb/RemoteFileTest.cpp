// Remote-file transfers against the Python peer's file data port: the
// file-transfer request, the chunks on the data connection, and what a
// download does to its local target when it succeeds and when it fails.
#include "tests/orb/TransportTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "orb/RemoteFile.h"
#include "orb/tcl/RemoteFile_tcl.h"
#include "orb/tcl/TclORB_Object.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

namespace {

// Runs uploads and downloads through a RemoteFile proxy against a peer whose behaviour is set by a
// JSON scenario. A test starts the peer first, then transfers, then compares three views of the
// outcome: the return value with the posted messages, the peer's log of calls and data chunks, and
// the files left in the temporary tree. Where a test runs several scenarios it calls fresh()
// before the next start, so that messages and peer records belong to one case. The FIFO test adds
// a reader thread for the far end of the pipe. The second fixture repeats transfers through Tcl
// commands, on top of the same peer and tree.
class RemoteFileTest : public PeerTest {
protected:
    // The argument must be a complete JSON value, since it is pasted in unquoted: "{}" gives
    // {"file": {}}.
    void startWith(const std::string& file) { start("tcp", R"({"file": )" + file + "}"); }
    OBID fileId(uint32_t counter = 1) const { return makeId("RemoteFile", counter, 0x00070001); }

    // The peer serves content in its downloads.
    void serving(const std::string& content) {
        // Hex lets any byte value pass through the JSON text; "NEW" travels as six hex digits.
        startWith(R"({"content_hex": ")" + hexOf(content) + R"("})");
    }

    // The numbers posted, a system error (whose number is the system's)
    // as -1.
    std::vector<int> posted() const {
        // System error numbers depend on the platform, so masking them lets a test compare the
        // whole list, as in {-1, 120013}.
        std::vector<int> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back(handler[i]->severity() == SYSERR ? -1 : handler[i]->number());
        return result;
    }
    // Matches numbers() position by position, so a test can check that entry 0 is the system error
    // and read the number of entry 1.
    std::vector<int> severities() const {
        std::vector<int> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back(handler[i]->severity());
        return result;
    }

    TestTree tree;
};

TEST_F(RemoteFileTest, AnUploadGoesInAcknowledgedChunks) {
    // Each chunk is written as size/last. 1200 bytes split into 512 + 512 + 176, and the short
    // chunk carries the last mark. 1024 is an exact multiple of 512, so both full chunks are
    // unmarked and an empty chunk has to follow to end the transfer. An empty file is that end
    // chunk alone. The acknowledgements repeat the mark of each chunk.
    struct Case {
        size_t size;
        const char* chunks;
        const char* acks;
    } cases[] = {
        {1200, "512/0,512/0,176/1", "0,0,1"},
        {1024, "512/0,512/0,0/1", "0,0,1"},
        {0, "0/1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        fresh();
        startWith("{}");
        const std::string content = bytesOf(c.size);
        const std::string source = tree.write("source", content);
        RemoteFile file(fileId());
        // Stops here if there is no proxy, because the next line goes through it.
        ASSERT_FALSE(file.isNil());
        EXPECT_EQ(file->upLoad(PathName(source.c_str()), RemoteFile::binary, "r"), 0);
        EXPECT_EQ(handler.count(), 0) << textOf(0);
        const auto calls = peer->awaitCalls(1);
        ASSERT_EQ(calls.size(), 1u);
        // Kind 2 is the call form whose header ends in a transfer kind; 1 there means upload, and
        // the download test expects 2.
        EXPECT_EQ(calls[0].number("kind"), 2);
        EXPECT_EQ(calls[0].number("transfer"), 1);
        // The argument is one four-byte word with the high byte first: binary is 1, text is 0.
        EXPECT_EQ(calls[0].text("args_hex"), "00000001") << "the transfer mode";
        const auto data = peer->awaitEvent("file_data");
        EXPECT_EQ(data.text("chunks"), c.chunks);
        EXPECT_EQ(data.text("acks"), c.acks);
        EXPECT_EQ(data.text("data_hex"), hexOf(content));
    }
}

// The source is opened before the peer is contacted, so a local failure costs no traffic: neither
// a call nor even a connection shows up at the peer.
TEST_F(RemoteFileTest, AnUploadWhoseSourceCannotBeOpenedSendsNoRequest) {
    startWith("{}");
    RemoteFile file(fileId());
    EXPECT_EQ(file->upLoad(PathName((tree / "missing").c_str()), RemoteFile::text, "r"), -1);
    EXPECT_EQ(severities(), (std::vector<int>{SYSERR, ERROR}));
    // Entry 0 holds the system's own error number, so only the broker's message after it is
    // compared.
    EXPECT_EQ(numbers()[1], 10201);
    EXPECT_NE(textOf(1).find("missing"), std::string::npos);
    EXPECT_TRUE(peer->calls().empty());
    EXPECT_EQ(peer->count("accept"), 0);
}

TEST_F(RemoteFileTest, ADownloadReplacesItsTargetOnceEverythingHasArrived) {
    const std::string content = bytesOf(1200);
    serving(content);
    // The target needs a mode that differs from the usual one of a new file (0644 under umask
    // 022); otherwise a file created afresh could pass for one that kept its permissions.
    const std::string target = tree.write("target", "old contents");
    ::chmod(target.c_str(), 0640);
    RemoteFile file(fileId());
    EXPECT_EQ(file->downLoad(PathName(target.c_str()), RemoteFile::text, "w"), 0);
    EXPECT_EQ(handler.count(), 0) << textOf(0);
    // The transfer ran in text mode, yet the bytes must match exactly: no line-end conversion is
    // expected.
    EXPECT_EQ(readWholeFile(target), content);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the target keeps its permissions";
    EXPECT_EQ(tree.names(), std::vector<std::string>{"target"}) << "no temporary file is left";
    const auto calls = peer->awaitCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number("transfer"), 2);
    EXPECT_EQ(calls[0].text("args_hex"), "00000000");
    const auto data = peer->awaitEvent("file_data");
    // The same split as for the 1200-byte upload, with the peer now sending the chunks and the
    // broker acknowledging them.
    EXPECT_EQ(data.text("chunks"), "512/0,512/0,176/1");
    EXPECT_EQ(data.text("acks"), "0,0,1");
}

// The other end of a FIFO: every session a writer opens, as received.
class FifoReader {
public:
    // The thread starts in the constructor body, when all members it uses are already initialised.
    // Call finish() before the object goes away: destroying a std::thread that was not joined ends
    // the program.
    explicit FifoReader(std::string fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] {
            while (!done_) {
                // Blocks until some writer opens the FIFO, so one pass of the loop is one writer
                // session.
                const int in = ::open(fifo_.c_str(), O_RDONLY);
                // Leaving the loop still sets exited_, so finish() does not wait forever after a
                // failed open.
                if (in < 0)
                    break;
                std::string session;
                char block[4096];
                ssize_t n;
                // read returns 0 once the last writer has closed its end, which marks the end of
                // the session.
                while ((n = ::read(in, block, sizeof block)) > 0)
                    session.append(block, static_cast<std::size_t>(n));
                ::close(in);
                // An empty session counts while the reader is in use, because it reveals an open
                // that wrote nothing. Once done_ is set, an empty one is taken for the wake-up
                // made by finish() and dropped.
                if (!done_ || !session.empty())
                    sessions_.push_back(session);
            }
            exited_ = true;
        });
    }
    // Ends the reader where it waits for another writer.
    std::vector<std::string> finish() {
        // Set before the wake-up below, so that the reader finds it when its open returns and
        // leaves the loop.
        done_ = true;
        // A non-blocking open for writing fails while no reader has the FIFO open, for instance
        // when the thread is between two passes. The attempt is therefore repeated each
        // millisecond until the thread reports that it has left.
        while (!exited_) {
            const int out = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (out >= 0)
                ::close(out);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // sessions_ has no lock; the join makes the thread's last write visible before the list is
        // returned.
        thread_.join();
        return sessions_;
    }

private:
    std::string fifo_;
    std::vector<std::string> sessions_;
    // The two flags are atomic because both threads use them while the reader runs.
    std::atomic<bool> done_{false};
    std::atomic<bool> exited_{false};
    std::thread thread_;
};

// What stands at the target stays what it is: another user's file keeps its
// owner and group; a FIFO's reader gets the contents in one session, with
// no open made only to try the target; a device is written as it is.
TEST_F(RemoteFileTest, ADownloadKeepsWhatStandsAtItsTarget) {
    const std::string content = bytesOf(1200);
    // Giving a file to another user needs root, so this part is skipped for ordinary users.
    if (geteuid() == 0) {
        serving(content);
        const std::string target = tree.write("theirs", "old contents");
        ASSERT_EQ(::chown(target.c_str(), 65534, 1000), 0);
        RemoteFile file(fileId());
        EXPECT_EQ(file->downLoad(PathName(target.c_str()), RemoteFile::binary, "w"), 0) << textOf(0);
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // A replacement file created by root would belong to root, so these ids show that the
        // ownership was carried over.
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 1000u);
        EXPECT_EQ(readWholeFile(target), content);
        ::unlink(target.c_str());
    }
    {
        fresh();
        serving(content);
        const std::string fifo = tree / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The reader must be running before the download, since a FIFO can only be opened for
        // writing normally once a reader is there.
        FifoReader reader(fifo);
        RemoteFile file(fileId());
        // EXPECT rather than ASSERT: a failed download must still reach finish(), which joins the
        // thread.
        EXPECT_EQ(file->downLoad(PathName(fifo.c_str()), RemoteFile::binary, "w"), 0) << textOf(0);
        // One element means one open. An extra open just to try the target could add an empty
        // string to the list.
        EXPECT_EQ(reader.finish(), std::vector<std::string>{content});
        ::unlink(fifo.c_str());
    }
    {
        fresh();
        serving(content);
        RemoteFile file(fileId());
        // Nothing can be read back from this device, so only the return value and the absence of
        // messages in the tree's last check below remain to judge by.
        EXPECT_EQ(file->downLoad(PathName("/dev/null"), RemoteFile::binary, "w"), 0) << textOf(0);
    }
    EXPECT_EQ(tree.names(), std::vector<std::string>{}) << "no temporary file is left";
}

TEST_F(RemoteFileTest, OpenModesThatKeepTheTargetGetTheContentsCopiedOnto) {
    // The old contents are 12 bytes and the new ones 3. The w modes drop the old bytes, a puts the
    // new ones after them, and r+ overwrites the first three in place without shortening the file:
    // "old contents" becomes "NEW contents".
    struct Case {
        const char* mode;
        const char* result;
    } cases[] = {
        {"w", "NEW"},
        {"wb+", "NEW"},
        {"a", "old contentsNEW"},
        {"r+", "NEW contents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fresh();
        serving("NEW");
        // Written again for each mode, because the previous pass changed it.
        const std::string target = tree.write("target", "old contents");
        RemoteFile file(fileId());
        EXPECT_EQ(file->downLoad(PathName(target.c_str()), RemoteFile::binary, c.mode), 0);
        EXPECT_EQ(readWholeFile(target), c.result);
        EXPECT_EQ(tree.names(), std::vector<std::string>{"target"});
    }
    // A new target gets the permissions of a newly created file.
    const std::string created = tree / "created";
    // The peer of the last pass still runs, so this download needs no new scenario.
    RemoteFile file(fileId());
    EXPECT_EQ(file->downLoad(PathName(created.c_str()), RemoteFile::text, "w"), 0);
    struct stat st;
    ASSERT_EQ(::stat(created.c_str(), &st), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this expects 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST_F(RemoteFileTest, ADownloadWhoseTargetCannotBeOpenedSendsNoRequest) {
    startWith("{}");
    tree.makeDirectory("directory");
    // Three ways to fail on opening: the parent directory does not exist, the target is itself a
    // directory, and r+ needs a file that is already there.
    const std::string cases[][2] = {
        {tree / "no/such/dir/target", "w"},
        {tree / "directory", "w"},
        {tree / "missing", "r+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0] + " " + c[1]);
        // Only the messages are cleared between passes. One peer serves all of them, so the empty
        // call list checked at the end covers all three.
        handler.clear();
        RemoteFile file(fileId());
        EXPECT_EQ(file->downLoad(PathName(c[0].c_str()), RemoteFile::text, c[1].c_str()), -1);
        EXPECT_EQ(severities(), (std::vector<int>{SYSERR, ERROR}));
        EXPECT_EQ(numbers()[1], 10202);
    }
    EXPECT_TRUE(peer->calls().empty());
    EXPECT_EQ(tree.names(), std::vector<std::string>{"directory"}) << "nothing was created";
}

TEST_F(RemoteFileTest, AFailedDownloadLeavesTheTargetAsItWas) {
    // The first scenario delivers "new" before it fails. Written straight to the target, those
    // three bytes would destroy "old contents", so the contents must stay apart until the transfer
    // has ended well. The same failure runs again without a target, which must then not come into
    // being. A status of 5 gives -1 with no message at all.
    struct Case {
        const char* file;
        std::vector<int> numbers; // besides the first ones of the case
        const char* target;       // "" when none was there
    } cases[] = {
        // The server fails after a chunk.
        {R"({"chunks": [[0, "6e6577"], [3, ""]]})", {120036}, "old contents"},
        {R"({"chunks": [[0, "6e6577"], [3, ""]]})", {120036}, ""},
        // It is not ready, or nobody listens at the address it gives.
        {R"({"status": 5})", {}, "old contents"},
        {R"({"refuse": true})", {-1, 120013}, "old contents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fresh();
        startWith(c.file);
        // The target of the pass before is still there; removing a file that does not exist is no
        // error here.
        std::filesystem::remove(tree / "target");
        if (*c.target)
            tree.write("target", c.target);
        RemoteFile file(fileId());
        EXPECT_EQ(file->downLoad(PathName((tree / "target").c_str()), RemoteFile::text, "w"), -1);
        EXPECT_EQ(posted(), c.numbers);
        if (*c.target) {
            EXPECT_EQ(readWholeFile(tree / "target"), c.target);
        }
        // Where no target existed, the count of 0 also rules out a partly written one.
        EXPECT_EQ(tree.names().size(), *c.target ? 1u : 0u) << "no temporary file is left";
    }
}

// Mode 2 is neither text (0) nor binary (1). The request still goes out, and the transfer then
// ends with -1 but without a message.
TEST_F(RemoteFileTest, AnotherTransferModeGetsTheAddressAndNoFilter) {
    startWith("{}");
    const std::string source = tree.write("source", "abc");
    RemoteFile file(fileId());
    EXPECT_EQ(file->upLoad(PathName(source.c_str()), 2, "r"), -1);
    EXPECT_EQ(peer->awaitCalls(1).size(), 1u);
    EXPECT_EQ(handler.count(), 0);
}

// Going up, down and up again shows that a finished transfer leaves the proxy usable for the next
// one in either direction.
TEST_F(RemoteFileTest, TransfersOnOneProxyRunOneAfterTheOther) {
    serving("served");
    const std::string source = tree.write("source", "sent");
    RemoteFile file(fileId());
    EXPECT_EQ(file->upLoad(PathName(source.c_str()), RemoteFile::text, "r"), 0);
    EXPECT_EQ(file->downLoad(PathName((tree / "fetched").c_str()), RemoteFile::text, "w"), 0);
    EXPECT_EQ(file->upLoad(PathName(source.c_str()), RemoteFile::text, "r"), 0);
    EXPECT_EQ(readWholeFile(tree / "fetched"), "served");
    EXPECT_EQ(peer->awaitCalls(3).size(), 3u);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(RemoteFileTest, TheProxyNeedsNoImage) {
    RemoteFile file(fileId());
    // The proxy counts as loaded right after construction, although this test starts no peer to
    // load anything from.
    EXPECT_EQ(file.proxy()->state(), ORB_proxy::loaded);
    EXPECT_EQ(RemoteFile_proxy::descriptor.operationCount, 3);
    // The lookup goes by method number and not by position: number 2 sits at entry 1 and number 1
    // at entry 2.
    EXPECT_EQ(findMethodEntry(RemoteFile_proxy::descriptor, 2),
              RemoteFile_proxy::descriptor.entryAt(1));
    EXPECT_EQ(findMethodEntry(RemoteFile_proxy::descriptor, 1),
              RemoteFile_proxy::descriptor.entryAt(2));
}

class RemoteFileClassTest : public OrbTclFixture<RemoteFileTest> {
protected:
    std::string wrapper() {
        // Gives the Tcl command name of the file object; the tests use it as the first word of
        // their scripts.
        return getObjectWrapperName(ORB_object(fileId()), TclORB_Object::tclClass()).chars();
    }
};

TEST_F(RemoteFileClassTest, TheMethodsTakeAPathAndOptionallyTheModes) {
    serving("served");
    const std::string f = wrapper();
    const std::string target = tree / "target";
    EXPECT_EQ(ok(f + " downLoad " + target), "0");
    EXPECT_EQ(readWholeFile(target), "served");
    EXPECT_EQ(ok(f + " downLoad " + target + " binary"), "0");
    const std::string source = tree.write("source", "sent");
    EXPECT_EQ(ok(f + " upLoad " + source), "0");
    EXPECT_EQ(ok(f + " upLoad " + source + " text rb"), "0");
    const auto calls = peer->awaitCalls(4);
    ASSERT_EQ(calls.size(), 4u);
    // One entry per call above, in order: no mode given, binary, no mode given, text. The first
    // and third show that text is the default.
    const char* modes[] = {"00000000", "00000001", "00000000", "00000000"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calls[i].text("args_hex"), modes[i]) << i;
    // A failed transfer answers -1 with its messages as the error.
    EXPECT_EQ(fails(f + " upLoad " + tree / "missing")[0], 10201);
    // The Tcl error lists the messages in the reverse of the order they were posted: 10201 comes
    // first and the system error behind it.
    EXPECT_EQ(errorTriples()[1][0], "SYSERR");
}

TEST_F(RemoteFileClassTest, WrongWordsFailBeforeAnyRequest) {
    startWith("{}");
    const std::string f = wrapper();
    EXPECT_EQ(fails(f + " upLoad"), (std::vector<int>{210023, 113006}));
    const auto triples = errorTriples();
    ASSERT_EQ(triples.size(), 2u);
    // The continuation lines are indented by nine blanks, two for the margin and seven for
    // "upLoad(", so the parameters stand under each other.
    EXPECT_NE(triples[1][2].find("\n  upLoad(PathName,\n" + std::string(9, ' ') +
                                 "FileTransferMode,\n" + std::string(9, ' ') + "openType)\n"),
              std::string::npos)
        << triples[1][2];
    // The usage text covers just the method that was called.
    EXPECT_EQ(triples[1][2].find("downLoad"), std::string::npos);
    // Path, mode and open type make three words at most; the fourth one fails like a missing path
    // does.
    EXPECT_EQ(fails(f + " downLoad a text w extra"), (std::vector<int>{210023, 113006}));
    // The number of words is right here, so only the bad mode is reported, along with the modes
    // that exist.
    EXPECT_EQ(fails(f + " downLoad a sideways"), (std::vector<int>{113002}));
    EXPECT_NE(errorTriples()[0][2].find("binary, text"), std::string::npos);
    EXPECT_TRUE(peer->calls().empty());
}

} // namespace
