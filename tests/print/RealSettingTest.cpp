// The real numbers the print reads from the configuration: a value a float
// cannot hold as a finite number is replaced and warned about with 260017,
// once per variable and value, through the message handler.
#include "print/RealSetting.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class RealSettingTest : public testing::Test {
protected:
    void SetUp() override {
        handler.clear();
        for (const char* name : {K5_zoom, K5_ps_page_w}) {
            const K5Var* var = globalEnvironment().find(name);
            kept.emplace_back(name, var ? var->value.chars() : "");
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : kept)
            set(name, value.c_str());
        handler.clear();
    }
    static void set(const char* name, const char* value) { globalEnvironment().set(name, value, K5_RW); }

    // A variable no built-in default knows.
    static constexpr const char* unknown = "K5_real_setting_test";
    ExceptionHandler& handler = currentExceptionHandler();
    std::vector<std::pair<const char*, std::string>> kept;
};

TEST_F(RealSettingTest, ANumberThatIsNoFiniteFloatGivesTheDefaultAfterAWarning) {
    struct Case {
        const char* name;
        const char* value;
        double absent;
        double expected;
        const char* used; // the number the warning names
    };
    const Case cases[] = {
        {K5_zoom, "+NAN", 7, 1.0, "1.0"},
        {K5_zoom, "-3.5e38", 7, 1.0, "1.0"},
        {K5_ps_page_w, "+INF", 0, 8.26, "8.26"},
        // Without a built-in default the variable counts as not set.
        {unknown, "1e300", 2.5, 2.5, "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        handler.clear();
        set(c.name, c.value);
        EXPECT_DOUBLE_EQ(realSetting(c.name, c.absent), c.expected);
        ASSERT_EQ(handler.count(), 1);
        EXPECT_EQ(handler[0]->number(), 260017);
        EXPECT_EQ(handler[0]->severity(), WARNING);
        const std::string text = handler[0]->text().chars();
        for (const char* parameter : {c.name, c.value, c.used})
            EXPECT_NE(text.find(parameter), std::string::npos) << text;
        // Read again, the same value warns no more.
        EXPECT_DOUBLE_EQ(realSetting(c.name, c.absent), c.expected);
        EXPECT_EQ(handler.count(), 1);
    }
}

TEST_F(RealSettingTest, AFiniteNumberOrNoneIsReadWithoutAMessage) {
    set(K5_zoom, "2.5");
    EXPECT_DOUBLE_EQ(realSetting(K5_zoom, 7), 2.5);
    set(unknown, "-1e30");
    EXPECT_DOUBLE_EQ(realSetting(unknown, 7), -1e30);
    EXPECT_DOUBLE_EQ(realSetting("K5_real_setting_never_set", 7), 7);
    EXPECT_EQ(handler.count(), 0);
}

} // namespace
