// Message modules: texts from message files, the built-in module, and what a
// missing, broken or duplicated file leaves behind.
#include "MessageTestSupport.h"

#include "foundation/MessageModule.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Points the message directory at a scratch directory for one test; every
// test uses module numbers of its own, as modules live for the whole process.
class MessageModuleTest : public HandlerTest {
protected:
    void useDirectory(const ScratchDirectory& dir) {
        // The reader's own messages keep their texts.
        findMessageModule(11);
        // Module 11 has to be loaded while the installed directory is still set. Whatever the
        // tests or that loading posted before this point is dropped, so posted() later shows just
        // what the scratch directory causes.
        handler.clear();
        setMessageDirectory(String(dir.path().c_str()));
    }
    void TearDown() override {
        // The directory setting is shared by the whole process, so it goes back to the installed
        // one before the next test.
        setMessageDirectory(String(installedMessageDirectory()));
        HandlerTest::TearDown();
    }
};

TEST_F(MessageModuleTest, TextsComeFromTheModulesFile) {
    // A number is the module times 1000 plus the entry: 11006 is entry 6 of module 11, read from
    // message.11. The values streamed in replace the % signs of the text in order.
    Message message(ERROR, 11006);
    message << 3 << 1 << 7;
    EXPECT_STREQ(message.text().chars(), "Error in field 3 at line 1, column 7.");
    EXPECT_EQ(message.number(), 11006);
    EXPECT_TRUE(posted().empty());
}

// Messages of the installed files as a user sees them: each says what
// happened, with every parameter in its place.
TEST_F(MessageModuleTest, InstalledMessagesSayWhatHappened) {
    const struct {
        int number;
        std::vector<const char*> parameters;
        const char* text;
    } cases[] = {
        {210120, {"@RELabel1&", "@RELabel2&"},
         "The label @RELabel1& cannot belong to @RELabel2&, which is the label itself or a label it owns."},
        {260017, {"K5_scale", "1e308", "1.0"},
         "K5_scale holds \"1e308\", which is no number a single-precision value can hold; 1.0 is used in its place."},
        {113002, {"file item", "GroupFilter::GroupFilterType", "subgroup, file, item, undef"},
         "\"file item\" is no value of GroupFilter::GroupFilterType; its names are: subgroup, file, item, undef."},
        {115024, {"Corp"}, "The name service does not know the corporate \"Corp\"."},
        {115088, {"Corp"}, "The name service gave no answer whether it knows the corporate \"Corp\"."},
        {120072, {"Corp"}, "The broker does not know the implementation \"Corp\"."},
        {120136, {"Corp"}, "The broker gave no answer whether it knows the implementation \"Corp\"."},
        {120137, {"99", "1"}, "The broker gave no answer whether it knows the implementation 99.1."},
        {120040, {}, "A reply could not be decoded and was ignored."},
        {120138, {}, "A reply was read, but the list of its messages could not be."},
        {120048, {"Fixture", "add(int)"}, "The call of Fixture operation \"add(int)\" failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Message message(ERROR, c.number);
        // Parameters go in by position, so a row has to list them in the order in which its text
        // uses them.
        for (const char* parameter : c.parameters)
            message << parameter;
        EXPECT_STREQ(message.text().chars(), c.text);
    }
    // Nothing posted means that each module loaded and each entry was found.
    EXPECT_TRUE(posted().empty());
}

TEST_F(MessageModuleTest, BuiltInTextsNeedNoFile) {
    ScratchDirectory empty;
    useDirectory(empty);
    const std::pair<int, const char*> texts[] = {
        {1001, "Error while reading message file '%'."}, {1002, "Syntax error at line %, field %."},
        {1003, "Duplicate message number at line %."},   {1004, "Module % not initialized."},
        {1005, "Message % not found in module %."},
        {1006, "No message files were found in '%': the installation is missing, or K5_HOME does not name it."},
    };
    for (const auto& [number, text] : texts) {
        // No parameters are given, so the % signs stay in the text as they are.
        EXPECT_STREQ(Message(ERROR, number).text().chars(), text);
    }
    // The built-in module is the first one registered, and status 0 means that its texts are
    // usable although the directory has no files.
    EXPECT_EQ(messageModules()[0]->module(), 1);
    EXPECT_EQ(messageModules()[0]->status(), 0);
}

TEST_F(MessageModuleTest, MissingFileLeavesTheModuleWithoutTexts) {
    ScratchDirectory dir;
    useDirectory(dir);
    std::string path = dir.path() + "/message.901";

    // Entry 6 of module 901, whose file does not exist. The message still keeps its severity and
    // number, and the parameters do not show in the replacement text.
    Message message(ERROR, 901006);
    message << "a"
            << "b";
    EXPECT_STREQ(message.text().chars(), "(Message not available)");
    EXPECT_EQ(message.severity(), ERROR);
    EXPECT_EQ(message.number(), 901006);
    // Listed oldest first, from cause to effect: the system error, the file it concerns, then the
    // module that stays without texts. All of them can be read because 1001 and 1004 come from the
    // built-in module.
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {SYSERR, ENOENT, std::strerror(ENOENT)},
                            {ERROR, 1001, "Error while reading message file '" + path + "'."},
                            {ERROR, 1004, "Module 901 not initialized."},
                        }));
    EXPECT_EQ(findMessageModule(901)->status(), -1);

    // The file is not tried again; every request says so once more.
    handler.clear();
    // The entry asked for is now in the file, yet the module keeps its failed state. The request
    // posts 1004 again but neither the system error nor 1001, as no file is opened.
    dir.write("message.901", "6|now there\n");
    handler.add(WARNING, 901006);
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {ERROR, 1004, "Module 901 not initialized."},
                            {WARNING, 901006, "(Message not available)"},
                        }));
}

