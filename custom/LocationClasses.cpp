// The script classes of the knowledge databases, their locations and their
// definitions: see LocationClasses.h.
//
// Every method checks its exact word count (210023 with the object's and the
// method's names; the class name and "new" for a constructor). A set, a
// context and a definitions query fail when they posted messages. Strategies and property definitions
// that a database made refuse "delete" (210095): the database still holds
// them; those made by "new" are the script's.
#include "custom/LocationClasses.h"

#include "custom/CustomizationClasses.h"
#include "custom/NativeHold.h"
#include "custom/TclCrFileStrategy.h"
#include "custom/TclCrSysStrategy.h"
#include "custom/TclOpenKnowledgeDB.h"
#include "custom/TclOpenLocation.h"
#include "custom/TclPropDefinition.h"
#include "custom/TclPropKnowledgeDB.h"
#include "custom/TclPropLocation.h"
#include "custom/TclSearchStrategy.h"
#include "custom/TclUserDefStrategy.h"
#include "custom/WrapperMethods.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/DotPathName.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclGCObject.h"
#include "script/TclText.h"

#include <cstring>

namespace {

// Makes the native databases, locations and definitions usable from Tcl scripts.
// `registerLocationClasses` gives each class a factory, which checks the words of "new" and builds
// the wrapper, and a table of methods. A method receives the plain `TclObject`, gets its native
// side through `calledOn`, then reads or changes native fields and leaves its answer in the shared
// interpreter. Failures come back as a null object or TCL_ERROR, and several methods also ask
// `commandHasErrors`, since messages may be posted by calls that answer nothing.
constexpr int tooFewWords = 210051;
constexpr int notHeadTail = 210052;
constexpr int notACondition = 210054;

// Indexed by the condition code, 0 to 6. Scripts write "NOKEY" for code 5 where a locations file
// has "NO_KEY"; the two spellings are not interchangeable.
const char* const conditionWords[] = {"NOCND", "LEAF",  "MIDDLE",   "TOP",
                                      "KEY",   "NOKEY", "INITIATOR"};

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// Leaves out the class name and "new": "PropKnowledgeDB new a.b m" has 4 words, so 2 remain, and
// the first of them is `objv[2]`.
int constructorWords(int objc) {
    return objc - 2;
}

// A database's or location's name: head.tail, both parts non-empty.
bool headTailName(Tcl_Obj* word) {
    const DotPathName path(Tcl_GetString(word));
    if (path.head().length() > 0 && path.tail().length() > 0)
        return true;
    (TclError(notHeadTail) << tclToShown(word)).report();
    return false;
}

// The object as the native class that declares the method, or null after
// 210037 or 210023.
template <class Native>
Native* calledOn(TclObject* object, int objc, Tcl_Obj* const objv[], int low, int high) {
    // The cast goes to the class that declares the method, so one handler serves the classes
    // derived from it as well. The limits count the object and method words too: 2 to 3 means an
    // optional single argument.
    auto* native = dynamic_cast<Native*>(object);
    if (native == nullptr) {
        notOfClassError(object->name(), object->objectClass()->name());
        return nullptr;
    }
    if (objc < low || objc > high) {
        wrongArgsError(object->name(), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return native;
}

// --- Factories ---------------------------------------------------------------------

template <class Wrapper>
TclObject* databaseFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    const int words = constructorWords(objc);
    // The count is checked before `objv[2]` and `objv[3]` are touched. A malformed name is
    // reported ahead of surplus words, so a call with both mistakes gets the message about the
    // name.
    if (words < 2) {
        (TclError(tooFewWords) << String(cls->name())).report();
        return nullptr;
    }
    if (!headTailName(objv[2]))
        return nullptr;
    if (words > 2) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    ModuleHandler* modules = findModuleHandler(Tcl_GetString(objv[3]));
    if (modules == nullptr)
        return nullptr;
    // The script's name for the database is the head.tail word itself, unlike strategies, whose
    // object names are generated.
    return new Wrapper(cls, Tcl_GetString(objv[2]), modules);
}

template <class Wrapper>
TclObject* locationFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (constructorWords(objc) != 1) {
        (TclError(tooFewWords) << String(cls->name())).report();
        return nullptr;
    }
    if (!headTailName(objv[2]))
        return nullptr;
    return new Wrapper(cls, Tcl_GetString(objv[2]));
}

template <class Wrapper>
TclObject* strategyFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (constructorWords(objc) != 1) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    String text;
    if (!windowsText(objv[2], text))
        return nullptr;
    // The word given by the script becomes the strategy's own text, while the object gets a
    // generated name. Two strategies made with the same word are therefore still two distinct
    // script objects.
    const String name = TclGCObject::generateName(cls->name());
    return new Wrapper(cls, name.chars(), text);
}

