/*
 * Holds a class of the model together, from its members and links to the size of its box and the
 * text of its matrix. Members are created in the class's own run and then linked to it.
 * detectAssocAndAccessors clears the visible flag of some of them, and calcSize and writeCDM pass
 * over hidden members, so detection has to come before both. A held size is not measured again,
 * nor is a matrix already marked as written put out twice.
 */
#include "reveng/REClass.h"

#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "context/NodeConoFact.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "graphics/GrWDevice.h"
#include "reveng/REAttrib.h"
#include "reveng/REComponentWriting.h"
#include "reveng/REConn.h"
#include "reveng/RECreation.h"
#include "reveng/REDefaults.h"
#include "reveng/REDiagram.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REMeasuring.h"
#include "reveng/REMethod.h"

#include <vector>

namespace {
using AttribLink = RELink<REClass, REAttrib, &REClass::reAttribSet, &REAttrib::reClass>;
using MethodLink = RELink<REClass, REMethod, &REClass::reMethodSet, &REMethod::reClass>;
using StartLink = RELink<REClass, REConn, &REClass::assocStartSet, &REConn::start>;
using EndLink = RELink<REClass, REConn, &REClass::assocEndSet, &REConn::end>;
using GenLink = RELink<REClass, REGen, &REClass::genSet, &REGen::super>;
using CloneLink = RELink<REClass, REClass, &REClass::clonedBySet, &REClass::cloneOf>;
} // namespace

REClass::REClass(REDiagram* diagram) : REComp(diagram) {}

REClass::~REClass() {
    // The run's index is left here, while the object is still a whole class. The labels go later,
    // in the base destructor, where labelsChanged no longer reaches this class's version and so
    // cannot touch the index.
    if (reDiagram)
        reDiagram->unindexClass(this);
    setCloneOf(nullptr);
    CloneLink::clear(this);
    StartLink::clear(this);
    EndLink::clear(this);
    MethodLink::clear(this);
    AttribLink::clear(this);
    GenLink::clear(this);
    RELink<REClass, REGrClass, &REClass::grClassSet, &REGrClass::cl>::clear(this);
    // As the generalization's own destruction: every slot goes, the one
    // nearest an end first, so a run destroyed from its last class finds
    // each in the super class's list at once.
    while (superGenSet.count() > 0) {
        // The slot is dropped before the generalization is touched, so the list shrinks by one
        // each turn and the loop ends.
        REGen* gen = superGenSet.last();
        superGenSet.removeLast();
        gen->derivedSet.removeNearEnd(this);
    }
}

const std::type_info& REClass::typeInfo() const {
    return typeid(REClass);
}

void* REClass::castTo(const std::type_info& type) {
    return RTTI::castThrough<REClass, REComp>(this, type);
}

String REClass::kindTag() const {
    return "clss";
}

int REClass::kindCode() const {
    return 1;
}

// The run's class index follows the labels, so it is refreshed on every change of them; a class in
// no run has no index to refresh.
void REClass::labelsChanged() {
    if (reDiagram)
        reDiagram->reindexClass(this);
}

REAttrib* REClass::addAttrib(const String& text, const String& section) {
    // The new attribute joins the same run as its class. With an empty text it gets no label, and
    // so no name or type from one, but it still becomes a member.
    REAttrib* attrib = RECreation<REAttrib, REDiagram*>::create(reDiagram);
    if (text.length() > 0)
        attrib->setLabel("name_type", text);
    attrib->section = section;
    addReAttrib(attrib);
    return attrib;
}

REMethod* REClass::addMethod(const String& text, const String& section) {
    REMethod* method = RECreation<REMethod, REDiagram*>::create(reDiagram);
    if (text.length() > 0)
        method->setLabel("name_type", text);
    method->section = section;
    addReMethod(method);
    return method;
}

REGen* REClass::addGeneralization(REClass* superClass, int overlapping) {
    if (!superClass)
        return nullptr;
    // The search goes through the super class's list: if B and then C are put under A with flag 0,
    // C joins the generalization made for B, while C with flag 1 gets one of its own. A null super
    // class gives null and creates nothing.
    for (int i = 0; i < superClass->genSet.count(); ++i) {
        REGen* gen = superClass->genSet[i];
        if (gen->overlapping == overlapping) {
            gen->addDerived(this);
            return gen;
        }
    }
    REGen* gen = RECreation<REGen, REDiagram*>::create(reDiagram);
    gen->overlapping = overlapping;
    gen->addDerived(this);
    gen->setSuper(superClass);
    return gen;
}

