// The generated Tcl class "Shaper" of the test-only description
// tests/fixtures/TclShapes.iface, through the in-process connection: every
// argument kind as it travels, every result kind as a script reads it, and
// the method shapes (forms by word count, options, a getter and setter, a
// defaulted argument, nil-able objects), each row with what was sent.
#include <gtest/gtest.h>

#include <cstring>

#include "orb/tcl/TclResultHelpers.h"
#include "repository/tcl/RepositoryClasses.h"
#include "script/GarbageCollector.h"
#include "tests/fixtures/RoundShaper_tcl.h"
#include "tests/fixtures/Shaper_tcl.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/repository/RepositoryTestSupport.h"

namespace {

// The operation indexes of "Shaper", in its description's order.
enum : uint32_t {
    // The numbers run on from 1, so the order matters: an entry added or moved in the middle
    // shifts every index after it. A Tcl method with several forms has one operation per form,
    // such as pick with pickNone = 12 and pickTwo = 13.
    takeInt = 1, takeUnsigned, takeChar, takeVersion, takePath, takeStrings, takeDouble,
    takeMode, takeObject, takeNilable, countSetter, pickNone, pickTwo, scaleOp, labelText,
    labelNumber, markText, markNumber, namesOp, folderOp, othersOp, modeOp, whenOp, versionOp,
    fileOp, ownerOp, ratioOp, maskOp, touchOp
};

// Splits the double's bit pattern into two words, high half first, whatever the byte order of the
// host. For example 2.5 is 0x4004000000000000 and gives the words 0x40040000 and 0.
Bytes doubleBytes(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return words({static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)});
}

