// Version information: the constants of this release and their derived texts.
#include "foundation/VersionInformation.h"

#include "foundation/CharacterClass.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"

#include <cstring>

namespace {

// Splits the version constant into its parts, adds the database letter and formats the program's
// start and finish lines. The first request for any part builds the whole record, which is then
// kept, so a later change of "K5_dbms" has no effect. The start line also stores the program name
// pointer that the finish line falls back on.
constexpr char versionConstant[] = "V7.1.1";
constexpr char releaseDateConstant[] = "Fri Nov 28 19:32:56  1997";

struct VersionInfo {
    String major, minor, maintenance, letter, version, date;
};

// The comparison is exact, so "Oracle" gives the empty letter, whereas a missing variable gives
// "?".
const char* letterOf(const K5Var* dbms) {
    if (!dbms)
        return "?";
    static const struct {
        const char* name;
        const char* letter;
    } letters[] = {{ingresName, "A"},
                   {informixName, "B"},
                   {sybaseName, "D"},
                   {oracleName, "E"},
                   {sqlanyName, "F"}};
    for (const auto& entry : letters)
        if (std::strcmp(dbms->value.chars(), entry.name) == 0)
            return entry.letter;
    return "";
}

const VersionInfo& info() {
    static const VersionInfo* built = [] {
        auto* v = new VersionInfo;
        v->letter = letterOf(globalEnvironment().find(K5_dbms));
        v->date = releaseDateConstant;
        const char* text = versionConstant;
        // In "V7.1.1" the dots are at 2 and 4. The major part is 2 - 0 - 1 = 1 character after the
        // "V", and the minor part is 4 - 2 - 1 = 1 character between the dots.
        const char* firstDot = std::strchr(text, '.');
        const char* lastDot = std::strrchr(text, '.');
        v->major = String(text + 1, static_cast<int>(firstDot - text - 1));
        v->minor = String(firstDot + 1, static_cast<int>(lastDot - firstDot - 1));
        v->maintenance = lastDot + 1;
        v->version = versionConstant;
        // Needs the letter set above. With "oracle" the text becomes "V7.1.1-E", and with the
        // variable unset "V7.1.1-?".
        if (v->letter.length() > 0)
            v->version = v->version + "-" + v->letter;
        return v;
    }();
    return *built;
}

// Holds the caller's pointer, not a copy of the text.
const char* rememberedProgram = nullptr;

// Takes the line by value, so the change stays in this copy. A line that is empty or starts with a
// blank comes back as it was.
String withCapital(String line) {
    if (line.length() > 0 && isLocaleLower(static_cast<unsigned char>(line.chars()[0])))
        line[0] = static_cast<char>(toLocaleUpper(static_cast<unsigned char>(line.chars()[0])));
    return line;
}

} // namespace

const String& majorVersion() {
    return info().major;
}
const String& minorVersion() {
    return info().minor;
}
const String& maintenanceVersion() {
    return info().maintenance;
}
const String& dbmsLetter() {
    return info().letter;
}
const String& versionString() {
    return info().version;
}
const String& releaseDate() {
    return info().date;
}

String bannerLine(const char* program) {
    rememberedProgram = program;
    return withCapital(String(program ? program : "") + " " + versionString() + "\t" +
                       releaseDate());
}

String finishedLine(const char* program) {
    if (!program)
        program = rememberedProgram;
    // Without any name the line is the version alone.
    if (!program)
        return versionString() + " finished";
    return withCapital(String(program) + " " + versionString() + " finished");
}
