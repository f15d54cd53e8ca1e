// The "open" database's readers and lookups: see OpenKnowledgeDB.h.
#include "custom/OpenKnowledgeDB.h"

#include "custom/CrFileStrategy.h"
#include "custom/CrSysStrategy.h"
#include "custom/CustLocDef.h"
#include "custom/GroupStrategy.h"
#include "custom/OpenLocation.h"
#include "custom/SearchStrategy.h"
#include "custom/UserDefStrategy.h"
#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"

namespace {

// Turns definition records into strategies filed by name, and answers lookups for a place or a
// name from them. The reader takes a name and a kind, reads the fields of that kind, makes the
// strategy through a virtual factory, checks the record against what is already filed, and files
// it once the record's end has been read. A group makes no strategy at first: its members collect
// in pendingMembers, which addMemberByName fills and the reader consumes, so they must be defined
// before the group names them.
constexpr int readerStopped = 200004;
constexpr int noDefinition = 200006;
constexpr int definedAlready = 200008;
constexpr int undefinedMembers = 200010;
constexpr int noKind = 200011;
constexpr int cycle = 200012;

ExceptionHandler& messages() {
    return currentExceptionHandler();
}

// The two fields of a file-creation record after the qualifier: the file
// name may be left empty only when the qualifier is given.
void readFileFields(CustomInputFile& in, const String& qualifier, String& fileName,
                    String& fileType) {
    // Relies on the optional mode that both callers switch on before reading the qualifier. Either
    // branch ends in mandatory mode, so the file type cannot be left out.
    if (qualifier.length() > 0) {
        in >> fileName >> CustomInput::mandatoryFields >> fileType;
    } else {
        in >> CustomInput::mandatoryFields >> fileName >> fileType;
    }
}

} // namespace

void* OpenKnowledgeDB::castTo(const std::type_info& type) {
    return RTTI::castThrough<OpenKnowledgeDB, DefLocKnowledgeDB>(this, type);
}

// The caller owns what a factory returns: readDefinitions deletes it when the record is refused
// and otherwise files it under its name.
OpenStrategy* OpenKnowledgeDB::createSearchStrategy(const String& name, const String& decompFlags,
                                                    const String& fileTypes) {
    return new SearchStrategy(name, decompFlags, fileTypes);
}

OpenStrategy* OpenKnowledgeDB::createFileStrategy(const String& name, const String& qualItemSpec,
                                                  const String& fileNameSpec,
                                                  const String& fileTypeSpec) {
    return new CrFileStrategy(name, qualItemSpec, fileNameSpec, fileTypeSpec);
}

OpenStrategy* OpenKnowledgeDB::createSystemStrategy(const String& name, const String& sysNameSpec,
                                                    const String& qualItemSpec,
                                                    const String& fileNameSpec,
                                                    const String& fileTypeSpec) {
    return new CrSysStrategy(name, sysNameSpec, qualItemSpec, fileNameSpec, fileTypeSpec);
}

OpenStrategy* OpenKnowledgeDB::createUserDefStrategy(const String& name, const String& procedure) {
    return new UserDefStrategy(name, procedure);
}

int OpenKnowledgeDB::addMemberByName(const String& name) {
    // The lookup method `definitions` of this class hides the inherited dictionary of the same
    // name, hence the qualified name here and in the reader. An unknown name gives -1 and leaves
    // pendingMembers as it was.
    const CustLocDef* found = DefLocKnowledgeDB::definitions.find(name);
    if (found == nullptr)
        return -1;
    pendingMembers.append(static_cast<OpenStrategy*>(found->definition));
    return 0;
}

