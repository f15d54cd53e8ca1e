// Script classes: the definition commands and the class objects' methods.
#include "script/TclClassCommands.h"

#include "foundation/CharacterClass.h"
#include "script/CommandScope.h"
#include "script/MethodName.h"
#include "script/TclClass.h"
#include "script/TclCtor.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TclMethod.h"
#include "script/TclSelfPromoter.h"
#include "script/TclText.h"
#include "script/TclUserCtor.h"
#include "script/TclWords.h"

#include <cstring>

namespace {

// Lets scripts define classes and gives class objects the methods info, promote and new.
// registerClassClass comes first: it builds the class Class, enters its native methods and swaps
// the procedure of its command for classDefinitionProc. A definition then creates the class, links
// its superclasses, inherits their callbacks and only after that reads the body, which declares
// names without code. The commands method, constructor and selfPromoter look the class up by name
// and pass their words on to define. These commands turn the posted messages into Tcl's error,
// while the class methods return the code of the report itself.
Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// Posts the numbered message first, because reportMessagesToTcl can only hand over what has been
// posted.
int failWith(int number) {
    TclError(number).report();
    return reportMessagesToTcl();
}

// Removes a class whose definition failed, then reports.
int removeAndReport(TclClass* cls) {
    // The class already exists under its name, so leaving it would make a corrected definition
    // fail with 210025.
    TclObject::destroy(cls);
    return reportMessagesToTcl();
}

// Overwrites every "#" and what follows it on its line with blanks, wherever
// the "#" stands (inside braces and quotes too).
void stripComments(char* text) {
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '#') {
            // Blanks replace bytes one for one, so the text keeps its length; the newline stays
            // and still separates words.
            while (*c != '\0' && *c != '\n') {
                *c++ = ' ';
            }
            // At the terminator the outer loop must not run its ++c, which would step past the end
            // of the text.
            if (*c == '\0') {
                break;
            }
        }
    }
}