// Copies the bits instead of converting the value: 12.5f becomes 0x41480000, not 12.
uint32_t floatWord(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A handle result as replies carry it: the identifier and an empty image.
Bytes handleBytes(const OBID& id) {
    return xdrId(id) + xdrOpaque({});
}

// Gives each test a scripted server and a wrapper command, self, for the object shaper(1). Replies
// are queued on the server before the script command that uses them, and the calls made are read
// back from server.calls.
class Shapes : public OrbTclFixture<RepositoryTest> {
protected:
    void SetUp() override {
        OrbTclFixture<RepositoryTest>::SetUp();
        // The repository's classes too: results of their interfaces arrive
        // in them.
        registerRepositoryClasses();
        // Both classes must be registered before the script below can say "Shaper new". Creating
        // that wrapper makes no call, which is why tests can expect server.calls to start out
        // empty.
        Shaper_tcl::registerClass();
        RoundShaper_tcl::registerClass();
        serve(server);
        self = ok("Shaper new " + text(shaper(1)));
    }

    static OBID shaper(uint32_t counter) { return makeId("Shaper", counter); }
    static std::string text(const OBID& id) { return id.text().chars(); }

    // Whether call k went out as that operation of "Shaper" with those
    // argument bytes.
    bool sent(size_t k, uint32_t op, const Bytes& arguments) const {
        // The bound is tested first, so a call that was never made gives false instead of reading
        // past the end. Only the tail of the record is compared, so whatever precedes the
        // operation in it is not checked here.
        return k < server.calls.size() &&
               endsWith(recordBody(server.calls[k]), callTail(op, "Shaper", arguments));
    }
    // The image of a Shaper: width, stamp, place, next, count.
    static Bytes image(float width, uint32_t stamp = 0, const std::string& place = ".",
                       const OBID& next = OBID(), uint32_t count = 0) {
        // The fields are read back by position, so their order here has to stay that of the class:
        // the stamp goes between the width and the place, not after the strings.
        return record(xdrString("Shaper") + words({floatWord(width), stamp}) + xdrString(place) +
                      xdrId(next) + words({count}));
    }
    void answerImage(const Bytes& image) { server.then(answerOk(resultBytes(xdrOpaque(image)))); }
    void answerInt(uint32_t value) { server.then(answerOk(resultBytes(words({value})))); }

    ScriptedServer server;
    std::string self;
};

// Some rows change the value on its way: -5 goes as 0xFFFFFFFB, a 25 digit version is cut to 20
// characters, {bold italic} combines 1 and 2 into 3, and "scale 3" sends the default 7 as its
// second word.
TEST_F(Shapes, EachArgumentKindTravelsAsItsType) {
    struct Case {
        std::string words;
        uint32_t op;
        Bytes sent;
    } cases[] = {
        {"takeInt -5", takeInt, words({0xFFFFFFFB})},
        {"takeUnsigned { 12 }", takeUnsigned, words({12})},
        {"takeUnsigned 0x10", takeUnsigned, words({16})},
        {"takeChar x", takeChar, words({'x'})},
        {"takeVersion { 1 . 2 }", takeVersion, xdrString("1.2")},
        {"takeVersion 1234567890123456789012345", takeVersion,
         xdrString("12345678901234567890")},
        {"takePath {a\\b.c}", takePath, xdrString("a") + xdrString("b") + xdrString("c")},
        {"takeStrings {}", takeStrings, words({0})},
        {"takeStrings {a {b c}}", takeStrings, words({2}) + xdrString("a") + xdrString("b c")},
        {"takeDouble 2.5", takeDouble, doubleBytes(2.5)},
        {"takeMode {bold italic}", takeMode, words({3})},
        {"takeNilable {}", takeNilable, nilId},
        {"takeNilable [ORB::nil]", takeNilable, nilId},
        {"takeObject @" + text(shaper(1)) + "&", takeObject, xdrId(shaper(1))},
        {"scale 3", scaleOp, words({3, 7})},
        {"scale 3 4", scaleOp, words({3, 4})},
        {"count 1 2", countSetter, words({1, 2})},
        {"pick", pickNone, {}},
        {"pick a b", pickTwo, xdrString("a") + xdrString("b")},
        {"label -byNumber 4", labelNumber, words({4})},
        {"label -byText t", labelText, xdrString("t")},
        {"mark t", markText, xdrString("t")},
        {"mark -byNumber 9", markNumber, words({9})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Every operation in the table is answered with the integer 1, so one expected result
        // serves all rows.
        answerInt(1);
        // The server keeps the calls of earlier rows, so the index of this row's call is taken
        // before the command runs.
        const size_t before = server.calls.size();
        EXPECT_EQ(ok(self + " " + c.words), "1");
        // Exactly one more call is allowed. This has to stop the test on failure, because the next
        // check relies on that call being there.
        ASSERT_EQ(server.calls.size(), before + 1);
        EXPECT_TRUE(sent(before, c.op, c.sent));
    }
    EXPECT_TRUE(posted().empty());
}

// Each row gives the complete list of message numbers, so an extra message fails it as well as a
// missing one. A wrong word count leaves two messages, 210023 and then the usage listing 113006,
// unless there is no usage to list.
TEST_F(Shapes, WordsThatDoNotConvertFailBeforeAnythingIsSent) {
    struct Case {
        std::string words;
        std::vector<int> numbers;
        std::string text; // in the newest message, when given
    } cases[] = {
        {"takeInt abc", {210048}, "expected integer but got \"abc\""},
        {"takeUnsigned -1", {210048}, "expected unsigned integer but got \"-1\""},
        {"takeChar {}", {210038}, ""},
        {"takeChar ab", {210038}, "ab"},
        {"takeStrings \"{a\"", {210048}, ""},
        {"takeDouble x", {210048}, ""},
        {"takeMode bogus", {113002}, "bogus"},
        {"takeObject {}", {210036}, ""},
        {"takeObject nosuch", {210036}, "nosuch"},
        {"takeObject [List new]", {210037}, "TclORB_object"},
        // Forms take 0 and 2 words; 1 is inside the range and still wrong.
        {"pick a", {210023, 113006}, "pick"},
        {"pick a b c", {210023, 113006}, "pick"},
        // The setter takes two words.
        {"count 1", {210023, 113006}, "count"},
        {"scale", {210023, 113006}, "scale"},
        // Options without a default need an option word.
        {"label t", {113004}, "-byText, -byNumber"},
        {"label -x t", {113005}, "-x"},
        {"label -byNumber", {210023, 113006}, "label"},
        // A method of no operation of its name lists no usage.
        {"width x", {210023}, "width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(fails(self + " " + c.words), c.numbers);
        if (!c.text.empty()) {
            const auto triples = errorTriples();
            ASSERT_FALSE(triples.empty());
            EXPECT_NE(triples[0][2].find(c.text), std::string::npos) << triples[0][2];
        }
    }
    // Checked once after the loop: the calls add up over the rows, so a single request sent by any
    // of them would show here.
    EXPECT_TRUE(server.calls.empty());
}

// The listing is the second message. Brackets mark an option that may be left out: mark has a
// default, so "mark t" works, while label has none and shows both options bare.
TEST_F(Shapes, TheUsageListingOfFormsAndOptions) {
    fails(self + " label -byNumber");
    const auto triples = errorTriples();
    ASSERT_EQ(triples.size(), 2u);
    EXPECT_TRUE(triples[1][2].ends_with("\n  label -byText (String text)\n  label -byNumber (int n)\n"))
        << triples[1][2];
    fails(self + " mark -byText");
    EXPECT_TRUE(
        errorTriples()[1][2].ends_with("\n  mark [-byText] (String text)\n  mark -byNumber (int n)\n"))
        << errorTriples()[1][2];
}

// The replies hold raw values and the rows show what the script sees: a backslash in a folder
// turns into a slash, three strings join into dir/base.ext, and the mask 0xFFFFFFFF reads as
// 4294967295 rather than -1.
TEST_F(Shapes, EachResultKindAsAScriptReadsIt) {
    struct Case {
        std::string words;
        Bytes results;
        std::string expected;
    } cases[] = {
        {"names", words({2}) + xdrString("a") + xdrString("b c"), "a {b c}"},
        {"names", words({0}), ""},
        {"folder", xdrString("models\\big"), "models/big"},
        {"mode", words({1}), "bold"},
        {"when", words({86400}), "86400"},
        {"version", xdrString("1.2"), "1.2"},
        {"file", xdrString("dir") + xdrString("base") + xdrString("ext"), "dir/base.ext"},
        {"ratio", doubleBytes(0.25), "0.25"},
        {"mask", words({0xFFFFFFFF}), "4294967295"},
        {"touch", {}, ""},
        {"owner", handleBytes(OBID()), ok("ORB::nil")},
        {"others", words({0}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        server.then(answerOk(resultBytes(c.results)));
        EXPECT_EQ(ok(self + " " + c.words), c.expected);
    }
    EXPECT_TRUE(posted().empty());
    // An object result arrives in the class registered under its own class
    // name, whatever the declared class.
    server.then(answerOk(resultBytes(words({2}) + handleBytes(makeId("RoundShaper", 3)) +
                                     handleBytes(shaper(4)))));
    // The reply holds a count word of 2 and then two handles. The variable carries the list over
    // to the two separate commands that follow.
    ok("set list [" + self + " others]");
    EXPECT_EQ(ok("[lindex $list 0] objType"), "RoundShaper");
    EXPECT_EQ(ok("[lindex $list 1] objType"), "Shaper");
    server.then(answerOk(resultBytes(handleBytes(makeId("Item", 4)))));
    ok("set item [" + self + " owner]");
    EXPECT_EQ(ok("$item objType"), "Item");
    EXPECT_EQ(ok("$item isNil"), "0");
}

// The value 9 matches no name of the enum, and the method fails instead of handing the bare number
// to the script.
TEST_F(Shapes, AnEnumValueWithoutANameFailsTheMethod) {
    server.then(answerOk(resultBytes(words({9}))));
    EXPECT_EQ(fails(self + " mode"), std::vector<int>{113003});
}

// Both replies have an OK status and a readable result, so it is the attached message alone that
// makes the method fail.
TEST_F(Shapes, AServerMessageFailsTheMethodAndThePresetIsNeverSeen) {
    server.then(answerOk(resultBytes(words({5})), {{ERROR, 4711, "refused"}}));
    EXPECT_EQ(fails(self + " takeInt 1"), std::vector<int>{4711});
    // A warning fails the method as well, a list result included.
    server.then(answerOk(resultBytes(words({1}) + handleBytes(shaper(5))),
                         {{WARNING, 4712, "late"}}));
    EXPECT_EQ(fails(self + " others"), std::vector<int>{4712});
    // Nothing may stay behind in the handler, since a message left there would fail the next
    // method too.
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
}

TEST_F(Shapes, AnErrorLeftByAnEarlierCommandFailsTheNextMethod) {
    // The handler is called as the dispatch calls it, so that the result it
    // leaves can be seen.
    Tcl_Obj* words[] = {Tcl_NewStringObj(self.c_str(), -1), Tcl_NewStringObj("takeInt", -1),
                        Tcl_NewStringObj("1", -1)};
    // New Tcl objects start with a reference count of zero. Holding a reference keeps the words
    // alive through the call, even if the callee takes and drops one of its own.
    for (Tcl_Obj* word : words)
        Tcl_IncrRefCount(word);
    // A marker that would be overwritten if the method set any result. Running the command through
    // the interpreter would reset it first.
    Tcl_SetObjResult(interp, Tcl_NewStringObj("before", -1));
    currentExceptionHandler().add(ERROR, 120010);
    // A good reply is ready, so the failure comes from the message already in the handler and not
    // from the call.
    answerInt(3);
    EXPECT_EQ(Shaper_tcl::takeInt(TclObject::find(self.c_str(), false), 3, words), TCL_ERROR);
    EXPECT_EQ(result(), "before") << "the result is left alone";
    EXPECT_EQ(numbers(), std::vector<int>{120010});
    for (Tcl_Obj* word : words)
        Tcl_DecrRefCount(word);
}

// One object has one wrapper name: the reply a, b, a gives a list of three elements whose first
// and third are the same. The wrappers must still exist as commands once the method has returned.
TEST_F(Shapes, ObjectListsMakeLiveWrappersAndRepeatNames) {
    ok("GCControl collectInterval 0");
    const OBID a = shaper(11), b = shaper(12);
    server.then(answerOk(resultBytes(words({3}) + handleBytes(a) + handleBytes(b) + handleBytes(a))));
    const std::string list = ok(self + " others");
    EXPECT_EQ(list, "@" + text(a) + "& @" + text(b) + "& @" + text(a) + "&");
    EXPECT_TRUE(commandExists("@" + text(a) + "&"));
    EXPECT_TRUE(commandExists("@" + text(b) + "&"));
    server.then(answerOk(resultBytes(words({3}) + handleBytes(shaper(13)) + handleBytes(shaper(14)) +
                                     handleBytes(shaper(15)))));
    ok("set kept [" + self + " others]");
    for (uint32_t k = 13; k <= 15; ++k)
        EXPECT_TRUE(commandExists(std::string("@").append(text(shaper(k))).append("&"))) << k;
}

// Only one image reply is queued for the five reads of self. The first read loads it and the
// others, including the handle in next, are served from the copy kept.
TEST_F(Shapes, CachedReadsLoadTheImageOnceAndFloatsReadBackAsTheyWereStored) {
    answerImage(image(12.5f, 3600, "/models", shaper(2), 4));
    EXPECT_EQ(ok(self + " width"), "12.5");
    EXPECT_EQ(ok(self + " stamp"), "3600");
    EXPECT_EQ(ok(self + " place"), "/models");
    EXPECT_EQ(ok(self + " count"), "4");
    EXPECT_EQ(ok("[" + self + " next] identity"), text(shaper(2)));
    EXPECT_EQ(server.calls.size(), 1u) << "one image request";

    // A second object is needed here, because self already holds its image and would not ask for
    // another.
    const std::string other = ok("Shaper new " + text(shaper(3)));
    answerImage(image(0.1f));
    // At this precision 0.1f widened to a double would print as 0.10000000149011612. The expected
    // 0.1 shows that the text is made from the float itself.
    ok("set tcl_precision 17");
    EXPECT_EQ(ok(other + " width"), "0.1");
    EXPECT_EQ(floatText(1.0f), "1.0");
    EXPECT_EQ(floatText(1e20f), "1e+20");
}

TEST_F(Shapes, ACachedReadFailsWithTheLoadsMessages) {
    // The image in this reply is readable, yet the read fails because an error came with it.
    server.then(answerOk(resultBytes(xdrOpaque(image(1.0f))), {{ERROR, 4714, "no image"}}));
    EXPECT_EQ(fails(self + " width"), std::vector<int>{4714});
    // An image that cannot be read leaves no message of its own: 120010.
    const std::string other = ok("Shaper new " + text(shaper(3)));
    // This record ends after the width, so the stamp and the fields behind it are missing.
    answerImage(record(xdrString("Shaper") + words({1})));
    EXPECT_EQ(fails(other + " width"), std::vector<int>{120010});
}

// A load of the image would show up as an additional call, or as a first call that is not takeInt.
TEST_F(Shapes, ARemoteMethodNeverLoadsTheImage) {
    answerInt(2);
    EXPECT_EQ(ok(self + " takeInt 2"), "2");
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(sent(0, takeInt, words({2})));
}

// The conversion returns 0 on success and 1 on failure. The nil object converts to a nil handle,
// an unknown name leaves 210036, and a wrapper that exists but holds an Item leaves 210037.
TEST_F(Shapes, TheNilObjectAndWrappersOfOtherInterfaces) {
    Shaper handle;
    EXPECT_EQ(Shaper_tcl::handleFromName(ok("ORB::nil").c_str(), handle), 0);
    EXPECT_TRUE(handle.isNil());
    EXPECT_EQ(Shaper_tcl::handleFromName("nosuch", handle), 1);
    const std::string item = ok("TclORB_Object new " + text(makeId("Item", 4)));
    EXPECT_EQ(Shaper_tcl::handleFromName(item.c_str(), handle), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{210036, 210037}));
    // The two messages are dropped so that the last check sees only the number of its own failure.
    handler.clear();
    // A Shaper method on the nil object is unknown to its class.
    EXPECT_EQ(fails("[ORB::nil] width"), std::vector<int>{210021});
}

TEST(ShaperEnums, TheConvertersOfTheDeclaredEnum) {
    // No interpreter is needed for names without blanks.
    int value = -1;
    // The value starts at -1, so the 2 found afterwards must have been written by the converter.
    EXPECT_EQ(Shaper_tcl::modeFromName("italic", value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_STREQ(Shaper_tcl::modeName(3), "boldItalic");
}

} // namespace
