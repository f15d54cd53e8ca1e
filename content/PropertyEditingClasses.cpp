// The Tcl classes "PIProperty", "PIPropItemRef" and "PIPropInfo": their
// constructors, their methods and their registration.
//
// Unless a method says otherwise it fails when messages are pending after
// its native operation. The loads and the save fail exactly when the
// operation answers -1; the readers of fields never fail.
#include "content/PropertyEditingClasses.h"

#include <cstring>

#include "content/RecordMethods.h"
#include "content/TclPIPropInfo.h"
#include "content/TclPIPropItemRef.h"
#include "content/TclPIProperty.h"
#include "orb/ORB_object.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclORB_Object.h"
#include "orb/tcl/TclReferenceHelpers.h"
#include "orb/tcl/TclResultHelpers.h"
#include "repository/Item.h"
#include "repository/ItemProperties.h"
#include "repository/PropertyObject.h"
#include "repository/tcl/ContentMethods.h"
#include "repository/tcl/Item_tcl.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

namespace {

// Reported by setScope and by the reference factory for a word that is not in scopeWords.
constexpr int badScopeWord = 210054;

// The scope words of the references, by code.
const char* const scopeWords[] = {"scopePhase", "scopeSystem", "scopeFile", "noScope"};
// Doubles as the last index of scopeWords: both conversions below take their bounds from it, so
// the array and this constant must change together.
constexpr int noScope = 3;

// The code of a scope word: 0 to 3, or -1 for no scope word.
int scopeCode(const char* word) {
    // The match is exact, case included: "scopeFile" gives 2, while "scopefile" gives -1.
    for (int code = 0; code <= noScope; ++code)
        if (std::strcmp(word, scopeWords[code]) == 0)
            return code;
    return -1;
}

// Codes 0 to 2 index the array and everything else reads as "noScope", so a stray code such as 7
// or -1 cannot index outside it.
const char* scopeWord(int code) {
    return code >= 0 && code < noScope ? scopeWords[code] : scopeWords[noScope];
}

// The class the wrapper of an item takes when no class is registered for
// the item's own class name.
TclClass* itemWrapperClass() {
    return Item_tcl::tclClass();
}

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// The empty result; fails with messages pending.
int emptyUnlessPending() {
    // Cleared first, so that a result the operation left in the interpreter is not taken for the
    // method's own.
    Tcl_ResetResult(interpreter());
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

// The empty result, or the failure of an operation that answered -1.
int emptyUnlessFailed(int answer) {
    Tcl_ResetResult(interpreter());
    return answer == -1 ? TCL_ERROR : TCL_OK;
}

// The Tcl name of a model object when it is a script object, else null.
template <class T> Tcl_Obj* scriptName(T* object) {
    // A cross cast: the model class and TclObject are separate bases of the wrapper, so only the
    // object's dynamic type can tell. A null object gives null too, which lets callers pass a
    // failed search straight in.
    auto* script = dynamic_cast<TclObject*>(object);
    return script ? script->nameObj() : nullptr;
}

// The list of the Tcl names of the list's script objects, in list order.
template <class T> int nameList(const CVList<T>& list) {
    // Objects made without a Tcl wrapper are skipped, so the list can be shorter than the native
    // one.
    Tcl_Obj* names = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < list.count(); ++i)
        if (Tcl_Obj* name = scriptName(list[i]))
            Tcl_ListObjAppendElement(nullptr, names, name);
    Tcl_SetObjResult(interpreter(), names);
    return TCL_OK;
}

// The object's name, or the empty result for none.
int nameOrEmpty(Tcl_Obj* name) {
    // Without a name the result is reset explicitly, or an earlier one would be returned as the
    // answer.
    if (name)
        Tcl_SetObjResult(interpreter(), name);
    else
        Tcl_ResetResult(interpreter());
    return TCL_OK;
}

// The Tcl class name of each wrapper.
template <class T> const char* classNameOf();
// Only these specialisations have a body; targetOf for another wrapper needs one added here, with
// the name that its class is registered under.
template <> const char* classNameOf<TclPIPropInfo>() {
    return "PIPropInfo";
}
template <> const char* classNameOf<TclPIProperty>() {
    return "PIProperty";
}
template <> const char* classNameOf<TclPIPropItemRef>() {
    return "PIPropItemRef";
}

// The object a method was called on as a T, with a word count from `least`
// to `most`; null after the message.
template <class T>
T* targetOf(TclObject* object, int objc, Tcl_Obj* const objv[], int least, int most) {
    // The class is checked before the word count. Counts include the object and the method word,
    // so a method without arguments passes 2, and callers may index objv up to `least` - 1 once
    // this returns non-null.
    auto* target = dynamic_cast<T*>(object);
    if (!target) {
        notOfClassError(object->name(), classNameOf<T>());
        return nullptr;
    }
    if (objc < least || objc > most) {
        wrongArgsError(object->name(), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return target;
}

// The reader of a text field of the model class M, which never fails.
template <class T, class M, String M::*field>
int textMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // The field is a template argument, so one body serves each plain text reader and another one
    // needs only a table entry. The cast selects the model base that the member pointer belongs
    // to.
    T* target = targetOf<T>(object, objc, objv, 2, 2);
    if (!target)
        return TCL_ERROR;
    setTclResult(static_cast<M*>(target)->*field);
    return TCL_OK;
}

// --- "PIPropInfo" -----------------------------------------------------------

TclPIPropInfo* contextOf(TclObject* object, int objc, Tcl_Obj* const objv[], int words) {
    return targetOf<TclPIPropInfo>(object, objc, objv, words, words);
}

// The object of a read, load or edit: the reference of the named wrapper,
// as a property object, else as item properties. 0, or -1 after the message.
int sourceOf(Tcl_Obj* word, PropertyObject& asObject, ItemProperties& asItemProperties) {
    TclObject* named = TclObject::find(Tcl_GetString(word), true);
    if (!named)
        return -1;
    ORB_object reference;
    if (getObjectReference(named, reference) != 0)
        return -1;
    // The property object is tried first, so a reference that fits both forms is used as that, and
    // asItemProperties then stays nil.
    asObject = PropertyObject(reference);
    if (asObject.isNil())
        asItemProperties = ItemProperties(reference);
    // Reached for a reference of another class and for a nil one alike; the message names the
    // wrapper's class, or an empty text when it has none.
    if (asObject.isNil() && asItemProperties.isNil()) {
        TclClass* cls = named->objectClass();
        notOfClassError(cls ? cls->name() : "", "PropertyObject or ItemProperties");
        return -1;
    }
    return 0;
}

// read, load and edit: the native operation of whichever form the argument
// takes.
template <class Load>
int loadMethod(TclObject* object, int objc, Tcl_Obj* const objv[], Load load) {
    // The three words are the object, the method and the source. Both the context and the source
    // are settled before the operation runs, so a bad argument leaves what the context holds
    // untouched.
    TclPIPropInfo* context = contextOf(object, objc, objv, 3);
    if (!context)
        return TCL_ERROR;
    PropertyObject asObject;
    ItemProperties asItemProperties;
    if (sourceOf(objv[2], asObject, asItemProperties) != 0)
        return TCL_ERROR;
    // After sourceOf at least one handle is set, and the nil test picks it. The callers pass
    // generic lambdas, so each branch compiles to the overload for its own handle type.
    return emptyUnlessFailed(asObject.isNil() ? load(*context, asItemProperties)
                                              : load(*context, asObject));
}

int quitMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 2);
    if (!context)
        return TCL_ERROR;
    // This empties the context but does not destroy the script object, which can load or edit
    // again.
    context->quit();
    return emptyUnlessPending();
}

