// The customization Tcl classes: see CustomizationClasses.h.
//
// Every method checks its exact word count (210023 with the object's and the
// method's names; the class name and "new" for a constructor). The module
// handler's "setCurrentContext" and "levelChanged" fail when the handler
// could not follow the client context, so that nothing they post is left
// for a later command. Errors of a handler's initial load are background
// errors, and the constructor still answers the new object.
#include "custom/CustomizationClasses.h"

#include "custom/NativeHold.h"
#include "custom/TclCustObjHandler.h"
#include "custom/TclCustObjectType.h"
#include "custom/TclModuleHandler.h"
#include "custom/TclModuleDefinition.h"
#include "custom/WrapperMethods.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "script/BackgroundError.h"
#include "script/TclClass.h"
#include "script/TclClassCB.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TclText.h"

namespace {

// Exposes the customization handlers and their records to Tcl. A method wrapper first turns the
// generic object into its native type while checking the word count, then converts its words,
// calls the native side and puts the answer into the interpreter's result. The factories check
// their words before they make anything, and the lookups at the end turn an object name back into
// its native part. One registration call hands the method tables to the new classes, so a wrapper
// is reached only through its table row.
const char* const custObjHandlerClassName = "CustObjHandler";
const char* const custObjectSpecClassName = "CustObjectSpec";
const char* const moduleHandlerClassName = "ModuleHandler";
const char* const moduleSpecClassName = "ModuleSpec";

// What a constructor's load left behind goes to the background-error
// routine, so that the constructor answers its object.
void reportLoadErrors(const MessageMark& before) {
    // The mark must be taken before the object is made. When nothing was posted after it, the
    // background-error routine is left alone, even if older messages are still pending.
    if (before.anyMessageSince()) {
        reportMessagesToTcl();
        reportBackgroundError();
    }
}

// {class, "new"} alone.
bool constructorArgumentCountIs(TclClass* cls, int objc, Tcl_Obj* const objv[], int arguments) {
    // The class name and "new" take two of the words: with objc 3 there is 3 - 2 = 1 argument. At
    // least those two words must be present, since the message reads objv[1].
    if (objc - 2 == arguments)
        return true;
    wrongArgsError(cls->name(), Tcl_GetString(objv[1]));
    return false;
}

// --- ModuleSpec ----------------------------------------------------------------

TclObject* moduleSpecFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (!constructorArgumentCountIs(cls, objc, objv, 0))
        return nullptr;
    return new TclModuleSpec(cls);
}

// Each ModuleSpec getter given as the template argument yields a plain function of its own, which
// is what a method table row can hold.
template <String (ModuleSpec::*property)()>
int moduleProperty(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleSpec* self = calledWith<TclModuleSpec>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    setTclResult((self->*property)());
    return TCL_OK;
}

// The qualified call picks the module's own name; the object also has a name() as a Tcl object,
// which is the name scripts call it by.
int moduleName(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleSpec* self = calledWith<TclModuleSpec>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    setTclResult(self->ModuleSpec::name());
    return TCL_OK;
}

int moduleSelectState(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleSpec* self = calledWith<TclModuleSpec>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    Tcl_SetObjResult(TgTclGlobs::interp, Tcl_NewIntObj(self->selectState()));
    return TCL_OK;
}

int modulePath(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleSpec* self = calledWith<TclModuleSpec>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    setTclResult(self->path());
    return TCL_OK;
}

int moduleGetProperties(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleSpec* self = calledWith<TclModuleSpec>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    return returnTextList(self->getProperties());
}

// The property name is converted before the lookup, so text that cannot be converted fails the
// command without asking the module.
int moduleGetProperty(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleSpec* self = calledWith<TclModuleSpec>(object, objc, objv, 1);
    if (self == nullptr)
        return TCL_ERROR;
    String property;
    if (!windowsText(objv[2], property))
        return TCL_ERROR;
    const String* value = self->getProperty(property);
    // A null answer from getProperty becomes an empty result and not an error, so a script cannot
    // tell it from a property whose value is empty.
    setTclResult(value != nullptr ? *value : String());
    return TCL_OK;
}

// --- ModuleHandler -------------------------------------------------------------

