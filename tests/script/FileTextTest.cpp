// The text of the files scripts read through the host's commands: the
// suite's files hold Windows-1252, so every byte 0x80 to 0xFF arrives as its
// Windows-1252 character and goes back as the same byte; a script is the
// person's and reads in the locale's encoding, as its output does.
#include "HostCommandFixture.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageModule.h"
#include "platform/Registry.h"
#include "tests/support/HighBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The configuration store read again from the files, as the program reads
// it when it starts; the test's own store is current again afterwards.
class ReloadedConfiguration {
public:
    ReloadedConfiguration() : previous_(setGlobalEnvironment(&store_)) { store_.load(); }
    ~ReloadedConfiguration() { setGlobalEnvironment(previous_); }
    ReloadedConfiguration(const ReloadedConfiguration&) = delete;
    ReloadedConfiguration& operator=(const ReloadedConfiguration&) = delete;

private:
    K5UBEnvironment store_;
    K5Environment* previous_;
};

class FileTextTest : public HostCommandTest {
protected:
    void SetUp() override {
        HostCommandTest::SetUp();
        platform::setUserRegistryDirectory(tree().path() + "/registry");
        messages_ = messageDirectory();
    }
    void TearDown() override {
        setMessageDirectory(messages_);
        platform::setUserRegistryDirectory("");
        HostCommandTest::TearDown();
    }

    String messages_;
};

