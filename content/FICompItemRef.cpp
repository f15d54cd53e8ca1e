// Item references inside label texts: how they are qualified, how they find
// their items and declarations, how an item rename rewrites the label text,
// and their record.
#include "content/FICompItemRef.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "content/FIFileInfo.h"
#include "content/FILabel.h"
#include "content/ItemChange.h"
#include "content/NameStretch.h"
#include "foundation/CharacterClass.h"
#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamOperators.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/File.h"
#include "repository/Item.h"
#include "repository/Project.h"
#include "repository/WorkItem.h"

namespace {

// The proxy of the handle with its image loaded (a failed load leaves its
// messages and the fields as they were), or null for a nil handle.
template <class H> auto* loaded(const H& handle) {
    auto* proxy = handle.proxy();
    if (proxy)
        proxy->guardAccess();
    return proxy;
}

// The item of the file that the diagram is a version of; nil when unknown.
Item fileItemOf(const Diagram& diagram) {
    // Walks diagram to file to item and loads each image before reading the next handle from it. A
    // nil handle on the way gives a nil item instead of a null access.
    const Diagram_proxy* version = loaded(diagram);
    const File_proxy* file = version ? loaded(version->file) : nullptr;
    return file ? file->item : Item();
}

} // namespace

FICompItemRef::FICompItemRef(const FICompItemRef& other)
    : FIPart(other), labelId(other.labelId), qualifyingRefId(other.qualifyingRefId),
      initialType(other.initialType), scope(other.scope), qualItem(other.qualItem), nameBegin(other.nameBegin),
      nameLength(other.nameLength), spacedName(other.spacedName), name(other.name), item(other.item) {}

FICompItemRef& FICompItemRef::operator=(const FICompItemRef& other) {
    // Overwrites record fields only: label, qualifyingRef and qualifiedRefs of the target stay, so
    // its list memberships remain in step with its pointers.
    if (this != &other) {
        FIPart::operator=(other);
        labelId = other.labelId;
        qualifyingRefId = other.qualifyingRefId;
        initialType = other.initialType;
        scope = other.scope;
        qualItem = other.qualItem;
        nameBegin = other.nameBegin;
        nameLength = other.nameLength;
        spacedName = other.spacedName;
        name = other.name;
        item = other.item;
    }
    return *this;
}

FICompItemRef::FICompItemRef(const FICompItemRef& destroyed, Deletion) : FICompItemRef(destroyed) {
    // Written directly rather than through setState, so the change rule does not run for a record;
    // the entry in the changed list is made by hand below.
    state = 2;
    if (destroyed.fileInfo)
        destroyed.fileInfo->changedItemRefs.append(this);
}

FICompItemRef::FICompItemRef(FIFileInfo* fileInfo, const CompItemRef& handle, int copy)
    : FIPart(fileInfo, identifierOf(handle), copy) {
    // Without a file info there is no index, label or change list to enter, so the fields keep
    // their defaults.
    if (!fileInfo)
        return;
    fileInfo->itemRefIndex.add(this);
    FILabel* found = nullptr;
    if (CompItemRef_proxy* image = loaded(handle)) {
        qualifyingRefId = identifierOf(image->qualifyingRef);
        qualItem = image->qualItem;
        // Kept even when the label is not found, so the reference still says which label it
        // belongs to.
        labelId = identifierOf(image->label);
        initialType = image->initialType;
        scope = fromItemScope(image->initialScope);
        nameBegin = image->nameBegin;
        nameLength = image->nameLength;
        spacedName = image->spacedName;
        name = withoutSpace(spacedName);
        item = image->item;
        found = fileInfo->findLabel(image->label);
    }
    if (found) {
        found->itemRefs.append(this);
        label = found;
        // Follows the label actually found, so identifier and pointer agree even if the lookup
        // returns a label with another identifier.
        labelId = found->id;
    } else {
        fileInfo->unattached.append(this);
    }
    // The base constructor has set the state. A state other than 0 has to be matched by an entry
    // in the changed list, because the destructor removes the reference from there in that case.
    if (state != 0) {
        fileInfo->changedItemRefs.append(this);
        if (!qualItem.isNil())
            carryQualItem(handle);
    }
}

