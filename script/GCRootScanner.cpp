// The collector's roots as the interpreter's own records give them: see
// GCRootScanner.h for what is read and why.
//
// An older generation of the library kept every text it was assembling
// (command words after substitution, expression operands, array indexes) in
// parse buffers on one chain, and the collector read that chain. The present
// library keeps the same things as Tcl values in other places:
//  - a procedure's call frame keeps the words it was called with;
//  - the bytecode engine keeps, per running piece of bytecode, an operand
//    stack of values: the words of the command it is building or calling,
//    literals, results of bracketed commands, expression operands, array
//    indexes. Each piece that has called out to a command has its command
//    frame on the interpreter's chain, and that frame lies inside the
//    engine's per-piece record, whose operand stack follows the catch stack;
//  - an uncompiled evaluation puts the text of the command it runs on the
//    same chain.
// A coroutine has its own frames, command frames and stacks; while one runs,
// its caller's are parked in the coroutine's record.
//
// What is not covered: the words that an uncompiled evaluation has
// substituted while a later word of the same command is still being
// substituted (uncompiled are the texts that C code hands to Tcl_EvalEx and
// the scripts of variable and command traces, which Tcl runs that way; the
// program compiles its script file), the operands of a piece of bytecode
// while a variable trace that it set off runs (it does not put its frame on
// the chain then), and the variables of other interpreters. A word that is
// an object's own name value is protected all the same, by the collector's
// rule for name values held outside it, and so is an object whose method is
// running.

#include "script/GCRootScanner.h"

#include "script/GarbageCollector.h"
#include "script/TclInternals.h"
#include "script/TclObject.h"

#include <tclInt.h>
// tclInt.h comes first: tclCompile.h uses its types.
#include <tclCompile.h>

#include <cstddef>

namespace {

// The bytecode engine's record of one running piece of bytecode (private to
// the engine's source, stable through the 8.6 releases): the bytecode, the
// catch stack's top, the expansion list, the command frame it puts on the
// interpreter's chain when it calls out, and then the catch stack
// (maxExceptDepth slots) directly followed by the operand stack.
struct EngineRecord {
    ByteCode* codePtr;
    ptrdiff_t* catchTop;
    Tcl_Obj* auxObjList;
    CmdFrame cmdFrame;
    void* stack[1];
};

// How the library tells a coroutine's command: its delete procedure, learnt
// from a coroutine made for the purpose (null until learnt).
Tcl_CmdDeleteProc* coroutineDeleteProc = nullptr;
bool interpreterLearnt = false;

// What a value of type "cmdName" keeps: first of all the command that Tcl
// resolved its text to (the record is private to the library's source,
// stable through the 8.6 releases; read only to fetch ahead).
struct ResolvedCommandName {
    Command* command;
};

// The types of values whose text cannot hold a name, and of those whose
// parts are read one by one when they have no text yet.
struct ValueTypes {
    const Tcl_ObjType* list = Tcl_GetObjType("list");
    const Tcl_ObjType* dict = Tcl_GetObjType("dict");
    const Tcl_ObjType* commandName = Tcl_GetObjType("cmdName");
    const Tcl_ObjType* numbers[5] = {Tcl_GetObjType("int"), Tcl_GetObjType("wideInt"),
                                     Tcl_GetObjType("double"), Tcl_GetObjType("bignum"),
                                     Tcl_GetObjType("boolean")};

