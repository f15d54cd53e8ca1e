// The nine script classes of the type tables, their creation commands and
// their methods and attributes.
//
// Every method and attribute first checks that its object is of the class's
// native kind: "DbTypeTable new x" makes a plain object with no table behind
// it, and its methods fail with 316003 instead of reaching memory that is
// not there. A lookup fails whenever messages are pending after it, so the
// first lookup of a table whose load left messages fails even when it found
// an answer. Answer objects that their table still holds refuse "delete"
// (210095): the table returns them to later lookups.
#include "custom/TypeTableClasses.h"

#include "custom/NativeHold.h"
#include "custom/TclDbBindTab.h"
#include "custom/TclDbBinding.h"
#include "custom/TclDbType.h"
#include "custom/TclDbTypeTable.h"
#include "custom/TclLangType.h"
#include "custom/TclLangTypeTable.h"
#include "custom/TclStdType.h"
#include "custom/TclStdTypeTable.h"
#include "foundation/ExceptionHandler.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/CommandScope.h"
#include "script/TclClass.h"
#include "script/TclErrorStack.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

namespace {

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// The object as the class's native kind, or null after 316003 when it is a
// plain object that "new" made of the class, or 210037 when it is of another.
template <class Wrapper> Wrapper* nativeOf(TclObject* object) {
    auto* native = dynamic_cast<Wrapper*>(object);
    if (native)
        return native;
    if (object->objectClass() != nullptr && object->objectClass()->isA(Wrapper::tclClass))
        postMessage(ERROR, 316003) << tclToShown(object->name())
                                   << tclToShown(Wrapper::tclClass->name());
    else
        notOfClassError(object->name(), Wrapper::tclClass->name());
    return nullptr;
}

// A lookup method: {table, method, text}; the answer's name, or the empty
// result for a miss.
template <class Wrapper, auto lookUp>
int lookUpMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    Wrapper* table = nativeOf<Wrapper>(object);
    if (!table)
        return TCL_ERROR;
    if (objc != 3)
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    String text;
    if (!windowsText(objv[2], text))
        return TCL_ERROR;
    auto* answer = dynamic_cast<TclObject*>((table->*lookUp)(text));
    if (answer)
        Tcl_SetObjResult(interpreter(), answer->nameObj());
    else
        Tcl_ResetResult(interpreter());
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

int isStdTypeMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclStdTypeTable* table = nativeOf<TclStdTypeTable>(object);
    if (!table)
        return TCL_ERROR;
    if (objc != 3)
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    String type;
    if (!windowsText(objv[2], type))
        return TCL_ERROR;
    const int found = table->isStdType(type);
    Tcl_SetObjResult(interpreter(), Tcl_NewIntObj(found));
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

Tcl_Obj* valueOf(const String& text) {
    return newTclString(text);
}

Tcl_Obj* valueOf(int number) {
    return Tcl_NewIntObj(number);
}

// A read-only attribute: {object, attribute}.
template <class Wrapper, auto field>
int readOnlyAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    Wrapper* native = nativeOf<Wrapper>(object);
    if (!native)
        return TCL_ERROR;
    if (objc != 2)
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    Tcl_SetObjResult(interpreter(), valueOf(native->*field));
    return TCL_OK;
}

// A text attribute that a script may set: {object, attribute [value]}.
template <class Wrapper, auto field>
int textAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    Wrapper* native = nativeOf<Wrapper>(object);
    if (!native)
        return TCL_ERROR;
    if (objc == 3) {
        String value;
        if (!windowsText(objv[2], value))
            return TCL_ERROR;
        native->*field = value;
        Tcl_ResetResult(interpreter());
        return TCL_OK;
    }
    if (objc != 2)
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    Tcl_SetObjResult(interpreter(), valueOf(native->*field));
    return TCL_OK;
}

// "<Class>::createTable": a new, unloaded table.
template <class Wrapper>
int createTableCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    if (objc != 1) {
        wrongArgsError(Tcl_GetString(objv[0]), "");
        return reportMessagesToTcl();
    }
    Wrapper* table = Wrapper::create();
    Tcl_SetObjResult(interpreter(), table->nameObj());
    return commandHasErrors() ? reportMessagesToTcl() : TCL_OK;
}

