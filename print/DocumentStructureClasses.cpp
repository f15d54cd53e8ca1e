// The Tcl classes "DocComponent" and "DocStructure": their constructors,
// methods and registration.
#include "print/DocumentStructureClasses.h"

#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclResultHelpers.h"
#include "print/TclDocStructure.h"
#include "repository/tcl/Matrix_tcl.h"
#include "script/TclClass.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

namespace {

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// The object's name when the model object is a script object, else empty.
template <class T> int nameOrEmpty(T* object) {
    // The cast crosses from the model class to the script class, so it works only on the object's
    // real type. A null object also ends in the empty result, which is how "no such section"
    // reaches the script without an error.
    if (auto* script = dynamic_cast<TclObject*>(object))
        Tcl_SetObjResult(interpreter(), script->nameObj());
    else
        Tcl_ResetResult(interpreter());
    return TCL_OK;
}

int empty() {
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

int emptyUnlessFailed(int answer) {
    // Cleared on failure too, so the error return carries no text from this function.
    Tcl_ResetResult(interpreter());
    return answer != 0 ? TCL_ERROR : TCL_OK;
}

// The target as a T with exactly `words` words, or null after the message.
template <class T> T* targetOf(TclObject* object, int objc, Tcl_Obj* const objv[], int least, int most) {
    // The bounds count the object's name and the method word: 2 means no argument, 3 means one.
    // The object must not be null and objv must hold at least two words, since the message reads
    // both.
    auto* target = dynamic_cast<T*>(object);
    if (!target || objc < least || objc > most) {
        wrongArgsError(object->name(), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return target;
}

// --- "DocStructure" ---------------------------------------------------------

TclDocStructure* structureOf(TclObject* object, int objc, Tcl_Obj* const objv[], int words) {
    return targetOf<TclDocStructure>(object, objc, objv, words, words);
}

int diagramMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 2);
    if (!structure)
        return TCL_ERROR;
    // When returnObject() answers non-zero, the result is set from the wrapper name instead; the
    // command succeeds either way.
    const ORB_object matrix = objectReference(structure->matrix);
    if (returnObject(matrix, Matrix_tcl::tclClass()) != 0)
        setTclResult(getObjectWrapperName(matrix, Matrix_tcl::tclClass()));
    return TCL_OK;
}

// One body serves both "load" and "edit". The operation is a template argument rather than a
// parameter, so each instance has the plain signature the method table needs, and the call still
// goes through the virtual function.
template <int (DocStructure::*operation)(const Matrix&)>
int loadMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 3);
    if (!structure)
        return TCL_ERROR;
    Matrix matrix;
    // The name is resolved first, so an unknown matrix leaves the structure's present content
    // alone.
    if (Matrix_tcl::handleFromName(Tcl_GetString(objv[2]), matrix) != 0)
        return TCL_ERROR;
    return emptyUnlessFailed((structure->*operation)(matrix));
}

int saveMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 2);
    return structure ? emptyUnlessFailed(structure->save()) : TCL_ERROR;
}

int quitMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 2);
    if (!structure)
        return TCL_ERROR;
    // The script's "quit" is leave(), which also drops the sections after ending the edit; on
    // failure they stay and the script may try again.
    return emptyUnlessFailed(structure->leave());
}

int findComponentMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 3);
    String name;
    // The structure is tested first because only then is objv[2] known to exist.
    if (!structure || !windowsText(objv[2], name))
        return TCL_ERROR;
    // The base class is named because the script class has its own find(), which looks up script
    // objects by name and would hide the search for a section.
    return nameOrEmpty(static_cast<DocStructure*>(structure)->find(name));
}

int firstComponentMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 2);
    // An empty structure gives an empty result, not an error.
    return structure ? nameOrEmpty(structure->first()) : TCL_ERROR;
}

int lastComponentMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDocStructure* structure = structureOf(object, objc, objv, 2);
    return structure ? nameOrEmpty(structure->last()) : TCL_ERROR;
}

// Exactly {class, "new", name}.
TclObject* structureFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    return new TclDocStructure(cls, Tcl_GetString(objv[2]));
}

// --- "DocComponent" ---------------------------------------------------------

int uiNameMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // Two words read the name, three set it.
    auto* section = targetOf<TclDocComponent>(object, objc, objv, 2, 3);
    if (!section)
        return TCL_ERROR;
    // Selects the section's name from its label, not the name of the script object.
    if (objc == 2)
        return returnString(static_cast<DocComponent*>(section)->name());
    String name;
    if (!windowsText(objv[2], name))
        return TCL_ERROR;
    section->setName(name);
    Tcl_ResetResult(interpreter());
    // setName() returns nothing, so a failure inside it shows only in the messages of this
    // command.
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

int indentationMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* section = targetOf<TclDocComponent>(object, objc, objv, 2, 3);
    if (!section)
        return TCL_ERROR;
    if (objc == 2) {
        Tcl_SetObjResult(interpreter(), Tcl_NewIntObj(section->indentation()));
        return TCL_OK;
    }
    int level = 0;
    // Converted before anything is written, so a word that is no integer leaves the old
    // indentation in place.
    if (intArgument(objv[2], level) != 0)
        return TCL_ERROR;
    section->setIndentation(level);
    Tcl_ResetResult(interpreter());
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

// Shared by "moveBefore" and "moveBehind", with the chain operation as template argument. The
// other section is given by its script name, and an unknown name is an error that moves nothing.
template <void (FIRow::*move)(FIRow*)>
int moveMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* section = targetOf<TclDocComponent>(object, objc, objv, 3, 3);
    if (!section)
        return TCL_ERROR;
    TclDocComponent* other = TclDocComponent::find(Tcl_GetString(objv[2]));
    if (!other)
        return TCL_ERROR;
    // Moving next to itself would take the row out of the chain.
    if (other != section)
        (section->*move)(other);
    return empty();
}

// The last section gives an empty result, so a script can start at "firstComponent" and follow
// "next" until the name is empty.
int nextMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* section = targetOf<TclDocComponent>(object, objc, objv, 2, 2);
    return section ? nameOrEmpty(section->next) : TCL_ERROR;
}

int previousMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* section = targetOf<TclDocComponent>(object, objc, objv, 2, 2);
    // Likewise empty at the first section.
    return section ? nameOrEmpty(section->previous) : TCL_ERROR;
}

int owningStructureMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    auto* section = targetOf<TclDocComponent>(object, objc, objv, 2, 2);
    // Empty when the section's content is not a document structure.
    return section ? nameOrEmpty(section->structure()) : TCL_ERROR;
}

// Exactly {class, "new", name, structure}.
TclObject* componentFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    // Looked up before the section is made, so an unknown structure creates nothing. The new
    // section joins that structure's rows at once.
    TclDocStructure* structure = TclDocStructure::find(Tcl_GetString(objv[3]));
    if (!structure)
        return nullptr;
    return new TclDocComponent(cls, Tcl_GetString(objv[2]), structure);
}

} // namespace

// The tables are static, so the pointers handed to the two classes stay valid after this function
// returns. A null entry closes each of them, and new methods go before it.
void registerDocumentStructureClasses() {
    static const char* const supers[] = {"Object", nullptr};
    static const TclMethodEntry componentMethods[] = {
        {"uiName", uiNameMethod},
        {"indentation", indentationMethod},
        {"moveBefore", moveMethod<&FIRow::moveBefore>},
        {"moveBehind", moveMethod<&FIRow::moveBehind>},
        {"next", nextMethod},
        {"previous", previousMethod},
        {"structure", owningStructureMethod},
        {nullptr, nullptr},
    };
    // The member pointers in "load" and "edit" pick the instance of the shared handler.
    static const TclMethodEntry structureMethods[] = {
        {"diagram", diagramMethod},
        {"load", loadMethod<&DocStructure::load>},
        {"edit", loadMethod<&DocStructure::edit>},
        {"save", saveMethod},
        {"quit", quitMethod},
        {"findComponent", findComponentMethod},
        {"firstComponent", firstComponentMethod},
        {"lastComponent", lastComponentMethod},
        {nullptr, nullptr},
    };
    // Each factory checks its own word count: a section needs a name and a structure, a structure
    // only a name.
    TclDocComponent::tclClass = new TclClass("DocComponent", componentFactory, supers, componentMethods);
    TclDocStructure::tclClass = new TclClass("DocStructure", structureFactory, supers, structureMethods);
}
