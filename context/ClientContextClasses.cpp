// The Tcl classes of the client context: see ClientContextClasses.h.
//
// Every method checks its exact number of words (210023 with the object and
// method names), converts its arguments, calls the native operation and
// fails when the call left messages; otherwise it answers the operation's
// result. Levels are the words "None" .. "Count" (210054 for any other).
#include "context/ClientContextClasses.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/PathName.h"
#include "orb/ORB_object.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclORB_Object.h"
#include "orb/tcl/TclResultHelpers.h"
#include "repository/ConfigVersion.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/CustomLevelVersion.h"
#include "repository/FileVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/SecurityLevel.h"
#include "repository/SystemVersion.h"
#include "repository/tcl/ConfigVersion_tcl.h"
#include "repository/tcl/ControlledObject_tcl.h"
#include "repository/tcl/Corporate_tcl.h"
#include "repository/tcl/CustomLevelVersion_tcl.h"
#include "repository/tcl/FileVersion_tcl.h"
#include "repository/tcl/PhaseVersion_tcl.h"
#include "repository/tcl/Project_tcl.h"
#include "repository/tcl/SecurityLevel_tcl.h"
#include "repository/tcl/SystemVersion_tcl.h"
#include "script/CommandScope.h"
#include "script/TclClass.h"
#include "script/TclClassCB.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <cstring>