int OpenKnowledgeDB::readDefinitions(const PathName& file) {
    CustomInputFile in(String(file.fullName()));
    while (in.good()) {
        String name, kind;
        in >> name >> kind;
        if (in.fail())
            break;
        // Taken before the remaining fields are read, so that the messages about this record share
        // one position.
        const int line = in.position().line;
        CustLocDef* existing = DefLocKnowledgeDB::definitions.find(name);
        OpenStrategy* made = nullptr;
        const bool group = kind == "group";
        if (kind == "search") {
            String flags, types;
            in >> flags >> CustomInput::optionalFields >> types;
            if (!in.fail())
                made = createSearchStrategy(name, flags, types);
        } else if (kind == "createFile") {
            String qualifier, fileName, fileType;
            in >> CustomInput::optionalFields >> qualifier;
            readFileFields(in, qualifier, fileName, fileType);
            if (!in.fail())
                made = createFileStrategy(name, qualifier, fileName, fileType);
        } else if (kind == "createSystemAndFile") {
            String system, qualifier, fileName, fileType;
            in >> system >> CustomInput::optionalFields >> qualifier;
            readFileFields(in, qualifier, fileName, fileType);
            if (!in.fail())
                made = createSystemStrategy(name, system, qualifier, fileName, fileType);
        } else if (kind == "userDefined") {
            String procedure;
            in >> procedure;
            if (!in.fail())
                made = createUserDefStrategy(name, procedure);
        } else if (group) {
            String memberNames;
            in >> memberNames;
            if (!in.fail()) {
                String undefined;
                // The count of unknown names also picks the plural in the message: 1 gives an
                // empty ending, 2 gives "s".
                const int missing = resolveMembers(memberNames, undefined);
                if (missing > 0) {
                    messages().add(ERROR, undefinedMembers)
                        << line << (missing > 1 ? "s" : "") << undefined << name;
                    return -1;
                }
            }
        } else {
            messages().add(ERROR, noKind) << line << kind << name;
            return -1;
        }
        if (in.fail()) {
            // A strategy is made only after its fields were read without failure, so `made` is
            // null here and the delete does nothing.
            delete made;
            break;
        }
        auto* extended =
            existing != nullptr ? dynamic_cast<GroupStrategy*>(existing->definition) : nullptr;
        // A group record extends a group; for any other definition it is a
        // redefinition like every other.
        if ((existing != nullptr && (!group || extended == nullptr)) ||
            (group && pendingMembers.count() == 0)) {
            // Nothing holds the strategy yet, so it has to be deleted here. For a group record the
            // pointer is still null.
            delete made;
            messages().add(ERROR, definedAlready) << line << name;
            return -1;
        }
        if (extended != nullptr) {
            // A member that is the group or reaches it would make the
            // lookup's expansion endless.
            for (int i = 0; i < pendingMembers.count(); ++i) {
                // Only groups can lead back, so other strategies pass. If group A holds group B, a
                // record extending B with A is refused, because A reaches B. The whole list is
                // checked before the first append, so a refused record leaves the group unchanged.
                const auto* member = dynamic_cast<const GroupStrategy*>(pendingMembers[i]);
                if (member != nullptr && member->reaches(extended)) {
                    messages().add(ERROR, cycle) << line << pendingMembers[i]->name << name;
                    return -1;
                }
            }
        }
        in >> CustomInput::endRecord;
        // The end of the record is read before anything is filed, so a record that fails here
        // changes neither the dictionary nor a group.
        if (in.fail()) {
            delete made;
            break;
        }
        if (extended != nullptr) {
            for (int i = 0; i < pendingMembers.count(); ++i) {
                extended->members.append(pendingMembers[i]);
                // The top frame also notes each added member, so that unloading a layer can take
                // out what that layer appended and leave the rest of the group.
                existing->topFrame()->addedMembers.append(pendingMembers[i]);
            }
        } else {
            // The group is made this late because the earlier exits then have no group object to
            // delete.
            if (group)
                made = new GroupStrategy(name, pendingMembers);
            DefLocKnowledgeDB::definitions.put(name, new CustLocDef(name, this, made));
        }
    }
    // Reached both from the breaks above and from the normal end of the loop; the stream state
    // tells them apart. Records filed before the failure stay in the dictionary.
    if (in.fail()) {
        messages().add(ERROR, readerStopped) << "definition" << in.position().line;
        return -1;
    }
    return 0;
}

int OpenKnowledgeDB::readLocations(const PathName& file) {
    return readLocationRecords(file, noDefinition, readerStopped,
                               [](CustomInput& in) -> CustLocation* {
        String item;
        in >> item;
        // "Clear" in the first field is a keyword and yields no location, so it cannot serve as an
        // item type. Any other text, including an empty one, becomes the item type of a new
        // location.
        if (item == "Clear")
            return nullptr;
        auto* location = new OpenLocation;
        location->itemType = item;
        return location;
    });
}

CVList<OpenStrategy> OpenKnowledgeDB::definitions(const CustLocation& query) {
    CVList<OpenStrategy> answer;
    const CVList<CustLocDef> found = matching(query);
    // Each match adds its own strategies, so a group contributes its members in its place among
    // the matches. A strategy reached both directly and through a group is not filtered out here.
    for (int i = 0; i < found.count(); ++i)
        static_cast<OpenStrategy*>(found[i]->definition)->collectInto(answer);
    return answer;
}

OpenStrategy* OpenKnowledgeDB::definition(const String& name) const {
    // The static cast keeps a null result null, and it relies on the reader filing nothing but
    // strategies in this database.
    return static_cast<OpenStrategy*>(definitionNamed(name));
}
