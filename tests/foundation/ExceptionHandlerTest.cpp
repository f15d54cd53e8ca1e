// The exception handler and the messenger: collecting, sharing, discarding
// and printing messages, the dump-on-exception list, and the fatal errors of
// strings reaching the handler.
#include "MessageTestSupport.h"

#include "foundation/DumpOnException.h"
#include "foundation/MessageMark.h"
#include "foundation/Messenger.h"
#include "foundation/String.h"

#include <csignal>

namespace {

using ExceptionHandlerTest = HandlerTest;

TEST_F(ExceptionHandlerTest, AddStoresACopyThatTakesTheParameters) {
    Message original(ERROR, 1004);
    // add answers a reference to the stored copy, so the 7 goes into that copy and the original
    // keeps its open % sign.
    Message& stored = handler.add(original) << 7;
    EXPECT_NE(&stored, &original);
    EXPECT_STREQ(stored.text().chars(), "Module 7 not initialized.");
    EXPECT_STREQ(original.text().chars(), "Module % not initialized.");
    EXPECT_EQ(stored.refCount(), 1);

    // postMessage adds to the current handler, which the fixture has set to its own, so this lands
    // in the same list as the direct calls.
    postMessage(WARNING, 1003) << 12;
    currentExceptionHandler().add(MESSAGE, "done");
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {ERROR, 1004, "Module 7 not initialized."},
                            {WARNING, 1003, "Duplicate message number at line 12."},
                            {MESSAGE, 0, "done"},
                        }));
}

TEST_F(ExceptionHandlerTest, CurrentHandlerIsReplaceable) {
    EXPECT_EQ(&currentExceptionHandler(), &handler);
    ExceptionHandler other;
    // The call answers the handler it replaces. The fixture's handler must be put back before
    // "other" goes out of scope, or the current handler would be a destroyed object.
    EXPECT_EQ(setExceptionHandler(&other), &handler);
    postMessage(ERROR, 1004) << 1;
    EXPECT_EQ(setExceptionHandler(&handler), &other);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(ExceptionHandlerTest, PrintsNewestFirstWithSixDigitNumbers) {
    handler.add(WARNING, 1003) << 7;
    handler.add(ERROR, 1001) << "etc/x";
    handler.add(MESSAGE, "just text");
    handler.add(Message(SYSERR, 2, MessageTemplate::rendered(String("No such file or directory"))));
    // Numbers are filled with zeros to six digits, so 42 prints as 000042. The MESSAGE above it
    // prints its bare text, without severity or number.
    handler.add(Message(INTERNAL, 42, MessageTemplate("internal")));
    handler.add(FATAL, 1004) << 3;
    // Both streams are captured to show that the whole list goes to the error stream, even the
    // plain MESSAGE.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    handler.printMessages();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "FATAL [001004]: Module 3 not initialized.\n"
              "INTERNAL [000042]: internal\n"
              "SYSERR [000002]: No such file or directory\n"
              "just text\n"
              "ERROR [001001]: Error while reading message file 'etc/x'.\n"
              "WARNING [001003]: Duplicate message number at line 7.\n");
    // Printing does not empty the list.
    EXPECT_EQ(handler.count(), 6);
    // The fill character of the stream is put back.
    EXPECT_EQ(std::clog.fill(), ' ');
}

TEST_F(ExceptionHandlerTest, MessengerPrintsOneMessageWithoutPadding) {
    struct Case {
        int severity;
        const char* out;
        const char* err;
    };
    // Only a MESSAGE goes to standard output, and without its number. SYSERR and INTERNAL both
    // print as ERROR here, while printMessages shows them under their own names.
    const Case cases[] = {
        {MESSAGE, "text 42\n", ""},
        {WARNING, "", "WARNING [42]: text 42\n"},
        {ERROR, "", "ERROR [42]: text 42\n"},
        {SYSERR, "", "ERROR [42]: text 42\n"},
        {INTERNAL, "", "ERROR [42]: text 42\n"},
        {FATAL, "", "FATAL [42]: text 42\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(severityName(c.severity));
        Message message(c.severity, 42, MessageTemplate("text %"));
        message << 42;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        message.print();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    }
    // Printing a message directly does not add it to the handler.
    EXPECT_TRUE(posted().empty());
}

TEST_F(ExceptionHandlerTest, MessengerOfTheProgramReplacesThePlainOne) {
    // Constructing a Messenger is enough to make it the current one, as the check on
    // currentMessenger shows. The recorder notes which of the four print methods each severity
    // reaches.
    struct Recorder : Messenger {
        void printInfo(const Message& m) override { seen += std::string("I:") + m.text().chars(); }
        void printWarning(const Message& /*m*/) override { seen += "W"; }
        void printError(const Message& /*m*/) override { seen += "E"; }
        void printFatal(const Message& /*m*/) override { seen += "F"; }
        std::string seen;
    };
    {
        Recorder recorder;
        EXPECT_EQ(&currentMessenger(), &recorder);
        Message(MESSAGE, "hi").print();
        Message(WARNING, "w").print();
        Message(SYSERR, "s").print();
        Message(FATAL, "f").print();
        // The SYSERR arrives through printError, so the four messages leave I:hi, W, E and F.
        EXPECT_EQ(recorder.seen, "I:hiWEF");
    }
    // Gone with its destructor: a plain one comes back when needed.
    testing::internal::CaptureStdout();
    // The recorder has been destroyed, so this would reach a dead object if the destructor did not
    // withdraw it.
    Message(MESSAGE, "back").print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "back\n");
}