String REClass::getName() {
    if (RELabel* label = findLabel("name"))
        return label->value();
    return uniqueId();
}

// The front end's methods may destroy members, this class or others: each
// member is visited only while it, and this class, still live.
void REClass::detectAssocAndAccessors() {
    const auto self = watch();
    auto visit = [&](auto& members, auto decide) {
        std::vector<
            std::pair<std::remove_reference_t<decltype(*members[0])>*, std::shared_ptr<const bool>>>
            list;
        // The members are copied first, each with its own life flag, because a callback that
        // destroys members would shift the list under a running index.
        for (int i = 0; i < members.count(); ++i)
            list.emplace_back(members[i], members[i]->watch());
        for (auto& [member, live] : list) {
            if (!*live)
                continue;
            const int answer = decide(member);
            // This test comes before anything else is touched. When the class itself is gone,
            // false also stops the caller from going on to the attributes, which would be read
            // from a destroyed object.
            if (!*self)
                return false;
            // A member may be destroyed while it answers, so its flag is read again before the
            // write. Members are only hidden here; one hidden earlier is not shown again.
            if (answer && *live)
                member->visible = 0;
            if (commandHasErrors())
                return false;
        }
        return true;
    };
    if (!visit(reMethodSet, [](REMethod* m) { return m->isAccessor(); }))
        return;
    visit(reAttribSet, [](REAttrib* a) { return a->isAssocAttr(); });
}

namespace {
struct FontMeasures {
    float height;
    float lead;
    float desc;
    float maxChar;
};

FontMeasures measuresOf(const FontSpec& font) {
    GrWDevice& device = reDevice();
    FontMeasures m;
    m.height = device.fontHeight(font);
    // Leading is the ascent with it less the ascent without: 12 and 10 give 2. A negative
    // difference, as 9 and 10 would give, counts as 0, so that it cannot shrink the box.
    m.lead = device.fontAscent(font) - device.fontAscentNoLeading(font);
    m.desc = device.fontMaxDescent(font) - device.fontDescent(font);
    if (m.lead < 0)
        m.lead = 0;
    if (m.desc < 0)
        m.desc = 0;
    m.maxChar = device.maxCharWidth(font);
    return m;
}

// One compartment of visible members: the widest with a character to
// spare, and their heights, or one empty line when none is visible.
template <class Member>
void addCompartment(const CVList<Member>& members, const FontMeasures& n, float& w, float& h) {
    // Both w and h carry on from the caller's values: w only grows, and h is added to, so that the
    // compartments stack.
    bool any = false;
    for (int i = 0; i < members.count(); ++i) {
        Member* member = members[i];
        if (!member->visible)
            continue;
        any = true;
        member->calcSize();
        const float mw = static_cast<float>(member->width) + n.maxChar;
        if (mw > w)
            w = mw;
        h += static_cast<float>(member->height);
    }
    if (!any)
        h += n.height;
    // One more line is added in either case: with a line of 14, two visible members of 12 add 12 +
    // 12 + 14 = 38, and an empty compartment adds 14 + 14 = 28.
    h += n.height;
}
} // namespace

void REClass::calcSize() {
    if (measured())
        return;
    registerCadFacts();
    const NodeConoFact* fact = CompKnowledgeDB::findNodeFact("cad_class");
    // The width of the "cad_class" node fact is the least width of the box; without the fact the
    // texts alone decide.
    float w = fact ? static_cast<float>(fact->width) : 0;
    const FontMeasures b = measuresOf(reBoldFont());
    const FontMeasures n = measuresOf(reNormalFont());
    float nw = 0;
    // Stands in for the name's height when there is no "name" label; a label's own height replaces
    // it below.
    float h = b.height;
    if (RELabel* label = findLabel("name")) {
        label->calcSize();
        nw = static_cast<float>(label->width) + b.maxChar;
        h = static_cast<float>(label->height);
    }
    h += b.height;
    h += 3;
    h += b.lead;
    h += b.desc;
    if (nw > w)
        w = nw;
    // The folded size is taken before the members are added. Since w never shrinks afterwards, the
    // open box is at least as wide as the folded one.
    foldedWidth = w;
    foldedHeight = h;
    addCompartment(reAttribSet, n, w, h);
    h += 3;
    h += n.lead;
    h += n.desc;
    addCompartment(reMethodSet, n, w, h);
    h += n.lead;
    h += n.desc;
    // A width above 0 is what measured() looks for, so the size counts as held only from here on.
    width = w;
    height = h;
}