TEST_F(MessageModuleTest, FileThatCannotBeReadFailsTheModule) {
    ScratchDirectory dir;
    useDirectory(dir);
    // A directory with the file's name exists but cannot be read as a file, so the cause is EISDIR
    // where a missing file gives ENOENT. The rest of the sequence is the same.
    std::filesystem::create_directory(dir.path() + "/message.907");
    EXPECT_STREQ(Message(ERROR, 907001).text().chars(), "(Message not available)");
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {SYSERR, EISDIR, std::strerror(EISDIR)},
                            {ERROR, 1001,
                             "Error while reading message file '" + dir.path() + "/message.907'."},
                            {ERROR, 1004, "Module 907 not initialized."},
                        }));
}

TEST_F(MessageModuleTest, DuplicateEntryKeepsTheFirstText) {
    ScratchDirectory dir;
    useDirectory(dir);
    std::string path = dir.write("message.902", "# test module\n1|first\n2|two %\n1|second\n");
    EXPECT_STREQ(Message(ERROR, 902001).text().chars(), "first");
    // Both are warnings, not errors: the file is named for the user's sake, but the module stays
    // usable with status 0.
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {WARNING, 1003, "Duplicate message number at line 4."},
                            {WARNING, 1001, "Error while reading message file '" + path + "'."},
                        }));
    EXPECT_EQ(findMessageModule(902)->status(), 0);
    handler.clear();
    // An entry next to the duplicate still works and takes its parameter, and looking it up posts
    // nothing more.
    Message two(ERROR, 902002);
    two << 2;
    EXPECT_STREQ(two.text().chars(), "two 2");
    EXPECT_TRUE(posted().empty());
}

TEST_F(MessageModuleTest, EntryNumbersAreReadInAutomaticBase) {
    ScratchDirectory dir;
    useDirectory(dir);
    // A leading 0 means octal and 0x hexadecimal, so 010 is entry 8 and 0x10 is entry 16. The
    // blanks around the bar belong neither to the number nor to the text.
    dir.write("message.903", "010 | eight\n0x10 | sixteen\n");
    EXPECT_STREQ(Message(ERROR, 903008).text().chars(), "eight");
    EXPECT_STREQ(Message(ERROR, 903016).text().chars(), "sixteen");
    EXPECT_TRUE(posted().empty());
}

TEST_F(MessageModuleTest, MissingEntryIsReported) {
    ScratchDirectory dir;
    useDirectory(dir);
    dir.write("message.904", "1|one\n");
    // Entry 99 of a module that loaded well. So 1005 is posted and not 1004, which stands for a
    // module without texts.
    EXPECT_STREQ(Message(ERROR, 904099).text().chars(), "(Message not available)");
    EXPECT_EQ(posted(),
              (std::vector<Posted>{{ERROR, 1005, "Message 99 not found in module 904."}}));
}

TEST_F(MessageModuleTest, RecordOfThreeFieldsFailsTheModule) {
    ScratchDirectory dir;
    useDirectory(dir);
    std::string path = dir.write("message.905", "1|one\n2|two|three\n3|never read\n");
    EXPECT_STREQ(Message(ERROR, 905001).text().chars(), "(Message not available)");
    // The reader's two messages of module 11 come first, then those of the loader. They show real
    // texts because useDirectory loaded module 11 before switching directories.
    EXPECT_EQ(posted(), (std::vector<Posted>{
                            {ERROR, 11006, "Error in field 3 at line 2, column 6."},
                            {ERROR, 11007, "The record has more fields than were read."},
                            {ERROR, 1002, "Syntax error at line 2, field 3."},
                            {ERROR, 1001, "Error while reading message file '" + path + "'."},
                            {ERROR, 1004, "Module 905 not initialized."},
                        }));
    EXPECT_EQ(findMessageModule(905)->status(), -1);
}

TEST_F(MessageModuleTest, ModulesAreRegisteredOnceInCreationOrder) {
    ScratchDirectory dir;
    useDirectory(dir);
    dir.write("message.906", "1|one\n");
    // The second request must return the same object, not load the file again. The check for the
    // last place in the list depends on module 906 being requested here for the first time.
    MessageModule* module = findMessageModule(906);
    EXPECT_EQ(findMessageModule(906), module);
    CVList<MessageModule>& modules = messageModules();
    EXPECT_EQ(modules[modules.count() - 1], module);
    EXPECT_EQ(module->module(), 906);
}

