// The script class "List".
#include "script/TclList.h"

#include "script/GarbageCollector.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <cstring>

// Implements the script class "List" as native handlers over heap-allocated texts that the TclList
// owns. registerListClass binds the handlers to their method words, and listFactory makes the
// objects. A handler first gets its list through listOf and checks the word count, then converts
// its words before it changes an element, so a call refused for its words leaves the list as it
// was. readIndex only reads a position; the range check is left to the handler. Success ends
// either with a result set or with done(), which empties it.
TclList::~TclList() {
    // This must run here and not wait for the base destructor: the script's destructor may still
    // call list methods, and listOf's dynamic_cast finds a TclList only until this destructor has
    // finished. The base destructor does not run the method a second time.
    runDestructor(this);
    elements_.deleteAll();
}

void TclList::markReferences(GCMarks& marked) {
    TclObject::markReferences(marked);
    // The elements lie wherever they were made, and so do the objects they
    // name: each is fetched a few elements ahead, a step further at each
    // stage (the string, its text, then the search for the object it names),
    // so that a long list is not read one wait at a time.
    const int count = elements_.count();
    for (int i = 0; i < count; ++i) {
        // Element 20, for example, is fetched at i = 5 and its text at i = 8, then its stages 4 to
        // 1 follow at i = 10, 13, 16 and 19, before it is marked at i = 20. Each step reads what
        // the one before it fetched, so the distances must keep this order.
        if (i + 15 < count) {
            __builtin_prefetch(elements_[i + 15]);
        }
        if (i + 12 < count) {
            __builtin_prefetch(elements_[i + 12]->buffer());
        }
        for (int stage = 4; stage >= 1; --stage) {
            if (i + 3 * stage - 2 < count) {
                prefetchNamedObject(elements_[i + 3 * stage - 2]->chars(), stage);
            }
        }
        markNamesIn(marked, elements_[i]->chars());
    }
}

