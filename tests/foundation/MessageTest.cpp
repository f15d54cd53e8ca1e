// Numbered messages: placeholders, parameters, the static messages and the
// system error message.
#include "MessageTestSupport.h"

#include "foundation/LocalText.h"
#include "foundation/Message.h"
#include "foundation/MessageTemplate.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using MessageTest = HandlerTest;

// Each substitute call fills the placeholder with the lowest number still open, wherever it
// stands, so the order of the calls and not the order in the text decides what goes where. A plain
// % takes its number from a counter running from left to right.
TEST(MessageTemplateTest, PlaceholdersAreFilledFromTheLowestNumberUp) {
    struct Case {
        const char* text;
        std::vector<const char*> parameters;
        const char* expected;
    };
    // In "%3 %" the plain % counts as 1 and takes "a"; "b" then goes to 3, as a gap in the numbers
    // is skipped. In "%010 and %7" the numbers are 8 and 7, so "a" lands at the end.
    const Case cases[] = {
        {"Syntax error at line %, field %.", {"12", "3"}, "Syntax error at line 12, field 3."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"100%% of %", {"x"}, "100% of x"},
        {"%%1", {"a"}, "%1"},
        {"ends in %", {"x"}, "ends in x"},
        {"%x", {"y"}, "yx"},
        {"%010 and %7", {"a", "b"}, "b and a"}, // 010 is octal 8
        {"%0x10 then %9", {"a", "b"}, "b then a"},
        {"%1 and %1", {"a", "b"}, "a and a"},
        {"%1 %2", {"%2", "x"}, "%2 x"}, // parameters are never scanned
        {"%3 %", {"a", "b"}, "b a"},    // explicit numbers leave the counter alone
        {"a % b %", {"x"}, "a x b %"},  // never filled: stays as written
        {"%-1 %", {"a", "b"}, "a b"},
        {"no placeholder", {"a"}, "no placeholder"},
        {"%1%2%1", {"long text", ""}, "long textlong text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageTemplate text(c.text);
        // A parameter too many changes nothing: "%1 and %1" uses "a" in both places, and "b" finds
        // nothing open.
        for (const char* parameter : c.parameters) {
            text.substitute(String(parameter));
        }
        EXPECT_STREQ(text.text().chars(), c.expected);
    }
}

// The result is 0 when the parameter found a placeholder and 1 when none was open; the text then
// stays as it was.
TEST(MessageTemplateTest, SubstituteTellsWhenNothingWasLeft) {
    MessageTemplate text("% and %");
    EXPECT_EQ(text.openFields(), 2);
    EXPECT_EQ(text.substitute(String("a")), 0);
    EXPECT_EQ(text.substitute(String("b")), 0);
    EXPECT_EQ(text.substitute(String("c")), 1);
    EXPECT_STREQ(text.text().chars(), "a and b");
}

// The copy constructor and assignment over an existing text must both bring the open placeholders
// along and share nothing with the source. Shared state would show up as "one" or "two" in the
// original.
TEST(MessageTemplateTest, CopiesFillIndependently) {
    MessageTemplate original("% of %");
    MessageTemplate copy(original);
    copy.substitute(String("one"));
    MessageTemplate assigned("x");
    assigned = original;
    assigned.substitute(String("two"));
    EXPECT_STREQ(original.text().chars(), "% of %");
    EXPECT_EQ(original.openFields(), 2);
    EXPECT_STREQ(copy.text().chars(), "one of %");
    EXPECT_STREQ(assigned.text().chars(), "two of %");
}

// Rendered text counts as finished: it is not scanned, has no open fields and refuses parameters,
// even where it holds something like %1.
TEST(MessageTemplateTest, RenderedTextKeepsItsPercentSigns) {
    MessageTemplate text = MessageTemplate::rendered(String("100% of %1 done"));
    EXPECT_EQ(text.openFields(), 0);
    EXPECT_EQ(text.substitute(String("x")), 1);
    EXPECT_STREQ(text.text().chars(), "100% of %1 done");

    // The same must hold inside a Message. Scanning would turn "50%%" into "50%", and << must not
    // find a place for the 1.
    Message restored(ERROR, 11006, MessageTemplate::rendered(String("50%% left")));
    restored << 1;
    EXPECT_STREQ(restored.text().chars(), "50%% left");
}

// The text as its parts: the person's runs in <>, with their local bytes.
std::string partsOf(const MessageTemplate& text) {
    std::string parts;
    // Both callbacks append to one string, so the result also shows the order in which the parts
    // are reported.
    text.forEachPart([&parts](const String& system) { parts += system.chars(); },
                     [&parts](const LocalRun& run) { parts += std::string("<") + run.local.chars() + ">"; });
    return parts;
}

// A parameter of the person's: `shown` as the system's text, all of it the
// run `local`.
LocalText persons(const char* shown, const char* local) {
    return {String(shown), {{0, static_cast<int>(std::strlen(shown)), String(local)}}};
}

// Filling one placeholder can shift text that is already in place, and the runs must move with it.
// In "%2 before %1" the person's text goes in first and "system" is then put in front of it.
TEST(MessageTemplateTest, ThePersonsParametersKeepTheirPlaceWhereverTheyGo) {
    struct Case {
        const char* text;
        // "P" for the person's parameter, anything else is the system's.
        std::vector<const char*> parameters;
        const char* expected;
        const char* parts;
    };
    const Case cases[] = {
        {"The file '%' is gone.", {"P"}, "The file '\\u0421x' is gone.", "The file '<Cx>' is gone."},
        {"%2 before %1", {"P", "system"}, "system before \\u0421x", "system before <Cx>"},
        {"%2 before %1", {"system", "P"}, "\\u0421x before system", "<Cx> before system"},
        {"%1 and %1, %2", {"P", "long system text"}, "\\u0421x and \\u0421x, long system text",
         "<Cx> and <Cx>, long system text"},
        {"%3 %2 %1", {"a", "P", "P"}, "\\u0421x \\u0421x a", "<Cx> <Cx> a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageTemplate text(c.text);
        for (const char* parameter : c.parameters) {
            if (std::strcmp(parameter, "P") == 0)
                text.substitute(persons("\\u0421x", "Cx"));
            else
                text.substitute(String(parameter));
        }
        EXPECT_STREQ(text.text().chars(), c.expected);
        EXPECT_EQ(partsOf(text), c.parts);
        // A copy of a filled template must carry the runs as well as the text.
        EXPECT_EQ(partsOf(MessageTemplate(text)), c.parts);
    }

    // With no text to fill, every parameter is added to a list in the order given. The person's
    // run must still be found at its place in that list.
    MessageTemplate listed = MessageTemplate::parametersOnly();
    listed.substitute(String("a"));
    listed.substitute(persons("\\u0421", "C"));
    EXPECT_STREQ(listed.text().chars(), "(no text: a, \\u0421)");
    EXPECT_EQ(partsOf(listed), "(no text: a, <C>)");
}

TEST_F(MessageTest, ConstructionAndCopies) {
    Message empty;
    EXPECT_EQ(empty.severity(), MESSAGE);
    EXPECT_EQ(empty.number(), 0);
    EXPECT_STREQ(empty.text().chars(), "-- NONE --");

    Message literal(WARNING, "disk % is full");
    EXPECT_EQ(literal.number(), 0);
    literal << "c:";
    EXPECT_STREQ(literal.text().chars(), "disk c: is full");

    Message numbered(ERROR, 1004);
    Message copy(numbered);
    // The two are filled only after copying and with different values, so a shared template would
    // show the same number in both.
    numbered << 12;
    copy << 13;
    EXPECT_STREQ(numbered.text().chars(), "Module 12 not initialized.");
    EXPECT_STREQ(copy.text().chars(), "Module 13 not initialized.");
    EXPECT_EQ(copy.refCount(), 0);

    // The caller owns the clone. It is taken after filling, so it carries the 12 and not an open
    // placeholder.
    std::unique_ptr<Message> clone(numbered.clone());
    EXPECT_EQ(clone->severity(), ERROR);
    EXPECT_EQ(clone->number(), 1004);
    EXPECT_STREQ(clone->text().chars(), "Module 12 not initialized.");
}

// The integers sit where a wrong conversion shows: 65535 and 4294967295 would print as -1 if read
// as signed, and -5000000000 needs more than 32 bits.
TEST_F(MessageTest, ParametersOfEveryType) {
    Message message(MESSAGE, "% % % % % % % % % % %");
    message << 'c' << static_cast<short>(-3) << static_cast<unsigned short>(65535) << -7
            << 4294967295u << -5000000000L << 18446744073709551615ul << 0.5f << 1e20
            << String("text") << "chars";
    EXPECT_STREQ(message.text().chars(),
                 "c -3 65535 -7 4294967295 -5000000000 18446744073709551615 0.5 1e+20 text "
                 "chars");
}

TEST_F(MessageTest, FormatStreamIsEmptiedAfterEachUse) {
    Message message(MESSAGE, "[%] [%]");
    // Everything written to the stream up to the hand-over becomes one parameter, here "range
    // 2:4".
    messageFormatStream << "range " << 2 << ':' << 4;
    message << messageFormatStream;
    messageFormatStream << "x";
    message << messageFormatStream;
    EXPECT_STREQ(message.text().chars(), "[range 2:4] [x]");
    // The stream outlives this test, so leftover text would run into the next parameter, and a
    // leftover error state would make it ignore later output.
    EXPECT_TRUE(messageFormatStream.str().empty());
    EXPECT_TRUE(messageFormatStream.good());
}

// Each call may overwrite what the previous one returned: after errorMessage(1004), info is an
// ERROR with number 1004 too. Use or copy such a message before asking for the next one.
TEST_F(MessageTest, StaticMessagesShareOneObject) {
    Message& info = infoMessage(1003);
    EXPECT_EQ(info.severity(), MESSAGE);
    Message& error = errorMessage(1004);
    EXPECT_EQ(&info, &error);
    EXPECT_EQ(error.severity(), ERROR);
    EXPECT_EQ(error.number(), 1004);
    EXPECT_STREQ(error.text().chars(), "Module % not initialized.");
    EXPECT_EQ(warningMessage(1003).severity(), WARNING);
    // Asking for a fatal message only prepares it; the process goes on.
    EXPECT_EQ(fatalMessage(1003).severity(), FATAL);
}

TEST_F(MessageTest, SystemErrorMessageCarriesTheNumberAndTheSystemsText) {
    platform::setLastSystemError(ENOENT);
    Message& message = systemErrorMessage();
    EXPECT_EQ(message.severity(), SYSERR);
    EXPECT_EQ(message.number(), ENOENT);
    EXPECT_STREQ(message.text().chars(), std::strerror(ENOENT));

    platform::setLastSystemError(0);
    // Each check asks for the message anew, so building it must leave the last system error as it
    // was. An unknown number gets the stock text but is kept as the message's number.
    EXPECT_STREQ(systemErrorMessage().text().chars(), "Undocumented system error");
    EXPECT_EQ(systemErrorMessage().number(), 0);

    platform::setLastSystemError(987654);
    EXPECT_STREQ(systemErrorMessage().text().chars(), "Undocumented system error");
    EXPECT_EQ(systemErrorMessage().number(), 987654);
}

} // namespace
