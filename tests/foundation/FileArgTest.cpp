// A list of texts mirrored in a file: written line by line, its file kept
// when it was used and removed when it was not, and files read back and
// consumed.
#include "MessageTestSupport.h"

#include "foundation/FileArg.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class FileArgs : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        // Temporary files are made in the directory named by TEMP, so each case can look at them
        // inside its own tree. It must be set before a FileArg is constructed.
        setenv("TEMP", tree.path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TEMP");
        HandlerTest::TearDown();
    }
    // Tests only that the file exists, not that it can be read.
    static bool present(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    static std::vector<std::string> texts(const FileArg& list) {
        std::vector<std::string> result;
        for (int i = 0; i < list.count(); ++i)
            result.emplace_back(list[i]->chars());
        return result;
    }
    std::vector<int> postedNumbers() const {
        std::vector<int> result;
        for (const Posted& p : posted())
            result.push_back(p.number);
        return result;
    }

    TestTree tree;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(FileArgs, WrittenTextsStayInTheFileAfterPath) {
    std::string file;
    {
        FileArg args;
        EXPECT_EQ(args.state(), FileArg::writing);
        args.append("a");
        args.append("b c");
        // Asking for the path finishes the writing, as the state shows, and marks the file as
        // used, so the destructor leaves it in place. The name is copied because it is needed
        // after the list is gone.
        file = args.path().fullName();
        EXPECT_EQ(args.state(), FileArg::closed);
        // The texts stay in memory after the file is closed.
        EXPECT_EQ(texts(args), (Texts{"a", "b c"}));
    }
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(file.rfind(tree.path() + "/bravi", 0), 0u) << file;
    EXPECT_EQ(readWholeFile(file), "a\nb c\n");
    EXPECT_TRUE(posted().empty());
}

TEST_F(FileArgs, AnUnusedFileIsRemoved) {
    {
        FileArg args;
        // The file is created by the constructor, before any text. Nobody asks for its path, so
        // the destructor removes it.
        EXPECT_EQ(tree.names().size(), 1u);
    }
    EXPECT_TRUE(tree.names().empty());
}

TEST_F(FileArgs, PathTwiceMakesAnotherEmptyFile) {
    FileArg args;
    args.append("x");
    std::string first = args.path().fullName();
    // The first file has been handed out and is left alone. The second call starts a fresh one,
    // which does not repeat the texts already written.
    std::string second = args.path().fullName();
    EXPECT_NE(first, second);
    EXPECT_EQ(readWholeFile(first), "x\n");
    EXPECT_TRUE(present(second));
    EXPECT_EQ(readWholeFile(second), "");
    EXPECT_EQ(args.state(), FileArg::closed);
}

TEST_F(FileArgs, AFileReadIsConsumed) {
    // The empty line gives no entry, and "cut off" is dropped because no newline ends it, which
    // leaves "one" and "two".
    std::string file = tree.write("args", "one\n\ntwo\ncut off");
    {
        FileArg args(PathName(file.c_str()), 0);
        EXPECT_EQ(args.state(), FileArg::reading);
        EXPECT_EQ(texts(args), (Texts{"one", "two"}));
        // The file that was read stays until the list is destroyed.
        EXPECT_TRUE(present(file));
    }
    EXPECT_FALSE(present(file));
    EXPECT_TRUE(posted().empty());
}

TEST_F(FileArgs, AppendingToAFileReadStartsANewTemporaryFile) {
    std::string file = tree.write("args", "one\ntwo\n");
    FileArg args(PathName(file.c_str()), 0);
    // The first text added ends the reading: the file that was read is removed, its texts leave
    // the list, and a new file takes over.
    args.append("new");
    EXPECT_FALSE(present(file));
    EXPECT_EQ(texts(args), (Texts{"new"}));
    std::string written = args.path().fullName();
    EXPECT_NE(written, file);
    EXPECT_EQ(readWholeFile(written), "new\n");
}

TEST_F(FileArgs, WritingAGivenPath) {
    std::string file = tree / "given";
    {
        // The second argument picks the mode: 0 reads, 1 writes to the given path, and 2 starts
        // out closed. A file written under a given path is kept even if path is never called.
        FileArg args(PathName(file.c_str()), 1);
        EXPECT_EQ(args.state(), FileArg::writing);
        args.append("line");
    }
    EXPECT_EQ(readWholeFile(file), "line\n");
    FileArg other(PathName(file.c_str()), 2);
    EXPECT_EQ(other.state(), FileArg::closed);
}

TEST_F(FileArgs, FilesThatCannotBeOpenedFail) {
    FileArg reading(PathName((tree / "missing").c_str()), 0);
    EXPECT_EQ(reading.state(), FileArg::failed);
    FileArg writing(PathName((tree / "no/such").c_str()), 1);
    EXPECT_EQ(writing.state(), FileArg::failed);
    // Each failed opening posts two messages, the system's own error and then 10201 for reading or
    // 10202 for writing.
    EXPECT_EQ(postedNumbers(), (std::vector<int>{2, 10201, 2, 10202}));
    EXPECT_EQ(posted()[1].severity, ERROR);
    EXPECT_NE(posted()[1].text.find(tree / "missing"), std::string::npos);

    // A failed list starts a temporary file at its next text.
    writing.append("t");
    EXPECT_EQ(writing.state(), FileArg::writing);
    EXPECT_EQ(texts(writing), (Texts{"t"}));
    std::string path = writing.path().fullName();
    EXPECT_EQ(readWholeFile(path), "t\n");
}

TEST_F(FileArgs, ATemporaryDirectoryThatIsMissingFailsAndPathAnswersTheName) {
    // Set before the list is made, because the constructor creates the file.
    setenv("TEMP", (tree / "missing").c_str(), 1);
    FileArg args;
    EXPECT_EQ(args.state(), FileArg::failed);
    EXPECT_EQ(postedNumbers(), (std::vector<int>{2, 10202}));
    // The append cannot get a file either, as the directory is still missing, so the text is
    // dropped and not kept in memory alone.
    args.append("ignored");
    EXPECT_EQ(args.count(), 0);
    // A name is answered even though no such file exists, so a caller has to look at the state to
    // learn of the failure.
    EXPECT_EQ(std::string(args.path().fullName()).rfind(tree / "missing/bravi", 0), 0u);
    EXPECT_EQ(args.state(), FileArg::failed);
}