template <class Wrapper>
void registerClass(const char* name, const char* superName, const TclMethodEntry* methods) {
    const char* const supers[] = {superName, nullptr};
    Wrapper::tclClass = new TclClass(name, TclObject::factory, supers, methods);
}

template <class Wrapper> void registerTable(const char* name, const TclMethodEntry* methods) {
    registerClass<Wrapper>(name, "LangTable", methods);
    const String command = String(name) + "::createTable";
    createProgramCommand(interpreter(), command.chars(), createTableCommand<Wrapper>, nullptr,
                         nullptr);
}

} // namespace

void registerTypeTableClasses() {
    // Once per interpreter: the program has one; each test makes its own.
    if (TclClass::find("LangTable", false))
        return;

    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
    static const TclMethodEntry bindingMethods[] = {
        {"binding", textAttribute<TclDbBinding, &DbBinding::binding>},
        {"format", textAttribute<TclDbBinding, &DbBinding::format>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    static const TclMethodEntry bindTabMethods[] = {
        {"getBinding", lookUpMethod<TclDbBindTab, &DbBindTab::getBinding>},
        {nullptr, nullptr},
    };
    static const TclMethodEntry dbTypeMethods[] = {
        {"name", readOnlyAttribute<TclDbType, &DbType::name>},
        {"shortName", readOnlyAttribute<TclDbType, &DbType::shortName>},
        {"stdTypeName", readOnlyAttribute<TclDbType, &DbType::stdTypeName>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    static const TclMethodEntry dbTypeTableMethods[] = {
        {"getType", lookUpMethod<TclDbTypeTable, &DbTypeTable::getType>},
        {"getTypeByStdTypeName", lookUpMethod<TclDbTypeTable, &DbTypeTable::getTypeByStdTypeName>},
        {nullptr, nullptr},
    };
    static const TclMethodEntry langTypeMethods[] = {
        {"name", readOnlyAttribute<TclLangType, &LangType::name>},
        {"shortName", readOnlyAttribute<TclLangType, &LangType::shortName>},
        {"stdTypeName", readOnlyAttribute<TclLangType, &LangType::stdTypeName>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    static const TclMethodEntry langTypeTableMethods[] = {
        {"getType", lookUpMethod<TclLangTypeTable, &TclLangTypeTable::getType>},
        {"getTypeByStdTypeName",
         lookUpMethod<TclLangTypeTable, &TclLangTypeTable::getTypeByStdTypeName>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    static const TclMethodEntry stdTypeMethods[] = {
        {"name", readOnlyAttribute<TclStdType, &StdType::name>},
        {"index1", readOnlyAttribute<TclStdType, &StdType::index1>},
        {"index2", readOnlyAttribute<TclStdType, &StdType::index2>},
        {"isArray", readOnlyAttribute<TclStdType, &StdType::isArray>},
        {"nrIndices", readOnlyAttribute<TclStdType, &StdType::nrIndices>},
        {"shortName", readOnlyAttribute<TclStdType, &StdType::shortName>},
        {"delete", deleteUnlessHeld},
        {nullptr, nullptr},
    };
    static const TclMethodEntry stdTypeTableMethods[] = {
        {"getType", lookUpMethod<TclStdTypeTable, &StdTypeTable::getType>},
        {"isStdType", isStdTypeMethod},
        {nullptr, nullptr},
    };

    const char* const objectSupers[] = {"Object", nullptr};
    new TclClass("LangTable", TclObject::factory, objectSupers, noMethods);
    registerClass<TclDbBinding>("DbBinding", "Object", bindingMethods);
    registerTable<TclDbBindTab>("DbBindTab", bindTabMethods);
    registerClass<TclDbType>("DbType", "Object", dbTypeMethods);
    registerTable<TclDbTypeTable>("DbTypeTable", dbTypeTableMethods);
    registerClass<TclLangType>("LangType", "Object", langTypeMethods);
    registerTable<TclLangTypeTable>("LangTypeTable", langTypeTableMethods);
    registerClass<TclStdType>("StdType", "Object", stdTypeMethods);
    registerTable<TclStdTypeTable>("StdTypeTable", stdTypeTableMethods);
}