// "Class" Name ":" {Supers} {Body}.
int classCommandProc(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 5 || std::strcmp(Tcl_GetString(objv[2]), ":") != 0) {
        return failWith(210024);
    }
    const char* name = Tcl_GetString(objv[1]);
    if (TclClass::find(name, false) != nullptr) {
        (TclError(210025) << tclToShown(name)).report();
        return reportMessagesToTcl();
    }
    // The class exists before its superclasses are looked up, so from here on each failing path
    // has to destroy it.
    auto* cls = new TclClass(name, nullptr, nullptr, nullptr);

    int superCount = 0;
    Tcl_Obj** superNames = nullptr;
    if (Tcl_ListObjGetElements(interp, objv[3], &superCount, &superNames) != TCL_OK) {
        // Tcl has already put its own list error into the result, so this path returns it without
        // reportMessagesToTcl.
        TclObject::destroy(cls);
        return TCL_ERROR;
    }
    // At least one superclass is required; supers()[0] below relies on it.
    if (superCount == 0) {
        TclError(210024).report();
        return removeAndReport(cls);
    }
    bool nativeRoot = false;
    for (int i = 0; i < superCount; ++i) {
        const char* superName = Tcl_GetString(superNames[i]);
        TclClass* super = TclClass::find(superName, false);
        if (super == nullptr) {
            (TclError(210026) << tclToShown(superName)).report();
            return removeAndReport(cls);
        }
        // A class that names itself as superclass is found by the lookup, since it was created
        // above, and needs its own refusal.
        if (super == cls) {
            TclError(210089).report();
            return removeAndReport(cls);
        }
        // At most one superclass may have a root other than the object class, and that one
        // supplies constructor, root and delete function wherever it stands in the list. A second
        // one is refused with 210027 even if both share the same root.
        if (super->rootClass() != TclClass::objectClass()) {
            if (nativeRoot) {
                (TclError(210027) << tclToShown(name)).report();
                return removeAndReport(cls);
            }
            nativeRoot = true;
            cls->setConstructor(super->constructor());
            cls->setRootClass(super->rootClass());
            cls->setDeleteFunction(super->deleteFunction());
        }
        cls->addSuper(super);
    }
    // With no such superclass the root is the object class, but the constructor comes from the
    // first superclass, which may have one written in Tcl.
    if (!nativeRoot) {
        TclClass* object = TclClass::objectClass();
        cls->setRootClass(object);
        cls->setDeleteFunction(object->deleteFunction());
        cls->setConstructor(cls->supers()[0]->constructor());
    }
    cls->inheritCallbacks();

    // stripComments writes into its text, and the string of objv[4] belongs to a Tcl value that
    // may be shared, so it works on a copy.
    Tcl_DString body;
    Tcl_DStringInit(&body);
    Tcl_DStringAppend(&body, Tcl_GetString(objv[4]), -1);
    stripComments(Tcl_DStringValue(&body));
    Tcl_Obj* elements = Tcl_NewStringObj(Tcl_DStringValue(&body), Tcl_DStringLength(&body));
    Tcl_DStringFree(&body);
    // The words array points into this list, so the reference is held until the loop is over and
    // released on every way out.
    Tcl_IncrRefCount(elements);
    int count = 0;
    Tcl_Obj** words = nullptr;
    if (Tcl_ListObjGetElements(interp, elements, &count, &words) != TCL_OK) {
        Tcl_DecrRefCount(elements);
        TclObject::destroy(cls);
        return TCL_ERROR;
    }
    // A declaration takes one or two words: in {attribute size method area constructor} i stands
    // at 0, 2 and 4. A last "attribute" or "method" without a name falls through to 210024.
    for (int i = 0; i < count; ++i) {
        const char* word = Tcl_GetString(words[i]);
        if (std::strcmp(word, "constructor") == 0) {
            // An inherited constructor belongs to another class and must not be deleted; only a
            // repeated "constructor" word finds one of this class's own. The new TclUserCtor
            // registers itself with cls.
            if (cls->constructor() != nullptr && cls->constructor()->ctorClass() == cls) {
                delete cls->constructor();
            }
            new TclUserCtor(cls);
        } else if (std::strcmp(word, "attribute") == 0 && i + 1 < count) {
            // The attribute's key holds the class's name as the system's text.
            String attribute;
            String className;
            if (!windowsText(words[i + 1], attribute) || !windowsText(name, className)) {
                Tcl_DecrRefCount(elements);
                return removeAndReport(cls);
            }
            cls->addAttributeName(attribute);
            // The class name in the key keeps equal attribute names of different classes apart:
            // attribute size of class Account is stored as "Account::size".
            auto* accesser = new AttribAccesser(className + "::" + attribute);
            cls->keepCallback(accesser);
            // The word's text goes when the list is released, so the table gets the name that
            // keepName returns.
            cls->enterInAllCallbacks(cls->keepName(Tcl_GetString(words[++i])), accesser);
        } else if (std::strcmp(word, "method") == 0 && i + 1 < count) {
            auto* method = new TclMethod;
            cls->keepCallback(method);
            cls->addCallback(cls->keepName(Tcl_GetString(words[++i])), method);
        } else {
            Tcl_DecrRefCount(elements);
            TclError(210024).report();
            return removeAndReport(cls);
        }
    }
    Tcl_DecrRefCount(elements);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// The "Class" command's procedure: a definition is a command like any other.
int classDefinitionProc(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    CommandScope scope;
    return scope.finishCommand(classCommandProc(clientData, interp, objc, objv), objc, objv);
}

