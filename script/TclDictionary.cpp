// The script class "Dictionary".
#include "script/TclDictionary.h"

#include "script/GarbageCollector.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <cstring>

// Implements a script object that maps text keys to text values, using the object's own attribute
// table as storage. Words from a script are converted to the system's text on the way in and back
// to Tcl's on the way out. Each method first checks that the object is a dictionary, then its word
// count, and only then touches the table. registerDictionaryClass ties the handlers and the
// factory to the class name, with GCObject as superclass, and the garbage collector reaches the
// entries through markReferences.
TclDictionary::~TclDictionary() {
    runDestructor(this);
}

// Keys are scanned besides what the base class marks, because a script may use an object's name as
// a key and that object must then stay alive.
void TclDictionary::markReferences(GCMarks& marked) {
    TclObject::markReferences(marked);
    DictIter<String, String> entries(attributes());
    for (Assoc<String, String>* entry = entries.first(); entry != nullptr; entry = entries.next()) {
        markNamesIn(marked, entry->key.chars());
    }
}

namespace {

using Entries = Dictionary<String, String>;
using EntryIter = DictIter<String, String>;
using Entry = Assoc<String, String>;

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// The dictionary behind a method call, or null after 210037.
TclDictionary* dictionaryOf(TclObject* object) {
    auto* dictionary = dynamic_cast<TclDictionary*>(object);
    if (dictionary == nullptr) {
        notOfClassError(object->name(), "Dictionary");
    }
    return dictionary;
}

// Gives the handlers one common error for a wrong number of words, with the code they return.
int wrongCount() {
    return TclError(210004).report();
}

// Clears the result so that a method with nothing to answer does not return text left by an
// earlier command.
int done() {
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

// Three words read an entry and four store one, so "d set k" answers the value and "d set k v"
// replaces it.
int dictionarySet(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3 && objc != 4) {
        return wrongCount();
    }
    std::vector<String> texts;
    // All words are converted before anything is stored, so a word that fails leaves the table as
    // it was.
    if (!windowsWords(objc - 2, objv + 2, texts))
        return TCL_ERROR;
    const String& key = texts[0];
    if (objc == 4) {
        dictionary->setAttribute(key, texts[1]);
        return done();
    }
    const String* value = dictionary->attribute(key);
    // A missing key gives an empty answer and no error, the same as a stored empty value; exists
    // tells the two apart.
    if (value == nullptr) {
        return done();
    }
    Tcl_SetObjResult(interpreter(), newTclString(*value));
    return TCL_OK;
}

int dictionaryUnset(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    String key;
    if (!windowsText(objv[2], key))
        return TCL_ERROR;
    dictionary->removeAttribute(key);
    return done();
}

// Removes at most one entry, the first in table order whose value is equal. With a and b both
// holding 1, one call removes one of them and the other stays; no match is no error.
int dictionaryUnsetValue(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    EntryIter entries(dictionary->attributes());
    for (Entry* entry = entries.first(); entry != nullptr; entry = entries.next()) {
        if (*entry->value == value) {
            // The key is copied because the entry it lives in goes away with the removal.
            String key = entry->key;
            dictionary->removeAttribute(key);
            // The walk ends here, so the iterator is not used after the table has changed.
            break;
        }
    }
    return done();
}

// The keys, the values, or both in turn, as a Tcl list in table order.
enum class Part { keys, values, pairs };

// The list is returned without a reference; the callers hand it straight to Tcl_SetObjResult,
// which takes one.
Tcl_Obj* listOf(TclDictionary* dictionary, Part part) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    EntryIter entries(dictionary->attributes());
    for (Entry* entry = entries.first(); entry != nullptr; entry = entries.next()) {
        // For pairs both tests hold, so each key is followed by its value, the form that contents
        // accepts back.
        if (part != Part::values) {
            Tcl_ListObjAppendElement(nullptr, list, newTclString(entry->key));
        }
        if (part != Part::keys) {
            Tcl_ListObjAppendElement(nullptr, list, newTclString(*entry->value));
        }
    }
    return list;
}

int dictionaryNames(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    Tcl_SetObjResult(interpreter(), listOf(dictionary, Part::keys));
    return TCL_OK;
}

int dictionaryValues(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    Tcl_SetObjResult(interpreter(), listOf(dictionary, Part::values));
    return TCL_OK;
}

