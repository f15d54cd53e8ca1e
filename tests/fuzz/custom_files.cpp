// Customization files. The first byte chooses the reader; the rest is split
// at its NULs. Reader 0 reads the first part as a customization file of
// label/entry pairs into a handler of entries made from keyword/value words,
// and brings the entries in force. Readers 1 to 3 read the first part as the
// file of the standard types, the database types or the language types (the
// two mapping tables read the second part as their own standard types), and
// look up every later part as a type text in both directions.
#include "tests/fuzz/FuzzSupport.h"

#include "custom/CustomizeHandler.h"
#include "custom/CustomizeObject.h"
#include "custom/DbTypeTable.h"
#include "custom/LangTypeTable.h"
#include "custom/StdTypeTable.h"
#include "foundation/PathName.h"

#include <string>
#include <vector>

namespace {

class Entry : public CustomizeObject {
public:
    int appliesTo(const LevelPath& path) override { return scopeMatches(path); }
    TclObject* createSpec(TclClass*, int, Tcl_Obj* const[]) override { return nullptr; }
    String key() const override { return name; }
};

// An entry is made from its own keywords only; any other word refuses it.
class Handler : public CustomizeHandler {
public:
    Handler() : CustomizeHandler("fuzz", nullptr) {
        kind = "fuzz";
        // The user's file: its messages name no repository level.
        readingUserFile = 1;
    }
    int updateObjects() override { return 0; }
    int levelChanged() override { return 0; }
    int readEntry(const char** words, int count) override {
        auto* entry = new Entry;
        for (int i = 0; i + 1 < count; i += 2) {
            if (!entry->setKeyword(words[i], words[i + 1])) {
                delete entry;
                return 1;
            }
        }
        return addObject(entry) == 0 ? 1 : 0;
    }
    void objectUnregistered(CustomizeObject*) override {}
};

class LanguageTypes : public LangTypeTable {
public:
    using TypeMappingTable::lookUpByStdTypeName;
    using TypeMappingTable::lookUpType;
};

PathName fileOf(const std::vector<std::string>& split, size_t index, const char* name) {
    const std::string& text = index < split.size() ? split[index] : std::string();
    return PathName(fuzz::writeScratchFile(name, reinterpret_cast<const uint8_t*>(text.data()),
                                           text.size())
                        .c_str());
}

// A mapping table: its file, its standard types, then the lookups of each
// text in both directions.
template <class Table, class ByText, class ByStdName>
void readMapping(const std::vector<std::string>& split, const char* fileName, ByText byText,
                 ByStdName byStdName) {
    Table table;
    table.loaded = table.stdTypeTable.loaded = 1;
    table.readFile(fileOf(split, 0, fileName));
    table.stdTypeTable.readFile(fileOf(split, 1, "stand_types.stand_types"));
    for (size_t i = 2; i < split.size(); ++i) {
        (table.*byText)(split[i].c_str());
        (table.*byStdName)(split[i].c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const int reader = choices.byte() % 4;
    const std::vector<std::string> split = fuzz::splitAtNuls(choices.rest(), choices.left());
    // The tables count as loaded: only the files of the input are read.
    switch (reader) {
    case 0: {
        Handler handler;
        if (handler.readFile(fileOf(split, 0, "fuzz.fuzz").fullName()) == 0)
            handler.activate();
        break;
    }
    case 1: {
        StdTypeTable table;
        table.loaded = 1;
        table.readFile(fileOf(split, 0, "stand_types.stand_types"));
        for (size_t i = 1; i < split.size(); ++i)
            table.getType(split[i].c_str());
        break;
    }
    case 2:
        readMapping<DbTypeTable>(split, "db_types.db_types", &DbTypeTable::getType,
                                 &DbTypeTable::getTypeByStdTypeName);
        break;
    default:
        readMapping<LanguageTypes>(split, "lang_types.lang_types", &LanguageTypes::lookUpType,
                                   &LanguageTypes::lookUpByStdTypeName);
        break;
    }
    fuzz::endInput();
    return 0;
}
