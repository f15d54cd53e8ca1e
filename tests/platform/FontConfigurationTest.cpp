// The font configuration the engine reads against the one fontconfig's own
// start makes, under the user's configuration files: the same cache
// directories and the same file for every face asked for.
#include "platform/FontLibraries.h"

#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Builds two configurations while FONTCONFIG_FILE names the same file, one with
// readFontConfiguration and one with fontconfig's own FcInitLoadConfigAndFonts, and compares their
// answers. An owner object destroys each configuration at the end of its scope and puts its
// questions to that configuration explicitly. The environment guard has to be constructed before
// the two reads, because the variable selects what they read. Four settings are tried, each with
// nine families in two weights, upright and italic, which makes 36 matches per setting.
class Configuration {
public:
    explicit Configuration(FcConfig* config) : config(config) {}
    ~Configuration() {
        if (config != nullptr)
            FcConfigDestroy(config);
    }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    std::vector<std::string> cacheDirectories() const {
        std::vector<std::string> names;
        FcStrList* list = FcConfigGetCacheDirs(config);
        while (const FcChar8* name = FcStrListNext(list))
            names.emplace_back(reinterpret_cast<const char*>(name));
        FcStrListDone(list);
        return names;
    }

    // The file and face index fontconfig gives for the face.
    std::string match(const char* family, int weight, bool italic) const {
        // Both configurations are asked through the same pattern builder, so differing answers
        // come from the configurations and not from the question.
        FcPattern* pattern = facePattern(config, family, weight, italic);
        if (pattern == nullptr)
            return "no pattern";
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (found == nullptr)
            return "no match";
        FcChar8* file = nullptr;
        int index = 0;
        std::string answer = "no file";
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            // The string behind file belongs to found, so it is copied into the answer before
            // found is destroyed. A pattern without an index leaves 0, and the text then ends in
            // ":0".
            answer = reinterpret_cast<const char*>(file) + (":" + std::to_string(index));
        }
        FcPatternDestroy(found);
        return answer;
    }

    FcConfig* const config;
};

// FONTCONFIG_FILE for the scope, or unset for a null value.
class ConfigurationFile {
public:
    explicit ConfigurationFile(const char* path) {
        // The old value is copied at once, because the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("FONTCONFIG_FILE"))
            before = old;
        if (path != nullptr)
            setenv("FONTCONFIG_FILE", path, 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }
    ~ConfigurationFile() {
        if (before.empty())
            unsetenv("FONTCONFIG_FILE");
        else
            setenv("FONTCONFIG_FILE", before.c_str(), 1);
    }

private:
    std::string before;
};

TEST(FontConfiguration, ReadAsFontconfigsStartReadsItUnderEveryUsersFile) {
    std::string reason;
    // A failed load ends the test here with its reason, before any configuration is read.
    ASSERT_NE(loadFontconfig(reason), nullptr) << reason;
    TestTree tree;
    // Including the system's file keeps its fonts and rules, so the alias comes on top of them.
    // The family is made up, so only the alias ties it to DejaVu Serif.
    const std::string withAlias = tree.write("alias.conf", R"(<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <alias binding="same"><family>Zidirid Test Face</family><prefer><family>DejaVu Serif</family></prefer></alias>
</fontconfig>
)");
    const struct {
        const char* what;
        std::string file;
        bool system;
    } cases[] = {
        {"the system's configuration", "", true},
        {"a user's file over the system's, with an alias of its own", withAlias, false},
        {"a file naming fonts but no cache directory",
         tree.write("nocache.conf", "<fontconfig><dir>/usr/share/fonts</dir></fontconfig>\n"), false},
        {"a file naming nothing", tree.write("empty.conf", "<fontconfig></fontconfig>\n"), false},
    };
    const char* const families[] = {"Arial",       "Times New Roman", "Courier New", "Helvetica",
                                    "DejaVu Sans", "sans-serif",      "monospace",   "Zidirid Test Face",
                                    "No Such Family Anywhere"};
    for (const auto& c : cases) {
        // Declared first and so destroyed last: both configurations are gone before the variable
        // gets its old value back. The system case passes null, which unsets the variable.
        const ConfigurationFile file(c.system ? nullptr : c.file.c_str());
        const Configuration ours(readFontConfiguration());
        const Configuration theirs(FcInitLoadConfigAndFonts());
        ASSERT_NE(theirs.config, nullptr) << c.what;
        ASSERT_NE(ours.config, nullptr) << c.what;
        // The vectors are compared element by element, so the order of the directories has to
        // agree too.
        EXPECT_EQ(ours.cacheDirectories(), theirs.cacheDirectories()) << c.what;
        for (const char* family : families)
            for (int weight : {400, 700})
                for (bool italic : {false, true})
                    EXPECT_EQ(ours.match(family, weight, italic), theirs.match(family, weight, italic))
                        << c.what << ": " << family << " " << weight << (italic ? " italic" : "");
    }
    // The user's alias is what both honour.
    const ConfigurationFile file(withAlias.c_str());
    // The loop would also pass if both sides ignored the alias alike, so its effect is checked
    // once on its own.
    const Configuration ours(readFontConfiguration());
    EXPECT_NE(ours.match("Zidirid Test Face", 400, false).find("DejaVuSerif"), std::string::npos)
        << ours.match("Zidirid Test Face", 400, false);
}

} // namespace