    bool isNumber(const Tcl_ObjType* type) const {
        for (const Tcl_ObjType* number : numbers) {
            if (number != nullptr && number == type) {
                return true;
            }
        }
        return false;
    }
};

const ValueTypes& valueTypes() {
    static const ValueTypes types;
    return types;
}

// One place where evaluation goes on: the innermost call frame, the
// innermost command frame and the execution environment whose stacks they
// use.
struct Context {
    CallFrame* frame;
    CmdFrame* commandFrame;
    ExecEnv* environment;
};

// The variable of a variable table's entry.
Var* variableOf(Tcl_HashEntry* entry) {
    return &reinterpret_cast<VarInHash*>(reinterpret_cast<char*>(entry) -
                                         offsetof(VarInHash, entry))
                ->var;
}

void markVariables(GCRootScanner& scanner, TclVarHashTable* table, bool isArray);

// A scalar's value, or an array's elements; links and undefined variables
// are passed over.
void markVariable(GCRootScanner& scanner, Var* variable, Tcl_Obj* elementName) {
    if (TclIsVarLink(variable)) {
        return;
    }
    if (TclIsVarArray(variable)) {
        if (variable->value.tablePtr != nullptr) {
            markVariables(scanner, variable->value.tablePtr, true);
        }
        return;
    }
    if (TclIsVarUndefined(variable)) {
        return;
    }
    scanner.markValue(variable->value.objPtr);
    if (elementName != nullptr) {
        scanner.markValue(elementName);
    }
}

// Every variable of a table; with isArray set, the table is an array's and
// the element names are scanned as well.
void markVariables(GCRootScanner& scanner, TclVarHashTable* table, bool isArray) {
    walkHashTable<5>(
        table->table,
        [&](Tcl_HashEntry* entry) {
            markVariable(scanner, variableOf(entry), isArray ? entry->key.objPtr : nullptr);
        },
        // The variable, its value, then the value's text; or, for the name
        // of a command, the command that Tcl resolved it to and the object
        // whose command it is.
        [](Tcl_HashEntry* entry, int stage) {
            Var* variable = variableOf(entry);
            if (stage == 5) {
                __builtin_prefetch(variable);
                __builtin_prefetch(entry);
                return;
            }
            if ((variable->flags & (VAR_ARRAY | VAR_LINK)) != 0 ||
                variable->value.objPtr == nullptr) {
                return;
            }
            Tcl_Obj* value = variable->value.objPtr;
            if (stage == 4) {
                __builtin_prefetch(value);
                return;
            }
            if (value->typePtr != valueTypes().commandName) {
                if (stage == 3) {
                    __builtin_prefetch(value->bytes);
                }
                return;
            }
            auto* resolved = static_cast<ResolvedCommandName*>(value->internalRep.twoPtrValue.ptr1);
            if (resolved == nullptr) {
                return;
            }
            if (stage == 3) {
                __builtin_prefetch(resolved);
            } else {
                prefetchCommandAhead(resolved->command, stage);
            }
        });
}

void markWords(GCRootScanner& scanner, int count, Tcl_Obj* const* words) {
    if (words == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        scanner.markValue(words[i]);
    }
}

// The frames of a context, innermost first, up to the global frame (whose
// variables are the global namespace's).
template <class Visit> void forEachFrame(Interp* interp, const Context& context, Visit visit) {
    for (CallFrame* frame = context.frame; frame != nullptr && frame != interp->rootFramePtr;
         frame = frame->callerPtr) {
        visit(frame);
    }
}

bool isCoroutineCommand(Command* command, CoroutineData*& coroutine) {
    if (coroutineDeleteProc == nullptr || command->deleteProc != coroutineDeleteProc) {
        return false;
    }
    coroutine = static_cast<CoroutineData*>(command->deleteData);
    return coroutine != nullptr && coroutine->cmdPtr == command;
}

// Every context: the current evaluation, then, while it runs inside a
// coroutine, the caller that resumed that coroutine (and so on outward),
// then every suspended coroutine.
template <class Visit>
void forEachContext(Interp* interp, const CompactList& suspended, Visit visit) {
    Context context{interp->framePtr, interp->cmdFramePtr, interp->execEnvPtr};
    for (;;) {
        visit(context);
        CoroutineData* coroutine = context.environment->corPtr;
        if (coroutine == nullptr) {
            break;
        }
        context = Context{coroutine->caller.framePtr, coroutine->caller.cmdFramePtr,
                          coroutine->callerEEPtr};
    }
    for (int i = 0; i < suspended.count(); ++i) {
        auto* coroutine = static_cast<CoroutineData*>(suspended[i]);
        visit(
            Context{coroutine->running.framePtr, coroutine->running.cmdFramePtr, coroutine->eePtr});
    }
}

// The stack segment of an environment that holds address, or null.
ExecStack* segmentHolding(ExecEnv* environment, void* address) {
    auto* word = static_cast<Tcl_Obj**>(address);
    for (ExecStack* segment = environment->execStackPtr; segment != nullptr;
         segment = segment->prevPtr) {
        if (word >= segment->stackWords && word < segment->endPtr) {
            return segment;
        }
    }
    return nullptr;
}

// Finds the last word in use of a stack allocation: the word before the
// next allocation's marker, or the segment's top when no allocation follows
// in the segment. Markers chain from the newest allocation to the oldest,
// and the command frames of one environment come innermost (newest) first,
// so one walk down the markers of a segment serves all its frames.
class AllocationEnds {
public:
    Tcl_Obj** lastWordAfter(ExecStack* segment, Tcl_Obj** start) {
        if (segment != segment_ || start > start_) {
            segment_ = segment;
            marker_ = segment->markerPtr;
            last_ = segment->tosPtr;
        }
        start_ = start;
        while (marker_ != nullptr && marker_ > start) {
            last_ = marker_ - 1;
            marker_ = reinterpret_cast<Tcl_Obj**>(*marker_);
        }
        return last_;
    }

private:
    ExecStack* segment_ = nullptr;
    Tcl_Obj** start_ = nullptr;
    Tcl_Obj** marker_ = nullptr;
    Tcl_Obj** last_ = nullptr;
};

// The operands on the stack of the piece of bytecode that put frame on the
// chain when it called out. A frame that does not lie in an engine record of
// the context's stacks is passed over.
void markOperands(GCRootScanner& scanner, CmdFrame* frame, ExecEnv* environment,
                  AllocationEnds& ends) {
    auto* record = reinterpret_cast<EngineRecord*>(reinterpret_cast<char*>(frame) -
                                                   offsetof(EngineRecord, cmdFrame));
    ExecStack* segment = segmentHolding(environment, record);
    if (segment == nullptr || record->codePtr != frame->data.tebc.codePtr) {
        return;
    }
    Tcl_Obj** first = reinterpret_cast<Tcl_Obj**>(&record->stack[record->codePtr->maxExceptDepth]);
    Tcl_Obj** last = ends.lastWordAfter(segment, reinterpret_cast<Tcl_Obj**>(record));
    if (first < segment->stackWords || last >= segment->endPtr) {
        return;
    }
    for (Tcl_Obj** operand = first; operand <= last; ++operand) {
        scanner.markValue(*operand);
    }
}

} // namespace