namespace {

// Posted by levelOfWord alone, with no arguments added, so the message does not carry the rejected
// word.
constexpr int badLevelWord = 210054;
constexpr int garbageCollected = 210012;
constexpr int stillUsed = 210095;
constexpr int notOfItsLevel = 115010;

// The three class names serve at once to register the classes, to find them again in
// makeGlobalContext and makeLevelPath, and to state the expected class in argument lookups.
// Changing one changes the name scripts use.
const char* const levelPathClassName = "LevelPath";
const char* const contextClassName = "ClientContext";
const char* const subscriberClassName = "ClContextSubscriber";
// Shared by the attribute made in registerClientContextClasses and by
// TclClContextSubscriber::notify. Both must use the same key, or a move would not find the script
// that was set.
const char* const notifyKey = "ClContextSubscriber::notify";

// The wrapper the context factory made for the process-wide context.
TclClientContext* globalWrapper = nullptr;

// --- Levels ------------------------------------------------------------------

const char* const levelWords[] = {"None",  "Corporate", "Project", "Config",
                                  "Phase", "System",    "File",    "Count"};
// Taken from the table, whose index is the level number: eight words give the levels 0 to 7. A
// word inserted in the middle would shift the numbers that isOfLevel and the native operations
// rely on.
constexpr int levelWordCount = sizeof levelWords / sizeof levelWords[0];

// The level the word names, or -1 after 210054.
int levelOfWord(Tcl_Obj* word) {
    // The comparison is exact and case-sensitive: "Config" gives 3, while "config" gives -1 and
    // the message. "Count" is in the table too, so callers can receive 7, one more than the file
    // level.
    const char* text = Tcl_GetString(word);
    for (int level = 0; level < levelWordCount; ++level)
        if (std::strcmp(text, levelWords[level]) == 0)
            return level;
    TclError(badLevelWord).report();
    return -1;
}

// The reverse of levelOfWord, used as the answer of "depth" and "currentLevel": 2 gives "Project".
// A number outside 0 to 7 gives the empty text instead of reading past the table.
int returnLevelWord(int depth) {
    return returnText(depth >= 0 && depth < levelWordCount ? levelWords[depth] : "");
}

// --- Repository objects --------------------------------------------------------
//
// The one conversion per interface from a word to a handle (0, or 1 after
// its message).

int handleNamed(Tcl_Obj* word, ControlledObject& out) {
    // The overloads differ only in the handle they fill, so objectMove and contextBuildPath select
    // the right conversion simply by the type of the variable they pass.
    return ControlledObject_tcl::handleFromName(Tcl_GetString(word), out);
}
int handleNamed(Tcl_Obj* word, Corporate& out) {
    return Corporate_tcl::handleFromName(Tcl_GetString(word), out);
}
int handleNamed(Tcl_Obj* word, Project& out) {
    return Project_tcl::handleFromName(Tcl_GetString(word), out);
}
int handleNamed(Tcl_Obj* word, ConfigVersion& out) {
    return ConfigVersion_tcl::handleFromName(Tcl_GetString(word), out);
}
int handleNamed(Tcl_Obj* word, PhaseVersion& out) {
    return PhaseVersion_tcl::handleFromName(Tcl_GetString(word), out);
}
int handleNamed(Tcl_Obj* word, SystemVersion& out) {
    return SystemVersion_tcl::handleFromName(Tcl_GetString(word), out);
}
int handleNamed(Tcl_Obj* word, FileVersion& out) {
    return FileVersion_tcl::handleFromName(Tcl_GetString(word), out);
}

// Results name the object's wrapper, made in the class of the object's own
// class name, else in the declared one; a nil handle names the nil wrapper.
template <class Wrapper, class H> int returnAs(const H& handle) {
    return returnObject(ORB_object(handle.proxy()), Wrapper::tclClass());
}

// A function object and not a set of overloaded functions, because the "answer" parameter of the
// method templates must be one value. The overload is chosen inside plainMethod or levelMethod
// from the operation's return type: a Project handle goes out through Project_tcl. An operation
// returning a new handle type needs its own line here.
struct RepositoryObjectResult {
    int operator()(const ControlledObject& h) const { return returnAs<ControlledObject_tcl>(h); }
    int operator()(const CustomLevelVersion& h) const { return returnAs<CustomLevelVersion_tcl>(h); }
    int operator()(const SecurityLevel& h) const { return returnAs<SecurityLevel_tcl>(h); }
    int operator()(const Corporate& h) const { return returnAs<Corporate_tcl>(h); }
    int operator()(const Project& h) const { return returnAs<Project_tcl>(h); }
    int operator()(const ConfigVersion& h) const { return returnAs<ConfigVersion_tcl>(h); }
    int operator()(const PhaseVersion& h) const { return returnAs<PhaseVersion_tcl>(h); }
    int operator()(const SystemVersion& h) const { return returnAs<SystemVersion_tcl>(h); }
    int operator()(const FileVersion& h) const { return returnAs<FileVersion_tcl>(h); }
};
// Passed by value as a template argument, which the language allows only for a structural type;
// private or mutable members in the struct would stop that.
constexpr RepositoryObjectResult returnRepositoryObject;

// The Tcl object of a native object made by a factory of this file.
int returnWrapperName(TclObject* wrapper) {
    // Tested before the result is set, so an operation that left messages fails instead of
    // answering a name that looks like success.
    if (commandHasErrors())
        return TCL_ERROR;
    Tcl_SetObjResult(TgTclGlobs::interp, wrapper->nameObj());
    return TCL_OK;
}

// --- Words -------------------------------------------------------------------

template <class T> const char* classNameOf();
// Only these two specializations exist, since calledAs is used for no other class. A native method
// added to the subscriber class would first need one of its own.
template <> const char* classNameOf<TclLevelPath>() {
    return levelPathClassName;
}
template <> const char* classNameOf<TclClientContext>() {
    return contextClassName;
}

// The object called as a T with least to most arguments after the method
// word; null after 210037 or 210023.
template <class T>
T* calledAs(TclObject* object, int objc, Tcl_Obj* const objv[], int least, int most) {
    // A cast across from the TclObject part to the wrapper, which fails when the method is invoked
    // on an object of another class. The object itself must not be null, as both error branches
    // ask for its name.
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        notOfClassError(object->name(), classNameOf<T>());
        return nullptr;
    }
    // objv[0] is the object and objv[1] the method word: "downLevel" with one name arrives with
    // objc 3 and counts as one argument. After this check a caller may index objv up to its own
    // least count without testing objc again.
    const int arguments = objc - 2;
    if (arguments < least || arguments > most) {
        wrongArgsError(object->name(), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return typed;
}

// The form for a fixed count: least and most are the same number.
template <class T> T* calledAs(TclObject* object, int objc, Tcl_Obj* const objv[], int arguments) {
    return calledAs<T>(object, objc, objv, arguments, arguments);
}

// The shapes most methods share: the operation's value goes through answer.

// No arguments, no value: the empty result.
template <class T, auto operation>
int stepMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // For void operations such as clear and notifyDisable. Their value cannot go through an answer
    // function, hence a template apart from plainMethod.
    T* self = calledAs<T>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    (self->*operation)();
    return returnText("");
}

template <class T, auto operation, auto answer>
int plainMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    T* self = calledAs<T>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    // The operation is a template parameter, so each table entry becomes a plain function pointer
    // with the member call built in. It may belong to the native base class, as &LevelPath::depth
    // does, and is still called through the wrapper.
    return answer((self->*operation)());
}