// The script word "read" means loadCopy: the properties are added to those held as created copies,
// so a later save writes them as new.
int readMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return loadMethod(object, objc, objv,
                      [](PIPropInfo& c, const auto& source) { return c.loadCopy(source); });
}

// Unlike "read", this replaces what the context holds, and unsaved changes go with it.
int loadPropertiesMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return loadMethod(object, objc, objv,
                      [](PIPropInfo& c, const auto& source) { return c.load(source); });
}

int editMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return loadMethod(object, objc, objv,
                      [](PIPropInfo& c, const auto& source) { return c.edit(source); });
}

int saveMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 2);
    if (!context)
        return TCL_ERROR;
    // A failed save keeps every change, so the script can call it again on the same context.
    return emptyUnlessFailed(context->save());
}

int findPropertyMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 3);
    String property;
    // The order of the tests matters: objv[2] is known to exist only after contextOf has accepted
    // the word count.
    if (!context || !windowsText(objv[2], property))
        return TCL_ERROR;
    // The messages are checked before the name is used. A property that is merely missing is no
    // error here and gives the empty result.
    Tcl_Obj* name = scriptName(context->findProperty(property));
    if (commandHasErrors())
        return TCL_ERROR;
    return nameOrEmpty(name);
}

int getPropertyMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 3);
    String property;
    if (!context || !windowsText(objv[2], property))
        return TCL_ERROR;
    // A missing property and one with an empty value look the same to the script; findProperty
    // tells them apart.
    return returnString(context->getProperty(property));
}

int changePropertyMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 4);
    String property;
    String value;
    if (!context || !windowsText(objv[2], property) || !windowsText(objv[3], value))
        return TCL_ERROR;
    // An empty value removes the property here, unlike the "value" method of the property itself,
    // which stores the empty text.
    context->changeProperty(property, value);
    return emptyUnlessPending();
}

int removePropertyMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 3);
    String property;
    if (!context || !windowsText(objv[2], property))
        return TCL_ERROR;
    context->removeProperty(property);
    return emptyUnlessPending();
}

int propertiessMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropInfo* context = contextOf(object, objc, objv, 2);
    if (!context)
        return TCL_ERROR;
    // Destroyed properties do not appear: they leave this list, and their deletion records go only
    // to the changed ones.
    return nameList(context->properties);
}

// Exactly {class, "new"}.
TclObject* propInfoFactory(TclClass* cls, int objc, Tcl_Obj* const[]) {
    // The words are the class and "new"; further arguments are refused rather than ignored.
    if (objc != 2) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    const String name = TclGCObject::generateName(cls->name());
    return new TclPIPropInfo(cls, name.chars());
}

// --- "PIProperty" -----------------------------------------------------------

TclPIProperty* propertyOf(TclObject* object, int objc, Tcl_Obj* const objv[], int least, int most) {
    return targetOf<TclPIProperty>(object, objc, objv, least, most);
}

int valueMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIProperty* property = propertyOf(object, objc, objv, 2, 3);
    if (!property)
        return TCL_ERROR;
    // Two words read the value and three set it.
    if (objc == 2) {
        setTclResult(property->value);
        return TCL_OK;
    }
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    // Setting a different value also marks the references inside it modified and cuts their names
    // again, so names read earlier by the script may be out of date.
    property->setValue(value);
    // Success is reported without asking for pending messages, unlike in changeProperty.
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

int itemRefssMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIProperty* property = propertyOf(object, objc, objv, 2, 2);
    if (!property)
        return TCL_ERROR;
    return nameList(property->itemRefs);
}

// Exactly {class, "new", context, name, value}.
TclObject* propertyFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 5) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    TclPIPropInfo* context = TclPIPropInfo::find(Tcl_GetString(objv[2]));
    String property;
    String value;
    // The context and both texts are settled before anything is made, so a failure here adds no
    // property to the context.
    if (!context || !windowsText(objv[3], property) || !windowsText(objv[4], value))
        return nullptr;
    const String name = TclGCObject::generateName(cls->name());
    return new TclPIProperty(cls, name.chars(), context, property, value);
}

// --- "PIPropItemRef" --------------------------------------------------------

TclPIPropItemRef* refOf(TclObject* object, int objc, Tcl_Obj* const objv[], int least, int most) {
    return targetOf<TclPIPropItemRef>(object, objc, objv, least, most);
}

int scopeMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropItemRef* ref = refOf(object, objc, objv, 2, 2);
    if (!ref)
        return TCL_ERROR;
    setTclResult(scopeWord(ref->scope));
    return TCL_OK;
}

int setScopeMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropItemRef* ref = refOf(object, objc, objv, 3, 3);
    if (!ref)
        return TCL_ERROR;
    // The word is decoded before the reference is touched, so an unknown one leaves the scope and
    // the change state as they were.
    const int code = scopeCode(Tcl_GetString(objv[2]));
    if (code < 0)
        return TclError(badScopeWord).report();
    ref->setScope(code);
    return emptyUnlessPending();
}

// nameBegin and nameLength: with two words the position as "%d", with three
// the setter; a word that is no integer fails with Tcl's own error.
int positionMethod(TclObject* object, int objc, Tcl_Obj* const objv[], int PIPropItemRef::*field,
                   void (PIPropItemRef::*set)(int)) {
    // One body serves both positions: `field` is what the reader shows, and `set` is the setter
    // that goes with it, so the two arguments must name the same position.
    TclPIPropItemRef* ref = refOf(object, objc, objv, 2, 3);
    if (!ref)
        return TCL_ERROR;
    if (objc == 2) {
        Tcl_SetObjResult(interpreter(), Tcl_NewIntObj(ref->*field));
        return TCL_OK;
    }
    int position = 0;
    // A word that is no integer returns before the setter runs, so the old position stays.
    if (intArgument(objv[2], position) != 0)
        return TCL_ERROR;
    (ref->*set)(position);
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

int nameBeginMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return positionMethod(object, objc, objv, &PIPropItemRef::nameBegin,
                          &PIPropItemRef::setNameBegin);
}

int nameLengthMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return positionMethod(object, objc, objv, &PIPropItemRef::nameLength,
                          &PIPropItemRef::setNameLength);
}