FICompItemRef::FICompItemRef(FILabel* label, const String& itemType, int scope, int nameBegin, int nameLength)
    : FIPart(label->fileInfo, "CompItemRef"), initialType(itemType), scope(scope), nameBegin(nameBegin),
      nameLength(nameLength) {
    // The label is dereferenced without a test in all three forms, so callers must pass one.
    joinLabel(label);
}

FICompItemRef::FICompItemRef(FILabel* label, const String& itemType, const Item& qualifyingItem, int nameBegin,
                             int nameLength)
    : FIPart(label->fileInfo, "CompItemRef"), initialType(itemType), qualItem(qualifyingItem),
      nameBegin(nameBegin), nameLength(nameLength) {
    // The scope stays at its default 3: the item qualifies the name, so no lookup scope applies.
    joinLabel(label);
}

FICompItemRef::FICompItemRef(FILabel* label, const String& itemType, FICompItemRef* qualifying, int nameBegin,
                             int nameLength)
    : FIPart(label->fileInfo, "CompItemRef"), initialType(itemType), nameBegin(nameBegin),
      nameLength(nameLength) {
    // A null qualifier is allowed and gives an unqualified reference with scope 3. No cycle check
    // is needed, since nothing can be qualified by an object still under construction.
    if (qualifying) {
        qualifyingRef = qualifying;
        qualifyingRefId = qualifying->id;
        scope = qualifying->scope;
        qualifying->qualifiedRefs.append(this);
    }
    joinLabel(label);
}

void FICompItemRef::joinLabel(FILabel* newLabel) {
    labelId = newLabel->id;
    // Must precede recomputeName, which cuts the name out of the text of this label.
    label = newLabel;
    newLabel->itemRefs.append(this);
    if (fileInfo) {
        fileInfo->changedItemRefs.append(this);
        fileInfo->itemRefIndex.add(this);
    }
    recomputeName();
}

FICompItemRef::~FICompItemRef() {
    leaveQualifier();
    // The copy outlives the clearing, because the same references are needed again below to be
    // marked. Their pointers are cut even during an unload, so none of them keeps the address of a
    // destroyed qualifier.
    const CVList<FICompItemRef> qualified = qualifiedRefs;
    qualifiedRefs.clear();
    for (int i = 0; i < qualified.count(); ++i)
        qualified[i]->qualifyingRef = nullptr;
    if (label)
        label->itemRefs.remove(this);
    if (!fileInfo)
        return;
    fileInfo->itemRefIndex.remove(this);
    if (state != 0)
        fileInfo->changedItemRefs.remove(this);
    // An unload discards the content without changing it, so neither deletion records nor marks on
    // the qualified references are wanted.
    if (fileInfo->unloading)
        return;
    // State 1 is a reference created here, which has nothing to delete in the repository. The
    // record enters the changed list in its own constructor, so the pointer is not kept here.
    if (state != 1)
        new FICompItemRef(*this, deletion);
    // Runs last, when this reference has left its lists. The identifier has to be emptied too, or
    // resolveQualifyingRef would go on looking for the destroyed reference.
    for (int i = 0; i < qualified.count(); ++i) {
        qualified[i]->qualifyingRefId = OBID();
        qualified[i]->scope = 3;
        qualified[i]->setState(3);
    }
}

void FICompItemRef::setState(int newState) {
    // Recurses down the qualified references before this state changes. With A qualifying B and B
    // qualifying C, all in state 0, marking A reaches C first, then B, then A. The recursion ends
    // only because refusesQualifier keeps cycles out.
    if (newState != state && state == 0)
        for (int i = 0; i < qualifiedRefs.count(); ++i)
            qualifiedRefs[i]->setState(newState);
    applyChangeRule(this, newState, fileInfo ? &fileInfo->changedItemRefs : nullptr);
}

void FICompItemRef::setNameBegin(int position) {
    moveStretch(*this, &FICompItemRef::nameBegin, position);
}

void FICompItemRef::setNameLength(int length) {
    moveStretch(*this, &FICompItemRef::nameLength, length);
}