int REClass::writeCDM(std::ostream& out) {
    if (written)
        return 0;
    // The mark is set before the early returns, so a class that puts out nothing, because matrices
    // are off or no member is visible, also counts as written.
    markWritten();
    if (REDefaults::NoCDM)
        return 0;
    auto visibleFrom = [](const auto& members, int from) {
        for (int i = from; i < members.count(); ++i)
            if (members[i]->visible)
                return true;
        return false;
    };
    if (!visibleFrom(reAttribSet, 0) && !visibleFrom(reMethodSet, 0))
        return 0;
    // The members' rows name their matrix by the class's uniqueId, so the variable made here has
    // to be that same id. The matrix is started through the run, so the class must be in one.
    const String var = uniqueId();
    if (const int answer = reDiagram->writeNew(out, "CDM", var, getName()))
        return answer;
    for (int i = 0; i < reAttribSet.count(); ++i) {
        REAttrib* attrib = reAttribSet[i];
        if (!attrib->visible)
            continue;
        // The line break goes only to a member with a visible one after it in its own list. For
        // visible, hidden, visible the suffixes are "\n" and ""; for visible, hidden the first
        // already gets "". The last attribute gets none even when methods follow.
        if (const int answer = attrib->writeRow(out, visibleFrom(reAttribSet, i + 1) ? "\n" : ""))
            return answer;
    }
    for (int i = 0; i < reMethodSet.count(); ++i) {
        REMethod* method = reMethodSet[i];
        if (!method->visible)
            continue;
        if (const int answer = method->writeRow(out, visibleFrom(reMethodSet, i + 1) ? "\n" : ""))
            return answer;
    }
    out << "$" << var << " save\n";
    return 0;
}

int REClass::writeLabels(std::ostream& out, const String& var) {
    // Without stop, a label's non-zero answer does not keep the later ones from being written, and
    // the result is 0 in any case.
    REComponentWriting::labels(this, out, var, false);
    return 0;
}

int REClass::writeProps(std::ostream& out, const String& var) {
    // "is_folded" is held back from the property lines; all other properties are written.
    REComponentWriting::properties(this, out, var, false, "is_folded");
    return 0;
}

void REClass::addReAttrib(REAttrib* attrib) {
    AttribLink::add(this, attrib);
}
void REClass::removeReAttrib(REAttrib* attrib) {
    AttribLink::remove(this, attrib);
}
void REClass::addReMethod(REMethod* method) {
    MethodLink::add(this, method);
}
void REClass::removeReMethod(REMethod* method) {
    MethodLink::remove(this, method);
}
void REClass::addAssocStart(REConn* conn) {
    StartLink::add(this, conn);
}
void REClass::removeAssocStart(REConn* conn) {
    StartLink::remove(this, conn);
}
void REClass::addAssocEnd(REConn* conn) {
    EndLink::add(this, conn);
}
void REClass::removeAssocEnd(REConn* conn) {
    EndLink::remove(this, conn);
}
void REClass::addGen(REGen* gen) {
    GenLink::add(this, gen);
}
void REClass::removeGen(REGen* gen) {
    GenLink::remove(this, gen);
}
void REClass::addSuperGen(REGen* gen) {
    // The generalization makes this link, so the call is handed to it instead of changing
    // superGenSet here.
    gen->addDerived(this);
}
void REClass::removeSuperGen(REGen* gen) {
    gen->removeDerived(this);
}
void REClass::setCloneOf(REClass* original) {
    // A null original only detaches the clone, as the destructor does.
    CloneLink::set(this, original);
}
void REClass::addClonedBy(REClass* clone) {
    CloneLink::add(this, clone);
}
void REClass::removeClonedBy(REClass* clone) {
    CloneLink::remove(this, clone);
}