TEST_F(ExceptionHandlerTest, DiscardFromRemovesBackToAnIndexOrTheMark) {
    for (int i = 0; i < 3; ++i) {
        handler.add(ERROR, 1004) << i;
    }
    // The index equals the count, so there is nothing to remove.
    handler.discardFrom(3);
    EXPECT_EQ(handler.count(), 3);
    // The mark is the count at this moment, that is, the index the next message will get.
    EXPECT_EQ(handler.setMark(), 3);
    handler.add(ERROR, 1005) << 1 << 2;
    handler.add(WARNING, 1003) << 9;
    EXPECT_TRUE(handler.hasNumberSince(1005, 3));
    // 1004 stands only at indexes 0 to 2. From index 3 on there are just 1005 and 1003.
    EXPECT_FALSE(handler.hasNumberSince(1004, 3));
    EXPECT_TRUE(handler.hasNumberSince(1004, 0));
    // -1 stands for the mark: the list shrinks from 5 back to 3.
    handler.discardFrom(-1);
    EXPECT_EQ(handler.count(), 3);
    // An explicit index may lie below the mark, so only message 0 is left.
    handler.discardFrom(1);
    EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 1004, "Module 0 not initialized."}}));
    handler.clear();
    // Clearing also takes the mark back to 0. A mark left behind would point past the end of the
    // empty list.
    EXPECT_EQ(handler.mark(), 0);

    ExceptionHandler fresh;
    fresh.add(MESSAGE, "a");
    fresh.add(MESSAGE, "b");
    // No mark was ever set here, so it is 0 and the whole list goes.
    fresh.discardFrom(-1);
    EXPECT_EQ(fresh.count(), 0);
}