GCRootScanner::GCRootScanner(Tcl_Interp* interp, GCMarks& marked,
                             const std::function<void(TclObject*)>& objectFound)
    : interp_(interp), marked_(marked) {
    // The objects are many and the other commands few: the objects' walk
    // takes the coroutines along rather than making a second walk.
    TclObject::visitCommands(objectFound, [this](Tcl_Command token) {
        CoroutineData* coroutine = nullptr;
        if (isCoroutineCommand(reinterpret_cast<Command*>(token), coroutine) &&
            COR_IS_SUSPENDED(coroutine)) {
            suspendedCoroutines_.append(coroutine);
        }
    });
}

void GCRootScanner::markFrameVariables() {
    auto* interp = reinterpret_cast<Interp*>(interp_);
    forEachContext(interp, suspendedCoroutines_, [&](const Context& context) {
        forEachFrame(interp, context, [&](CallFrame* frame) {
            // Frames of "namespace eval" and the like have no locals of
            // their own.
            if ((frame->isProcCallFrame & FRAME_IS_PROC) == 0) {
                return;
            }
            if (frame->compiledLocals != nullptr) {
                for (int i = 0; i < frame->numCompiledLocals; ++i) {
                    markVariable(*this, &frame->compiledLocals[i], nullptr);
                }
            }
            if (frame->varTablePtr != nullptr) {
                markVariables(*this, frame->varTablePtr, false);
            }
        });
    });
}

namespace {

void markNamespace(GCRootScanner& scanner, Namespace* ns) {
    markVariables(scanner, &ns->varTable, false);
    Tcl_HashSearch search;
    for (Tcl_HashEntry* entry = Tcl_FirstHashEntry(&ns->childTable, &search); entry != nullptr;
         entry = Tcl_NextHashEntry(&search)) {
        markNamespace(scanner, static_cast<Namespace*>(Tcl_GetHashValue(entry)));
    }
}

} // namespace