TclObject* propDefinitionFactory(TclClass* cls, int objc, Tcl_Obj* const /*objv*/[]) {
    if (constructorWords(objc) != 0) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    // A property definition takes no words at "new"; its fields are filled in afterwards through
    // the attribute methods.
    const String name = TclGCObject::generateName(cls->name());
    return new TclPropDefinition(cls, name.chars());
}

// --- Databases ---------------------------------------------------------------------

int contextMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* db = calledOn<DefLocKnowledgeDB>(object, objc, objv, 3, 3);
    if (db == nullptr)
        return TCL_ERROR;
    String text;
    if (!windowsText(objv[2], text))
        return TCL_ERROR;
    // A text that is no identifier path (a level string, say) loads nothing.
    const LevelPath path(text);
    // The path is built from script text, so messages are checked as well as its depth; an empty
    // path would otherwise make `load` unload the layers and report success.
    if (commandHasErrors() || path.depth() == 0)
        return TCL_ERROR;
    Tcl_ResetResult(interpreter());
    // Calls `load` directly, whatever `dirty` says, and the database stays at this path until the
    // client context changes. Messages posted during a load that answered 0 still make the command
    // fail.
    return db->load(path) == 0 && !commandHasErrors() ? TCL_OK : TCL_ERROR;
}

int returnNamesOf(const CVList<CustDefinition>& found) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    // Definitions without a script side have no name to give and are left out; the others keep
    // their order. An empty list is a normal answer, not an error.
    for (int i = 0; i < found.count(); ++i)
        if (auto* object = dynamic_cast<TclObject*>(found[i]))
            Tcl_ListObjAppendElement(nullptr, list, object->nameObj());
    // The new list has no owner until this call; the interpreter takes a reference to it, so it
    // must not be freed here.
    Tcl_SetObjResult(interpreter(), list);
    return TCL_OK;
}

template <class Database, class LocationWrapper>
int definitionsMethod(TclObject* object, int objc, Tcl_Obj* const objv[],
                      const char* locationClass) {
    auto* db = calledOn<Database>(object, objc, objv, 3, 3);
    if (db == nullptr)
        return TCL_ERROR;
    // The query is an existing location object named by the script; its current field values are
    // what the database compares against.
    auto* query = findTclObjectOf<LocationWrapper>(Tcl_GetString(objv[2]), locationClass);
    if (query == nullptr)
        return TCL_ERROR;
    // A level that could not be read leaves the answer incomplete.
    const auto found = db->definitions(*query);
    if (commandHasErrors())
        return TCL_ERROR;
    // A list of a derived type does not convert to a list of `CustDefinition`, so the elements are
    // copied over one by one for `returnNamesOf`.
    CVList<CustDefinition> definitions;
    for (int i = 0; i < found.count(); ++i)
        definitions.append(found[i]);
    return returnNamesOf(definitions);
}

int openDefinitions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return definitionsMethod<OpenKnowledgeDB, TclOpenLocation>(object, objc, objv,
                                                               "OpenLocation");
}

int propDefinitions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return definitionsMethod<PropKnowledgeDB, TclPropLocation>(object, objc, objv,
                                                               "PropLocation");
}

template <class Database>
int definitionMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* db = calledOn<Database>(object, objc, objv, 3, 3);
    if (db == nullptr)
        return TCL_ERROR;
    String name;
    if (!windowsText(objv[2], name))
        return TCL_ERROR;
    // The cast turns a null definition into a null object, so both a missing definition and one
    // without a script side reach `returnObjectName` as null.
    return returnObjectName(dynamic_cast<TclObject*>(db->definition(name)));
}

// --- Attributes --------------------------------------------------------------------

template <class Native, String Native::*field>
int textAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // The field is a template argument, so each attribute becomes a plain function that fits a
    // method table. Two words read the field, three set it: "x phaseType" answers the text, "x
    // phaseType Design" stores "Design".
    Native* native = calledOn<Native>(object, objc, objv, 2, 3);
    if (native == nullptr)
        return TCL_ERROR;
    if (objc == 2) {
        setTclResult(native->*field);
        return TCL_OK;
    }
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    // The field is set before the messages are checked, so TCL_ERROR from the last line does not
    // mean that the old value was kept.
    native->*field = value;
    Tcl_ResetResult(interpreter());
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

int conditionAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* location = calledOn<CustLocation>(object, objc, objv, 2, 3);
    if (location == nullptr)
        return TCL_ERROR;
    if (objc == 2) {
        const int code = location->condition;
        // A code outside 0 to 6 is shown as "NOCND", which keeps the index inside the table.
        setTclResult(code >= 0 && code <= 6 ? conditionWords[code] : conditionWords[0]);
        return TCL_OK;
    }
    // The comparison is exact, case included: "TOP" stores 3, "top" matches nothing and leaves the
    // condition as it was. "NOCND" stores 0 and so removes a condition.
    for (int code = 0; code <= 6; ++code) {
        if (std::strcmp(Tcl_GetString(objv[2]), conditionWords[code]) == 0) {
            location->condition = code;
            Tcl_ResetResult(interpreter());
            return commandHasErrors() ? TCL_ERROR : TCL_OK;
        }
    }
    return TclError(notACondition).report();
}

int asStringMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* location = calledOn<PropLocation>(object, objc, objv, 2, 2);
    if (location == nullptr)
        return TCL_ERROR;
    setTclResult(location->asString());
    return TCL_OK;
}

int memberSetAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* definition = calledOn<PropDefinition>(object, objc, objv, 2, 3);
    if (definition == nullptr)
        return TCL_ERROR;
    if (objc == 2) {
        CVList<CustDefinition> members;
        for (int i = 0; i < definition->memberSet.count(); ++i)
            members.append(definition->memberSet[i]);
        return returnNamesOf(members);
    }
    int count = 0;
    Tcl_Obj** elements = nullptr;
    // Tcl splits the word into elements that still belong to the list object, so the array is not
    // freed here. A word that is no well-formed list fails before the definition is touched.
    if (Tcl_ListObjGetElements(interpreter(), objv[2], &count, &elements) != TCL_OK)
        return TclError().report();
    // Names are resolved into a separate list first, so one unknown name leaves the old members in
    // place. An empty list passes through the loop and sets an empty member set.
    CVList<PropDefinition> members;
    for (int i = 0; i < count; ++i) {
        PropDefinition* member =
            findTclObjectOf<TclPropDefinition>(Tcl_GetString(elements[i]), "PropDefinition");
        if (member == nullptr)
            return TCL_ERROR;
        members.append(member);
    }
    definition->setMembers(members);
    Tcl_ResetResult(interpreter());
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

template <class Wrapper>
void registerClass(const char* name, TclFactory factory, const char* superName,
                   const TclMethodEntry* methods) {
    const char* const supers[] = {superName, nullptr};
    // Keeps the class in the wrapper's static `tclClass` as well, so that it can be reached from
    // the wrapper type without a search by name.
    Wrapper::tclClass = new TclClass(name, factory, supers, methods);
}

void registerPlainClass(const char* name, TclFactory factory, const char* superName,
                        const TclMethodEntry* methods) {
    const char* const supers[] = {superName, nullptr};
    // The pointer is not kept here; the class has to be found by its name, as the guard in
    // `registerLocationClasses` does.
    new TclClass(name, factory, supers, methods);
}

} // namespace