// One name or text.
template <class T, auto operation, auto answer>
int textMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    T* self = calledAs<T>(object, objc, objv, 1);
    String text;
    // The null test has to come first: when calledAs refused the word count, objv[2] may not
    // exist, and the short circuit keeps it from being read.
    if (self == nullptr || !windowsText(objv[2], text))
        return TCL_ERROR;
    return answer((self->*operation)(text));
}

// One level word.
template <class T, auto operation, auto answer>
int levelMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    T* self = calledAs<T>(object, objc, objv, 1);
    if (self == nullptr)
        return TCL_ERROR;
    // The word is converted before the operation runs, so an unknown level leaves the object
    // untouched.
    const int level = levelOfWord(objv[2]);
    if (level < 0)
        return TCL_ERROR;
    return answer((self->*operation)(level));
}

// --- LevelPath -----------------------------------------------------------------

int pathCompare(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* path = calledAs<TclLevelPath>(object, objc, objv, 1);
    if (path == nullptr)
        return TCL_ERROR;
    // The other path must be a Tcl object too, as it is looked up by name; the lookup comes after
    // the count check that guarantees objv[2].
    auto* other = findTclObjectOf<TclLevelPath>(Tcl_GetString(objv[2]), levelPathClassName);
    if (other == nullptr)
        return TCL_ERROR;
    return returnLong(path->compare(*other));
}

int pathChangeTail(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* path = calledAs<TclLevelPath>(object, objc, objv, 1);
    String tail;
    if (path == nullptr || !windowsText(objv[2], tail))
        return TCL_ERROR;
    path->changeTail(tail);
    // Answers the path's own name and not a value from changeTail, so a script can use the result
    // directly as the changed path. Messages left by the change turn this into an error.
    return returnWrapperName(path);
}

int pathChangeAt(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* path = calledAs<TclLevelPath>(object, objc, objv, 2);
    String text;
    // The text is converted before the level word is looked at, so when both are bad only the text
    // is reported. Neither failure reaches changeAt.
    if (path == nullptr || !windowsText(objv[3], text))
        return TCL_ERROR;
    const int level = levelOfWord(objv[2]);
    if (level < 0)
        return TCL_ERROR;
    return returnLong(path->changeAt(level, text));
}

// {class, "new", text}.
TclObject* pathFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // Here objv[0] is the class and objv[1] the word "new", so a single text argument makes three
    // words. A null result tells the caller that no object was made.
    if (objc != 3) {
        wrongArgsError(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
        return nullptr;
    }
    String text;
    if (!windowsText(objv[2], text))
        return nullptr;
    return new TclLevelPath(cls, text);
}

// --- ClientContext: moves by object --------------------------------------------