void GCRootScanner::markNamespaceVariables() {
    markNamespace(*this, reinterpret_cast<Interp*>(interp_)->globalNsPtr);
}

void GCRootScanner::markWordsInProgress() {
    auto* interp = reinterpret_cast<Interp*>(interp_);
    forEachContext(interp, suspendedCoroutines_, [&](const Context& context) {
        forEachFrame(interp, context, [&](CallFrame* frame) {
            markWords(*this, frame->objc, frame->objv);
            if (frame->tailcallPtr != nullptr) {
                markValue(frame->tailcallPtr);
            }
        });
        AllocationEnds ends;
        for (CmdFrame* frame = context.commandFrame; frame != nullptr; frame = frame->nextPtr) {
            if (frame->type == TCL_LOCATION_BC || frame->type == TCL_LOCATION_PREBC) {
                markOperands(*this, frame, context.environment, ends);
                continue;
            }
            if (frame->type != TCL_LOCATION_EVAL && frame->type != TCL_LOCATION_SOURCE) {
                continue;
            }
            // An uncompiled evaluation: the text of the command it runs, or
            // the list it runs as a command.
            if (frame->cmd != nullptr && frame->len > 0) {
                markText(frame->cmd, frame->len);
            }
            if (frame->cmdObj != nullptr) {
                markValue(frame->cmdObj);
            }
        }
    });
}

void GCRootScanner::markValue(Tcl_Obj* value) {
    if (value == nullptr || markNameValue(marked_, value)) {
        return;
    }
    if (value->bytes != nullptr) {
        markText(value->bytes, value->length);
        return;
    }
    const Tcl_ObjType* type = value->typePtr;
    const ValueTypes& types = valueTypes();
    if (type == nullptr || types.isNumber(type)) {
        return;
    }
    // A list or dictionary built without text gets none made here: its
    // parts are read instead.
    if (type == types.list) {
        int count = 0;
        Tcl_Obj** elements = nullptr;
        if (Tcl_ListObjGetElements(nullptr, value, &count, &elements) == TCL_OK) {
            markWords(*this, count, elements);
        }
        return;
    }
    if (type == types.dict) {
        Tcl_DictSearch search;
        Tcl_Obj* key = nullptr;
        Tcl_Obj* entryValue = nullptr;
        int done = 1;
        if (Tcl_DictObjFirst(nullptr, value, &search, &key, &entryValue, &done) == TCL_OK) {
            for (; !done; Tcl_DictObjNext(&search, &key, &entryValue, &done)) {
                markValue(key);
                markValue(entryValue);
            }
            Tcl_DictObjDone(&search);
        }
        return;
    }
    // Internal values of the engine may have no text and no way to make
    // one; they hold no names.
    if (type->updateStringProc == nullptr) {
        return;
    }
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    markText(text, length);
}

void GCRootScanner::markText(const char* text, int length) {
    markNamesInTclText(marked_, text, length);
}

void GCRootScanner::learnInterpreter(Tcl_Interp* interp) {
    if (interpreterLearnt) {
        return;
    }
    interpreterLearnt = true;
    // A coroutine that yields at once, made under a name of the library's
    // own namespace and deleted again; nothing else of the interpreter
    // changes.
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    static const char probeName[] = "::tcl::GCRootScannerProbe";
    if (Tcl_Eval(interp, "::coroutine ::tcl::GCRootScannerProbe ::apply {{} ::yield}") == TCL_OK) {
        if (Tcl_Command token = Tcl_FindCommand(interp, probeName, nullptr, 0)) {
            auto* command = reinterpret_cast<Command*>(token);
            auto* coroutine = static_cast<CoroutineData*>(command->deleteData);
            if (command->deleteProc != nullptr && coroutine != nullptr &&
                coroutine->cmdPtr == command) {
                coroutineDeleteProc = command->deleteProc;
            }
            Tcl_DeleteCommandFromToken(interp, token);
        }
    }
    Tcl_RestoreInterpState(interp, state);
}