TclObject* moduleHandlerFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (!constructorArgumentCountIs(cls, objc, objv, 0))
        return nullptr;
    // Taken before construction because the constructor itself loads: messages posted from here on
    // belong to that load and go to the background, while the new object is still answered.
    const MessageMark before;
    auto* made = new TclModuleHandler(cls);
    reportLoadErrors(before);
    return made;
}

int handlerWarningSet(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    return returnTextList(self->warnings());
}

int handlerSetCurrentContext(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    // Cleared before the call and not after it, so that what the handler leaves in the result is
    // still there when the command returns.
    Tcl_ResetResult(TgTclGlobs::interp);
    return self->setCurrentContext() == 0 ? TCL_OK : TCL_ERROR;
}

int handlerLevelChanged(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    // As in handlerSetCurrentContext, the clearing comes first so that the update's own result
    // text survives.
    Tcl_ResetResult(TgTclGlobs::interp);
    return self->updateSelection(1) == 0 ? TCL_OK : TCL_ERROR;
}

int handlerGetModuleSpec(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 1);
    if (self == nullptr)
        return TCL_ERROR;
    String module;
    if (!windowsText(objv[2], module))
        return TCL_ERROR;
    return returnObjectName(self->getModuleSpec(module));
}

// Takes over the path objects the list points to. Their texts are copied out first, and the paths
// are deleted before the error check, so they are freed when the command fails too.
int returnPaths(CVList<PathName> paths) {
    std::vector<String> texts;
    for (int i = 0; i < paths.count(); ++i)
        texts.push_back(paths[i]->fullName());
    paths.deleteAll();
    if (commandHasErrors())
        return TCL_ERROR;
    return returnTextList(texts);
}

int handlerGetSelectedFiles(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 2);
    if (self == nullptr)
        return TCL_ERROR;
    String subdir, file;
    if (!windowsText(objv[2], subdir) || !windowsText(objv[3], file))
        return TCL_ERROR;
    // The native side wants base name and extension apart, while the script gives one file name.
    String base, ext;
    splitFileName(file, base, ext);
    return returnPaths(self->getSelectedFiles(subdir, base, ext));
}

// Words after the method name: subdirectory, file name, and a Tcl list of ModuleSpec object names
// that limits the search.
int handlerGetFiles(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 3);
    if (self == nullptr)
        return TCL_ERROR;
    int count = 0;
    Tcl_Obj** elements = nullptr;
    // The elements array belongs to the list object and is good only while that object keeps its
    // list form. It is used up in the loop below, before the other words are converted.
    if (Tcl_ListObjGetElements(TgTclGlobs::interp, objv[4], &count, &elements) != TCL_OK)
        return TclError().report();
    // Holds borrowed pointers: the modules are Tcl objects found by name, so the list is not
    // emptied with deleteAll here.
    CVList<ModuleSpec> modules;
    for (int i = 0; i < count; ++i) {
        // The first name that is not a ModuleSpec fails the whole command; the lookup has already
        // posted the reason.
        ModuleSpec* module = findModuleSpec(Tcl_GetString(elements[i]));
        if (module == nullptr)
            return TCL_ERROR;
        modules.append(module);
    }
    String subdir, file;
    if (!windowsText(objv[2], subdir) || !windowsText(objv[3], file))
        return TCL_ERROR;
    String base, ext;
    splitFileName(file, base, ext);
    return returnPaths(self->getFiles(subdir, base, ext, modules));
}

// The set is the handler's own list, taken by reference; the script gets object names, not copies
// of the modules.
template <const CVList<TclObject>& (ModuleHandler::*set)() const>
int handlerSet(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclModuleHandler* self = calledWith<TclModuleHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    return returnObjectNames((self->*set)());
}