// "method" Class::name args body.
int methodCommandProc(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4) {
        return failWith(210015);
    }
    // "Account::deposit" splits into class "Account" and method "deposit"; a name without a class
    // part is refused with 210016.
    MethodName methodName(Tcl_GetString(objv[1]));
    if (methodName.isPlain()) {
        (TclError(210016) << tclToShown(objv[1])).report();
        return reportMessagesToTcl();
    }
    TclClass* cls = TclClass::find(methodName.classPart().chars(), false);
    if (cls == nullptr) {
        (TclError(210020) << tclToShown(methodName.classPart().chars())).report();
        return reportMessagesToTcl();
    }
    // Only the class's own table is searched, so an inherited method must be declared again before
    // it gets a body here. A native handler fails the cast and ends in 210021 just like an
    // undeclared name.
    auto* method = dynamic_cast<TclMethod*>(
        cls->ownCallbacks().find(CharPtr(methodName.methodPart().chars())));
    if (method == nullptr) {
        (TclError(210021) << tclToShown(methodName.methodPart().chars())
                          << tclToShown(cls->name()))
            .report();
        return reportMessagesToTcl();
    }
    if (method->define(objc, objv) != TCL_OK) {
        return reportMessagesToTcl();
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// "constructor" Class args body.
int constructorDefinitionProc(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4) {
        return failWith(210018);
    }
    TclClass* cls = TclClass::find(Tcl_GetString(objv[1]), false);
    if (cls == nullptr) {
        (TclError(210020) << tclToShown(objv[1])).report();
        return reportMessagesToTcl();
    }
    // A native constructor, the class's own or inherited, takes no body; the
    // message names the class the script named.
    if (dynamic_cast<TclUserCtor*>(cls->constructor()) == nullptr) {
        (TclError(210019) << tclToShown(cls->name())).report();
        return reportMessagesToTcl();
    }
    if (cls->constructor()->define(objc, objv) != TCL_OK) {
        return reportMessagesToTcl();
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// "selfPromoter" Class args body.
int selfPromoterCommandProc(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4) {
        return failWith(210077);
    }
    TclClass* cls = TclClass::find(Tcl_GetString(objv[1]), false);
    if (cls == nullptr) {
        (TclError(210020) << tclToShown(objv[1])).report();
        return reportMessagesToTcl();
    }
    bool made = false;
    // A later selfPromoter command for the same class gives the existing promoter a new body
    // instead of making another.
    if (cls->selfPromoter() == nullptr) {
        cls->setSelfPromoter(new TclSelfPromoter);
        made = true;
    }
    // define gets the four-word form of the method command, so the class word becomes a qualified
    // name: "selfPromoter Account args body" is passed with "Account::selfPromoter" as its second
    // word.
    TclWords words(4);
    words.add(objv[0])
        .add(Tcl_ObjPrintf("%s::selfPromoter", cls->name()))
        .add(objv[2])
        .add(objv[3]);
    if (cls->selfPromoter()->define(words.count(), words.words()) != TCL_OK) {
        // Only a promoter made by this call is taken back, so a class is not left with one that
        // has no body; the pointer is cleared because the object is gone.
        if (made) {
            delete cls->selfPromoter();
            cls->setSelfPromoter(nullptr);
        }
        return reportMessagesToTcl();
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// An option word of "new" and "promote": "-" followed by a letter. A "-"
// followed by a digit (a negative number) is an argument.
bool isOptionWord(Tcl_Obj* word) {
    const char* text = Tcl_GetString(word);
    // A lone "-" is an argument too.
    if (text[0] != '-' || text[1] == '\0') {
        return false;
    }
    // The letter test takes a single byte, so the text is converted from Tcl's encoding first; the
    // cast keeps bytes above 127 from becoming negative.
    String converted = tclToShown(text + 1);
    return isLocaleAlpha(static_cast<unsigned char>(converted.chars()[0])) != 0;
}

// Answers objc when there is no option. For "Account new 5 -3 -owner Bob" the search starts at 2,
// passes 5 and -3 and stops at 4, leaving two option words.
int firstOptionWord(int from, int objc, Tcl_Obj* const objv[]) {
    int n = from;
    while (n < objc && !isOptionWord(objv[n])) {
        ++n;
    }
    return n;
}

// Null when the object is not a class, which the callers check before using it.
TclClass* asClass(TclObject* object) {
    return dynamic_cast<TclClass*>(object);
}

// Cls info supers|attributes|methods.
int classInfo(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclClass* cls = asClass(object);
    if (objc != 3 || cls == nullptr) {
        return TclError(210029).report();
    }
    const char* subject = Tcl_GetString(objv[2]);
    // The list has no reference yet: Tcl_SetObjResult takes it over, and the unknown subject below
    // has to free it.
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    if (std::strcmp(subject, "supers") == 0) {
        for (int i = 0; i < cls->supers().count(); ++i) {
            Tcl_ListObjAppendElement(nullptr, list, cls->supers()[i]->nameObj());
        }
    } else if (std::strcmp(subject, "attributes") == 0) {
        for (int i = 0; i < cls->attributeNames().count(); ++i) {
            // Attribute names were converted to the system's text when declared, so they are
            // converted back here; method names were kept as Tcl text and go out as they are.
            Tcl_ListObjAppendElement(nullptr, list, newTclString(*cls->attributeNames()[i]));
        }
    } else if (std::strcmp(subject, "methods") == 0) {
        DictIter<CharPtr, TclClassCB> entries(cls->ownCallbacks());
        for (Assoc<CharPtr, TclClassCB>* entry = entries.first(); entry != nullptr;
             entry = entries.next()) {
            Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(entry->key.text(), -1));
        }
    } else {
        Tcl_DecrRefCount(list);
        return TclError(210029).report();
    }
    Tcl_SetObjResult(interpreter(), list);
    return TCL_OK;
}

// Cls promote object ?arguments? ?options?
int classPromote(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclClass* cls = asClass(object);
    if (objc < 3 || cls == nullptr) {
        return TclError(210030).report();
    }
    TclObject* promoted = TclObject::find(Tcl_GetString(objv[2]), true);
    if (promoted == nullptr) {
        return TCL_ERROR;
    }
    TclClass* current = promoted->objectClass();
    // Promotion changes the class but not the C++ object, so both classes must have the same
    // native root.
    if (current->rootClass() != cls->rootClass()) {
        return (TclError(210033) << tclToShown(cls->name()) << tclToShown(current->name()))
            .report();
    }
    // Promotion only goes down the hierarchy: an Account may become a Savings whose superclass is
    // Account, not the other way round.
    if (!cls->isA(current)) {
        return (TclError(210031) << tclToShown(current->name()) << tclToShown(objv[2])
                                 << tclToShown(cls->name()))
            .report();
    }
    // The new class is set before its promoter runs, so the promoter already works on an object of
    // that class.
    promoted->setClass(cls);
    // The options are applied to it after its promoter.
    const TclObject::InUse inUse(promoted);
    // For "Savings promote acct 5 -rate 2" n is 4: the promoter gets the one word 5, and config
    // gets the two words from -rate on.
    int n = firstOptionWord(3, objc, objv);
    int code = cls->callMethod(promoted, "promoter", n - 3, objv + 3, false);
    if (code != TCL_OK) {
        return code;
    }
    if (n < objc && cls->config(promoted, objc - n, objv + n) != TCL_OK) {
        return TCL_ERROR;
    }
    return TCL_OK;
}

// Cls new ?arguments? ?options?
int classNew(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclClass* cls = asClass(object);
    // A class can be without a constructor, for one because ~TclCtor clears the pointer of its
    // class.
    if (cls == nullptr || cls->constructor() == nullptr) {
        return (TclError(210096) << tclToShown(object->name())).report();
    }
    int n = firstOptionWord(2, objc, objv);
    // The count n cuts the options off, so the constructor sees only the class, "new" and the
    // arguments.
    TclObject* made = cls->constructor()->create(cls, n, objv);
    if (made == nullptr) {
        return TCL_ERROR;
    }
    // The script has not been given the new object's name yet, so an object whose options fail is
    // destroyed here.
    if (n < objc && cls->config(made, objc - n, objv + n) != TCL_OK) {
        TclObject::destroy(made);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interpreter(), made->nameObj());
    return TCL_OK;
}

} // namespace

void registerClassClass() {
    Tcl_Interp* interp = interpreter();
    // classClass_ is null while the first class is built and is set before any other class is
    // made.
    TclClass::classClass_ = nullptr;
    auto* cls = new TclClass("Class", nullptr, nullptr, nullptr);
    TclClass::classClass_ = cls;
    static const TclMethodEntry methods[] = {
        {"info", classInfo}, {"promote", classPromote}, {"new", classNew}, {nullptr, nullptr}};
    for (const TclMethodEntry* entry = methods; entry->name != nullptr; ++entry) {
        auto* callback = new FuncCommand(entry->handler);
        cls->keepCallback(callback);
        cls->addCallback(entry->name, callback);
    }
    // The class object keeps its command (and so its delete callback); only
    // the procedure changes, so "Class" defines classes instead of
    // answering methods.
    Tcl_CmdInfo info;
    // The whole record is read and written back, so its other fields stay as they were.
    if (cls->command() != nullptr && Tcl_GetCommandInfoFromToken(cls->command(), &info) != 0) {
        info.objProc = classDefinitionProc;
        Tcl_SetCommandInfoFromToken(cls->command(), &info);
    }
    createProgramCommand(interp, "method", methodCommandProc, nullptr, nullptr);
    createProgramCommand(interp, "constructor", constructorDefinitionProc, nullptr, nullptr);
    createProgramCommand(interp, "selfPromoter", selfPromoterCommandProc, nullptr, nullptr);
}