namespace {

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// The list behind a method call, or null after 210037.
TclList* listOf(TclObject* object) {
    // The object's real C++ type decides, not its script class, because the handlers go on to use
    // the TclList's own elements.
    auto* list = dynamic_cast<TclList*>(object);
    if (list == nullptr) {
        notOfClassError(object->name(), "List");
    }
    return list;
}

// Both bounds are inclusive, and objc counts the object's name and the method word: 3 to 4 words
// mean one or two arguments.
bool wordCountIs(int objc, int least, int most) {
    return objc >= least && objc <= most;
}

int wrongCount() {
    return TclError(210005).report();
}

int outOfRange() {
    return TclError(210006).report();
}

// "end" is the last element; any other word is read as a Tcl integer
// (Tcl's own message becomes the error when it is not one).
int readIndex(TclList* list, Tcl_Obj* word, int& index) {
    if (std::strcmp(Tcl_GetString(word), "end") == 0) {
        // On an empty list this gives -1. No range is checked here, so callers must refuse
        // negative positions themselves, as they also must for a negative integer read below.
        index = list->elements().count() - 1;
        return TCL_OK;
    }
    if (Tcl_GetIntFromObj(interpreter(), word, &index) != TCL_OK) {
        return TclError().report();
    }
    return TCL_OK;
}

// Ends a call that answers nothing. The reset matters because converting words or running a loop
// body may have left a result that the script would otherwise receive.
int done() {
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

int listInsert(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    // New texts go to the front, so inserting a and then b gives the order b, a.
    list->elements().insertAt(0, new String(value));
    return done();
}

int listAppend(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    list->elements().append(new String(value));
    return done();
}

int listRemove(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (!wordCountIs(objc, 3, 4)) {
        return wrongCount();
    }
    int first = 0;
    if (readIndex(list, objv[2], first) != TCL_OK) {
        return TCL_ERROR;
    }
    // With one index the range is that single element. Both ends are included: "remove 1 2" on {a
    // b c d} leaves {a d}.
    int last = first;
    if (objc == 4 && readIndex(list, objv[3], last) != TCL_OK) {
        return TCL_ERROR;
    }
    // Together these tests ensure 0 <= first <= last < count before deleteRange. They also refuse
    // "end" on an empty list (-1) and a reversed pair such as 2 1.
    if (first < 0 || first > last || last >= list->elements().count()) {
        return outOfRange();
    }
    list->elements().deleteRange(first, last);
    return done();
}

int listRemoveValue(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    String value;
    if (!windowsText(objv[2], value))
        return TCL_ERROR;
    CVList<String>& elements = list->elements();
    // Only the first equal element goes: removing a from {a b a} leaves {b a}. A value that is not
    // in the list is no error.
    for (int i = 0; i < elements.count(); ++i) {
        if (*elements[i] == value) {
            elements.deleteAt(i);
            break;
        }
    }
    return done();
}

int listContents(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (!wordCountIs(objc, 2, 3)) {
        return wrongCount();
    }
    CVList<String>& elements = list->elements();
    if (objc == 2) {
        // The new list object is unshared, as Tcl requires for appending, and is a valid list from
        // the start, so the appends need no interpreter for an error message.
        Tcl_Obj* result = Tcl_NewListObj(0, nullptr);
        for (int i = 0; i < elements.count(); ++i) {
            Tcl_ListObjAppendElement(nullptr, result, newTclString(*elements[i]));
        }
        Tcl_SetObjResult(interpreter(), result);
        return TCL_OK;
    }
    int count = 0;
    Tcl_Obj** words = nullptr;
    if (Tcl_ListObjGetElements(interpreter(), objv[2], &count, &words) != TCL_OK) {
        return TclError().report();
    }
    // All words are converted before the old elements are deleted. A word that cannot be converted
    // therefore leaves the list whole rather than half replaced.
    std::vector<String> replacement;
    if (!windowsWords(count, words, replacement)) {
        return TCL_ERROR;
    }
    elements.deleteAll();
    for (const String& text : replacement) {
        elements.append(new String(text));
    }
    return done();
}

int listIndex(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (!wordCountIs(objc, 2, 4)) {
        return wrongCount();
    }
    // Without an index the call answers the first element, which on an empty list is out of range
    // like any other position.
    int index = 0;
    if (objc >= 3 && readIndex(list, objv[2], index) != TCL_OK) {
        return TCL_ERROR;
    }
    CVList<String>& elements = list->elements();
    if (index < 0 || index >= elements.count()) {
        return outOfRange();
    }
    if (objc == 4) {
        String value;
        // Writing replaces the text of an existing element. A position equal to the count is
        // already refused above, so this form cannot lengthen the list.
        if (!windowsText(objv[3], value))
            return TCL_ERROR;
        *elements[index] = value;
        return done();
    }
    Tcl_SetObjResult(interpreter(), newTclString(*elements[index]));
    return TCL_OK;
}

int listForeach(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 4) {
        return wrongCount();
    }
    // The count is read again before each step: elements the body adds are
    // visited too.
    for (int i = 0; i < list->elements().count(); ++i) {
        // The variable receives a new Tcl value made from the element, so a body that assigns to
        // it leaves the list unchanged.
        if (setCallerVariable(objv[2], newTclString(*list->elements()[i])) != TCL_OK) {
            return TCL_ERROR;
        }
        int code = runLoopBody(objv[3]);
        if (code == TCL_BREAK) {
            break;
        }
        // An error or a return from the body ends the loop and reaches the caller with its code
        // and result untouched; only a normal end or a break goes on to done().
        if (code != TCL_OK) {
            return code;
        }
    }
    return done();
}

int listEmpty(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    Tcl_SetObjResult(interpreter(), Tcl_NewStringObj(list->elements().count() == 0 ? "1" : "0", 1));
    return TCL_OK;
}

int listLength(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    Tcl_SetObjResult(interpreter(), Tcl_NewIntObj(list->elements().count()));
    return TCL_OK;
}

enum class SearchMode { exact, glob, regexp };

int listSearch(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (!wordCountIs(objc, 3, 4)) {
        return wrongCount();
    }
    // With three words the argument is the pattern even when it reads "-exact"; an option is
    // recognised only when a pattern follows it.
    SearchMode mode = SearchMode::glob;
    Tcl_Obj* pattern = objv[2];
    if (objc == 4) {
        const char* word = Tcl_GetString(objv[2]);
        if (std::strcmp(word, "-exact") == 0) {
            mode = SearchMode::exact;
        } else if (std::strcmp(word, "-glob") == 0) {
            mode = SearchMode::glob;
        } else if (std::strcmp(word, "-regexp") == 0) {
            mode = SearchMode::regexp;
        } else {
            return (TclError(210076) << tclToShown(objv[2])).report();
        }
        pattern = objv[3];
    }
    // Converted in every mode, although only the exact search compares with it, so a pattern that
    // fails here ends a glob or regexp search too.
    String exactPattern;
    if (!windowsText(pattern, exactPattern))
        return TCL_ERROR;
    CVList<String>& elements = list->elements();
    int found = -1;
    // The loop stops at the first match: "search c*" on {ab cd ce} answers 1. No match answers -1,
    // which is a normal result and not an error.
    for (int i = 0; i < elements.count() && found < 0; ++i) {
        if (mode == SearchMode::exact) {
            if (*elements[i] == exactPattern) {
                found = i;
            }
            continue;
        }
        // Glob and regexp matching work on Tcl's strings, so the element is converted back. The
        // reference taken here lets the release below free the value on each turn.
        Tcl_Obj* element = newTclString(*elements[i]);
        Tcl_IncrRefCount(element);
        int match = mode == SearchMode::glob
                        ? Tcl_StringMatch(Tcl_GetString(element), Tcl_GetString(pattern))
                        : Tcl_RegExpMatchObj(interpreter(), element, pattern);
        Tcl_DecrRefCount(element);
        // Tcl_RegExpMatchObj answers -1 for a pattern it cannot compile, and its message becomes
        // the error. The pattern is compiled only when an element is tried, so on an empty list it
        // is not checked.
        if (match < 0) {
            return TclError().report();
        }
        if (match > 0) {
            found = i;
        }
    }
    Tcl_SetObjResult(interpreter(), Tcl_NewIntObj(found));
    return TCL_OK;
}

// Byte order: the first differing byte decides, and a text that begins a
// longer one comes first.
int compareElements(const String* a, const String* b) {
    return std::strcmp(a->chars(), b->chars());
}

int listSort(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclList* list = listOf(object);
    if (list == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    list->elements().sort(compareElements);
    return done();
}

// Exactly {class, "new"}; any other count posts 210049 (class name).
TclObject* listFactory(TclClass* cls, int objc, Tcl_Obj* const[]) {
    // A list takes no name from the script, unlike TclObject::factory, which requires one as a
    // third word.
    if (objc != 2) {
        (TclError(210049) << tclToShown(cls->name())).report();
        return nullptr;
    }
    return new TclList(cls);
}

} // namespace

void registerListClass() {
    static const char* const supers[] = {"GCObject", nullptr};
    // Static, so the table outlives this call whatever the class keeps of it. The pair of nulls
    // ends it and must stay last.
    static const TclMethodEntry methods[] = {
        {"insert", listInsert},           {"append", listAppend},     {"remove", listRemove},
        {"removeValue", listRemoveValue}, {"contents", listContents}, {"index", listIndex},
        {"foreach", listForeach},         {"empty", listEmpty},       {"length", listLength},
        {"search", listSearch},           {"sort", listSort},         {nullptr, nullptr},
    };
    new TclClass("List", listFactory, supers, methods);
}
