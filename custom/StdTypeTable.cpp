// The standard types: see StdTypeTable.h.
#include "custom/StdTypeTable.h"

#include "custom/AnswerOnce.h"
#include "custom/LangTabObject.h"
#include "custom/TclStdType.h"
#include "custom/TypeTableFile.h"

namespace {

const char* const fileWord = "stand_types";
constexpr int indexOutOfRange = 316002;

// False after printing the warning when value lies outside low..high.
bool withinRange(int value, const String& baseName, int low, int high) {
    // Both bounds are admitted: with 1..255, the values 1 and 255 pass and 0 prints the warning.
    if (value >= low && value <= high)
        return true;
    Message warning(WARNING, indexOutOfRange);
    warning << value << baseName << low << high;
    warning.print();
    return false;
}

} // namespace

StdTypeTable::StdTypeTable() : types(hashString, 2), infos(hashString, 2), asked(hashString, 2) {}

StdTypeTable::~StdTypeTable() {
    types.clear(2);
    infos.clear(2);
    asked.clear(2);
}

void* StdTypeTable::castTo(const std::type_info& type) {
    return RTTI::castThrough<StdTypeTable, LangTable>(this, type);
}

void StdTypeTable::readFile(const PathName& path) {
    readTypeTableFile(path, "stand_types.stand_types", [this](CustomInput& in) {
        // The record enters the dictionary only after all five fields were read; until then this
        // function owns it and must free it on failure.
        auto* info = new StdTypeInfo;
        in >> info->name >> info->lowIndex1 >> info->highIndex1 >> info->lowIndex2 >>
            info->highIndex2;
        if (in.fail()) {
            delete info;
            return false;
        }
        // The record of an earlier line or layer is no one else's.
        delete infos.find(info->name);
        // Must follow the delete directly, since until then the dictionary still holds the freed
        // record under this name.
        infos.put(info->name, info);
        return true;
    });
}

StdType* StdTypeTable::getType(const String& text) {
    load(fileWord, fileWord);
    // Refusals are remembered too, so a text with an index out of range prints its warning on the
    // first call only.
    return answerOnce(asked, types, text, [this](const String& t) { return examine(t); });
}

// Not a mere test: it can load the table, create the type object and print a range warning, just
// as getType does.
int StdTypeTable::isStdType(const String& text) {
    return getType(text) ? 1 : 0;
}

StdType* StdTypeTable::examine(const String& text) {
    const LangTabObject parsed(text);
    if (!parsed.valid)
        return nullptr;
    // Records are kept by base name, so "string[10]" is looked up as "string".
    const StdTypeInfo* info = infos.find(parsed.baseName);
    if (!info)
        return nullptr;
    // An array text without an index passes only if the record's first range is exactly -1..0.
    // With 1..255 it is refused, and no warning is printed.
    if (parsed.isArray && parsed.nrIndices == 0 &&
        !(info->lowIndex1 == -1 && info->highIndex1 == 0))
        return nullptr;
    // The second index is checked even when the text gave only one, so its parsed value must lie
    // in the second range too. The first failure ends the test, so at most one warning appears.
    if (parsed.nrIndices > 0 &&
        !(withinRange(parsed.index1, parsed.baseName, info->lowIndex1, info->highIndex1) &&
          withinRange(parsed.index2, parsed.baseName, info->lowIndex2, info->highIndex2)))
        return nullptr;
    // Made after the last check, so a refused text leaves no script object behind.
    StdType* type = TclStdType::make();
    type->name = parsed.trimmedText;
    type->shortName = parsed.baseName;
    type->isArray = parsed.isArray;
    type->nrIndices = parsed.nrIndices;
    type->index1 = parsed.index1;
    type->index2 = parsed.index2;
    return type;
}
