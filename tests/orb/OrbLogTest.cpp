// The ORB log: its flags, its format directives, and the writing of
// collected messages into it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "orb/OrbLog.h"
#include "platform/SystemError.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Each test opens the log as it needs; afterwards it is silent again.
class OrbLogTest : public testing::Test {
protected:
    // The log is one object for the whole program, so flags set by one test would still hold in
    // the next without the reset in TearDown.
    OrbLog& log = OrbLog::instance();
    // Flag 4 alone selects the long form but no destination, which is what silences the log.
    void TearDown() override { log.open("zidirid", 4, nullptr); }
};

// Flag 2 sends records to standard error, 4 asks for the long form, and 8 turns records into
// messages. Flag 8 overrides 2, so 8 | 2 | 1 leaves asMessages alone, but it combines with 4. The
// same log is reopened for each row, which also shows that open replaces the old state: 4 after 6
// no longer writes to standard error.
TEST_F(OrbLogTest, OpenFlagsChooseWhereRecordsGo) {
    struct Case {
        int flags;
        int wantState;
    } cases[] = {
        {5, OrbLog::longForm},                           // "K5_logger_key" unset
        {6, OrbLog::longForm | OrbLog::toStandardError}, // "K5_logger_key" set
        {4, OrbLog::longForm},                           // a key known already
        {2, OrbLog::toStandardError},
        {8 | 2 | 1, OrbLog::asMessages},
        {8 | 4, OrbLog::asMessages | OrbLog::longForm},
    };
    for (const auto& c : cases) {
        log.open("zidirid", c.flags, nullptr);
        EXPECT_EQ(log.state(), c.wantState) << c.flags;
    }
}

// Flags 5 give the long form without a destination, so the record must show up on neither stream.
TEST_F(OrbLogTest, WithoutALoggerKeyRecordsGoNowhere) {
    log.open("zidirid", 5, nullptr);
    CaptureStderr();
    CaptureStdout();
    log.log(8, "lost %d\n", 1);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(GetCapturedStderr(), "");
}

// Counts the runs of noteCall, the function handed to the %r directive.
int calls = 0;
void noteCall() {
    ++calls;
}

// %n gives the program name and %S takes a signal number, while %% and %t use up no argument. The
// rest follows printf: %*d takes 3 as its width and 42 as its value, giving " 42". %p puts its
// argument before the text of the last system error, and %r calls a function and adds nothing
// itself, hence the empty "<>".
TEST_F(OrbLogTest, ExpandsItsDirectivesAndTheCConversions) {
    log.open("zidirid", 2, nullptr);
    platform::setLastSystemError(ECONNRESET);
    // Copied into a string at once, because strerror may reuse its buffer on a later call.
    const std::string reset = std::strerror(ECONNRESET);
    CaptureStderr();
    log.log(4, "%% %n %S %t|%5.2f|%-4d|%*d|%s|%c|%lu\n", 9, 3.14159, 7, 3, 42, "text", 'z',
            123456789UL);
    log.log(4, "%p\n", "recv");
    log.log(4, "<%r>\n", &noteCall);
    const std::string out = GetCapturedStderr();
    EXPECT_EQ(out, "% zidirid signal 9 1| 3.14|7   | 42|text|z|123456789\n"
                   "recv: " +
                       reset + "\n<>\n");
    EXPECT_EQ(calls, 1);
}

// An empty program name and an error number without a text both have a substitute, and the number
// itself is still shown.
TEST_F(OrbLogTest, UnknownErrorNumbersAndProcessId) {
    log.open("", 2, nullptr);
    platform::setLastSystemError(99999);
    CaptureStderr();
    log.log(4, "%n %p|%P\n", "x");
    const std::string out = GetCapturedStderr();
    // rfind from position 0 tests for a prefix. The process id after the bar differs from run to
    // run and is left out.
    EXPECT_EQ(out.rfind("<unknown> x: <unknown error> 99999|", 0), 0u) << out;
}

TEST_F(OrbLogTest, LongFormCarriesDateHostProcessAndPriority) {
    log.open("zidirid", 6, nullptr);
    CaptureStderr();
    log.log(8, "text\n");
    const std::string out = GetCapturedStderr();
    // "Mon dd hh:mm:ss yyyy@<localhost>@pid@8@zidirid|text\n"
    const auto at = out.find("@<localhost>@");
    ASSERT_NE(at, std::string::npos) << out;
    // The date "Mon dd hh:mm:ss yyyy" has 3 + 1 + 2 + 1 + 8 + 1 + 4 = 20 characters, so the host
    // must begin right behind it.
    EXPECT_EQ(at, 20u) << out;
    EXPECT_NE(out.find("@8@zidirid|text\n"), std::string::npos) << out;
}

// With flag 8 the text goes to standard output behind a prefix, and nothing stays behind in the
// current handler.
TEST_F(OrbLogTest, RecordsAsMessagesArePrintedAtOnce) {
    log.open("zidirid", 8, nullptr);
    CaptureStdout();
    log.log(4, "hello %d\n", 5);
    EXPECT_EQ(GetCapturedStdout(), "Info from ORB: hello 5\n");
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

// The two arguments offer 10000 characters, and recordSize - 1 of them come out. The test needs a
// recordSize below that total to show any cut.
TEST_F(OrbLogTest, ALongRecordIsCutToItsBuffer) {
    log.open("zidirid", 2, nullptr);
    const std::string big(5000, 'x');
    CaptureStderr();
    log.log(4, "%s%s", big.c_str(), big.c_str());
    EXPECT_EQ(GetCapturedStderr().size(), static_cast<size_t>(OrbLog::recordSize - 1));
}

// Index 0 is the message added first, so the expected text starts with handler[1]. A MESSAGE is
// logged as bare text, an ERROR with its severity and number in front.
TEST_F(OrbLogTest, RaisedMessagesAreLoggedNewestFirst) {
    log.open("zidirid", 2, nullptr);
    ExceptionHandler handler;
    handler.add(ERROR, 120013);
    handler.add(MESSAGE, 120060) << "repository";
    CaptureStderr();
    logRaisedMessages(handler);
    const std::string out = GetCapturedStderr();
    const std::string want = std::string(handler[1]->text().chars()) +
                             "\nERROR [120013]: " + handler[0]->text().chars() + "\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(handler.count(), 2) << "logging leaves the messages";
}

TEST_F(OrbLogTest, RaisedMessagePriorities) {
    // The long form shows the priority of each record.
    log.open("zidirid", 6, nullptr);
    struct Case {
        int severity;
        const char* priority;
    } cases[] = {{MESSAGE, "@4@"}, {WARNING, "@5@"},  {ERROR, "@8@"},
                 {SYSERR, "@8@"},  {INTERNAL, "@9@"}, {FATAL, "@9@"}};
    for (const auto& c : cases) {
        // A new handler per row keeps the messages of earlier rows, and their priorities, out of
        // the captured text.
        ExceptionHandler handler;
        handler.add(c.severity, "text");
        CaptureStderr();
        logRaisedMessages(handler);
        EXPECT_NE(GetCapturedStderr().find(c.priority), std::string::npos) << c.severity;
    }
}

} // namespace
