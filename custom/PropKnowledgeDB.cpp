// The "prop" database's readers and lookups: see PropKnowledgeDB.h.
#include "custom/PropKnowledgeDB.h"

#include "custom/CustLocDef.h"
#include "custom/PropDefinition.h"
#include "custom/PropLocation.h"
#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"

namespace {

// Reads property definitions and the places they apply to, and answers lookups by place or by
// name. A record with a new name makes a definition through the virtual factory; one with a known
// name may only add members to it. Both kinds pass through pendingMembers, which addMemberByName
// fills, and nothing is filed until the record's end has been read.
constexpr int readerStopped = 200003;
constexpr int noDefinition = 200005;
constexpr int unchangeable = 200007;
constexpr int undefinedMembers = 200009;

// An empty text counts as "not given": with "Size" on file, both "" and "Size" leave it unchanged,
// while "Width" is a change.
bool changes(const String& given, const String& existing) {
    return given.length() > 0 && !(given == existing);
}

} // namespace

void* PropKnowledgeDB::castTo(const std::type_info& type) {
    return RTTI::castThrough<PropKnowledgeDB, DefLocKnowledgeDB>(this, type);
}

PropDefinition* PropKnowledgeDB::createPropDefinition(const String& name, const String& longName,
                                                      const String& ifClass,
                                                      const String& ifOptions,
                                                      const CVList<PropDefinition>& members) {
    return new PropDefinition(name, longName, ifClass, ifOptions, members);
}

int PropKnowledgeDB::addMemberByName(const String& name) {
    // Qualified because this class's lookup method `definitions` hides the inherited dictionary.
    // Members must therefore be on file before a record names them.
    const CustLocDef* found = DefLocKnowledgeDB::definitions.find(name);
    if (found == nullptr)
        return -1;
    pendingMembers.append(static_cast<PropDefinition*>(found->definition));
    return 0;
}

int PropKnowledgeDB::readDefinitions(const PathName& file) {
    ExceptionHandler& messages = currentExceptionHandler();
    CustomInputFile in(String(file.fullName()));
    while (in.good()) {
        String name, longName, ifClass, ifOptions, members;
        in >> name;
        if (in.fail())
            break;
        const int line = in.position().line;
        CustLocDef* existing = DefLocKnowledgeDB::definitions.find(name);
        // For a known name everything after it may be left out, since the texts are on file
        // already; a new definition must give its long name and interface class.
        if (existing != nullptr)
            in >> CustomInput::optionalFields >> longName >> ifClass >> ifOptions >> members;
        else
            in >> longName >> ifClass >> CustomInput::optionalFields >> ifOptions >> members;
        if (in.fail())
            break;
        String undefined;
        const int missing = resolveMembers(members, undefined);
        if (missing > 0) {
            messages.add(ERROR, undefinedMembers)
                << line << (missing > 1 ? "s" : "") << undefined << name;
            return -1;
        }
        auto* defined = existing != nullptr ? static_cast<PropDefinition*>(existing->definition)
                                            : nullptr;
        // A repeated record must repeat the texts or leave them empty, and must bring at least one
        // member; otherwise it is refused before the definition is touched.
        if (defined != nullptr &&
            (changes(longName, defined->longName) || changes(ifClass, defined->ifClass) ||
             changes(ifOptions, defined->ifOptions) || pendingMembers.count() == 0)) {
            messages.add(ERROR, unchangeable) << line << name;
            return -1;
        }
        in >> CustomInput::endRecord;
        if (in.fail())
            break;
        if (defined != nullptr) {
            for (int i = 0; i < pendingMembers.count(); ++i) {
                defined->addMember(pendingMembers[i]);
                // Noted in the top frame as well, so that unloading the layer can remove just the
                // members it added.
                existing->topFrame()->addedMembers.append(pendingMembers[i]);
            }
        } else {
            PropDefinition* made =
                createPropDefinition(name, longName, ifClass, ifOptions, pendingMembers);
            DefLocKnowledgeDB::definitions.put(name, new CustLocDef(name, this, made));
        }
    }
    // A break on a failed read and the normal end of the loop meet here. Definitions filed before
    // the failure stay filed.
    if (in.fail()) {
        messages.add(ERROR, readerStopped) << "definition" << in.position().line;
        return -1;
    }
    return 0;
}

int PropKnowledgeDB::readLocations(const PathName& file) {
    return readLocationRecords(file, noDefinition, readerStopped,
                               [](CustomInput& in) -> CustLocation* {
        String kind, type;
        in >> kind >> type;
        // Both fields are read before the test, so a "Clear" record takes two fields here as well,
        // and its second one is ignored.
        if (kind == "Clear")
            return nullptr;
        auto* location = new PropLocation;
        location->containerKind = kind;
        location->containerType = type;
        return location;
    });
}

CVList<PropDefinition> PropKnowledgeDB::definitions(const CustLocation& query) {
    CVList<PropDefinition> answer;
    const CVList<CustLocDef> found = matching(query);
    // Each match gives one entry, the definition itself; its members are not expanded and remain
    // reachable through memberSet.
    for (int i = 0; i < found.count(); ++i)
        answer.append(static_cast<PropDefinition*>(found[i]->definition));
    return answer;
}

PropDefinition* PropKnowledgeDB::definition(const String& name) const {
    // A null result stays null through the cast.
    return static_cast<PropDefinition*>(definitionNamed(name));
}
