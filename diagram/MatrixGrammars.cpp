/*
 * Reads attribute, operation and parameter lines typed as text into model components and puts the
 * lines together again. The parsers work on their own copy of the position and write it back on
 * success, so a failed call leaves the caller's position alone. Given a matrix, or the build flag,
 * they also find or create the row or cell, store the text in its first label and attach item
 * references by offset; otherwise they merely check. An operation's parameters are kept in cells
 * of its row, and composeText() merges them back in.
 */
#include "diagram/MatrixGrammars.h"

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/FIRow.h"
#include "context/ClientContext.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/ItemFact.h"
#include "context/LabelFact.h"
#include "diagram/ClassDefMatrix.h"
#include "diagram/LabToken.h"
#include "diagram/QualSpec.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/SubString.h"
#include "repository/Phase.h"
#include "repository/PhaseVersion.h"

#include <cstring>

namespace {

bool remains(const String& text, unsigned position) {
    // A null character counts as the end of the text even before length() is reached.
    return position < text.length() && text[position] != '\0';
}

String cut(const String& text, unsigned from, unsigned to) {
    return from < to ? String(text.chars() + from, static_cast<int>(to - from)) : String();
}

// Appends what cut() would give, without making it a string first.
void appendCut(TextAssembly& output, const String& text, unsigned from, unsigned to) {
    if (from >= to)
        return;
    const auto length = static_cast<int>(strnlen(text.chars() + from, to - from));
    output += text(Range(static_cast<int>(from), length));
}

void deleteItemRefs(FILabel* label) {
    // Each delete has to take the reference out of itemRefs, or the loop would not end.
    while (!label->itemRefs.isEmpty())
        delete label->itemRefs[label->itemRefs.count() - 1];
}

// The scope of the item type in the label's fact of the component's type;
// 3 when there is none.
int scopeOf(const FIComponent* component, const FILabel* label, const char* itemType) {
    const CompFact* fact = CompKnowledgeDB::findFact(component->type);
    const LabelFact* labelFact = fact ? fact->labelFacts.find(label->type) : nullptr;
    const ItemFact* item = labelFact ? labelFact->itemFacts.find(itemType) : nullptr;
    return item ? item->scope : 3;
}

void setFlag(FIComponent* component, const char* name, bool on) {
    // Off is the absence of the property, not a stored 0.
    if (on)
        component->setProperty(name, "1");
    else
        component->removeProperty(name);
}

FILabel* firstLabel(FIComponent* component) {
    return component && !component->labels.isEmpty() ? component->labels[0] : nullptr;
}

} // namespace

// Reads one row: marks, name, ": type" and "= value", each optional, though something must be
// read. Returns 0 and moves position on success, -1 otherwise. With build set, component()
// supplies the object to fill; when it gives null, nothing is stored and the row still counts as
// read.
int OmtAttrParser::parse(const String& text, unsigned& position, int build) {
    unsigned w = position;
    bool derived = false, classFeature = false, key = false;
    // Passes repeat until one finds no mark, so the marks may come in any order. For "$/" the
    // first pass takes $, the second /, and the third finds nothing and ends the loop.
    for (bool any = allowMarks != 0; any;) {
        any = false;
        for (auto [mark, flag] : {std::pair{'/', &derived}, std::pair{'$', &classFeature}, std::pair{'*', &key}}) {
            LabPunctuation token(1, mark);
            if (token.parse(text, w) == 0)
                *flag = any = true;
        }
    }
    LabIdent name(1), type(1), value(1, "\n");
    bool nameRead = false, typeRead = false, valueRead = false;
    if (remains(text, w))
        nameRead = name.parse(text, w) == 0;
    if (remains(text, w)) {
        LabPunctuation colon(1, ':');
        // A colon with nothing behind it is accepted as no type; one followed by something that
        // does not read as a type fails the whole row.
        if (colon.parse(text, w) == 0 && remains(text, w)) {
            if (type.parse(text, w) != 0)
                return -1;
            typeRead = true;
        }
    }
    if (remains(text, w)) {
        LabPunctuation equals(1, '=');
        if (equals.parse(text, w) == 0 && remains(text, w))
            valueRead = value.parse(text, w) == 0;
    }
    // Consuming nothing is a failure, which keeps callers that loop over rows from standing still.
    if (w == position)
        return -1;
    if (build) {
        FIComponent* c = component(nameRead ? name.compactText(text) : String());
        if (FILabel* l = firstLabel(c)) {
            // The old references point into the old text, so they go before it is replaced.
            deleteItemRefs(l);
            l->setValue(cut(text, position, w));
            // References count from the start of the label's text. For "/age:int" at position 6
            // the name starts at 7 and the type at 11, giving offsets 1 and 5.
            const int start = static_cast<int>(position);
            if (nameRead)
                addNameRef(l, qualifier(), name.start - start, name.length);
            if (typeRead)
                new FICompItemRef(l, "cl", scopeOf(c, l, "cl"), type.start - start, type.length);
        }
        if (c) {
            setFlag(c, "is_class_feature", classFeature);
            setFlag(c, "is_derived", derived);
            setFlag(c, "key", key);
            if (valueRead) {
                String initial = value.text(text);
                if (const int lineFeed = initial.indexOf('\n'); lineFeed >= 0)
                    initial.truncate(static_cast<unsigned>(lineFeed));
                c->setProperty("initial_value", initial);
            } else {
                c->removeProperty("initial_value");
            }
        }
    }
    position = w;
    return 0;
}