void FICompItemRef::recomputeName() {
    // The item belongs to the old name. Left in place, it would be returned by resolveItem at once
    // and the new name would never be looked up. No change state is set here; that is up to the
    // callers.
    item = Item();
    cutNameStretch(label ? label->value : String(), nameBegin, nameLength, spacedName, name);
}

void FICompItemRef::setQualItem(const Item& qualifyingItem) {
    // Comparing proxies tells whether both handles mean the same item, without loading either.
    if (qualifyingItem.proxy() == qualItem.proxy())
        return;
    qualItem = qualifyingItem;
    // A reference is qualified by an item or by another reference, not both, so setting the item
    // drops the identifier and the link. The resolved item goes too, since the same name under
    // another qualifier is another item.
    qualifyingRefId = OBID();
    leaveQualifier();
    item = Item();
    scope = 3;
    setState(3);
}

void FICompItemRef::setQualifyingRef(FICompItemRef* qualifying) {
    // Tested before anything changes, so a refused qualifier leaves the old link, item and scope
    // intact.
    if (qualifying == qualifyingRef || (qualifying && refusesQualifier(qualifying)))
        return;
    qualItem = Item();
    item = Item();
    // Has to come before the new pointer is stored, because it takes this reference out of the
    // list of the qualifier that qualifyingRef still names.
    leaveQualifier();
    if (qualifying) {
        qualifyingRefId = qualifying->id;
        qualifying->qualifiedRefs.append(this);
        scope = qualifying->scope;
    } else {
        qualifyingRefId = OBID();
        scope = 3;
    }
    qualifyingRef = qualifying;
    setState(3);
}

void FICompItemRef::setLabel(FILabel* newLabel) {
    // A reference is either in the list of its label or among the unattached ones of the file
    // info. Both halves of the move keep to that, and a null label puts it back among the
    // unattached.
    if (label)
        label->itemRefs.remove(this);
    else if (fileInfo)
        fileInfo->unattached.remove(this);
    label = newLabel;
    if (newLabel)
        newLabel->itemRefs.append(this);
    else if (fileInfo)
        fileInfo->unattached.append(this);
    // Needs the new label in place. Begin and length stay the same and are applied to the new
    // text.
    recomputeName();
    setState(3);
}

void FICompItemRef::setScope(int newScope) {
    if (newScope == scope)
        return;
    scope = newScope;
    setState(3);
}

void FICompItemRef::resolveQualifyingRef() {
    if (qualifyingRefId.isNil() || !fileInfo)
        return;
    // Needs every reference to be in the file info already. No state is set afterwards, since
    // linking what the identifier already says is not a change.
    FICompItemRef* found = fileInfo->findItemRef(CompItemRef(qualifyingRefId));
    if (!found || found == qualifyingRef || refusesQualifier(found))
        return;
    leaveQualifier();
    qualifyingRefId = found->id;
    qualifyingRef = found;
    found->qualifiedRefs.append(this);
}

// The references of one content come from the server and may name each
// other as qualifiers; a link that closes a cycle would make every walk up
// the qualifiers endless, so it is refused.
bool FICompItemRef::refusesQualifier(FICompItemRef* qualifying) const {
    // Walks up from the proposed qualifier. If A is qualified by B and B is now to be qualified by
    // A, the walk goes from A to B, meets this reference and refuses. The list of references met
    // ends the walk if it runs into a cycle that does not contain this one.
    std::vector<const FICompItemRef*> met;
    for (const FICompItemRef* at = qualifying; at; at = at->qualifyingRef) {
        if (at == this) {
            postMessage(WARNING, 112260) << id.text();
            return true;
        }
        for (const FICompItemRef* seen : met)
            if (seen == at)
                return false;
        met.push_back(at);
    }
    return false;
}

void FICompItemRef::leaveQualifier() {
    // Leaves qualifyingRefId alone; callers set or empty it themselves.
    if (qualifyingRef)
        qualifyingRef->qualifiedRefs.remove(this);
    qualifyingRef = nullptr;
}