template <int (ClientContext::*move)(const ControlledObject&)>
int objectMove(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, 1);
    if (context == nullptr)
        return TCL_ERROR;
    // The target is held in the base interface, so one template serves "downLevelId" and
    // "changeLevelId" for an object of whichever level. If the name does not convert, the move is
    // not attempted and the position stays.
    ControlledObject target;
    if (handleNamed(objv[2], target) != 0)
        return TCL_ERROR;
    return returnLong((context->*move)(target));
}

// --- ClientContext: custom files -----------------------------------------------------

template <bool atLevel>
int contextFileContents(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // With a level the words are level, name, type, location; without it the last three alone. The
    // offset into objv further down follows from the same flag: 3 with the level, 2 without.
    auto* context = calledAs<TclClientContext>(object, objc, objv, atLevel ? 4 : 3);
    if (context == nullptr)
        return TCL_ERROR;
    int level = 0;
    // For the form without a level the short circuit skips the conversion, as objv[2] is then the
    // file name. "None" is valid and gives 0; only -1 is a failure.
    if (atLevel && (level = levelOfWord(objv[2])) < 0)
        return TCL_ERROR;
    std::vector<String> file;
    if (!windowsWords(3, objv + (atLevel ? 3 : 2), file))
        return TCL_ERROR;
    // The operations' integer results are not passed on; the script receives the text. A file
    // merely absent at a level gives -1 from downLoadCustomFileAt with no message of its own and
    // leaves this text empty, so "customFileExistsAt" is the way to tell absent from empty.
    String text;
    if (atLevel)
        context->getCustomFileContentsAt(level, file[0], file[1], file[2], text);
    else
        context->getCustomFileContents(file[0], file[1], file[2], text);
    return returnString(text);
}

template <bool atLevel>
int contextDownLoad(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, atLevel ? 5 : 4);
    if (context == nullptr)
        return TCL_ERROR;
    int level = 0;
    if (atLevel && (level = levelOfWord(objv[2])) < 0)
        return TCL_ERROR;
    // After this shift both forms look alike: words[0] to words[2] are name, type and location,
    // and words[3] is the local path.
    Tcl_Obj* const* words = objv + (atLevel ? 3 : 2);
    // The copy's file name is the person's, in the locale's encoding.
    std::vector<String> file;
    PathName path;
    // The path goes through its own conversion and not windowsWords, so just three words are taken
    // there. A file is downloaded only when all four have converted.
    if (!windowsWords(3, words, file) || localPathArgument(words[3], path) != 0)
        return TCL_ERROR;
    return returnLong(atLevel
                          ? context->downLoadCustomFileAt(level, file[0], file[1], file[2], path)
                          : context->downLoadCustomFile(file[0], file[1], file[2], path));
}

int contextCustomFileExists(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, 3, 4);
    if (context == nullptr)
        return TCL_ERROR;
    // Without the optional fourth argument the installed files count as well; a 0 limits the
    // answer to the versions found from the current position.
    int withInstallation = 1;
    std::vector<String> file;
    // Six words are object, method, name, type, location and flag. With five, objv[5] does not
    // exist and must not be read.
    if ((objc == 6 && intArgument(objv[5], withInstallation) != 0) ||
        !windowsWords(3, objv + 2, file))
        return TCL_ERROR;
    return returnLong(context->customFileExists(file[0], file[1], file[2], withInstallation));
}

int contextCustomFileExistsAt(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, 4);
    if (context == nullptr)
        return TCL_ERROR;
    const int level = levelOfWord(objv[2]);
    std::vector<String> file;
    // A bad level word ends the condition at once, so the file words are not converted and add no
    // second message.
    if (level < 0 || !windowsWords(3, objv + 3, file))
        return TCL_ERROR;
    return returnLong(context->customFileExistsAt(level, file[0], file[1], file[2]));
}

// --- ClientContext: paths ------------------------------------------------------------