void OmtAttrParser::composeText(TextAssembly& output, FIComponent* component) {
    if (const FILabel* l = firstLabel(component))
        output += l->value;
}

void OmtAttrParser::addNameRef(FILabel* label, const QualSpec& qualifier, int begin, int length) {
    qualifier.newItemRef(label, "de", begin, length);
}

int MtxClassAttr::parse(const String& text, unsigned& position, ReuseMatrix* given, FIRow*) {
    // Kept for component() and qualifier(), which the base parser calls while building; without a
    // matrix nothing is built.
    matrix = given;
    return OmtAttrParser::parse(text, position, given != nullptr);
}

FIComponent* MtxClassAttr::component(const String& name) {
    return matrix ? matrix->findOrCreateRow("attribute", name, "de") : nullptr;
}

QualSpec MtxClassAttr::qualifier() { return QualSpec(diagramFileItem(matrix)); }

bool MtxClassOper::marksOn() {
    // Without a current phase the variable's base value applies.
    String tool;
    if (const ClientContext* context = ClientContext::existing()) {
        const PhaseVersion version = context->currentPhase();
        if (PhaseVersion_proxy* v = version.proxy()) {
            v->ensureLoaded();
            if (Phase_proxy* phase = v->phase.proxy()) {
                phase->ensureLoaded();
                tool = phase->type;
            }
        }
    }
    static const String name("K5_show_visibility");
    const K5Var* variable = globalEnvironment().findForTool(name, tool);
    return variable && variable->value == "1";
}

int MtxClassOper::parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow*) {
    const bool marks = marksOn();
    unsigned w = position;
    char mark = 0;
    if (marks)
        for (const char c : {'+', '#', '-'}) {
            LabPunctuation token(1, c);
            if (token.parse(text, w) == 0) {
                mark = c;
                break;
            }
        }
    const unsigned m = mark ? 1 : 0;
    bool classFeature = false, nameRead = false;
    LabIdent name(1);
    if (remains(text, w)) {
        LabPunctuation dollar(1, '$');
        classFeature = dollar.parse(text, w) == 0;
    }
    if (remains(text, w))
        nameRead = name.parse(text, w) == 0;
    const String compact = nameRead ? name.compactText(text) : String();
    ReuseRow* row = nullptr;
    ReuseRow* cursorBefore = nullptr;
    if (matrix) {
        // A lone character is accepted and builds nothing.
        if (compact.length() == 0 && text.length() - position == 1) {
            position = w;
            return 0;
        }
        cursorBefore = matrix->rowCursor;
        row = matrix->findOrCreateRow("method", compact, "pe");
    }
    MtxParamList parameters;
    bool withParameters = false;
    if (remains(text, w))
        withParameters = parameters.parse(text, w, matrix, row) == 0;
    LabIdent returnType(1);
    bool returnRead = false;
    if (withParameters && remains(text, w)) {
        LabPunctuation colon(1, ':');
        if (colon.parse(text, w) == 0 && remains(text, w)) {
            if (returnType.parse(text, w) != 0)
                return -1;
            returnRead = true;
        }
    }
    LabConstraint abstract(1, "abstract");
    if (remains(text, w))
        abstract.parse(text, w);
    if (!mark && w == position) {
        // A line that is not read leaves no row of its own behind.
        if (matrix && matrix->rowCreated) {
            // rowCreated tells a new row from one that was there before, which must stay. The
            // cursor goes back so that it does not refer to the deleted row.
            delete row;
            matrix->rowCursor = cursorBefore;
        }
        return -1;
    }
    if (!matrix) {
        position = w;
        return 0;
    }
    const unsigned from = position + m;
    String stored;
    if (withParameters) {
        // The label keeps neither the mark nor the parameters, which live in cells.
        // "+run(a:int):bool" at position 0 has from 1, openPos 4 and closePos 10, so "run(" and
        // "):bool" are stored as "run():bool". With no closing bracket the text ends at the
        // opening one.
        stored = cut(text, from, static_cast<unsigned>(parameters.openPos) + 1);
        if (parameters.closePos >= 0)
            stored += cut(text, static_cast<unsigned>(parameters.closePos), w);
    } else {
        stored = cut(text, from, w);
    }
    setFlag(row, "is_class_feature", classFeature);
    setFlag(row, "has_parmlist", withParameters);
    setFlag(row, "is_abstract", abstract.matched != 0);
    // Public is stored as no property at all. A line without a mark leaves the access as it was.
    if (marks && mark == '#')
        row->setProperty("method_access", "Protected");
    else if (marks && mark == '-')
        row->setProperty("method_access", "Private");
    else if (marks && mark == '+')
        row->removeProperty("method_access");
    FILabel* l = firstLabel(row);
    // Unchanged text keeps its references; the flags above are set either way.
    if (l && !(stored == l->value)) {
        deleteItemRefs(l);
        l->setValue(stored);
        const int start = static_cast<int>(from);
        if (nameRead)
            new FICompItemRef(l, "pe", diagramFileItem(matrix), name.start - start, name.length);
        if (returnRead) {
            // The return type shifts left by the parameters taken out. In "+run(a:int):bool" it
            // starts at 12; minus the 5 characters of "a:int" and minus from, which is 1, that
            // gives 6, its place in "run():bool".
            const int parametersLength = parameters.closePos - parameters.openPos - 1;
            new FICompItemRef(l, "cl", scopeOf(row, l, "cl"), returnType.start - parametersLength - start,
                              returnType.length);
        }
    }
    position = w;
    return 0;
}