void registerModuleClasses(const char* const* supers) {
    // Static, so that the table outlives this call. The pair of nulls marks its end and must stay
    // the last row.
    static const TclMethodEntry handlerMethods[] = {
        {"warningSet", handlerWarningSet},
        {"setCurrentContext", handlerSetCurrentContext},
        {"levelChanged", handlerLevelChanged},
        {"getModuleSpec", handlerGetModuleSpec},
        {"getSelectedFiles", handlerGetSelectedFiles},
        {"getFiles", handlerGetFiles},
        {"selectedModuleSpecSet", handlerSet<&ModuleHandler::selectedModuleSpecSet>},
        {"moduleSpecSet", handlerSet<&ModuleHandler::moduleSpecSet>},
        {"deselectedModuleSpecSet", handlerSet<&ModuleHandler::deselectedModuleSpecSet>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    static const TclMethodEntry specMethods[] = {
        {"name", moduleName},
        {"selectState", moduleSelectState},
        {"path", modulePath},
        {"version", moduleProperty<&ModuleSpec::version>},
        {"longName", moduleProperty<&ModuleSpec::longName>},
        {"type", moduleProperty<&ModuleSpec::type>},
        {"requiredModules", moduleProperty<&ModuleSpec::requiredModules>},
        {"requiredModuleTypes", moduleProperty<&ModuleSpec::requiredModuleTypes>},
        {"getProperties", moduleGetProperties},
        {"getProperty", moduleGetProperty},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    auto* handlerClass =
        new TclClass(moduleHandlerClassName, moduleHandlerFactory, supers, handlerMethods);
    // One callback object is given to the class twice: to be kept, and to be attached. It is
    // attached under the name addAttributeName answers, not directly under eventName.
    auto* event = new TclCodeAttrib(TclModuleHandler::eventName);
    handlerClass->keepCallback(event);
    handlerClass->addCallback(handlerClass->addAttributeName(TclModuleHandler::eventName).chars(),
                              event);
    new TclClass(moduleSpecClassName, moduleSpecFactory, supers, specMethods);
}

// --- CustObjHandler and CustObjectSpec -------------------------------------------

TclObject* custObjHandlerFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (!constructorArgumentCountIs(cls, objc, objv, 1))
        return nullptr;
    // Looked up before the mark is taken, so a wrong handler name fails the constructor itself;
    // only errors of the load that follows are turned into background errors.
    ModuleHandler* modules = findModuleHandler(Tcl_GetString(objv[2]));
    if (modules == nullptr)
        return nullptr;
    const MessageMark before;
    auto* made = new TclCustObjHandler(cls, modules);
    reportLoadErrors(before);
    return made;
}

int custSetCurrentContext(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclCustObjHandler* self = calledWith<TclCustObjHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    // The outcome is saved first so that the result can be cleared after the call; what the call
    // left there does not become the command's answer. Errors still pending fail the command even
    // when the call returned 0.
    const int failed = self->setCurrentContext();
    Tcl_ResetResult(TgTclGlobs::interp);
    return failed != 0 || commandHasErrors() ? TCL_ERROR : TCL_OK;
}

int custLevelChanged(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclCustObjHandler* self = calledWith<TclCustObjHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    // The return value is not looked at; CustObjViewHandler's version answers 0 in any case.
    self->levelChanged();
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

int custGetObjectSpec(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclCustObjHandler* self = calledWith<TclCustObjHandler>(object, objc, objv, 2);
    if (self == nullptr)
        return TCL_ERROR;
    String repositoryType, browserType;
    if (!windowsText(objv[2], repositoryType) || !windowsText(objv[3], browserType))
        return TCL_ERROR;
    return returnObjectName(self->findObjectSpec(repositoryType, browserType));
}

// Lists the handler's registered objects in the order of specList, without looking at the keys
// they are registered under.
int custCurrentObjectSpecSet(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclCustObjHandler* self = calledWith<TclCustObjHandler>(object, objc, objv, 0);
    if (self == nullptr)
        return TCL_ERROR;
    return returnObjectNames(self->specList);
}

// An attribute of an object type's settings: no word reads it, one word sets it.
TclCustObjectSpec* specAttributeCall(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // Checks type and word count together, so an object of another type gets the word-count error
    // as well. After it succeeds, callers need only tell objc 2 (read) from objc 3 (write).
    auto* self = dynamic_cast<TclCustObjectSpec*>(object);
    if (self == nullptr || (objc != 2 && objc != 3)) {
        wrongArgsError(object->name(), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return self;
}

// The field is bound at compile time, so one body serves every text attribute.
template <String CustObjectSpec::*field>
int specText(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclCustObjectSpec* self = specAttributeCall(object, objc, objv);
    if (self == nullptr)
        return TCL_ERROR;
    if (objc == 2) {
        setTclResult(self->*field);
        return TCL_OK;
    }
    // Converted into a local first: a value that cannot be converted leaves the field as it was.
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    self->*field = value;
    // A write answers an empty result. The field has already changed here, so an error found
    // pending fails the command but does not bring the old value back.
    Tcl_ResetResult(TgTclGlobs::interp);
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

template <int CustObjectSpec::*field>
int specNumber(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclCustObjectSpec* self = specAttributeCall(object, objc, objv);
    if (self == nullptr)
        return TCL_ERROR;
    if (objc == 2) {
        Tcl_SetObjResult(TgTclGlobs::interp, Tcl_NewIntObj(self->*field));
        return TCL_OK;
    }
    // A word that is not an integer is reported through TclError, and the field keeps its old
    // value because only the local was passed to Tcl.
    int value = 0;
    if (Tcl_GetIntFromObj(TgTclGlobs::interp, objv[2], &value) != TCL_OK)
        return TclError().report();
    self->*field = value;
    Tcl_ResetResult(TgTclGlobs::interp);
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

// The one argument must be given but is not passed on; the new object starts with the default
// settings.
TclObject* custObjectSpecFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (!constructorArgumentCountIs(cls, objc, objv, 1))
        return nullptr;
    return new TclCustObjectSpec(cls);
}

void registerObjectTypeClasses(const char* const* supers) {
    // Unlike the tables of the other three classes, this one has no "delete" row of its own.
    static const TclMethodEntry handlerMethods[] = {
        {"setCurrentContext", custSetCurrentContext},
        {"levelChanged", custLevelChanged},
        {"getObjectSpec", custGetObjectSpec},
        {"currentObjectSpecSet", custCurrentObjectSpecSet},
        {nullptr, nullptr},
    };
    // A new attribute needs a field in CustObjectSpec and a row here, with specNumber for an int
    // and specText for a String.
    static const TclMethodEntry specMethods[] = {
        {"foldState", specNumber<&CustObjectSpec::foldState>},
        {"normalIcon", specText<&CustObjectSpec::normalIcon>},
        {"activeIcon", specText<&CustObjectSpec::activeIcon>},
        {"smallIcon", specText<&CustObjectSpec::smallIcon>},
        {"largeIcon", specText<&CustObjectSpec::largeIcon>},
        {"defaultAction", specText<&CustObjectSpec::defaultAction>},
        {"fsExtension", specText<&CustObjectSpec::fsExtension>},
        {"isAscii", specNumber<&CustObjectSpec::isAscii>},
        {"makeType", specText<&CustObjectSpec::makeType>},
        {"repositoryType", specText<&CustObjectSpec::repositoryType>},
        {"browserType", specText<&CustObjectSpec::browserType>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    new TclClass(custObjHandlerClassName, custObjHandlerFactory, supers, handlerMethods);
    new TclClass(custObjectSpecClassName, custObjectSpecFactory, supers, specMethods);
}

} // namespace

// The class name passed along is the one the error message shows. The Tcl-side pointer converts to
// its native base on return, and null stays null.
CustObjHandler* findCustObjHandler(const char* name) {
    return findTclObjectOf<TclCustObjHandler>(name, custObjHandlerClassName);
}

CustObjectSpec* findCustObjectSpec(const char* name) {
    return findTclObjectOf<TclCustObjectSpec>(name, custObjectSpecClassName);
}

ModuleHandler* findModuleHandler(const char* name) {
    return findTclObjectOf<TclModuleHandler>(name, moduleHandlerClassName);
}

ModuleSpec* findModuleSpec(const char* name) {
    return findTclObjectOf<TclModuleSpec>(name, moduleSpecClassName);
}

void registerCustomizationClasses() {
    // All four classes share this null-terminated list with one superclass; being static, it stays
    // valid after registration returns.
    static const char* const supers[] = {"Object", nullptr};
    registerObjectTypeClasses(supers);
    registerModuleClasses(supers);
}
