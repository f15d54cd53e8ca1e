// The program's copy of the process environment, the operating system's block
// beside it, the subscribers and the marker of an empty copy.
#include "foundation/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Records what subscribers are told.
class Recorder : public EnvironSubscriber {
public:
    void changed(const char* name) override { events.push_back(std::string("set ") + name); }
    void removed(const char* name) override { events.push_back(std::string("unset ") + name); }
    std::vector<std::string> events;
};

std::vector<std::string> entries() {
    std::vector<std::string> all;
    EnvironIter it;
    for (const char* e = it.first(); e; e = it.next())
        all.push_back(e);
    return all;
}

TEST(ProcessEnvironment, SetLookupUnsetKeepTheBlockInStep) {
    Recorder recorder;
    subscribeEnvironment(&recorder);
    setProcessEnvironment("ZD_TEST_A", "1");
    EXPECT_STREQ(lookupProcessEnvironment("ZD_TEST_A"), "1");
    EXPECT_STREQ(std::getenv("ZD_TEST_A"), "1");
    setProcessEnvironment("ZD_TEST_A", "1"); // the same value: nobody is told
    setProcessEnvironment("ZD_TEST_A", "2");
    EXPECT_STREQ(std::getenv("ZD_TEST_A"), "2");
    // Names keep their case and compare exactly.
    EXPECT_EQ(lookupProcessEnvironment("zd_test_a"), nullptr);
    unsetProcessEnvironment("zd_test_a");
    EXPECT_STREQ(lookupProcessEnvironment("ZD_TEST_A"), "2");
    unsetProcessEnvironment("ZD_TEST_A");
    EXPECT_EQ(lookupProcessEnvironment("ZD_TEST_A"), nullptr);
    EXPECT_EQ(std::getenv("ZD_TEST_A"), nullptr);
    unsetProcessEnvironment("ZD_TEST_A"); // missing: nobody is told
    unsubscribeEnvironment(&recorder);
    setProcessEnvironment("ZD_TEST_A", "3");
    unsetProcessEnvironment("ZD_TEST_A");
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"set ZD_TEST_A", "set ZD_TEST_A", "unset ZD_TEST_A"}));
}

TEST(ProcessEnvironment, IterationWalksTheCopy) {
    setProcessEnvironment("ZD_TEST_B", "x=y");
    auto all = entries();
    EXPECT_EQ(std::count(all.begin(), all.end(), "ZD_TEST_B=x=y"), 1);
    EXPECT_STREQ(lookupProcessEnvironment("ZD_TEST_B"), "x=y");
    unsetProcessEnvironment("ZD_TEST_B");
    EnvironIter it;
    int n = 0;
    for (const char* e = it.first(); e; e = it.next())
        ++n;
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(n, static_cast<int>(entries().size()));
}

TEST(ProcessEnvironment, NamesThatCannotBeVariablesAreIgnored) {
    size_t before = entries().size();
    setProcessEnvironment("", "1");
    setProcessEnvironment("A=B", "1");
    EXPECT_EQ(entries().size(), before);
    EXPECT_EQ(lookupProcessEnvironment("A"), nullptr);
}

// The marker lives in the operating system's block exactly while the copy is
// empty; it runs in a child process because it empties the environment.
TEST(ProcessEnvironmentDeathTest, MarkerStandsForAnEmptyCopy) {
    EXPECT_EXIT(
        {
            for (auto& e : entries())
                unsetProcessEnvironment(e.substr(0, e.find('=')).c_str());
            bool ok = entries().empty() && environ[0] &&
                      std::string(environ[0]) == "__CORVANE_PROCESS__=1" && !environ[1] &&
                      !lookupProcessEnvironment(environmentMarkerName);
            setProcessEnvironment("ONLY", "1");
            ok = ok && !std::getenv(environmentMarkerName) && entries().size() == 1;
            unsetProcessEnvironment("ONLY");
            ok = ok && std::getenv(environmentMarkerName) &&
                 std::string(std::getenv(environmentMarkerName)) == "1";
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A marker inherited from a parent whose copy was empty is not part of ours.
TEST(ProcessEnvironmentDeathTest, InheritedMarkerIsNotPartOfTheCopy) {
    // A fresh process: the copy must not exist yet when the marker is set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv(environmentMarkerName, "1", 1);
            bool ok = !lookupProcessEnvironment(environmentMarkerName);
            for (auto& e : entries())
                ok = ok && e.rfind(environmentMarkerName, 0) != 0;
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
