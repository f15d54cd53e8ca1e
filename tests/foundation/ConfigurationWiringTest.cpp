// What other parts of the foundation take from the configuration: the
// dump-on-exception list named by "K5_debug_dumponfile".
#include "foundation/ConfigurationNames.h"
#include "foundation/DumpOnException.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/Message.h"

#include "ConfigurationFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Lets a test prepare its configuration before anything reads it. The test first writes the user
// file or sets a process variable, then calls install(), which loads the store, makes it global
// and has the dump list read anew. TearDown reverses this before the base class removes the
// scratch directory that holds the files.
class ConfigurationWiringTest : public ConfigurationFixture {
protected:
    void SetUp() override {
        ConfigurationFixture::SetUp();
        store = std::make_unique<K5UBEnvironment>();
    }
    void TearDown() override {
        // The previous environment may itself be null, so only the flag tells whether there is
        // something to put back.
        if (installed)
            setGlobalEnvironment(previous);
        // Comes after the global environment is restored, so that the list is not read from this
        // test's store again.
        setDumpOnExceptionFile(String());
        ConfigurationFixture::TearDown();
    }
    void install() {
        store->load();
        previous = setGlobalEnvironment(store.get());
        installed = true;
        // Read the list again, now from the configuration.
        setDumpOnExceptionFile(String());
    }

    std::unique_ptr<K5UBEnvironment> store;
    K5Environment* previous = nullptr;
    bool installed = false;
};

// An entry pairs a message number with a text: 11006 with "x" aborts, while 11006 with "y" is
// merely added.
TEST_F(ConfigurationWiringTest, DumpListComesFromTheConfiguration) {
    std::string dump = (root / "dump").string();
    writeFile(dump, "11006|x\n");
    writeFile(userFile(), "K5_debug_dumponfile=" + dump + "\n");
    install();
    // The abort happens in a child process, so the handler used below never receives this message.
    EXPECT_EXIT(currentExceptionHandler().add(Message(ERROR, 11006, MessageTemplate("x"))),
                ::testing::KilledBySignal(SIGABRT), "");
    ExceptionHandler& handler = currentExceptionHandler();
    int mark = handler.setMark();
    handler.add(Message(ERROR, 11006, MessageTemplate("y")));
    EXPECT_EQ(handler.count(), mark + 1);
    ASSERT_EQ(dumpOnExceptionList().count(), 1);
    handler.discardFrom(mark);
}

TEST_F(ConfigurationWiringTest, MissingDumpFileGivesNoListAndNoMessages) {
    // Must precede install(), which loads the variable; the base TearDown removes it by its "K5_"
    // prefix.
    setProcessEnvironment("K5_DEBUG_DUMPONFILE", (root / "none").c_str());
    install();
    ExceptionHandler& handler = currentExceptionHandler();
    int mark = handler.setMark();
    handler.add(Message(ERROR, 11006, MessageTemplate("x")));
    // One more than the mark means that only the test's own message arrived, with none about the
    // missing file.
    EXPECT_EQ(handler.count(), mark + 1);
    EXPECT_EQ(dumpOnExceptionList().count(), 0);
    handler.discardFrom(mark);
}

} // namespace