void MtxClassOper::composeText(TextAssembly& output, FIRow* row, bool marks) {
    if (marks) {
        static const String methodAccess("method_access");
        const FIProperty* access = row->findProperty(methodAccess);
        const String level = access ? access->value : String();
        // No access or Public shows +; a level that is none of the three shows no mark.
        output += level.length() == 0 || level == "Public" ? "+"
                  : level == "Protected"                   ? "#"
                  : level == "Private"                     ? "-"
                                                           : "";
    }
    const FILabel* l = firstLabel(row);
    if (!l)
        return;
    const String& shown = l->value;
    const int open = shown.indexOf('(');
    if (open < 0) {
        output += shown;
        return;
    }
    // The reverse of storing: "run():bool" with one cell "a:int" is written as "run(a:int):bool".
    appendCut(output, shown, 0, static_cast<unsigned>(open) + 1);
    appendParameters(output, row);
    appendCut(output, shown, static_cast<unsigned>(open) + 1, shown.length());
}

void MtxClassOper::appendParameters(TextAssembly& output, FIRow* row) {
    // No separator is added, since a parameter's stored text includes the comma after it.
    for (FICell* cell = row->firstCell(); cell; cell = cell->next)
        if (const FILabel* l = firstLabel(cell))
            output += l->value;
}

// A list fails only when its opening bracket is missing; without a closing one it still returns 0,
// and closePos is not set here.
int MtxParamList::parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) {
    unsigned w = position;
    LabPunctuation open(0, '(');
    if (open.parse(text, w) != 0)
        return -1;
    openPos = static_cast<int>(w) - 1;
    // Each further round needs a comma to have been read, so the loop keeps moving on. A parameter
    // that fails leaves w where it was.
    while (remains(text, w)) {
        MtxOperParam parameter;
        if (parameter.parse(text, w, matrix, row) != 0 || !parameter.moreFollows)
            break;
    }
    if (remains(text, w)) {
        LabPunctuation close(1, ')');
        if (close.parse(text, w) == 0)
            closePos = close.start;
    }
    position = w;
    return 0;
}

int MtxOperParam::parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) {
    unsigned w = position;
    LabIdent name(1), type(1);
    bool typeRead = false;
    if (remains(text, w) && name.parse(text, w) != 0)
        return -1;
    if (remains(text, w)) {
        LabPunctuation colon(1, ':');
        // Unlike an operation's return type, an unreadable type here does not fail the parse; it
        // just gets no reference.
        if (colon.parse(text, w) == 0 && remains(text, w))
            typeRead = type.parse(text, w) == 0;
    }
    if (remains(text, w)) {
        LabPunctuation comma(1, ',');
        moreFollows = comma.parse(text, w) == 0;
    }
    auto* reuseRow = rttiCast<ReuseRow>(row);
    if (matrix && reuseRow) {
        ReuseCell* cell = reuseRow->findOrCreateCell("parameter", name.compactText(text), "de");
        FILabel* a = firstLabel(cell);
        const String stored = cut(text, position, w);
        if (a && !(stored == a->value)) {
            deleteItemRefs(a);
            a->setValue(stored);
            const int start = static_cast<int>(position);
            if (name.start >= 0)
                new FICompItemRef(a, "de", scopeOf(cell, a, "de"), name.start - start, name.length);
            if (typeRead)
                new FICompItemRef(a, "cl", scopeOf(cell, a, "cl"), type.start - start, type.length);
        }
    }
    position = w;
    return 0;
}