// Whether the object narrows to the class of the level.
bool isOfLevel(const ORB_object& object, int level) {
    // The case numbers are the indexes of levelWords and of the slots in contextCreatePath; the
    // three have to stay in step.
    switch (level) {
    case 1: return !Corporate(object).isNil();
    case 2: return !Project(object).isNil();
    case 3: return !ConfigVersion(object).isNil();
    case 4: return !PhaseVersion(object).isNil();
    case 5: return !SystemVersion(object).isNil();
    case 6: return !FileVersion(object).isNil();
    default: return false;
    }
}

// The first level whose class the object narrows to; 0 for none.
int firstLevelOf(const ORB_object& object) {
    // Goes from the corporate level downwards and stops at the first match. A nil reference
    // narrows to nothing and so gives 0.
    for (int level = 1; level <= LevelPath::maxDepth; ++level)
        if (isOfLevel(object, level))
            return level;
    return 0;
}

int notOfLevel(Tcl_Obj* word) {
    return (TclError(notOfItsLevel) << tclToShown(Tcl_GetString(word))).report();
}

// The first object's class decides its level, each further one takes the next
// level; those beyond the file level are not looked at. A further nil object
// ends the path there.
int contextCreatePath(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, 0, LevelPath::maxDepth);
    if (context == nullptr)
        return TCL_ERROR;
    // Indexed by level, with slot 0 unused, hence one element more than maxDepth. Slots that are
    // never filled stay nil and reach createPath as nil handles.
    ORB_object given[LevelPath::maxDepth + 1];
    int level = 0;
    // Starting with a project, five objects fill levels 2 to 6; a sixth is neither converted nor
    // checked, because level has reached maxDepth.
    for (int i = 2; i < objc && level < LevelPath::maxDepth; ++i) {
        // Any remote object: one of another interface is not of its level.
        ORB_object reference;
        if (TclORB_Object::referenceOfNamed(Tcl_GetString(objv[i]), reference) != 0)
            return TCL_ERROR;
        if (level == 0) {
            // Only the first object comes here, as every later one finds level at 1 or more. A nil
            // first object has no level and is refused with 115010.
            if ((level = firstLevelOf(reference)) == 0)
                return notOfLevel(objv[i]);
        } else if (!isOfLevel(reference, ++level) && !reference.isNil()) {
            // The condition has already advanced level, so it now names the slot this object must
            // fit. After a configuration (3) the next object has to be a phase (4); a project
            // there is refused, while a nil is let through.
            return notOfLevel(objv[i]);
        }
        // A nil uses up its level as well: project, nil, phase fills slot 2, leaves 3 nil and puts
        // the phase in 4, so later words are still checked against their own level.
        given[level] = reference;
    }
    LevelPath* path =
        context->createPath(Corporate(given[1]), Project(given[2]), ConfigVersion(given[3]),
                            PhaseVersion(given[4]), SystemVersion(given[5]), FileVersion(given[6]));
    // The path is a Tcl object only if makeLevelPath found its class in the interpreter. A plain
    // LevelPath has no name to answer, and since this method owns the new path, it deletes it.
    auto* wrapper = dynamic_cast<TclObject*>(path);
    if (wrapper == nullptr) {
        delete path;
        return TCL_ERROR;
    }
    // A path made while messages were posted is destroyed here: its name would not reach the
    // script, which could then never delete it.
    if (commandHasErrors()) {
        TclObject::destroy(wrapper);
        return TCL_ERROR;
    }
    return returnWrapperName(wrapper);
}