// The words are the key variable, the value variable and the body; both variables are set in the
// caller before each run of the body.
int dictionaryForeach(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 5) {
        return wrongCount();
    }
    // The body may change the table; the walk then goes on over the slots
    // as they are, and key and value are taken before the body runs.
    EntryIter entries(dictionary->attributes());
    for (Entry* entry = entries.first(); entry != nullptr; entry = entries.next()) {
        Tcl_Obj* key = newTclString(entry->key);
        Tcl_Obj* value = newTclString(*entry->value);
        // The value needs a reference of its own, because it is not stored anywhere while the key
        // is set, and a failure there would leave it unfreed.
        Tcl_IncrRefCount(value);
        int code = setCallerVariable(objv[2], key);
        if (code == TCL_OK) {
            code = setCallerVariable(objv[3], value);
        }
        Tcl_DecrRefCount(value);
        if (code != TCL_OK) {
            return TCL_ERROR;
        }
        code = runLoopBody(objv[4]);
        // A break ends the walk and the method still succeeds; an error goes on to the caller with
        // its own code.
        if (code == TCL_BREAK) {
            break;
        }
        if (code != TCL_OK) {
            return code;
        }
    }
    return done();
}

int dictionaryExists(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    String key;
    if (!windowsText(objv[2], key))
        return TCL_ERROR;
    // The test is for presence, so a key that holds an empty value answers 1.
    bool exists = dictionary->attribute(key) != nullptr;
    Tcl_SetObjResult(interpreter(), Tcl_NewStringObj(exists ? "1" : "0", 1));
    return TCL_OK;
}

int dictionarySize(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    Tcl_SetObjResult(interpreter(),
                     Tcl_NewIntObj(static_cast<int>(dictionary->attributes().count())));
    return TCL_OK;
}

// Two words answer the entries as one flat list; a third word is such a list and replaces the
// whole contents.
int dictionaryContents(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclDictionary* dictionary = dictionaryOf(object);
    if (dictionary == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2 && objc != 3) {
        return wrongCount();
    }
    if (objc == 2) {
        Tcl_SetObjResult(interpreter(), listOf(dictionary, Part::pairs));
        return TCL_OK;
    }
    int count = 0;
    Tcl_Obj** words = nullptr;
    if (Tcl_ListObjGetElements(interpreter(), objv[2], &count, &words) != TCL_OK) {
        return TclError().report();
    }
    // A list such as {a 1 b} has a key without a value and is refused while the old entries are
    // still there.
    if (count % 2 != 0) {
        return TclError(210075).report();
    }
    // The pairs are read before the entries go: the list may be the text
    // of this very dictionary's contents.
    std::vector<String> pairs;
    if (!windowsWords(count, words, pairs)) {
        return TCL_ERROR;
    }
    // By now the list has been parsed, counted and converted, so none of those failures can cost
    // the old entries.
    dictionary->attributes().clear(2);
    // The count is even here, so pairs[i + 1] always exists: {a 1 b 2} is stored at i = 0 and i =
    // 2.
    for (int i = 0; i < count; i += 2) {
        dictionary->setAttribute(pairs[i], pairs[i + 1]);
    }
    return done();
}

// Exactly {class, "new"}; any other count posts 210049 (class name).
TclObject* dictionaryFactory(TclClass* cls, int objc, Tcl_Obj* const[]) {
    if (objc != 2) {
        (TclError(210049) << tclToShown(cls->name())).report();
        return nullptr;
    }
    return new TclDictionary(cls);
}

} // namespace

void registerDictionaryClass() {
    // This array and the method table carry no count; a null entry marks their end and must stay
    // last.
    static const char* const supers[] = {"GCObject", nullptr};
    static const TclMethodEntry methods[] = {
        {"set", dictionarySet},
        {"unset", dictionaryUnset},
        {"unsetValue", dictionaryUnsetValue},
        {"names", dictionaryNames},
        {"values", dictionaryValues},
        {"foreach", dictionaryForeach},
        {"exists", dictionaryExists},
        {"size", dictionarySize},
        {"contents", dictionaryContents},
        {nullptr, nullptr},
    };
    // The pointer is not kept here, since classes are looked up by name through TclClass::find.
    new TclClass("Dictionary", dictionaryFactory, supers, methods);
}
