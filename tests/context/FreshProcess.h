// Runs a scenario in a new run of this test program (gtest's threadsafe death
// test style starts the program again), so that it sees the process-wide
// tables as they are before anything has used them. The scenario answers the
// text of its faults, empty when there is none; it exits through `exit`, so
// the sanitizer's leak check runs in that process too.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

// Call first in a test body: the new run repeats the body up to this call.
template <class Scenario> void expectInFreshProcess(Scenario scenario) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string faults = scenario();
            std::fputs(faults.c_str(), stderr);
            std::exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Adds a line to a scenario's fault text when `actual` is not `expected`.
template <class T, class U>
void noteUnless(std::string& faults, const char* what, const T& actual, const U& expected) {
    if (actual == expected)
        return;
    std::ostringstream line;
    line << what << ": " << actual << ", expected " << expected << "\n";
    faults += line.str();
}