Item FICompItemRef::resolveItem() {
    // A known item is returned without asking the repository again. An empty name is not looked
    // up, and outside edit mode nothing may be created, so the item can come back nil.
    if (!item.isNil() || name.length() == 0 || !fileInfo || !fileInfo->editing)
        return item;
    const Diagram diagram = fileInfo->diagram();
    if (diagram.isNil())
        return item;
    const Project project = diagram->project();
    if (project.isNil())
        return item;
    // Resolves the qualifiers from the outermost inwards, as each item is found under its
    // qualifier: for A qualifying B, A is found or created first and then B under it.
    Item qualifier = qualifyingRef ? qualifyingRef->resolveItem() : qualItem;
    // Scope 3 with no qualifier gives no place to look the name up, so it goes under a placeholder
    // item. With scopes 0 to 2 the qualifier stays nil.
    if (qualifier.isNil() && toItemScope(scope) == Item::noScope)
        qualifier = project->findCreateItem("<unknown>", "<unknown>", Item());
    // Stored in the field, so later calls stop at the first test until a setter or recomputeName
    // clears it.
    item = project->findCreateItem(name, initialType, qualifier);
    return item;
}

WorkItem FICompItemRef::workItem(const ConfigVersion& context) {
    const Item resolved = resolveItem();
    if (resolved.isNil() || !fileInfo)
        return WorkItem();
    const Diagram diagram = fileInfo->diagram();
    // A qualified name counts as declared only if its qualifiers are too, which this checks
    // recursively up the chain.
    if (diagram.isNil() || (qualifyingRef && qualifyingRef->workItem(context).isNil()))
        return WorkItem();
    if (!fileInfo->editing)
        return diagram->findDeclaration(resolved, context);
    const Item::Scope itemScope = toItemScope(scope);
    // Without a lookup scope the item hangs on its qualifier, so that qualifier must itself be
    // declared at system scope first.
    if (itemScope == Item::noScope && diagram->findDeclareItem(loaded(resolved)->qualifier, Item::scopeSystem).isNil())
        return WorkItem();
    return diagram->findDeclareItem(resolved, itemScope);
}

OBID FICompItemRef::itemId() const {
    return identifierOf(item);
}

OBID FICompItemRef::qualItemId() const {
    return identifierOf(qualItem);
}