// Never fails: after a refused find the nil item is still named.
int itemMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropItemRef* ref = refOf(object, objc, objv, 2, 2);
    if (!ref)
        return TCL_ERROR;
    // Reading the item is not always passive: while the context edits an object, resolveItem may
    // create the named item in the project. Outside an edit it returns the item already known,
    // which may be nil.
    const ORB_object item = objectReference(ref->resolveItem());
    if (returnObject(item, itemWrapperClass()) != 0)
        setTclResult(getObjectWrapperName(item, itemWrapperClass()));
    return TCL_OK;
}

int owningPropertyMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPIPropItemRef* ref = refOf(object, objc, objv, 2, 2);
    if (!ref)
        return TCL_ERROR;
    // A reference that its load could not give to a property has a null pointer here and yields
    // the empty result.
    return nameOrEmpty(scriptName(ref->property));
}

// {class, "new", property, type [scope [nameBegin [nameLength]]]}.
TclObject* itemRefFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // Four words are the class, "new", the property and the type; seven add the scope and both
    // positions. The upper limit also keeps the index into `positions` below 2.
    if (objc < 4 || objc > 7) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    TclPIProperty* property = TclPIProperty::find(Tcl_GetString(objv[2]));
    if (!property)
        return nullptr;
    // A reference made by a script without a scope word gets 1, "scopeSystem", not the 3 that the
    // field itself starts with.
    int scope = 1;
    // The scope is assigned inside the test, and only when the word is given; otherwise the
    // default above stands.
    if (objc > 4 && (scope = scopeCode(Tcl_GetString(objv[4]))) < 0) {
        TclError(badScopeWord).report();
        return nullptr;
    }
    // With both at -1 the name covers the whole value. Word 5 fills positions[0], the begin, and
    // word 6 fills positions[1], the length; giving only word 5 leaves the stretch running to the
    // end of the value.
    int positions[2] = {-1, -1};
    for (int i = 5; i < objc; ++i) {
        if (intArgument(objv[i], positions[i - 5]) != 0)
            return nullptr;
    }
    // Holds the type word, objv[3], in spite of its name.
    String item;
    if (!windowsText(objv[3], item))
        return nullptr;
    const String name = TclGCObject::generateName(cls->name());
    // Made only after every word has been accepted, so a failed call leaves the property without a
    // half-built reference.
    return new TclPIPropItemRef(cls, name.chars(), property, item, scope, positions[0],
                                positions[1]);
}

} // namespace

void registerPropertyEditingClasses() {
    // The supers and the method tables are static, so they outlive this call, and each ends with a
    // null entry that marks its end.
    static const char* const supers[] = {"Object", nullptr};
    static const TclMethodEntry propertyMethods[] = {
        {"name", textMethod<TclPIProperty, PIProperty, &PIProperty::name>},
        {"value", valueMethod},
        {"itemRefss", itemRefssMethod},
        {nullptr, nullptr}};
    static const TclMethodEntry itemRefMethods[] = {
        {"type", textMethod<TclPIPropItemRef, PIPropItemRef, &PIPropItemRef::type>},
        {"scope", scopeMethod},
        {"nameBegin", nameBeginMethod},
        {"nameLength", nameLengthMethod},
        {"spacedName", textMethod<TclPIPropItemRef, PIPropItemRef, &PIPropItemRef::spacedName>},
        {"name", textMethod<TclPIPropItemRef, PIPropItemRef, &PIPropItemRef::name>},
        {"item", itemMethod},
        {"setScope", setScopeMethod},
        {"property", owningPropertyMethod},
        {nullptr, nullptr},
    };
    static const TclMethodEntry propInfoMethods[] = {
        {"quit", quitMethod},
        {"read", readMethod},
        {"load", loadPropertiesMethod},
        {"edit", editMethod},
        {"save", saveMethod},
        {"findProperty", findPropertyMethod},
        {"getProperty", getPropertyMethod},
        {"changeProperty", changePropertyMethod},
        {"removeProperty", removePropertyMethod},
        {"propertiess", propertiessMethod},
        {nullptr, nullptr},
    };
    // The names given here must agree with classNameOf, whose texts appear in the errors for an
    // object of the wrong class.
    TclPIProperty::tclClass = new TclClass("PIProperty", propertyFactory, supers, propertyMethods);
    TclPIPropItemRef::tclClass =
        new TclClass("PIPropItemRef", itemRefFactory, supers, itemRefMethods);
    TclPIPropInfo::tclClass = new TclClass("PIPropInfo", propInfoFactory, supers, propInfoMethods);
}

void installContentMethods() {
    // The table is filled by position, so this order has to follow the order of its fields. It
    // hands over method bodies that are compiled on the content side, such as propertyDiffs of the
    // Tcl class "PropertyObject".
    contentMethods = {propertyDiffsMethod, itemPropertyDiffsMethod, loadRowDataMethod,
                      renameRefsMethod};
}