// A mark answers for what came after it: any message, only an ERROR or
// worse (of one module), or one number, whatever a nested mark or a message
// before it does.
TEST_F(ExceptionHandlerTest, AMarkAsksAboutWhatWasPostedAfterIt) {
    // The severity and number to post, then the answers expected from the outer mark: any message,
    // any error, any error of module 120, and number 120040.
    struct Case {
        int severity;
        int number;
        bool messages;
        bool errors;
        bool errorsOf120;
        bool posted120040;
    };
    const Case cases[] = {
        {MESSAGE, 120040, true, false, false, true},
        {WARNING, 120040, true, false, false, true},
        {ERROR, 1004, true, true, false, false},
        {ERROR, 120040, true, true, true, true},
        {FATAL, 120040, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        handler.clear();
        // This error comes before the mark and has the same number the mark is asked about, so a
        // mark that looked too far back would answer wrongly.
        handler.add(ERROR, 120040);
        const MessageMark mark;
        EXPECT_EQ(mark.index(), 1);
        EXPECT_FALSE(mark.anyMessageSince());
        EXPECT_FALSE(mark.anyErrorSince());
        EXPECT_FALSE(mark.postedSince(120040));
        {
            // The nested mark is set and gone before the outer one is asked, and must not have
            // moved it.
            const MessageMark inner;
            handler.add(c.severity, c.number);
            EXPECT_TRUE(inner.anyMessageSince());
        }
        EXPECT_EQ(mark.anyMessageSince(), c.messages);
        EXPECT_EQ(mark.anyErrorSince(), c.errors);
        // The module is the number without its last three digits: 120040 belongs to 120, while
        // 1004 belongs to 1 and is not counted.
        EXPECT_EQ(mark.anyErrorSince(120), c.errorsOf120);
        // The question about a number ignores severity, so a mere MESSAGE with 120040 counts.
        EXPECT_EQ(mark.postedSince(120040), c.posted120040);
        // This mark reaches back before the outer one and finds the first error, even in the row
        // that posts 1004.
        EXPECT_TRUE(MessageMark::commandStart().postedSince(120040));
        // Takes away only what came after the mark, so the first error stays.
        mark.discard();
        EXPECT_EQ(handler.count(), 1);
        EXPECT_FALSE(mark.anyMessageSince());
    }
    MessageMark again;
    handler.add(WARNING, 1003) << 1;
    // The mark was made at index 1, after the one message left by the loop. Setting it again moves
    // it past the warning to 2.
    again.set();
    EXPECT_FALSE(again.anyMessageSince());
    EXPECT_EQ(again.index(), 2);
}

TEST_F(ExceptionHandlerTest, SharedMessageLivesUntilItsLastHandlerLetsGo) {
    handler.add(ERROR, 1004) << 5;
    handler.add(WARNING, 1003) << 6;
    handler.setMark();
    {
        ExceptionHandler copy;
        // Assignment copies the mark and shares the messages: both lists hold the same pointers,
        // and each reference count rises to 2.
        copy = handler;
        EXPECT_EQ(copy.mark(), 2);
        EXPECT_EQ(copy[0], handler[0]);
        EXPECT_EQ(handler[0]->refCount(), 2);
        // The handler gives up its references, but the messages live on because the copy still
        // holds them.
        handler.clear();
        EXPECT_EQ(copy[0]->refCount(), 1);
        EXPECT_STREQ(copy[0]->text().chars(), "Module 5 not initialized.");
        EXPECT_EQ(postedMessages(copy).size(), 2u);

        // Appending shares too, so the messages come back into the emptied handler with a count of
        // 2.
        handler.appendMessages(copy);
        EXPECT_EQ(handler[1]->refCount(), 2);
        // Appending a list to itself must add nothing. A plain loop up to the current count would
        // chase its own growing end.
        copy.appendMessages(copy);
        EXPECT_EQ(copy.count(), 2);
    }
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {ERROR, 1004, "Module 5 not initialized."},
                            {WARNING, 1003, "Duplicate message number at line 6."},
                        }));
    // The copy's destructor gave back its references, leaving the handler as the only holder.
    EXPECT_EQ(handler[0]->refCount(), 1);
}

TEST_F(ExceptionHandlerTest, RemoveLeavesAMessageItDoesNotHoldAlone) {
    Message& held = handler.add(MESSAGE, "held");
    ExceptionHandler other;
    other.appendMessages(handler);
    Message stranger(MESSAGE, "stranger");
    // This message is in no list and lives on the stack, so remove must neither drop another
    // message nor release this one.
    other.remove(&stranger);
    EXPECT_EQ(other.count(), 1);
    other.remove(&held);
    EXPECT_EQ(other.count(), 0);
    // Only the reference of "other" was given up. The reference "held" stays valid because the
    // fixture's handler still has the message.
    EXPECT_EQ(held.refCount(), 1);
    EXPECT_STREQ(handler[0]->text().chars(), "held");
}

TEST(ExceptionHandlerDeathTest, RemoveAtOutsideTheListStops) {
    ExceptionHandler handler;
    handler.add(MESSAGE, "one");
    // With one message, 0 is the only valid index. The stop ends the process, so it runs in a
    // child.
    EXPECT_EXIT(handler.removeAt(1), testing::ExitedWithCode(1),
                "\\[INDEXRANGE\\] Index out of range in FlexibleArray");
}

// The dump-on-exception list is read once per file setting, at the next
// message added, so each case sets the file and adds in a process of its own.
class DumpOnExceptionTest : public HandlerTest {
protected:
    // The file setting outlives the fixture's handler, so it is replaced here. Otherwise one
    // case's list could stop a later case at its first message.
    void TearDown() override {
        setDumpOnExceptionFile(String());
        HandlerTest::TearDown();
    }
    ScratchDirectory dir;
};