int contextBuildPath(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // The path to fill comes first, then one object for each of the six levels, so the words run
    // from objv[2] to objv[8]. Unlike in "createPath", no object may be left out.
    auto* context = calledAs<TclClientContext>(object, objc, objv, 1 + LevelPath::maxDepth);
    if (context == nullptr)
        return TCL_ERROR;
    auto* target = findTclObjectOf<TclLevelPath>(Tcl_GetString(objv[2]), levelPathClassName);
    if (target == nullptr)
        return TCL_ERROR;
    Corporate corporate;
    Project project;
    ConfigVersion configVersion;
    PhaseVersion phaseVersion;
    SystemVersion systemVersion;
    FileVersion fileVersion;
    // The order of the words is fixed by level, and the chain stops at the first name that fails.
    // The target path is not touched until all six have converted.
    if (handleNamed(objv[3], corporate) != 0 || handleNamed(objv[4], project) != 0 ||
        handleNamed(objv[5], configVersion) != 0 || handleNamed(objv[6], phaseVersion) != 0 ||
        handleNamed(objv[7], systemVersion) != 0 || handleNamed(objv[8], fileVersion) != 0)
        return TCL_ERROR;
    // A static operation: the context the method was called on only passes the class and count
    // check and has no part in the result.
    return returnLong(ClientContext::buildPath(*target, corporate, project, configVersion,
                                               phaseVersion, systemVersion, fileVersion));
}

// --- ClientContext: subscribers ---------------------------------------------------------

template <void (ClientContext::*change)(ClContextSubscriber*)>
int subscriberChange(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, 1);
    if (context == nullptr)
        return TCL_ERROR;
    // The context is handed a plain pointer to the script's own object; nothing here copies the
    // subscriber or takes over its ownership.
    auto* subscriber =
        findTclObjectOf<TclClContextSubscriber>(Tcl_GetString(objv[2]), subscriberClassName);
    if (subscriber == nullptr)
        return TCL_ERROR;
    (context->*change)(subscriber);
    return returnText("");
}

int contextSubscribers(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* context = calledAs<TclClientContext>(object, objc, objv, 0);
    if (context == nullptr)
        return TCL_ERROR;
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    const CVList<ClContextSubscriber>& subscribers = context->subscribers();
    // Native subscribers have no Tcl part and so no name; they are left out, and the list can be
    // shorter than count(). The list was just made and is unshared, as Tcl requires for appending,
    // and the interpreter takes it over as its result.
    for (int i = 0; i < subscribers.count(); ++i)
        if (auto* tcl = dynamic_cast<TclObject*>(subscribers[i]))
            Tcl_ListObjAppendElement(nullptr, list, tcl->nameObj());
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    return TCL_OK;
}

// Other subsystems hold the global context for the rest of the run: a
// delete of it is refused, also when named as the method of "Object"; so is
// the delete of a context while it notifies its subscribers (210095).
int contextDelete(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // Tested before the notification check, so the global context is refused with 210012 even
    // while it notifies. Contexts made by a script's "new" are never stored in globalWrapper and
    // pass on.
    if (object == globalWrapper)
        return TclError(garbageCollected).report();
    // A subscriber's notification that deletes the context telling it.
    if (auto* context = dynamic_cast<ClientContext*>(object); context && context->isNotifying())
        return (TclError(stillUsed) << object->name()).report();
    // Goes straight to the callback of the class "Object". Calling "delete" on the object itself
    // would lead back here, as this function is registered under both "delete" and
    // "Object::delete".
    return TclClass::objectClass()->callback("delete")->invoke(object, objc, objv);
}

// {class, "new"}: a context of its own at depth 0.
TclObject* contextFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        wrongArgsError(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return new TclClientContext(cls);
}

// "ClientContext::global": the name of the process-wide context.
int globalCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    // A plain command, so objv[0] is its whole name and there is no method word; the empty second
    // name in the error reflects that. Each failing path ends in reportMessagesToTcl to hand the
    // posted messages to the interpreter.
    if (objc != 1) {
        wrongArgsError(Tcl_GetString(objv[0]), "");
        return reportMessagesToTcl();
    }
    // Null when makeGlobalContext found no class and made a plain native context, which has no Tcl
    // name to answer.
    auto* wrapper = dynamic_cast<TclObject*>(ClientContext::global());
    // A script may have deleted the command (rename to ""): the context
    // lives on, and its name reaches it again.
    if (wrapper != nullptr)
        wrapper->restoreCommand();
    if (wrapper == nullptr || returnWrapperName(wrapper) != TCL_OK)
        return reportMessagesToTcl();
    return TCL_OK;
}