void FICompItemRef::shiftNameBegin(int delta) {
    // A position from the server may lie near the int limit: it stays there
    // rather than wrap round into the text.
    const long long shifted = static_cast<long long>(nameBegin) + delta;
    nameBegin = static_cast<int>(std::clamp<long long>(shifted, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
}

void FICompItemRef::applyItemChange(const Item& changedItem, const String& newName,
                                    const ORB_Sequence<ItemChange>& changes) {
    // Taken before the loop, because recomputeName clears the item on the way. resolveItem may ask
    // the repository here when the item is not known yet.
    const OBID named = identifierOf(resolveItem()), qualifier = qualItemId(), renamed = identifierOf(changedItem);
    // A nil identifier counts as met, so it matches no change and the loop can stop as soon as
    // both questions are settled. Only the first change for each item is used.
    bool namedMet = named.isNil(), qualifierMet = qualifier.isNil();
    for (int i = 0; i < changes.count && !(namedMet && qualifierMet); ++i) {
        const ItemChange& change = changes.at(i);
        if (!namedMet && change.oldItem == named) {
            namedMet = true;
            // The text is rewritten only if this reference names the renamed item itself. For
            // other replaced items the name stays and just the handle is exchanged.
            if (named == renamed) {
                replaceName(newName);
                recomputeName();
            }
            // Must follow recomputeName, which would otherwise clear the new item again.
            item = Item(change.newItem);
        }
        if (!qualifierMet && change.oldItem == qualifier) {
            qualifierMet = true;
            qualItem = Item(change.newItem);
        }
    }
}

bool FICompItemRef::replaceName(const String& newName) {
    // -1 means the start of the text; a smaller begin has no meaning and is refused.
    if (!label || nameBegin < -1)
        return false;
    const int spaced = static_cast<int>(spacedName.length());
    int leading = 0, trailing = 0;
    while (leading < spaced && isLocaleSpace(spacedName[leading]))
        ++leading;
    // The bound leaves out the leading spaces, so a stretch of three blanks counts as 3 leading
    // and 0 trailing, not as 3 of each. Its old length is then 0 and the new name is inserted
    // behind the blanks.
    while (trailing < spaced - leading && isLocaleSpace(spacedName[spaced - 1 - trailing]))
        ++trailing;
    const int oldLength = spaced - leading - trailing;
    // With a begin of 10, a stretch of one blank, "Foo" and one blank, and the new name
    // "Customer", the old length is 3 and the growth 5. The text from 11 to 14 is replaced, a
    // reference beginning at 20 moves to 25, and the stretch grows from 5 to 10.
    const int growth = static_cast<int>(newName.length()) - oldLength;
    // In 64 bits: a begin near the int limit must not wrap round into the text.
    const long long at = static_cast<long long>(nameBegin == -1 ? 0 : nameBegin) + leading;
    const String text = label->value;
    const long long length = text.length();
    // Checked before the first write, so a false result leaves the text and all positions
    // unchanged.
    if (at < 0 || at + oldLength > length)
        return false;
    const int before = static_cast<int>(at), after = static_cast<int>(at + oldLength);
    label->value = String(text.chars(), before) + newName +
                   String(text.chars() + after, static_cast<int>(length) - after);
    // The comparison is strict: this reference and those beginning at the same place or earlier
    // stay put, since the text grows or shrinks behind their begin.
    for (int i = 0; i < label->itemRefs.count(); ++i)
        if (label->itemRefs[i]->nameBegin > nameBegin)
            label->itemRefs[i]->shiftNameBegin(growth);
    // The white space around the name stays inside the stretch.
    if (nameLength != -1)
        nameLength = spaced + growth;
    return true;
}

void FICompItemRef::carryQualItem(const CompItemRef& handle) {
    const CompItemRef_proxy* image = handle.proxy();
    const Diagram target = fileInfo->diagram();
    if (!image || target.isNil())
        return;
    // Only two qualifying items are translated: the item of the source diagram's file and the
    // qualifier of that item. If the source belongs to Account and the target to Customer, a
    // reference qualified by Account becomes qualified by Customer. Any other qualifying item is
    // kept.
    const Item from = fileItemOf(image->diagram), to = fileItemOf(target);
    if (from.isNil())
        return;
    if (qualItem.proxy() == from.proxy()) {
        qualItem = to;
    } else if (qualItem.proxy() == loaded(from)->qualifier.proxy()) {
        // The target item may be nil, unlike the source item tested above; the qualifying item
        // then becomes nil.
        const Item_proxy* toImage = loaded(to);
        qualItem = toImage ? toImage->qualifier : Item();
    }
}

Item::Scope FICompItemRef::toItemScope(int scope) {
    switch (scope) {
    case 0:
        return Item::scopePhaseRef;
    case 1:
        return Item::scopeSystem;
    case 2:
        return Item::scopeFile;
    // Takes in 3 and every value out of range, such as one read from a record.
    default:
        return Item::noScope;
    }
}

int FICompItemRef::fromItemScope(int itemScope) {
    switch (itemScope) {
    case Item::scopePhaseDef:
    case Item::scopePhaseRef:
        return 0;
    // Not the inverse of toItemScope: scope 3 goes out as noScope, but noScope comes back as 1. An
    // initial scope of none is read as system.
    case Item::noScope:
    case Item::scopeSystem:
        return 1;
    case Item::scopeFile:
        return 2;
    default:
        return 3;
    }
}

ORB_ostream& operator<<(ORB_ostream& s, const FICompItemRef& r) {
    // Field order and types are the record format, so this operator and the reading one have to
    // change together. Pointers are not written; the identifiers stand for them.
    return s << static_cast<const FIObject&>(r) << r.labelId << r.qualifyingRefId << r.initialType << r.scope
             << r.qualItemId() << r.nameBegin << r.nameLength << r.spacedName << r.name << r.itemId();
}

ORB_istream& operator>>(ORB_istream& s, FICompItemRef& r) {
    OBID qualItem, item;
    s >> static_cast<FIObject&>(r) >> r.labelId >> r.qualifyingRefId >> r.initialType >> r.scope >> qualItem >>
        r.nameBegin >> r.nameLength >> r.spacedName >> r.name >> item;
    // After a failed read both handles keep their old values, though plain fields read before the
    // failure may already be overwritten.
    if (!s.failed()) {
        r.qualItem = Item(qualItem);
        r.item = Item(item);
    }
    return s;
}
