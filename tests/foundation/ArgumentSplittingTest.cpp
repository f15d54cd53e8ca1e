// Command texts split into argument vectors: quotes group words, the escape
// form drops backslashes, the plain form keeps them, and the limits of 1000
// arguments and 4096 characters cut as they should.
#include "foundation/ArgumentSplitting.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one split and returns the arguments, checking the closing null.
template <typename Split, typename Text>
std::vector<std::string> split(Split splitter, const Text& text) {
    // The slots start as a non-null value, so the null check below passes only if the splitter
    // wrote the terminator itself. The extra slot leaves room for that null after a full
    // maxParsedArgs arguments.
    std::vector<char*> argv(maxParsedArgs + 1, reinterpret_cast<char*>(1));
    int n = splitter(text, argv.data());
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i)
        words.emplace_back(argv[i]);
    EXPECT_EQ(argv[n], nullptr);
    // The words were copied into strings above, so the split arguments can be released here; the
    // array itself belongs to the vector.
    freeParsedArgs(argv.data());
    return words;
}

std::vector<std::string> text(const char* t) {
    return split(parseArgsText, t);
}
std::vector<std::string> command(const char* t) {
    return split(parseArgs, String(t));
}

using Words = std::vector<std::string>;

} // namespace

// Quotes do not end a word: pre"fix suf"fix stays one argument. An empty pair of quotes still
// yields an empty argument, while blanks alone yield none, and an unclosed quote runs to the end
// of the text.
TEST(ParseArgsText, QuotesAndEscapes) {
    struct Case {
        const char* input;
        Words expected;
    } cases[] = {
        {"a b", {"a", "b"}},
        {"  a \t\n b  ", {"a", "b"}},
        {"", {}},
        {"   ", {}},
        {"\"a b\"", {"a b"}},
        {"'\"'", {"\""}},
        {"\"it's\" x", {"it's", "x"}},
        {"pre\"fix suf\"fix", {"prefix suffix"}},
        {"\"\" x", {"", "x"}},
        {"a\\ b", {"a b"}},
        {"a\\\"b", {"a\"b"}},
        {"end\\", {"end"}},
        {"c:\\dir\\x y", {"c:dirx", "y"}},
        {"\"open", {"open"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.input), c.expected) << "input: " << c.input;
}

TEST(ParseArgs, BackslashesStayWhileQuotesStillGroup) {
    EXPECT_EQ(command("c:\\dir\\x y"), (Words{"c:\\dir\\x", "y"}));
    EXPECT_EQ(command("\"c:\\my dir\\x\" \\\\host\\share"),
              (Words{"c:\\my dir\\x", "\\\\host\\share"}));
    // The plain form keeps even a final backslash, which the escape form above drops.
    EXPECT_EQ(command("end\\"), (Words{"end\\"}));
}

TEST(ParseArgs, AtMostAThousandArgumentsOfAtMost4096Characters) {
    std::string many;
    for (int i = 0; i < 1001; ++i)
        many.append("w").append(std::to_string(i)).append(" ");
    Words words = text(many.c_str());
    ASSERT_EQ(words.size(), 1000u);
    // Counting starts at w0, so the thousandth word is w999 and w1000 is the one cut off.
    EXPECT_EQ(words.back(), "w999");

    std::string longWord(5000, 'x');
    // Index 4096 is the first character past the limit. The mark shows that the cut loses nothing:
    // the remaining 5000 - 4096 = 904 characters become a second argument that begins with it.
    longWord[4096] = 'y';
    words = command(longWord.c_str());
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], std::string(4096, 'x'));
    EXPECT_EQ(words[1].size(), 904u);
    EXPECT_EQ(words[1][0], 'y');
}