// One class stands for the whole set in the guard, so the classes below must be registered
// together. A second call for the same interpreter changes nothing.
void registerLocationClasses() {
    // Once per interpreter: the program has one; each test makes its own.
    if (TclClass::find("DefLocKnowledgeDB", false))
        return;
    // The method tables are static so that the pointers handed to `TclClass` stay valid after this
    // function returns. A null pair ends each table and must stay last.
    static const TclMethodEntry databaseMethods[] = {{"context", contextMethod}, {nullptr, nullptr}};
    static const TclMethodEntry propDatabaseMethods[] = {
        {"definitions", propDefinitions},
        {"definition", definitionMethod<PropKnowledgeDB>},
        {nullptr, nullptr}};
    static const TclMethodEntry openDatabaseMethods[] = {
        {"definitions", openDefinitions},
        {"definition", definitionMethod<OpenKnowledgeDB>},
        {nullptr, nullptr}};
    static const TclMethodEntry locationMethods[] = {
        {"phaseType", textAttribute<CustLocation, &CustLocation::phaseType>},
        {"diagramType", textAttribute<CustLocation, &CustLocation::diagramType>},
        {"componentType", textAttribute<CustLocation, &CustLocation::componentType>},
        {"labelType", textAttribute<CustLocation, &CustLocation::labelType>},
        {"condition", conditionAttribute},
        {nullptr, nullptr}};
    static const TclMethodEntry propLocationMethods[] = {
        {"containerKind", textAttribute<PropLocation, &PropLocation::containerKind>},
        {"containerType", textAttribute<PropLocation, &PropLocation::containerType>},
        {"asString", asStringMethod},
        {nullptr, nullptr}};
    static const TclMethodEntry openLocationMethods[] = {
        {"itemType", textAttribute<OpenLocation, &OpenLocation::itemType>}, {nullptr, nullptr}};
    // These entries serve property definitions and strategies alike, because those classes have
    // "CustDefinition" as their direct or indirect super class.
    static const TclMethodEntry definitionMethods[] = {
        {"name", textAttribute<CustDefinition, &CustDefinition::name>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr}};
    static const TclMethodEntry propDefinitionMethods[] = {
        {"longName", textAttribute<PropDefinition, &PropDefinition::longName>},
        {"ifClass", textAttribute<PropDefinition, &PropDefinition::ifClass>},
        {"ifOptions", textAttribute<PropDefinition, &PropDefinition::ifOptions>},
        {"memberSet", memberSetAttribute},
        {nullptr, nullptr}};
    static const TclMethodEntry searchMethods[] = {
        {"decompFlags", textAttribute<SearchStrategy, &SearchStrategy::decompFlags>},
        {"fileTypes", textAttribute<SearchStrategy, &SearchStrategy::fileTypes>},
        {nullptr, nullptr}};
    static const TclMethodEntry fileMethods[] = {
        {"qualItemSpec", textAttribute<CrFileStrategy, &CrFileStrategy::qualItemSpec>},
        {"fileNameSpec", textAttribute<CrFileStrategy, &CrFileStrategy::fileNameSpec>},
        {"fileTypeSpec", textAttribute<CrFileStrategy, &CrFileStrategy::fileTypeSpec>},
        {nullptr, nullptr}};
    static const TclMethodEntry systemMethods[] = {
        {"sysNameSpec", textAttribute<CrSysStrategy, &CrSysStrategy::sysNameSpec>},
        {nullptr, nullptr}};
    static const TclMethodEntry userMethods[] = {
        {"procedure", textAttribute<UserDefStrategy, &UserDefStrategy::procedure>},
        {nullptr, nullptr}};

    // Super classes are given by name, so a base is registered before the classes that name it; a
    // new class belongs below its base.
    registerPlainClass("DefLocKnowledgeDB", abstractClassFactory, "Object", databaseMethods);
    registerPlainClass("PropKnowledgeDB", databaseFactory<TclPropKnowledgeDB>,
                       "DefLocKnowledgeDB", propDatabaseMethods);
    registerPlainClass("OpenKnowledgeDB", databaseFactory<TclOpenKnowledgeDB>,
                       "DefLocKnowledgeDB", openDatabaseMethods);
    registerPlainClass("CustLocation", abstractClassFactory, "Object", locationMethods);
    registerPlainClass("PropLocation", locationFactory<TclPropLocation>, "CustLocation",
                       propLocationMethods);
    registerPlainClass("OpenLocation", locationFactory<TclOpenLocation>, "CustLocation",
                       openLocationMethods);
    registerPlainClass("CustDefinition", abstractClassFactory, "Object", definitionMethods);
    registerClass<TclPropDefinition>("PropDefinition", propDefinitionFactory, "CustDefinition",
                                     propDefinitionMethods);
    registerClass<TclSearchStrategy>("SearchStrategy", strategyFactory<TclSearchStrategy>,
                                     "CustDefinition", searchMethods);
    registerClass<TclCrFileStrategy>("CrFileStrategy", strategyFactory<TclCrFileStrategy>,
                                     "CustDefinition", fileMethods);
    // The super class is "CrFileStrategy", so a system strategy also answers the three file
    // attributes, besides "name" and "delete" from "CustDefinition".
    registerClass<TclCrSysStrategy>("CrSysStrategy", strategyFactory<TclCrSysStrategy>,
                                    "CrFileStrategy", systemMethods);
    registerClass<TclUserDefStrategy>("UserDefStrategy", strategyFactory<TclUserDefStrategy>,
                                      "CustDefinition", userMethods);
}
