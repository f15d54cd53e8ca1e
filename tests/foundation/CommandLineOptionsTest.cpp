// Configuration options taken out of the program's words.
#include "foundation/CommandLineOptions.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"

#include "ConfigurationFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the option parser against a store that the test owns. SetUp empties the configuration world
// first, loads the store from it and makes it the global environment, which is where the parser
// puts what it finds. Each test passes words through apply() and then reads the store directly.
// TearDown goes the opposite way, so the global pointer leaves the store before the store is
// destroyed with the fixture.
class CommandLineOptionsTest : public ConfigurationFixture {
protected:
    void SetUp() override {
        ConfigurationFixture::SetUp();
        store = std::make_unique<K5UBEnvironment>();
        store->load();
        previous = setGlobalEnvironment(store.get());
    }
    void TearDown() override {
        setGlobalEnvironment(previous);
        ConfigurationFixture::TearDown();
    }

    // Applies the options to `words` and answers the words kept.
    std::vector<std::string> apply(std::vector<std::string> words) {
        // The pointers lead into the strings of `words`, which is a by-value copy and so outlives
        // the call.
        std::vector<char*> vector;
        for (auto& w : words)
            vector.push_back(w.data());
        // Laid out like main's argv: a closing null that the count leaves out.
        vector.push_back(nullptr);
        int count = static_cast<int>(words.size());
        EXPECT_EQ(applyConfigurationOptions(&count, vector.data()), 0);
        // Taking words out must move the closing null down as well, not just lower the count.
        EXPECT_EQ(vector[count], nullptr);
        return std::vector<std::string>(vector.begin(), vector.begin() + count);
    }

    std::unique_ptr<K5UBEnvironment> store;
    K5Environment* previous = nullptr;
};

// A minus option with "=" sets the given text, and a plus option sets "1". The double dash itself
// is kept, and what follows it is neither applied nor removed.
TEST_F(CommandLineOptionsTest, OptionsBeforeTheFirstDoubleDashAreTakenOut) {
    auto kept = apply({"prog", "-K5_zoom=2", "script.tcl", "+K5_toolbar", "--", "-K5_x=1"});
    EXPECT_EQ(kept, (std::vector<std::string>{"prog", "script.tcl", "--", "-K5_x=1"}));
    EXPECT_EQ(valueOf(*store, K5_zoom), "2");
    EXPECT_EQ(accessOf(*store, K5_zoom), K5_PW);
    EXPECT_EQ(valueOf(*store, K5_toolbar), "1");
    EXPECT_EQ(accessOf(*store, K5_toolbar), K5_PW);
    EXPECT_EQ(store->find("K5_x"), nullptr);
    EXPECT_EQ(store->find(K5_zoom)->changed, 1);
}

// A minus option without "=" sets "0", while one with nothing after "=" sets an empty value. Only
// the first "=" divides, so "-K5_v=a=b" gives "a=b". The prefix must be "K5_" in capitals:
// "-k5_zoom=2" stays among the words and the zoom keeps its loaded value.
TEST_F(CommandLineOptionsTest, FormsOfOptionsAndWordsThatAreNone) {
    auto kept = apply({"prog", "-K5_grid_visible", "-k5_zoom=2", "+k5_a", "-K5_ORB_TIMEOUT=5",
                       "-K5_v=a=b", "-K5_empty=", "K5_plain=1", "-", "--", "--", "+K5_after"});
    EXPECT_EQ(kept, (std::vector<std::string>{"prog", "-k5_zoom=2", "+k5_a", "K5_plain=1", "-",
                                              "--", "--", "+K5_after"}));
    EXPECT_EQ(valueOf(*store, K5_grid_visible), "0");
    EXPECT_EQ(valueOf(*store, K5_zoom), "1.0");
    EXPECT_EQ(valueOf(*store, K5_orb_timeout), "5");
    EXPECT_EQ(valueOf(*store, "K5_v"), "a=b");
    EXPECT_EQ(valueOf(*store, "K5_empty"), "");
    EXPECT_EQ(store->find("K5_after"), nullptr);
    EXPECT_EQ(apply({"prog"}), (std::vector<std::string>{"prog"}));
}

// The option is taken out of the words even though the read-only value refuses the change.
TEST_F(CommandLineOptionsTest, AProtectedVariableIgnoresTheOption) {
    store->put("K5_fixed", "ro", K5_RO, 0);
    auto kept = apply({"prog", "-K5_fixed=changed"});
    EXPECT_EQ(kept, (std::vector<std::string>{"prog"}));
    EXPECT_EQ(valueOf(*store, "K5_fixed"), "ro");
}

} // namespace