TEST_F(DumpOnExceptionTest, EntryWithTextStopsOnlyForThatNumberAndText) {
    // An entry is a number, then optionally a bar and the text that must match as well.
    String file(dir.write("dump", "11006|x\n").c_str());
    EXPECT_EXIT(
        {
            setDumpOnExceptionFile(file);
            handler.add(Message(ERROR, 11006, MessageTemplate("x")));
        },
        testing::KilledBySignal(SIGABRT), "");

    // The setting above was made in the child process of the death test, so this process has to
    // make its own.
    setDumpOnExceptionFile(file);
    // Three near misses: the right number with another text, the right text with another number,
    // and the right number with its usual text. All three are stored and none stops the program.
    handler.add(Message(ERROR, 11006, MessageTemplate("y")));
    handler.add(Message(ERROR, 11007, MessageTemplate("x")));
    handler.add(ERROR, 11006) << 1 << 2 << 3;
    EXPECT_EQ(handler.count(), 3);
    ASSERT_EQ(dumpOnExceptionList().count(), 1);
    EXPECT_EQ(dumpOnExceptionList()[0]->number(), 11006);
    EXPECT_STREQ(dumpOnExceptionList()[0]->text().chars(), "x");
}

TEST_F(DumpOnExceptionTest, EntryWithoutTextStopsForAnyText) {
    // The line starting with # is skipped. The record has no text field, so the number alone
    // decides.
    String file(dir.write("dump", "# stop here\n11006\n").c_str());
    EXPECT_EXIT(
        {
            setDumpOnExceptionFile(file);
            handler.add(ERROR, 11006) << 1 << 2 << 3;
        },
        testing::KilledBySignal(SIGABRT), "");
}

TEST_F(DumpOnExceptionTest, UnreadableListLeavesOnlyTheAddedMessage) {
    setDumpOnExceptionFile(String((dir.path() + "/missing").c_str()));
    handler.add(ERROR, 1004) << 1;
    // The list is read during the add above. The messages about the missing file are dropped
    // again, so only the added one remains.
    EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 1004, "Module 1 not initialized."}}));

    // A bad record ends the list; its messages are discarded too.
    setDumpOnExceptionFile(String(dir.write("dump", "1004|a\nx|y\n11006\n").c_str()));
    // Marks the list at 1, to show further down that dropping the reader's messages does not
    // disturb a mark set by the program.
    handler.setMark();
    // Reading stops at x|y, whose first field is no number, so the entry 11006 after it is never
    // taken up and this message does not stop the program. The entry before it stays.
    handler.add(ERROR, 11006);
    EXPECT_EQ(handler.count(), 2);
    EXPECT_EQ(handler.mark(), 1);
    ASSERT_EQ(dumpOnExceptionList().count(), 1);
    EXPECT_EQ(dumpOnExceptionList()[0]->number(), 1004);
}

TEST_F(DumpOnExceptionTest, TheListsOwnBadRecordDoesNotStopTheProgram) {
    // The bad second record posts 11006, which the first entry names: that
    // message is the reader's and is discarded, so it stops nothing.
    setDumpOnExceptionFile(String(dir.write("dump", "11006\nx|y\n").c_str()));
    // This first add makes the list be read, which runs into the bad record.
    handler.add(ERROR, 1004) << 1;
    EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 1004, "Module 1 not initialized."}}));
    ASSERT_EQ(dumpOnExceptionList().count(), 1);
    // The same number posted by the program itself still stops it, so the entry was only passed
    // over while the list was being read.
    EXPECT_EXIT(handler.add(ERROR, 11006) << 1 << 2 << 3, testing::KilledBySignal(SIGABRT), "");
}

// The fatal errors of strings go through the handler: it prints everything
// collected, newest first, and the program stops at once.
TEST(FatalStringErrorDeathTest, PrintsAllCollectedMessagesAndStops) {
    // The statement runs in a child process, so installing a local handler there does not touch
    // this one. Positions in "abcd" run from 0 to 3 and the end of a Range is included, so 2:4
    // reaches one too far.
    EXPECT_EXIT(
        {
            ExceptionHandler handler;
            setExceptionHandler(&handler);
            postMessage(WARNING, 11007);
            String text("abcd");
            text(Range(2, 4));
        },
        testing::ExitedWithCode(1),
        "^FATAL \\[011003\\]: The range 2:4 lies outside its string.\n"
        "WARNING \\[011007\\]: The record has more fields than were read.\n$");
    // Nothing was collected before this error, so its line is the whole output, as the anchors of
    // the pattern demand.
    EXPECT_EXIT(
        {
            ExceptionHandler handler;
            setExceptionHandler(&handler);
            String text("abcd");
            text[9];
        },
        testing::ExitedWithCode(1),
        "^FATAL \\[011002\\]: Index 9 lies beyond the end of the string \"abcd\".\n$");
}

} // namespace