TEST_F(FileTextTest, EachKindReadsAsItsSideAndWritesBackItsBytes) {
    struct Case {
        const char* kind;
        const char* file; // below $dir, holding the contents
        std::string contents;
        const char* read;      // sets t
        const char* writeBack; // null: the program writes no such file
        const char* written;   // below $dir, where the write-back went
        std::string expected;  // empty: the contents
        const char* firstCode; // of the first character
        const char* length;
        // The configuration store is read again from the files; the message
        // files are those of the scratch directory.
        bool configuration = false;
        bool messages = false;
    };
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xC2\xABx\xC2\xBB \xC3\xA9";
    const std::string registry = "# ziDirid registry: HKEY_CURRENT_USER\nkey \"\"\nkey \"Software\"\n"
                                 "value \"Name\" 1 \"" + highBytes() + "\"\n";
    const Case cases[] = {
        {"file contents", "in", highBytes(), "set t [BasicFS::readFile $dir/in]",
         "BasicFS::writeFile $dir/out $t", "out", "", "8364", "128"},
        {"template", "in", highBytes(), "set s [TextSection new]; expand_file $s $dir/in; set t [$s contents]",
         "set f [open $dir/out w]; fconfigure $f -encoding cp1252; $s write $f; close $f", "out", "",
         "8364", "128"},
        {"script", "in", "set t \"" + utf8 + "\"", "source $dir/in",
         "set f [open $dir/out w]; puts -nonewline $f \"set t \\\"$t\\\"\"; close $f", "out", "", nullptr,
         nullptr},
        // The installation's configuration file, read at the start; what
        // the script sets goes into the user's file.
        {"configuration file", "etc/k5env.k5env", "K5_text=" + highBytes() + ";RW\n",
         "set t [k5_var get K5_text]", "k5_var set K5_text $t; k5_var save", "KadmoUserEnv.txt", "",
         "8364", "128", true},
        {"message file", "message/message.997", "1 | " + highBytes() + "\n", "set t [k5_msg get 997001]",
         nullptr, nullptr, "", "8364", "128", false, true},
        {"registry file", "registry/HKEY_CURRENT_USER", registry,
         "set t [registry get HKEY_CURRENT_USER Software Name]",
         "registry set HKEY_CURRENT_USER Software Name $t", "registry/HKEY_CURRENT_USER", "", "8364", "128"},
        {"argument list", "in", highBytes(), "set t [BasicFS::readFile $dir/in]",
         "file rename [args_file [list $t]] $dir/list", "list", highBytes() + "\n", "8364", "128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::filesystem::create_directories(std::filesystem::path(tree() / c.file).parent_path());
        tree().write(c.file, c.contents);
        std::unique_ptr<ReloadedConfiguration> reloaded;
        if (c.configuration)
            reloaded = std::make_unique<ReloadedConfiguration>();
        if (c.messages)
            setMessageDirectory(String((tree().path() + "/message").c_str()));
        ok(c.read);
        setMessageDirectory(messages_);
        if (c.firstCode != nullptr) {
            EXPECT_EQ(ok("scan [string index $t 0] %c"), c.firstCode);
            EXPECT_EQ(ok("string length $t"), c.length);
        }
        if (c.writeBack == nullptr)
            continue;
        ok(c.writeBack);
        EXPECT_EQ(readWholeFile(tree() / c.written), c.expected.empty() ? c.contents : c.expected);
    }
}

// A text Windows-1252 cannot hold fails the command with 210099 naming it,
// and what the command would have changed is as it was.
TEST_F(FileTextTest, ATextWindows1252CannotHoldIsRefusedBeforeAnythingChanges) {
    struct Case {
        const char* setup;
        const char* refused; // a command with "X\u4E2D" among its words
        const char* state;   // what the command would have changed
        const char* before;
    };
    const Case cases[] = {
        {"set l [List new]; $l append a", "$l append X\u4E2D", "$l contents", "a"},
        {"set l [List new]; $l append a", "$l insert X\u4E2D", "$l contents", "a"},
        {"set l [List new]; $l append a", "$l index 0 X\u4E2D", "$l contents", "a"},
        {"set l [List new]; $l append a", "$l contents [list b X\u4E2D]", "$l contents", "a"},
        {"set d [Dictionary new]; $d set k v", "$d set k X\u4E2D", "$d contents", "k v"},
        {"set d [Dictionary new]; $d set k v", "$d set X\u4E2D v", "$d contents", "k v"},
        {"set d [Dictionary new]; $d set k v", "$d contents [list k w X\u4E2D v]", "$d contents", "k v"},
        {"set s [TextSection new]; $s append a", "$s append b X\u4E2D", "$s contents", "a"},
        {"set s [TextSection new]; $s append a; set x X\u4E2D", "expand_text $s {~$x}", "$s contents", "a"},
        {"set l [ShellLink new]; $l description a", "$l description X\u4E2D", "$l description", "a"},
        {"set l [ShellLink new]; $l path /a", "$l path /X\u4E2D", "$l path", "/a"},
        {"k5_var set K5_text a", "k5_var set K5_text X\u4E2D", "k5_var get K5_text", "a"},
        {"registry create HKEY_CURRENT_USER Software; registry set HKEY_CURRENT_USER Software Name a",
         "registry set HKEY_CURRENT_USER Software Name X\u4E2D",
         "registry get HKEY_CURRENT_USER Software Name", "a"},
        {"registry create HKEY_CURRENT_USER Software", "registry create HKEY_CURRENT_USER Software\\\\X\u4E2D",
         "catch {registry get HKEY_CURRENT_USER Software\\\\X\u4E2D Name}", "1"},
        {"GCControl startScript {set a 1}", "GCControl startScript {set a X\u4E2D}", "GCControl startScript",
         "set a 1"},
        {"Class C : Object {attribute a}; C new c; c a v", "c a X\u4E2D", "c a", "v"},
        // An attribute's key holds the class's name.
        {"", "Class X\u4E2D : Object {attribute a}", "info commands X\u4E2D", ""},
        {"k5_var set K5_text a", "k5_var set K5_text b -context X\u4E2D", "k5_var get K5_text",
         "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        ok(c.setup);
        EXPECT_EQ(failure(c.refused), 210099) << result();
        EXPECT_NE(result().find("X\\u4E2D"), std::string::npos) << result();
        EXPECT_EQ(currentExceptionHandler().count(), 0) << "nothing left pending";
        EXPECT_EQ(ok(c.state), c.before);
    }
    ok("GCControl startScript {}");
}

// A file name the person's side cannot take is refused with the word as it
// was written: a NUL's word whole (its NUL escaped, at most 60 characters
// on either side), a character beyond U+FFFF for what it is where the
// locale's encoding cannot hold it.
TEST_F(FileTextTest, ARefusedFileNameIsShownAsItWasWritten) {
    const std::string after(70, 'y');
    struct Case {
        std::string word;
        const char* encoding;
        int number;
        std::string text;
    };
    const Case cases[] = {
        {"a\\0b", "utf-8", 210141, "The text \"a\\u0000b\" holds a NUL as character 2; it is not passed on."},
        {"a\\0" + after, "utf-8", 210141,
         "The text \"a\\u0000" + after.substr(0, 60) + "...\" holds a NUL as character 2; it is not passed on."},
        {"a\xF0\x9F\x98\x80" "b", "iso8859-1", 210142,
         "The file name \"a\\U0001F600\" holds U+1F600, character 2 of it, which the locale's encoding cannot "
         "hold."},
    };
    const std::string previous = ok("encoding system");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ok(std::string("encoding system ") + c.encoding);
        EXPECT_EQ(failure("BasicFS::exists \"" + c.word + "\""), c.number) << result();
        ASSERT_EQ(errorTexts().size(), 1u) << result();
        EXPECT_EQ(errorTexts()[0], c.text);
    }
    // Where it can, the name is taken as Tcl's own commands take it.
    ok("encoding system utf-8");
    EXPECT_EQ(ok("BasicFS::exists a\xF0\x9F\x98\x80" "b"), "0");
    ok("encoding system " + previous);
}

// The console is the person's: the messages the program prints itself are
// the system's Windows-1252 text, shown in the locale's encoding.
TEST_F(FileTextTest, PrintedMessagesReachTheConsoleInTheLocalesEncoding) {
    struct Case {
        const char* encoding;
        const char* shown; // "Grüße €"
    };
    const Case cases[] = {
        {"utf-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        {"cp1252", "Gr\xFC\xDF" "e \x80"},
    };
    const char* const text = "Gr\xFC\xDF" "e \x80";
    const std::string previous = ok("encoding system");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        ok(std::string("encoding system ") + c.encoding);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Message(MESSAGE, text).print();
        Message(WARNING, text).print();
        ExceptionHandler handler;
        handler.add(ERROR, text);
        handler.ExceptionHandler::printMessages();
        handler.clear();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, std::string(c.shown) + "\n");
        EXPECT_NE(err.find(std::string("WARNING [0]: ") + c.shown + "\n"), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("]: ") + c.shown + "\n", err.find("ERROR")), std::string::npos) << err;
    }
    ok("encoding system " + previous);
}

} // namespace
