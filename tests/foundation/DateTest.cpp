// Dates and their text form, and the stop watch.
#include "foundation/Date.h"
#include "foundation/StopWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace {

// Dates print in local time and read "DATE_FORMAT": pin both to known
// values for a case and put them back after it.
class DateText : public testing::Test {
protected:
    // The old values are saved before they are changed, and tzset makes the C library take up the
    // new zone.
    void SetUp() override {
        save("TZ", tz_, hadTz_);
        save("DATE_FORMAT", format_, hadFormat_);
        ::setenv("TZ", "UTC", 1);
        ::unsetenv("DATE_FORMAT");
        ::tzset();
    }
    void TearDown() override {
        restore("TZ", tz_, hadTz_);
        restore("DATE_FORMAT", format_, hadFormat_);
        ::tzset();
    }

private:
    // The value is copied because a later setenv may invalidate the pointer from getenv. The flag
    // keeps an unset variable apart from one set to an empty text, as both leave the same value
    // here.
    static void save(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = had ? v : "";
    }
    static void restore(const char* name, const std::string& value, bool had) {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string tz_, format_;
    bool hadTz_ = false, hadFormat_ = false;
};

TEST_F(DateText, DefaultLayoutShowsLocalTime) {
    // A default Date stands at second 0. The day is padded with a blank to two places, hence the
    // two blanks before the 1.
    EXPECT_STREQ(Date().asString().chars(), "Thu Jan  1 00:00:00 1970");
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    // In a POSIX zone text the sign counts westwards, so CET-1 lies one hour ahead of UTC. The
    // zone is applied when the text is made, not when the Date is.
    EXPECT_STREQ(Date().asString().chars(), "Thu Jan  1 01:00:00 1970");
}

TEST_F(DateText, DatesAfter2038) {
    // This is past 2147483647, the last second a signed 32-bit count can hold, so a narrow field
    // in the constructor, the assignment or set would show up.
    const std::time_t in2100 = 4102444800; // 1 January 2100, UTC
    Date date(in2100);
    EXPECT_EQ(date.seconds(), in2100);
    EXPECT_STREQ(date.asString().chars(), "Fri Jan  1 00:00:00 2100");
    Date copy;
    copy = date;
    EXPECT_EQ(copy.seconds(), in2100);
    copy.set(in2100 + 86400);
    EXPECT_STREQ(copy.asString().chars(), "Sat Jan  2 00:00:00 2100");
}

TEST_F(DateText, LayoutFromDateFormat) {
    ::setenv("DATE_FORMAT", "%Y-%m-%d %H:%M", 1);
    EXPECT_STREQ(dateFormat().chars(), "%Y-%m-%d %H:%M");
    // 86400 + 3600 is one day and one hour after the epoch.
    EXPECT_STREQ(Date(86400 + 3600).asString().chars(), "1970-01-02 01:00");
    ::setenv("DATE_FORMAT", "", 1);
    // An empty variable counts as unset and gives the default layout.
    EXPECT_STREQ(dateFormat().chars(), "%a %b %e %H:%M:%S %Y");
}

TEST_F(DateText, LongExpansionIsCutTo99Characters) {
    // The layout is only 70 characters long but expands to 30 + 20 * 4 = 110, so the limit falls
    // on the result. The 99 kept are the 30 x, 17 whole years and the first digit of the next.
    std::string layout(30, 'x');
    std::string years;
    for (int i = 0; i < 20; ++i) {
        layout += "%Y";
        years += "1970";
    }
    ::setenv("DATE_FORMAT", layout.c_str(), 1);
    EXPECT_EQ(std::string(Date().asString().chars()), (std::string(30, 'x') + years).substr(0, 99));
}

TEST(Date, CurrentTimeIsNow) {
    // Reading the clock on both sides lets the second change during the test without failing it.
    const std::time_t before = std::time(nullptr);
    const std::time_t now = currentTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

TEST(StopWatch, TotalAccumulatesOverPausedIntervals) {
    using namespace std::chrono_literals;
    StopWatch watch;
    watch.start();
    std::this_thread::sleep_for(150ms);
    watch.pause();
    std::this_thread::sleep_for(100ms); // not counted while paused
    watch.start();
    std::this_thread::sleep_for(50ms);
    // The running intervals add up to at least 150 + 50 = 200 ms. Counting the pause would give
    // 300 or more, so the upper bound catches that and leaves 80 ms for late wake-ups.
    const int total = watch.total();
    EXPECT_GE(total, 200);
    EXPECT_LT(total, 280);
    // Asking for the total leaves the watch running.
    std::this_thread::sleep_for(20ms);
    EXPECT_GE(watch.total(), total + 20);
}

TEST(StopWatch, StartWithoutPauseResets) {
    using namespace std::chrono_literals;
    StopWatch watch;
    watch.start();
    std::this_thread::sleep_for(60ms);
    EXPECT_GE(watch.lap(), 60);
    watch.start();
    // Had the second start continued the first interval, the total would be at least 60.
    EXPECT_LT(watch.total(), 50);
}

} // namespace