// --- ClContextSubscriber ---------------------------------------------------------------

// {class, "new"}: subscribed to no context yet.
TclObject* subscriberFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        wrongArgsError(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return new TclClContextSubscriber(cls);
}

// --- The factories of the native class -------------------------------------------------

// The classes are looked up in the interpreter of the moment: a class does
// not outlive its interpreter.
ClientContext* makeGlobalContext() {
    TclClass* cls = TclClass::find(contextClassName, false);
    // Without the class the program still gets a working context, only without a Tcl name;
    // globalWrapper then stays null.
    if (cls == nullptr)
        return new ClientContext;
    // Remembered so that contextDelete can recognise this one object; the wrapper's destructor
    // clears the pointer again.
    globalWrapper = new TclClientContext(cls);
    return globalWrapper;
}

LevelPath* makeLevelPath(const String& text) {
    // Looked up on each call, so the same function serves one interpreter after another.
    // contextCreatePath checks for the plain path made when the class is missing.
    TclClass* cls = TclClass::find(levelPathClassName, false);
    if (cls == nullptr)
        return new LevelPath(text);
    return new TclLevelPath(cls, text);
}

} // namespace

TclLevelPath::TclLevelPath(TclClass* cls, const String& text)
    : LevelPath(text), TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclLevelPath::~TclLevelPath() {
    // Called from the wrapper's own destructor, while its native and Tcl parts both still exist.
    // In a base class destructor the object would no longer be a TclLevelPath.
    runDestructor(this);
}

void* TclLevelPath::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclLevelPath, LevelPath>(this, type);
}

TclClientContext::TclClientContext(TclClass* cls)
    : TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclClientContext::~TclClientContext() {
    runDestructor(this);
    // Cleared after runDestructor, so a delete attempted during it is still refused. Left set, the
    // pointer would dangle and could match a later object at the same address.
    if (globalWrapper == this)
        globalWrapper = nullptr;
}

void* TclClientContext::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclClientContext, ClientContext>(this, type);
}

TclClContextSubscriber::TclClContextSubscriber(TclClass* cls)
    : TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclClContextSubscriber::~TclClContextSubscriber() {
    runDestructor(this);
}

void* TclClContextSubscriber::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclClContextSubscriber, ClContextSubscriber>(this, type);
}

void TclClContextSubscriber::notify() {
    evalAttributeScript(this, notifyKey);
}