// A broken file of module 11 makes the reader post module-11 messages while
// module 11 is being loaded: they read as not available instead of loading
// the file again. Module 11 is process-wide, so this runs in a fresh process.
TEST(MessageModuleDeathTest, BrokenFileOfModule11DoesNotLoadItself) {
    // In this style the child starts the test program afresh instead of being a plain fork, so it
    // does not inherit a module 11 that an earlier test has loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDirectory dir;
    std::string path = dir.write("message.11", "6|ok\n7|a|b\n");
    // The child collects messages in its own handler and prints them newest first, so the expected
    // output runs from effect back to cause. _Exit runs no destructors and flushes nothing, so the
    // scratch directory is removed and the streams are flushed by hand. Exit code 2 means that the
    // text was not the replacement.
    EXPECT_EXIT(
        {
            setMessageDirectory(String(dir.path().c_str()));
            ExceptionHandler handler;
            setExceptionHandler(&handler);
            Message message(ERROR, 11006);
            handler.printMessages();
            std::filesystem::remove_all(dir.path());
            std::fflush(nullptr);
            std::_Exit(message.text() == "(Message not available)" ? 0 : 2);
        },
        testing::ExitedWithCode(0),
        "ERROR \\[001004\\]: Module 11 not initialized.\n"
        "ERROR \\[001001\\]: Error while reading message file '.*/message.11'.\n"
        "ERROR \\[001002\\]: Syntax error at line 2, field 3.\n"
        "ERROR \\[011007\\]: \\(Message not available\\)\n"
        "ERROR \\[011006\\]: \\(Message not available\\)\n$");
}

// Without a message directory at all the loader says so once, whichever
// modules are asked for, and each message shows what it was given. That
// is said once in the process, so this runs in a fresh one.
TEST(MessageModuleDeathTest, WithoutAnyMessageFilesThatIsSaidOnce) {
    // A fresh process is needed because an earlier test could already have used up the single
    // report.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The test runs again in the child, with a scratch directory of its own.
    ScratchDirectory dir;
    // A path inside the scratch directory that is never created, so the directory itself is
    // missing and not just the files in it.
    const std::string missing = dir.path() + "/none";
    // Three messages from two modules are posted, but 1006 appears once, ahead of the first of
    // them, and neither 1001 nor 1004 follows. Each message lists its parameters in place of a
    // text, so 908001 shows a and b. Exit code 2 would mean that module 909 is not marked as not
    // installed.
    EXPECT_EXIT(
        {
            setMessageDirectory(String(missing.c_str()));
            ExceptionHandler handler;
            setExceptionHandler(&handler);
            handler.add(ERROR, 908001) << "a" << "b";
            handler.add(WARNING, 909002);
            handler.add(ERROR, 908003) << 7;
            handler.printMessages();
            std::fflush(nullptr);
            std::_Exit(findMessageModule(909)->notInstalled() ? 0 : 2);
        },
        testing::ExitedWithCode(0),
        // Newest first.
        "^ERROR \\[908003\\]: \\(no text: 7\\)\n"
        "WARNING \\[909002\\]: \\(no text\\)\n"
        "ERROR \\[908001\\]: \\(no text: a, b\\)\n"
        "ERROR \\[001006\\]: No message files were found in '.*/none"
        "': the installation is missing, or K5_HOME does not name it.\n$");
}

// When module 1 is the first module asked for, the built-in module is
// registered first and answers; the file of module 1 is still tried.
TEST(MessageModuleDeathTest, BuiltInModuleIsRegisteredBeforeTheFirstModule) {
    // The order of registration can be seen just once per process, before a module has been
    // requested, so the child must start afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Two modules numbered 1 are expected: the built-in one at index 0 with status 0, and the one
    // for the file at index 1 with status -1, as message.1 does not exist. The search meets the
    // built-in module first, so the text is found and 1004 is not posted. The output shows just
    // the failed attempt to read the file, newest message first.
    EXPECT_EXIT(
        {
            ExceptionHandler handler;
            setExceptionHandler(&handler);
            Message message(ERROR, 1004);
            CVList<MessageModule>& modules = messageModules();
            bool builtInFirst = modules.count() == 2 && modules[0]->module() == 1 &&
                                modules[0]->status() == 0 && modules[1]->module() == 1 &&
                                modules[1]->status() == -1 &&
                                message.text() == "Module % not initialized.";
            handler.printMessages();
            std::fflush(nullptr);
            std::_Exit(builtInFirst ? 0 : 2);
        },
        testing::ExitedWithCode(0),
        "^ERROR \\[001001\\]: Error while reading message file '.*/message.1'.\n"
        "SYSERR \\[000002\\]: No such file or directory\n$");
}

} // namespace
