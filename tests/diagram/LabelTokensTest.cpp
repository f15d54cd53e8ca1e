// The label tokens: what each recogniser consumes, where the record starts
// and ends, how blanks and line feeds are treated, and that a failure leaves
// the caller's position and the token's last record alone.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "diagram/LabToken.h"
#include "diagram/LabelVerifier.h"

namespace {

using Make = std::function<std::unique_ptr<LabToken>()>;

// Returns a factory instead of a token. The arguments are captured by copy, so a row of the table
// can build a fresh token whenever its test runs, long after the temporaries of the row are gone.
template <class T, class... A>
Make make(A... arguments) {
    return [=] { return std::unique_ptr<LabToken>(new T(arguments...)); };
}

// The text with its character at `index` replaced by a NUL, the length kept.
String withNulAt(const char* text, unsigned index) {
    // The NUL is written in afterwards because a C string ends at its first NUL. For "ab-c" and
    // index 2 the result still has four characters, with "c" behind the NUL. The index must lie
    // inside the text.
    String s(text);
    s[index] = '\0';
    return s;
}

struct TokenCase {
    const char* name;
    // A token remembers its last record, so each test makes its own and starts from one that has
    // never matched.
    Make token;
    String text;
    int result;
    // The position after the parse from 0; the recorded length when it
    // succeeded.
    unsigned end;
    // The compact text of a success; null: not checked.
    const char* compact = nullptr;
    // LabConstraint::matched; -1: not checked.
    int matched = -1;
};

// Ends count everything consumed, including skipped blanks. In "a\nb" the name stops at 1 and the
// trailing skip takes the line feed, giving 2. Failing rows end at 0, since the position must not
// move. A constraint succeeds once its brace is read: "{ordered}" consumes one character and
// reports no match, while "{abstractly}" consumes the brace and eight letters, 9 in all, and
// reports one.
const TokenCase tokenCases[] = {
    {"NameRunsOverBlanks", make<LabIdent>(1), "a b", 0, 3, "ab"},
    {"NameStopsAtLineFeedWhichTrailingSkipEats", make<LabIdent>(1), "a\nb", 0, 2, "a"},
    {"NameWithSurroundingBlanks", make<LabIdent>(1), " x ", 0, 3, "x"},
    {"NameStopsAtDefaultTerminator", make<LabIdent>(1), "ab := c", 0, 3, "ab"},
    {"NameWithoutSkipKeepsBlanks", make<LabIdent>(0), " x : y", 0, 3, "x"},
    {"GivenBlankIsNoTerminator", make<LabIdent>(1, String(" ,")), "a b,c", 0, 3, "ab"},
    {"NameAtTerminatorFails", make<LabIdent>(1), " (x)", -1, 0},
    {"NameOfEmptyTextFails", make<LabIdent>(1), "", -1, 0},
    {"NameStopsAtNul", make<LabIdent>(1), withNulAt("ab-c", 2), 0, 2, "ab"},
    {"NumberOfDigits", make<LabNumber>(), "12ab", 0, 2, "12"},
    {"NumberAlwaysSkipsBlanks", make<LabNumber>(), " 7 x", 0, 3, "7"},
    {"NumberOfLetterFails", make<LabNumber>(), "x", -1, 0},
    {"NumberOfNonAsciiDigitFails", make<LabNumber>(), "\xB2", -1, 0},
    {"PunctuationWithBlanks", make<LabPunctuation>(1, ','), " , a", 0, 3, ","},
    {"PunctuationWithoutSkipFailsOnBlank", make<LabPunctuation>(0, ','), " ,", -1, 0},
    {"PunctuationAtEndFails", make<LabPunctuation>(1, ','), "  ", -1, 0},
    {"ConstraintMatchedWithBraces", make<LabConstraint>(1, String("abstract")), "{ abstract }", 0, 12, "{abstract}", 1},
    {"ConstraintOtherWordStopsAtDifference", make<LabConstraint>(1, String("abstract")), "{ordered}", 0, 1, "{", 0},
    {"ConstraintIsPrefixTest", make<LabConstraint>(1, String("abstract")), "{abstractly}", 0, 9, "{abstract", 1},
    {"ConstraintIsCaseSensitive", make<LabConstraint>(1, String("abstract")), "{Abstract}", 0, 1, "{", 0},
    {"ConstraintWithoutBraceFails", make<LabConstraint>(1, String("abstract")), "abstract", -1, 0, nullptr, 0},
    {"ConditionToEndWithoutBracket", make<CondToken>(1), "[x>0", 0, 4, "[x>0"},
    {"ConditionThroughBracket", make<CondToken>(1), "[a b] c", 0, 6, "[ab]"},
    {"ConditionStopsAtNul", make<CondToken>(1), withNulAt("[a-]", 2), 0, 2, "[a"},
    {"ConditionWithoutBracketFails", make<CondToken>(1), "x", -1, 0},
    {"SequenceStopsBeforeColon", make<SeqExprToken>(1), "1.2[x]: m", 0, 6, "1.2[x]"},
    {"SequenceOfAssignmentFails", make<SeqExprToken>(1), "a := b", -1, 0},
    {"SequenceWithoutColonFails", make<SeqExprToken>(1), "abc", -1, 0},
    {"PredecessorsStopBeforeSlash", make<PredGuardToken>(1), "A, B / 3: m", 0, 5, "A,B"},
    {"PredecessorsWithoutSlashFail", make<PredGuardToken>(1), "A, B: m", -1, 0},
    {"EventOfEmptyText", make<EvActToken>(1, 0), "", 0, 0, ""},
    {"EventWithoutNameConsumesNothing", make<EvActToken>(1, 0), "(x)", 0, 0, ""},
    {"EventWithArguments", make<EvActToken>(1, 0), "ev(a, b)", 0, 8, "ev(a,b)"},
    {"EventWithoutClosingParenthesis", make<EvActToken>(1, 0), "ev(a", 0, 4, "ev(a"},
    {"EventNameEndsAtLineFeed", make<EvActToken>(1, 0), "ev\nx", 0, 3, "ev"},
    {"MultiLineEventNameRunsOverLineFeed", make<EvActToken>(1, 1), "ev\nx", 0, 4, "evx"},
    {"ActionAssignment", make<ActionToken>(1, 0), "x := f(y)", 0, 9, "x:=f(y)"},
    {"ActionColonAtEnd", make<ActionToken>(1, 0), "x :", 0, 3, "x:"},
    {"ActionPlainEvent", make<ActionToken>(1, 0), "f(y)", 0, 4, "f(y)"},
    {"ActionNameEndsAtLineFeed", make<ActionToken>(1, 0), "x\ny := 1", 0, 2, "x"},
    {"MultiLineActionNameRunsOverLineFeed", make<ActionToken>(1, 1), "x\ny := 1", 0, 8, "xy:=1"},
    {"SendToTargetAndEvent", make<SendToken>(1, 0), "obj.sig(1)", 0, 10, "obj.sig(1)"},
    {"SendTargetOnly", make<SendToken>(1, 0), "sig", 0, 3, "sig"},
    {"SendWithoutTargetOrDotFails", make<SendToken>(1, 0), "(1)", -1, 0},
    {"SendWithoutTargetAfterDot", make<SendToken>(1, 0), ".sig", 0, 4, ".sig"},
    {"ActionList", make<ActionListToken>(1, 0), "a := b, c(x), d", 0, 15, "a:=b,c(x),d"},
    {"ActionListStopsAtLineFeedName", make<ActionListToken>(1, 0), "a, b\nc", 0, 5, "a,b"},
};

// The rows of the table are the only parameters; the fixture keeps no state between them.
class Tokens : public testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, ParseFromTheStart) {
    const TokenCase& c = GetParam();
    std::unique_ptr<LabToken> token = c.token();
    unsigned position = 0;
    EXPECT_EQ(token->parse(c.text, position), c.result);
    EXPECT_EQ(position, c.end);
    if (c.result == 0) {
        EXPECT_EQ(token->start, 0);
        // The parse began at 0, so the recorded length equals the new position. It includes
        // surrounding blanks: " x " records 3 although its compact text is "x".
        EXPECT_EQ(token->length, static_cast<int>(c.end));
    } else {
        // A token that has not matched yet keeps -1 for start and length, and its text is then
        // empty.
        EXPECT_EQ(token->start, -1);
        EXPECT_EQ(token->length, -1);
        EXPECT_EQ(token->text(c.text), String());
    }
    if (c.compact) {
        EXPECT_EQ(token->compactText(c.text), String(c.compact));
    }
    // Checked for failures too: without a brace the parse fails and matched must be 0. The cast is
    // to a reference, so a row that sets this field for another kind of token would throw.
    if (c.matched >= 0) {
        EXPECT_EQ(dynamic_cast<LabConstraint&>(*token).matched, c.matched);
    }
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Label, Tokens, testing::ValuesIn(tokenCases),
                         [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(LabelTokens, TextKeepsBlanksAndCompactTextDropsThem) {
    LabIdent name(1);
    const String text(" d o :x");
    unsigned position = 0;
    ASSERT_EQ(name.parse(text, position), 0);
    // The record runs from the leading blank up to the colon, five characters; only the compact
    // text drops the blanks at the ends and inside.
    EXPECT_EQ(name.text(text), String(" d o "));
    EXPECT_EQ(name.compactText(text), String("do"));
}

TEST(LabelTokens, RecordStartsWhereTheParseBegan) {
    LabIdent name(1);
    const String text("a, b ,c");
    // Starting behind the comma, the token takes " b " and stops at the next comma: start 2,
    // length 3, position 5. The start is the position handed in, not that of the "b".
    unsigned position = 2;
    ASSERT_EQ(name.parse(text, position), 0);
    EXPECT_EQ(name.start, 2);
    EXPECT_EQ(name.length, 3);
    EXPECT_EQ(position, 5u);
}

TEST(LabelTokens, FailedParseKeepsTheLastSuccess) {
    LabIdent name(1);
    const String text("ab:");
    unsigned position = 0;
    ASSERT_EQ(name.parse(text, position), 0);
    // The second parse starts at the colon, where no name can begin. It must leave the position at
    // 2 and the record of the first parse, 0 and 2, as they were.
    EXPECT_EQ(name.parse(text, position), -1);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(name.start, 0);
    EXPECT_EQ(name.length, 2);
    EXPECT_EQ(name.text(text), String("ab"));
}

TEST(LabelTokens, NeverMatchedTokenHasNoText) {
    LabIdent name(1);
    EXPECT_EQ(name.text(String("abc")), String());
    EXPECT_EQ(name.compactText(String("abc")), String());
}

// Overrides only verifyLabel, so the call of prepareEdit below reaches the base class, whose
// answer of 0 lets the edit proceed.
struct AcceptAll : LabelVerifier {
    int verifyLabel(const String&, const String&) override { return 1; }
};

TEST(LabelTokens, VerifierLetsEditingGoOnByDefault) {
    AcceptAll verifier;
    EXPECT_EQ(verifier.prepareEdit(), 0);
}

}  // namespace