void registerClientContextClasses() {
    // The lists and method tables are static, so pointers to them stay valid after this function
    // returns and repeated runs reuse them. A null entry ends each one.
    static const char* const supers[] = {"Object", nullptr};
    using LP = TclLevelPath;
    static const TclMethodEntry pathMethods[] = {
        {"clear", stepMethod<LP, &LevelPath::clear>},
        {"append", textMethod<LP, &LevelPath::append, returnLong>},
        {"removeTail", plainMethod<LP, &LevelPath::removeTail, returnLong>},
        {"compare", pathCompare},
        {"asString", plainMethod<LP, &LevelPath::asString, returnString>},
        {"depth", plainMethod<LP, &LevelPath::depth, returnLevelWord>},
        {"changeTail", pathChangeTail},
        {"nameAt", levelMethod<LP, &LevelPath::nameAt, returnString>},
        {"changeAt", pathChangeAt},
        {nullptr, nullptr},
    };
    using CC = ClientContext;
    using TC = TclClientContext;
    using Move = int (CC::*)(const String&);
    constexpr auto object = returnRepositoryObject;
    // The casts to Move pick the overloads that take a text, since an overloaded name alone cannot
    // be deduced for an "auto" template parameter. The methods answering repository objects all
    // share "object", which chooses the wrapper by the return type.
    static const TclMethodEntry contextMethods[] = {
        {"setLevelPath", textMethod<TC, static_cast<Move>(&CC::setLevelPath), returnLong>},
        {"setLevelIds", textMethod<TC, static_cast<Move>(&CC::setLevelIds), returnLong>},
        {"upLevel", plainMethod<TC, &CC::upLevel, returnLong>},
        {"downLevel", textMethod<TC, &CC::downLevel, returnLong>},
        {"downLevelId", objectMove<&CC::downLevelId>},
        {"changeLevel", textMethod<TC, &CC::changeLevel, returnLong>},
        {"changeLevelId", objectMove<&CC::changeLevelId>},
        {"currentLevel", plainMethod<TC, &CC::currentLevel, returnLevelWord>},
        {"currentLevelName", plainMethod<TC, &CC::currentLevelName, returnString>},
        {"currentLevelId", plainMethod<TC, &CC::currentLevelObject, object>},
        {"currentLevelString", plainMethod<TC, &CC::currentLevelString, returnString>},
        {"currentLevelIdString", plainMethod<TC, &CC::currentLevelIdString, returnString>},
        {"currentCustomLevel", plainMethod<TC, &CC::currentCustomLevel, object>},
        {"currentSecurityLevel", plainMethod<TC, &CC::currentSecurityLevel, object>},
        {"currentCorporate", plainMethod<TC, &CC::currentCorporate, object>},
        {"currentProject", plainMethod<TC, &CC::currentProject, object>},
        {"currentConfig", plainMethod<TC, &CC::currentConfig, object>},
        {"currentPhase", plainMethod<TC, &CC::currentPhase, object>},
        {"currentSystem", plainMethod<TC, &CC::currentSystem, object>},
        {"currentFile", plainMethod<TC, &CC::currentFile, object>},
        {"levelNameAt", levelMethod<TC, &CC::levelNameAt, returnString>},
        {"levelIdAt", levelMethod<TC, &CC::levelObjectAt, object>},
        {"customLevelAt", levelMethod<TC, &CC::customLevelAt, object>},
        {"notifyDisable", stepMethod<TC, &CC::notifyDisable>},
        {"notifyEnable", stepMethod<TC, &CC::notifyEnable>},
        {"getCustomFileContents", contextFileContents<false>},
        {"getCustomFileContentsAt", contextFileContents<true>},
        {"downLoadCustomFile", contextDownLoad<false>},
        {"downLoadCustomFileAt", contextDownLoad<true>},
        {"customFileExists", contextCustomFileExists},
        {"customFileExistsAt", contextCustomFileExistsAt},
        {"createPath", contextCreatePath},
        {"buildPath", contextBuildPath},
        {"addSubscriber", subscriberChange<&CC::addSubscriber>},
        {"removeSubscriber", subscriberChange<&CC::removeSubscriber>},
        {"subscribers", contextSubscribers},
        {"delete", contextDelete},
        {"Object::delete", contextDelete},
        {nullptr, nullptr},
    };
    // Subscribers have no native methods of their own: they inherit those of "Object" and add only
    // the "notify" attribute set up below.
    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};

    new TclClass(levelPathClassName, pathFactory, supers, pathMethods);
    new TclClass(contextClassName, contextFactory, supers, contextMethods);
    createProgramCommand(TgTclGlobs::interp, "::ClientContext::global", globalCommand, nullptr,
                         nullptr);
    auto* subscriberClass =
        new TclClass(subscriberClassName, subscriberFactory, supers, noMethods);
    // One attribute object goes both to keepCallback and, under the name addAttributeName answers,
    // to addCallback. Its key is the one evalAttributeScript is given when the context tells the
    // subscriber.
    auto* notify = new TclCodeAttrib(notifyKey);
    subscriberClass->keepCallback(notify);
    subscriberClass->addCallback(subscriberClass->addAttributeName("notify").chars(), notify);

    // Set after the classes are registered, so a context or path made from here on finds its
    // class. Running this again for another interpreter stores the same two functions.
    ClientContext::contextFactory = makeGlobalContext;
    ClientContext::levelPathFactory = makeLevelPath;
}
