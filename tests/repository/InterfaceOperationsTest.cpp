// Every remote operation of the object bases, contents, versions and access
// control, from one table written out apart from the interface descriptions:
// the descriptor's text at each index, whether the proxy's stub is a virtual
// or a plain member, the kind of its result, and which handle arguments may
// be nil. Each stub is then called: it goes out behind its object's
// identifier under its interface and index with every handle argument's
// identifier, and a nil handle is sent as the nil identifier or refused
// before anything is sent, as its row says.
#include "tests/repository/CaseTables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "content/FICell.h"
#include "content/FICompItemRef.h"
#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "content/FINode.h"
#include "content/FIProperty.h"
#include "content/FIRow.h"
#include "content/FISegment.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "content/ItemDelta.h"
#include "content/ItemPropertyDiff.h"
#include "content/PIPropItemRef.h"
#include "content/PIProperty.h"
#include "content/PropertyDiff.h"
#include "content/RowData.h"
#include "content/RowItemSelection.h"
#include "orb/BindingDef.h"
#include "orb/InterfaceDescriptor.h"
#include "repository/Cell.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/Config.h"
#include "repository/ConfigList.h"
#include "repository/ConfigPhaseLink.h"
#include "repository/ConfigPhaseLinkList.h"
#include "repository/ConfigVersion.h"
#include "repository/ConfigVersionList.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Controlled.h"
#include "repository/ControlledClass.h"
#include "repository/ControlledList.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/CorporateGroup.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/CustomFile.h"
#include "repository/CustomFileList.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomFileVersionList.h"
#include "repository/CustomLevel.h"
#include "repository/CustomLevelVersion.h"
#include "repository/Diagram.h"
#include "repository/DiagramPart.h"
#include "repository/ExternalFileVersion.h"
#include "repository/ExternalLink.h"
#include "repository/ExternalLinkList.h"
#include "repository/File.h"
#include "repository/FileList.h"
#include "repository/FilePropertyReference.h"
#include "repository/FileSelector.h"
#include "repository/FileVersion.h"
#include "repository/FileVersionList.h"
#include "repository/Graph.h"
#include "repository/GraphComponent.h"
#include "repository/Group.h"
#include "repository/GroupFileLink.h"
#include "repository/GroupFileSelector.h"
#include "repository/GroupFilter.h"
#include "repository/GroupGroupLink.h"
#include "repository/GroupItemSelector.h"
#include "repository/GroupList.h"
#include "repository/GroupVersion.h"
#include "repository/GroupVersionList.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/ItemKeeper.h"
#include "repository/ItemProperties.h"
#include "repository/ItemPropertyReference.h"
#include "repository/ItemSelector.h"
#include "repository/LevelCustomFileLink.h"
#include "repository/LevelCustomFileLinkList.h"
#include "repository/LinkList.h"
#include "repository/LinkObject.h"
#include "repository/Matrix.h"
#include "repository/MatrixComponent.h"
#include "repository/MergeLink.h"
#include "repository/MergeLinkList.h"
#include "repository/Model.h"
#include "repository/ModelList.h"
#include "repository/Node.h"
#include "repository/Phase.h"
#include "repository/PhaseList.h"
#include "repository/PhaseSystemLink.h"
#include "repository/PhaseSystemLinkList.h"
#include "repository/PhaseVersion.h"
#include "repository/PhaseVersionList.h"
#include "repository/Project.h"
#include "repository/ProjectList.h"
#include "repository/PropertyItemRef.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyReference.h"
#include "repository/PropertyReferenceList.h"
#include "repository/PropertyReferenceStore.h"
#include "repository/PropertyValue.h"
#include "repository/RepositoryObject.h"
#include "repository/Role.h"
#include "repository/RoleRight.h"
#include "repository/Row.h"
#include "repository/SavedGroup.h"
#include "repository/SavedGroupFileLink.h"
#include "repository/SavedGroupVersion.h"
#include "repository/SecurityLevel.h"
#include "repository/Segment.h"
#include "repository/System.h"
#include "repository/SystemCorporateLink.h"
#include "repository/SystemCorporateLinkList.h"
#include "repository/SystemFileLink.h"
#include "repository/SystemFileLinkList.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemFileReferenceList.h"
#include "repository/SystemGroupLink.h"
#include "repository/SystemGroupLinkList.h"
#include "repository/SystemList.h"
#include "repository/SystemVersion.h"
#include "repository/SystemVersionList.h"
#include "repository/User.h"
#include "repository/UserRoleLink.h"
#include "repository/Version.h"
#include "repository/VersionList.h"
#include "repository/Versionable.h"
#include "repository/WorkItem.h"

namespace {

// The kinds into which the C++ result type of a stub is sorted. A row states the kind by hand and
// kindOf works it out from the type, so the two can disagree, and then the row fails. Which class
// a handle or a sequence holds is not part of the kind.
enum class Returns { integer, text, handle, sequence, date, enumeration, nothing };
// The underscore is needed because virtual is a keyword.
enum class Member { virtual_, plain };

// Short names, so that a row can say integer, plain and not Returns::integer, Member::plain. They
// keep the types of their enumerations, so a row with the two columns swapped does not compile:
// Returns and Member do not convert into each other.
constexpr Returns integer = Returns::integer;
constexpr Returns text = Returns::text;
constexpr Returns handle = Returns::handle;
constexpr Returns sequence = Returns::sequence;
constexpr Returns date = Returns::date;
constexpr Returns enumeration = Returns::enumeration;
constexpr Member virtual_ = Member::virtual_;
constexpr Member plain = Member::plain;

// Says no for every type except those matched by the specialization below. It takes the type as it
// stands, so a reference to a sequence counts as none. kindOf hands it the result type unchanged,
// and a stub returning such a reference would end at the static_assert there.
template <class T> struct IsSequence : std::false_type {};
template <class T> struct IsSequence<ORB_Sequence<T>> : std::true_type {};

// A handle is recognized by its proxy() alone, callable on a constant object. No list of classes
// is kept, so the handle of a further interface can be used in the table without a change here.
// The other argument types must not have such a member, or argument and handleIn would take them
// for handles.
template <class T>
concept Handle = requires(const T& h) { h.proxy(); };

// The branches are tried from the top, and being if constexpr, only the one that fits is compiled
// for a given T. int has to match exactly: a stub changed to return bool or long fits no branch
// and stops the build, where a looser test would let it pass as integer.
template <class T> constexpr Returns kindOf() {
    if constexpr (std::is_void_v<T>)
        return Returns::nothing;
    else if constexpr (std::is_same_v<T, int>)
        return Returns::integer;
    else if constexpr (std::is_same_v<T, String>)
        return Returns::text;
    else if constexpr (std::is_same_v<T, Date>)
        return Returns::date;
    else if constexpr (std::is_enum_v<T>)
        return Returns::enumeration;
    else if constexpr (IsSequence<T>::value)
        return Returns::sequence;
    else {
        // Every type left over gets here. The condition depends on T, so it is checked only when
        // this branch is chosen, and a result of an unknown type fails to compile instead of being
        // counted as a handle.
        static_assert(Handle<T>, "a result of no kind of the table");
        return Returns::handle;
    }
}

// The class name of a handle's interface.
template <Handle H> const char* classOf() {
    // Goes from the handle type to its proxy type without making an object of either. declval
    // stands inside decltype, so nothing is run; the pointer type that proxy() returns, stripped
    // to its class, leads to the static descriptor. For Version that is Version_proxy::descriptor.
    // The name is read while the table of rows is being initialized, before a test runs, so the
    // descriptors must already be set by then.
    return std::remove_pointer_t<decltype(std::declval<const H&>().proxy())>::descriptor.className;
}

// Each handle argument is an object of its class numbered 100 plus its
// position; every other argument is its type's default.
OBID argumentId(const char* className, size_t position) {
    // The position keeps two arguments of one class apart. propertyDiffs(other, base) gets the
    // PropertyObjects 100 and 101, so a stub that sent the first one twice would leave 101 missing
    // from the request. The object the stub is called on has number 1 and cannot be mistaken for
    // an argument.
    return makeId(className, static_cast<uint32_t>(100 + position));
}

// The class of a handle passed in (by value or constant reference), else
// null.
template <class P> const char* handleIn() {
    using V = std::remove_cvref_t<P>;
    // remove_reference has to come before is_const, because a reference type itself never counts
    // as const. So const Version& is accepted for its const and PhaseVersion for being no
    // reference, while a Version& would give null: a handle the stub may write to is a result and
    // is not checked as input.
    if constexpr (Handle<V> &&
                  (std::is_const_v<std::remove_reference_t<P>> || !std::is_reference_v<P>))
        return classOf<V>();
    else
        return nullptr;
}

// Makes the value passed for the parameter at this position. nilAt is the one position whose
// handle is left nil; a number equal to the count of parameters matches none, so every handle is
// then filled. P may be a reference, but what is returned is an object of its own, which the
// caller has to keep while the stub runs.
template <class P> std::remove_cvref_t<P> argument(size_t position, size_t nilAt) {
    using V = std::remove_cvref_t<P>;
    // The identifier given to the handle here is the one searched for in the request later, so
    // both sides have to go through argumentId with the same class and position. Other types are
    // value-initialized, which means zero for int, char and enumerations, and nilAt has no effect
    // on them.
    if constexpr (Handle<V>)
        return position == nilAt ? V() : V(argumentId(classOf<V>(), position));
    else
        return V{};
}

// A stub as the proxy declares it.
struct Stub {
    // Everything the test needs from a stub, with its C++ type gone. That lets one vector hold the
    // stubs of all these proxies, although their classes, results and parameter lists differ.
    // stubOf fills it from the member pointer, and no object is needed until call is used.
    bool isVirtual;
    // Worked out from the declared return type and not copied from the row, or comparing it with
    // Row::result would prove nothing.
    Returns result;
    // Per parameter, the class of a handle passed in; null for the others.
    std::vector<const char*> handles;
    // Calls the stub on the object with the arguments above, the handle at
    // `nilAt` (if any) nil.
    std::function<void(ORB_proxy* object, size_t nilAt)> call;
};

// Whether a pointer to a member function names a virtual one. In the
// Itanium C++ ABI that g++ and clang follow on x86-64, such a pointer holds
// one plus the function's offset in the table, an odd number, where a plain
// member's holds its (even) address.
template <class M> bool namesVirtual(M member) {
    // Two words are the size of a member pointer in this ABI. Where it has another size the build
    // stops here, before the test could read a layout it does not know.
    static_assert(sizeof(M) == 2 * sizeof(uintptr_t));
    // The array hides the helper words() inside this function, which has no use for it. Only
    // element 0 is looked at. The second word holds an adjustment of the object's address and says
    // nothing about virtual or plain.
    uintptr_t words[2];
    // The language has no cast from a member pointer to an integer, so the bytes are copied out.
    std::memcpy(words, &member, sizeof words);
    // With table entries of 8 bytes, the third virtual function lies at offset 16 and its pointer
    // holds 17. Offsets are multiples of 8, so adding one sets the low bit for whichever entry is
    // meant.
    return (words[0] & 1) != 0;
}

template <class R, class C, class... P, size_t... I>
Stub stubOf(R (C::*member)(P...), std::index_sequence<I...>) {
    // The last two members start empty and are filled below. The fold over the comma runs from
    // left to right, so handles ends up with one entry for each parameter in declared order, nulls
    // included, and handles[i] belongs to the i-th name in the signature.
    Stub s{namesVirtual(member), kindOf<R>(), {}, {}};
    (s.handles.push_back(handleIn<P>()), ...);
    // The member pointer is copied into the lambda, because the lambda is kept in the row long
    // after stubOf has returned. For a stub without parameters the pack is empty and nilAt is not
    // used, hence the attribute that prevents a warning.
    s.call = [member](ORB_proxy* object, [[maybe_unused]] size_t nilAt) {
        // isA gives the address of the C part as a void pointer, which may be cast to C* and to
        // nothing else. A proxy can have several bases at different addresses, so treating the
        // ORB_proxy pointer itself as a C* would not do.
        auto* self = static_cast<C*>(object->isA(typeid(C)));
        // On null this leaves the lambda only, since ASSERT_NE returns from the function in which
        // it stands. The caller runs on, and in expectSent the missing request then fails the
        // count of calls.
        ASSERT_NE(self, nullptr);
        // The arguments are kept in a named tuple so that a parameter such as
        // ORB_Sequence<ItemDelta>& can bind to its element; a temporary could not be passed there.
        // They live until the stub has returned. What the stub returns is dropped, because the
        // test looks at what is sent.
        std::tuple<std::remove_cvref_t<P>...> arguments{argument<P>(I, nilAt)...};
        (self->*member)(std::get<I>(arguments)...);
    };
    return s;
}

// For stubs whose name has a single declaration: all types follow from the pointer.
// index_sequence_for supplies the positions, so freeze(comments) gets the single index 0 and
// unlock() none.
template <class R, class C, class... P> Stub stub(R (C::*member)(P...)) {
    return stubOf(member, std::index_sequence_for<P...>{});
}

// An overloaded stub, chosen by its function type.
template <class F, class C> Stub stub(F C::*member) {
    // The function type written in a row, as in stub<File(const Item&, const String&)>, fixes F
    // and with it the overload the name stands for. From here member has one definite type and the
    // empty angle brackets let everything be deduced anew. Both templates fit then, but the one
    // above is more specialized and is chosen, so the call does not come back here.
    return stub<>(member);
}

// One operation, filled in by position. The last column is taken from the proxy's declaration; the
// columns before it are written by hand and state what is expected. The test holds the two sides
// against each other and the hand-written text against the descriptor, so an operation that
// changes needs its row changed as well.
struct Row {
    // Serves as the key for findBinding, as the class of the object the stub is called on, and as
    // the interface name expected in the request. It is also the first half of the test's name.
    const char* interface;
    // Counts from 1 within each interface. It is the number sent in the request, so it has to
    // agree with the descriptor and with the stub.
    uint32_t index;
    // Compared with the descriptor character by character, so spacing counts, and so does the
    // order in String const & where C++ code here writes const String&. The parameter names are
    // cut out of this text too, and nilAllowed and the refusal check go by them.
    const char* signature;
    Returns result;
    // Whether a stub is virtual decides if a call through a base reaches an override in a derived
    // proxy. A change from one to the other can compile without any complaint, so the row pins it
    // down.
    Member member;
    // The handle parameters that may be nil; every other one refuses nil.
    std::vector<const char*> nilAllowed;
    // Built once, when the table is initialized, and copied along with its row. It holds a member
    // pointer and no proxy, so each test brings the object to call it on.
    Stub stub;
};

// How a failing row is named in the test's output.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.interface << " " << row.index << " \"" << row.signature << "\"";
}

// The parameter names of a signature text, in order.
std::vector<std::string> parameterNames(const std::string& signature) {
    std::vector<std::string> names;
    // The first opening and the last closing bracket enclose the list. For "edit()" they are at 4
    // and 5, the length 5 - 4 - 1 is 0, and the loop below does not run: the result is empty and
    // agrees with a stub that has no parameters.
    const size_t open = signature.find('('), close = signature.rfind(')');
    std::string rest = signature.substr(open + 1, close - open - 1);
    while (!rest.empty()) {
        // Splitting at a comma and a space works because no parameter type in the table has a
        // comma inside its angle brackets. A type with two template arguments would be torn into
        // two parameters, and the count compared with the stub would be wrong.
        const size_t comma = rest.find(", ");
        // For the last parameter comma is npos, and substr(0, npos) takes all that is left.
        const std::string parameter = rest.substr(0, comma);
        // The name is what follows the last space: "PropertyObject const & base" gives base.
        // Without a space rfind returns npos, which wraps round to 0 when 1 is added, so the whole
        // text would be the name.
        names.push_back(parameter.substr(parameter.rfind(' ') + 1));
        // Steps over both characters of the separator, so that the next parameter begins with its
        // type. After the last parameter the rest is empty, which ends the loop.
        rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
    }
    return names;
}

// Looks at every byte position, because where an identifier lies in a request depends on the
// arguments before it. The answer is that the bytes are there, not at which place.
bool contains(const Bytes& whole, const Bytes& part) {
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// Rows of one interface stand in the order of its descriptor, because the last test compares the
// index lists as they are. The texts copy the descriptor's, oddities included: ItemKeeper 5 says
// initalScope where 6 says initialScope, and a correction made here alone fails the comparison.
// Where stubs share a name, the function type picks one. ItemType and FileType are written as
// String in those types, being the same type to the compiler.
const std::vector<Row> rows = {
    // RepositoryObject
    {"RepositoryObject", 1, "lockForWrite(String const & reason)",
     integer, virtual_, {}, stub(&RepositoryObject_proxy::lockForWrite)},
    {"RepositoryObject", 2, "lockForRead(String const & reason)",
     integer, virtual_, {}, stub(&RepositoryObject_proxy::lockForRead)},
    {"RepositoryObject", 3, "unlock()",
     integer, virtual_, {}, stub(&RepositoryObject_proxy::unlock)},
    {"RepositoryObject", 4, "edit()",
     integer, virtual_, {}, stub(&RepositoryObject_proxy::edit)},
    {"RepositoryObject", 5, "quit()",
     integer, virtual_, {}, stub(&RepositoryObject_proxy::quit)},
    // PropertyObject
    {"PropertyObject", 1, "properties()",
     sequence, plain, {}, stub(&PropertyObject_proxy::properties)},
    {"PropertyObject", 2, "loadProperties(ORB_Sequence<PropertyValue> & properties, ORB_Sequence<PropertyItemRef> & itemRefs)",
     integer, plain, {}, stub(&PropertyObject_proxy::loadProperties)},
    {"PropertyObject", 3, "saveProperties(ORB_Sequence<PIProperty> const & propertyChanges, ORB_Sequence<PIPropItemRef> const & itemRefChanges, ORB_Sequence<ItemDelta> & itemChanges)",
     integer, plain, {}, stub(&PropertyObject_proxy::saveProperties)},
    {"PropertyObject", 4, "findProperty(String const & name)",
     handle, plain, {}, stub(&PropertyObject_proxy::findProperty)},
    {"PropertyObject", 5, "getPropertyValue(String const & name)",
     text, virtual_, {}, stub(&PropertyObject_proxy::getPropertyValue)},
    {"PropertyObject", 6, "setProperty(String const & name, String const & value)",
     integer, plain, {}, stub(&PropertyObject_proxy::setProperty)},
    {"PropertyObject", 7, "removeProperty(String const & name)",
     integer, plain, {}, stub(&PropertyObject_proxy::removeProperty)},
    {"PropertyObject", 8, "itemKeeper()",
     handle, virtual_, {}, stub(&PropertyObject_proxy::itemKeeper)},
    {"PropertyObject", 9, "propertyDiffs(PropertyObject const & other, PropertyObject const & base)",
     sequence, plain, {"base"}, stub(&PropertyObject_proxy::propertyDiffs)},
    // PropertyValue
    {"PropertyValue", 1, "itemRefs()",
     sequence, plain, {}, stub(&PropertyValue_proxy::itemRefs)},
    {"PropertyValue", 2, "change(String const & value)",
     integer, virtual_, {}, stub(&PropertyValue_proxy::change)},
    // PropertyItemRef
    {"PropertyItemRef", 1, "qualItem()",
     handle, plain, {}, stub(&PropertyItemRef_proxy::qualItem)},
    // Controlled
    {"Controlled", 1, "rights()",
     sequence, plain, {}, stub(&Controlled_proxy::rights)},
    {"Controlled", 2, "supports(Controlled::Action action)",
     integer, virtual_, {}, stub(&Controlled_proxy::supports)},
    {"Controlled", 3, "hasPermission(Controlled::Action action)",
     integer, virtual_, {}, stub(&Controlled_proxy::hasPermission)},
    {"Controlled", 4, "checkPermission(Controlled::Action action)",
     integer, virtual_, {}, stub(&Controlled_proxy::checkPermission)},
    {"Controlled", 5, "modifyPermission(String const & roleName, Controlled::ActionMap allowed, Controlled::ActionMap prohibited, Controlled::ActionMap undefined)",
     integer, plain, {}, stub(&Controlled_proxy::modifyPermission)},
    {"Controlled", 6, "findRight(String const & role)",
     handle, virtual_, {}, stub(&Controlled_proxy::findRight)},
    // ControlledObject
    {"ControlledObject", 1, "controlledClass()",
     handle, plain, {}, stub(&ControlledObject_proxy::controlledClass)},
    // ControlledList
    {"ControlledList", 1, "newChildRights()",
     sequence, plain, {}, stub(&ControlledList_proxy::newChildRights)},
    {"ControlledList", 2, "modifyNewChildRights(String const & roleName, Controlled::ActionMap allowed, Controlled::ActionMap prohibited, Controlled::ActionMap undefined)",
     integer, plain, {}, stub(&ControlledList_proxy::modifyNewChildRights)},
    {"ControlledList", 3, "findNewChildRight(String const & role)",
     handle, virtual_, {}, stub(&ControlledList_proxy::findNewChildRight)},
    // Versionable
    {"Versionable", 1, "versions()",
     sequence, plain, {}, stub(&Versionable_proxy::versions)},
    // Version
    {"Version", 1, "currentContext()",
     handle, plain, {}, stub(&Version_proxy::currentContext)},
    {"Version", 2, "mergeLinks()",
     sequence, plain, {}, stub(&Version_proxy::mergeLinks)},
    {"Version", 3, "derivedVersions()",
     sequence, plain, {}, stub(&Version_proxy::derivedVersions)},
    {"Version", 4, "freeze(String const & comments)",
     integer, virtual_, {}, stub(&Version_proxy::freeze)},
    {"Version", 5, "unfreeze()",
     integer, virtual_, {}, stub(&Version_proxy::unfreeze)},
    {"Version", 6, "activate()",
     integer, virtual_, {}, stub(&Version_proxy::activate)},
    {"Version", 7, "deactivate()",
     integer, virtual_, {}, stub(&Version_proxy::deactivate)},
    {"Version", 8, "isLeaf()",
     integer, virtual_, {}, stub(&Version_proxy::isLeaf)},
    {"Version", 9, "createMergeLink(Version const & from, String const & comments)",
     handle, virtual_, {}, stub(&Version_proxy::createMergeLink)},
    {"Version", 10, "removeMergeLink(MergeLink const & mergeLink)",
     integer, virtual_, {}, stub(&Version_proxy::removeMergeLink)},
    {"Version", 11, "commonBaseVersion(Version const & from)",
     handle, virtual_, {}, stub(&Version_proxy::commonBaseVersion)},
    {"Version", 12, "mergedVersions()",
     sequence, virtual_, {}, stub(&Version_proxy::mergedVersions)},
    // VersionList
    {"VersionList", 1, "versions()",
     sequence, plain, {}, stub(&VersionList_proxy::versions)},
    // Item
    {"Item", 1, "generations()",
     sequence, plain, {}, stub(&Item_proxy::generations)},
    {"Item", 2, "qualifiedNameStub(char separator)",
     text, plain, {}, stub(&Item_proxy::qualifiedNameStub)},
    {"Item", 3, "getDecompositions(PhaseVersion phaseV, SystemVersion sysV, Item::DecompositionFlags flags, ORB_Sequence<String> const & fileTypes, ORB_Sequence<SystemVersion> & resultingSystems, ORB_Sequence<FileVersion> & resultingFiles)",
     integer, virtual_, {"sysV"}, stub(&Item_proxy::getDecompositions)},
    {"Item", 4, "findItem(String const & name, ItemType const & type)",
     handle, plain, {}, stub(&Item_proxy::findItem)},
    {"Item", 5, "findCreateItem(String const & name, ItemType const & type)",
     handle, plain, {}, stub(&Item_proxy::findCreateItem)},
    // ItemFinder
    {"ItemFinder", 1, "keepers()",
     sequence, plain, {}, stub(&ItemFinder_proxy::keepers)},
    {"ItemFinder", 2, "findDefinition(String const & name, ItemType const & type, ConfigVersion const & context)",
     handle, virtual_, {}, stub<WorkItem(const String&, const String&, const ConfigVersion&)>(&ItemFinder_proxy::findDefinition)},
    {"ItemFinder", 3, "findDefinition(Item const & qualifier, String const & name, ItemType const & type, ConfigVersion const & context)",
     handle, virtual_, {}, stub<WorkItem(const Item&, const String&, const String&, const ConfigVersion&)>(&ItemFinder_proxy::findDefinition)},
    {"ItemFinder", 4, "findDefinition(Item const & item, ConfigVersion const & context)",
     handle, virtual_, {}, stub<WorkItem(const Item&, const ConfigVersion&)>(&ItemFinder_proxy::findDefinition)},
    {"ItemFinder", 5, "enclosingScope(ConfigVersion const & context)",
     handle, virtual_, {}, stub(&ItemFinder_proxy::enclosingScope)},
    {"ItemFinder", 6, "renameRefsStub(Item const & ref, String const & newSpacedName, int useOld, ConfigVersion const & context)",
     integer, plain, {}, stub<int(const Item&, const String&, int, const ConfigVersion&)>(&ItemFinder_proxy::renameRefsStub)},
    {"ItemFinder", 7, "renameRefsStub(Item const & ref, String const & newSpacedName, int useOld, ConfigVersion const & context, ORB_Sequence<Diagram> const & lockedFiles, ORB_Sequence<ItemChange> & changedItems, ORB_Sequence<FileChange> & fileChanges)",
     integer, plain, {}, stub<int(const Item&, const String&, int, const ConfigVersion&, const ORB_Sequence<Diagram>&, ORB_Sequence<ItemChange>&, ORB_Sequence<FileChange>&)>(&ItemFinder_proxy::renameRefsStub)},
    {"ItemFinder", 8, "getDecompositions(Item const & anItem, ConfigVersion const & aContext, Item::DecompositionFlags flags, ORB_Sequence<String> const & fileTypes, ORB_Sequence<SystemVersion> & resultingSystems, ORB_Sequence<FileVersion> & resultingFiles)",
     integer, plain, {}, stub(&ItemFinder_proxy::getDecompositions)},
    // ItemKeeper
    {"ItemKeeper", 1, "definedItems()",
     sequence, plain, {}, stub(&ItemKeeper_proxy::definedItems)},
    {"ItemKeeper", 2, "declareItem(String const & name, ItemType const & type, Item::Scope scope)",
     handle, plain, {}, stub<WorkItem(const String&, const String&, Item::Scope)>(&ItemKeeper_proxy::declareItem)},
    {"ItemKeeper", 3, "declareItem(Item const & qualifier, String const & name, ItemType const & type, Item::Scope scope)",
     handle, plain, {}, stub<WorkItem(const Item&, const String&, const String&, Item::Scope)>(&ItemKeeper_proxy::declareItem)},
    {"ItemKeeper", 4, "declareItem(Item const & item, Item::Scope scope)",
     handle, plain, {}, stub<WorkItem(const Item&, Item::Scope)>(&ItemKeeper_proxy::declareItem)},
    {"ItemKeeper", 5, "findDeclareItem(String const & name, ItemType const & type, Item::Scope initalScope)",
     handle, plain, {}, stub<WorkItem(const String&, const String&, Item::Scope)>(&ItemKeeper_proxy::findDeclareItem)},
    {"ItemKeeper", 6, "findDeclareItem(Item const & qualifier, String const & name, ItemType const & type, Item::Scope initialScope)",
     handle, plain, {}, stub<WorkItem(const Item&, const String&, const String&, Item::Scope)>(&ItemKeeper_proxy::findDeclareItem)},
    {"ItemKeeper", 7, "findDeclareItem(Item const & item, Item::Scope initialScope)",
     handle, plain, {}, stub<WorkItem(const Item&, Item::Scope)>(&ItemKeeper_proxy::findDeclareItem)},
    {"ItemKeeper", 8, "findDeclaration(String const & name, ItemType const & type, ConfigVersion const & context)",
     handle, plain, {}, stub<WorkItem(const String&, const String&, const ConfigVersion&)>(&ItemKeeper_proxy::findDeclaration)},
    {"ItemKeeper", 9, "findDeclaration(Item const & qualifier, String const & name, ItemType const & type, ConfigVersion const & context)",
     handle, plain, {}, stub<WorkItem(const Item&, const String&, const String&, const ConfigVersion&)>(&ItemKeeper_proxy::findDeclaration)},
    {"ItemKeeper", 10, "findDeclaration(Item const & item, ConfigVersion const & context)",
     handle, plain, {}, stub<WorkItem(const Item&, const ConfigVersion&)>(&ItemKeeper_proxy::findDeclaration)},
    {"ItemKeeper", 11, "import(Item const & item)",
     integer, plain, {}, stub(&ItemKeeper_proxy::import_)},
    {"ItemKeeper", 12, "export(Item const & item, int restricted)",
     integer, plain, {}, stub(&ItemKeeper_proxy::export_)},
    {"ItemKeeper", 13, "refer(Item const & item, int restricted)",
     integer, plain, {}, stub(&ItemKeeper_proxy::refer)},
    {"ItemKeeper", 14, "removeUnusedDeclarations()",
     integer, virtual_, {}, stub(&ItemKeeper_proxy::removeUnusedDeclarations)},
    {"ItemKeeper", 15, "itemPropertyDiffs(ItemKeeper const & other, ItemKeeper const & base)",
     sequence, plain, {"base"}, stub(&ItemKeeper_proxy::itemPropertyDiffs)},
    // WorkItem
    {"WorkItem", 1, "properties()",
     handle, plain, {}, stub(&WorkItem_proxy::properties)},
    {"WorkItem", 2, "qualifiedNameStub(char separator)",
     text, plain, {}, stub(&WorkItem_proxy::qualifiedNameStub)},
    {"WorkItem", 3, "qualifiedDeclarations()",
     sequence, plain, {}, stub(&WorkItem_proxy::qualifiedDeclarations)},
    // File
    {"File", 1, "fileVersions()",
     sequence, plain, {}, stub<ORB_Sequence<FileVersion>()>(&File_proxy::fileVersions)},
    {"File", 2, "qualifiedNameStub(char separator)",
     text, plain, {}, stub(&File_proxy::qualifiedNameStub)},
    {"File", 3, "fileVersions(Config const & config)",
     sequence, virtual_, {}, stub<ORB_Sequence<FileVersion>(const Config&)>(&File_proxy::fileVersions)},
    {"File", 4, "selectedVersion(ConfigVersion const & context)",
     handle, plain, {}, stub(&File_proxy::selectedVersion)},
    {"File", 5, "isDiagramStub()",
     integer, plain, {}, stub(&File_proxy::isDiagramStub)},
    {"File", 6, "isExternalStub()",
     integer, plain, {}, stub(&File_proxy::isExternalStub)},
    // FileList
    {"FileList", 1, "find(String const & name, FileType const & type)",
     handle, virtual_, {}, stub<File(const String&, const String&)>(&FileList_proxy::find)},
    {"FileList", 2, "find(Item const & item, FileType const & type)",
     handle, virtual_, {}, stub<File(const Item&, const String&)>(&FileList_proxy::find)},
    // FileVersion
    {"FileVersion", 1, "systemVersions()",
     sequence, plain, {}, stub(&FileVersion_proxy::systemVersions)},
    {"FileVersion", 2, "systemVersionLinks()",
     sequence, plain, {}, stub(&FileVersion_proxy::systemVersionLinks)},
    {"FileVersion", 3, "derivedFileVersions()",
     sequence, plain, {}, stub(&FileVersion_proxy::derivedFileVersions)},
    {"FileVersion", 4, "copy(FileVersion const & other)",
     integer, virtual_, {}, stub(&FileVersion_proxy::copy)},
    {"FileVersion", 5, "initialScope()",
     enumeration, plain, {}, stub(&FileVersion_proxy::initialScope)},
    // FileVersionList
    {"FileVersionList", 1, "find(Config const & config, VersionNumber const & nr)",
     handle, virtual_, {}, stub(&FileVersionList_proxy::find)},
    // ExternalFileVersion
    {"ExternalFileVersion", 1, "freezeStub(String const & comments)",
     integer, plain, {}, stub(&ExternalFileVersion_proxy::freezeStub)},
    {"ExternalFileVersion", 2, "unfreezeStub()",
     integer, plain, {}, stub(&ExternalFileVersion_proxy::unfreezeStub)},
    {"ExternalFileVersion", 3, "destroyStub()",
     integer, plain, {}, stub(&ExternalFileVersion_proxy::destroyStub)},
    {"ExternalFileVersion", 4, "copyStub(FileVersion const & other)",
     integer, plain, {}, stub(&ExternalFileVersion_proxy::copyStub)},
    // ExternalLink
    {"ExternalLink", 1, "path(PathName const & newPath)",
     integer, virtual_, {}, stub(&ExternalLink_proxy::path)},
    {"ExternalLink", 2, "name(String const & newName)",
     integer, virtual_, {}, stub(&ExternalLink_proxy::name)},
    // ExternalLinkList
    {"ExternalLinkList", 1, "find(String const & name, String const & type)",
     handle, virtual_, {}, stub(&ExternalLinkList_proxy::find)},
    // FileSelector
    {"FileSelector", 1, "decompFlags()",
     text, plain, {}, stub(&FileSelector_proxy::decompFlags)},
    {"FileSelector", 2, "process(WorkItem const & workItem, SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&FileSelector_proxy::process)},
    // ItemSelector
    {"ItemSelector", 1, "process(FileVersion const & version, ConfigVersion const & context)",
     sequence, plain, {}, stub(&ItemSelector_proxy::process)},
    // Diagram
    {"Diagram", 1, "components()",
     sequence, plain, {}, stub(&Diagram_proxy::components)},
    {"Diagram", 2, "definedItemRefs(ConfigVersion const & context)",
     sequence, virtual_, {}, stub(&Diagram_proxy::definedItemRefs)},
    {"Diagram", 3, "undefinedItemRefs(ConfigVersion const & context)",
     sequence, plain, {}, stub(&Diagram_proxy::undefinedItemRefs)},
    // Component
    {"Component", 1, "labels()",
     sequence, plain, {}, stub(&Component_proxy::labels)},
    // CompLabel
    {"CompLabel", 1, "itemRefs()",
     sequence, plain, {}, stub(&CompLabel_proxy::itemRefs)},
    // GraphComponent
    {"GraphComponent", 1, "connectorsOut()",
     sequence, plain, {}, stub(&GraphComponent_proxy::connectorsOut)},
    {"GraphComponent", 2, "connectorsIn()",
     sequence, plain, {}, stub(&GraphComponent_proxy::connectorsIn)},
    {"GraphComponent", 3, "connectedNodes()",
     sequence, plain, {}, stub(&GraphComponent_proxy::connectedNodes)},
    // Connector
    {"Connector", 1, "segments()",
     sequence, plain, {}, stub(&Connector_proxy::segments)},
    // Row
    {"Row", 1, "cells()",
     sequence, plain, {}, stub(&Row_proxy::cells)},
    // Graph
    {"Graph", 1, "nodes()",
     sequence, plain, {}, stub(&Graph_proxy::nodes)},
    {"Graph", 2, "connectedNodes()",
     sequence, plain, {}, stub(&Graph_proxy::connectedNodes)},
    {"Graph", 3, "connectors()",
     sequence, plain, {}, stub(&Graph_proxy::connectors)},
    {"Graph", 4, "loadGraph(ORB_Sequence<Node> & nodes, ORB_Sequence<Connector> & connectors, ORB_Sequence<ConnectedNode> & connectedNodes, ORB_Sequence<Segment> & segments, ORB_Sequence<CompLabel> & labels, ORB_Sequence<CompItemRef> & itemRefs, ORB_Sequence<PropertyValue> & properties)",
     integer, plain, {}, stub(&Graph_proxy::loadGraph)},
    {"Graph", 5, "saveGraph(ORB_Sequence<FINode> const & nodeChanges, ORB_Sequence<FIConnector> const & connectorChanges, ORB_Sequence<FIConnectedNode> const & connectedNodeChanges, ORB_Sequence<FISegment> const & segmentChanges, ORB_Sequence<FILabel> const & labelChanges, ORB_Sequence<FICompItemRef> const & itemRefChanges, ORB_Sequence<FIProperty> const & propertyChanges, ORB_Sequence<ItemDelta> & itemChanges)",
     integer, plain, {}, stub(&Graph_proxy::saveGraph)},
    // Matrix
    {"Matrix", 1, "rows()",
     sequence, plain, {}, stub(&Matrix_proxy::rows)},
    {"Matrix", 2, "loadMatrix(ORB_Sequence<Row> & rows, ORB_Sequence<Cell> & cells, ORB_Sequence<CompLabel> & labels, ORB_Sequence<CompItemRef> & itemRefs, ORB_Sequence<PropertyValue> & properties)",
     integer, plain, {}, stub(&Matrix_proxy::loadMatrix)},
    {"Matrix", 3, "saveMatrix(ORB_Sequence<FIRow> const & rowChanges, ORB_Sequence<FICell> const & cellChanges, ORB_Sequence<FILabel> const & labelChanges, ORB_Sequence<FICompItemRef> const & itemRefChanges, ORB_Sequence<FIProperty> const & propertyChanges, ORB_Sequence<ItemDelta> & itemChanges)",
     integer, plain, {}, stub(&Matrix_proxy::saveMatrix)},
    {"Matrix", 4, "loadRowData(ORB_Sequence<RowItemSelection> const & itemSelections, ORB_Sequence<RowData> & rows)",
     integer, plain, {}, stub(&Matrix_proxy::loadRowData)},
    // SecurityLevel
    {"SecurityLevel", 1, "controlledClasses()",
     sequence, plain, {}, stub(&SecurityLevel_proxy::controlledClasses)},
    {"SecurityLevel", 2, "subLevels()",
     sequence, plain, {}, stub(&SecurityLevel_proxy::subLevels)},
    {"SecurityLevel", 3, "findControlledClass(RepositoryId const & classId)",
     handle, virtual_, {}, stub(&SecurityLevel_proxy::findControlledClass)},
    {"SecurityLevel", 4, "roleLinks(User const & user)",
     sequence, virtual_, {}, stub(&SecurityLevel_proxy::roleLinks)},
    {"SecurityLevel", 5, "createUserRoleLink(String const & userName, Role const & role, UserRoleLink::Use use)",
     handle, virtual_, {}, stub(&SecurityLevel_proxy::createUserRoleLink)},
    {"SecurityLevel", 6, "findUserRoleLink(User const & user, Role const & role)",
     handle, virtual_, {}, stub(&SecurityLevel_proxy::findUserRoleLink)},
    {"SecurityLevel", 7, "effectiveRoles()",
     sequence, virtual_, {}, stub(&SecurityLevel_proxy::effectiveRoles)},
    {"SecurityLevel", 8, "activateStub(String const & role)",
     integer, plain, {}, stub(&SecurityLevel_proxy::activateStub)},
    {"SecurityLevel", 9, "deactivateStub(String const & role)",
     integer, plain, {}, stub(&SecurityLevel_proxy::deactivateStub)},
    // Role
    {"Role", 1, "users(SecurityLevel const & level)",
     sequence, virtual_, {}, stub(&Role_proxy::users)},
    {"Role", 2, "userLinks(SecurityLevel const & level)",
     sequence, virtual_, {}, stub(&Role_proxy::userLinks)},
    {"Role", 3, "findUserLink(SecurityLevel const & level, String const & user)",
     handle, virtual_, {}, stub(&Role_proxy::findUserLink)},
    // RoleRight
    {"RoleRight", 1, "access(Controlled::Action action)",
     enumeration, virtual_, {}, stub(&RoleRight_proxy::access)},
    {"RoleRight", 2, "allows(Controlled::Action action)",
     integer, virtual_, {}, stub(&RoleRight_proxy::allows)},
    {"RoleRight", 3, "prohibits(Controlled::Action action)",
     integer, virtual_, {}, stub(&RoleRight_proxy::prohibits)},
    {"RoleRight", 4, "undefines(Controlled::Action action)",
     integer, virtual_, {}, stub(&RoleRight_proxy::undefines)},
    // User
    {"User", 1, "roles(SecurityLevel const & level)",
     sequence, virtual_, {}, stub(&User_proxy::roles)},
    {"User", 2, "roleLinks(SecurityLevel const & level)",
     sequence, virtual_, {}, stub(&User_proxy::roleLinks)},
    {"User", 3, "findRoleLink(SecurityLevel const & level, String const & role)",
     handle, virtual_, {}, stub(&User_proxy::findRoleLink)},
    // UserRoleLink
    {"UserRoleLink", 1, "useStub(UserRoleLink::Use newUse)",
     integer, plain, {}, stub(&UserRoleLink_proxy::useStub)},
    {"UserRoleLink", 2, "destroy()",
     integer, virtual_, {}, stub(&UserRoleLink_proxy::destroy)},
    // MergeLink
    {"MergeLink", 1, "from()",
     handle, plain, {}, stub(&MergeLink_proxy::from)},
    {"MergeLink", 2, "to()",
     handle, plain, {}, stub(&MergeLink_proxy::to)},
    // MergeLinkList
    {"MergeLinkList", 1, "version()",
     handle, plain, {}, stub(&MergeLinkList_proxy::version)},
    {"MergeLinkList", 2, "mergeLinks()",
     sequence, plain, {}, stub(&MergeLinkList_proxy::mergeLinks)},
    {"MergeLinkList", 3, "find(Version const & from)",
     handle, virtual_, {}, stub(&MergeLinkList_proxy::find)},
    // LinkObject
    {"LinkObject", 1, "status(LinkObject::LinkStatus newStatus)",
     integer, virtual_, {}, stub(&LinkObject_proxy::status)},
    // PropertyReference
    {"PropertyReference", 1, "referredProperties(ConfigVersion const & ctx)",
     sequence, plain, {}, stub(&PropertyReference_proxy::referredProperties)},
    {"PropertyReference", 2, "referredUpdateTime(ConfigVersion const & ctx)",
     date, plain, {}, stub(&PropertyReference_proxy::referredUpdateTime)},
    // PropertyReferenceList
    {"PropertyReferenceList", 1, "find(String const & name, String const & type)",
     handle, plain, {}, stub(&PropertyReferenceList_proxy::find)},
    // FilePropertyReference
    {"FilePropertyReference", 1, "referredFileVersion(ConfigVersion const & ctx)",
     handle, plain, {}, stub(&FilePropertyReference_proxy::referredFileVersion)},
    {"FilePropertyReference", 2, "status(FilePropertyReference::FilePropRefStatus newStatus, ConfigVersion const & ctx)",
     integer, plain, {}, stub(&FilePropertyReference_proxy::status)},
    {"FilePropertyReference", 3, "fixate(FileVersion const & version)",
     integer, plain, {}, stub(&FilePropertyReference_proxy::fixate)},
    // ItemPropertyReference
    {"ItemPropertyReference", 1, "referredItemKeeper(ConfigVersion const & ctx)",
     handle, plain, {}, stub(&ItemPropertyReference_proxy::referredItemKeeper)},
    {"ItemPropertyReference", 2, "status(ItemPropertyReference::ItemPropRefStatus newStatus, ConfigVersion const & ctx)",
     integer, plain, {}, stub(&ItemPropertyReference_proxy::status)},
    {"ItemPropertyReference", 3, "snapshot(ConfigVersion const & ctx)",
     integer, plain, {}, stub(&ItemPropertyReference_proxy::snapshot)},
    // ItemProperties
    {"ItemProperties", 1, "workItem()",
     handle, plain, {}, stub(&ItemProperties_proxy::workItem)},
    {"ItemProperties", 2, "properties()",
     sequence, plain, {}, stub(&ItemProperties_proxy::properties)},
    {"ItemProperties", 3, "lockForWrite(String const & reason)",
     integer, virtual_, {}, stub(&ItemProperties_proxy::lockForWrite)},
    {"ItemProperties", 4, "lockForRead(String const & reason)",
     integer, virtual_, {}, stub(&ItemProperties_proxy::lockForRead)},
    {"ItemProperties", 5, "unlock()",
     integer, virtual_, {}, stub(&ItemProperties_proxy::unlock)},
    {"ItemProperties", 6, "edit()",
     integer, virtual_, {}, stub(&ItemProperties_proxy::edit)},
    {"ItemProperties", 7, "quit()",
     integer, virtual_, {}, stub(&ItemProperties_proxy::quit)},
    {"ItemProperties", 8, "findProperty(String const & name)",
     handle, plain, {}, stub(&ItemProperties_proxy::findProperty)},
    {"ItemProperties", 9, "getPropertyValue(String const & name)",
     text, virtual_, {}, stub(&ItemProperties_proxy::getPropertyValue)},
    {"ItemProperties", 10, "setProperty(String const & name, String const & value)",
     integer, plain, {}, stub(&ItemProperties_proxy::setProperty)},
    {"ItemProperties", 11, "removeProperty(String const & name)",
     integer, plain, {}, stub(&ItemProperties_proxy::removeProperty)},
    {"ItemProperties", 12, "itemKeeper()",
     handle, virtual_, {}, stub(&ItemProperties_proxy::itemKeeper)},
    // Group
    {"Group", 1, "groupVersions()",
     sequence, plain, {}, stub<ORB_Sequence<GroupVersion>()>(&Group_proxy::groupVersions)},
    {"Group", 2, "savedGroup()",
     handle, plain, {}, stub(&Group_proxy::savedGroup)},
    {"Group", 3, "groupVersions(Config const & config)",
     sequence, virtual_, {}, stub<ORB_Sequence<GroupVersion>(const Config&)>(&Group_proxy::groupVersions)},
    {"Group", 4, "createVersion(Config const & config)",
     handle, plain, {}, stub(&Group_proxy::createVersion)},
    {"Group", 5, "selectedVersion(ConfigVersion const & configVersion)",
     handle, plain, {}, stub(&Group_proxy::selectedVersion)},
    // GroupList
    {"GroupList", 1, "find(String const & name)",
     handle, plain, {}, stub(&GroupList_proxy::find)},
    // GroupFilter
    {"GroupFilter", 1, "match(FileVersion const & version)",
     integer, plain, {}, stub<int(const FileVersion&)>(&GroupFilter_proxy::match)},
    {"GroupFilter", 2, "match(GroupVersion const & version)",
     integer, plain, {}, stub<int(const GroupVersion&)>(&GroupFilter_proxy::match)},
    {"GroupFilter", 3, "match(WorkItem const & workItem)",
     integer, plain, {}, stub<int(const WorkItem&)>(&GroupFilter_proxy::match)},
    // GroupVersion
    {"GroupVersion", 1, "derivedGroupVersions()",
     sequence, plain, {}, stub(&GroupVersion_proxy::derivedGroupVersions)},
    {"GroupVersion", 2, "explicitFiles()",
     sequence, plain, {}, stub(&GroupVersion_proxy::explicitFiles)},
    {"GroupVersion", 3, "fileLinks()",
     sequence, plain, {}, stub(&GroupVersion_proxy::fileLinks)},
    {"GroupVersion", 4, "explicitSubgroups()",
     sequence, plain, {}, stub(&GroupVersion_proxy::explicitSubgroups)},
    {"GroupVersion", 5, "subgroupLinks()",
     sequence, plain, {}, stub(&GroupVersion_proxy::subgroupLinks)},
    {"GroupVersion", 6, "filters()",
     sequence, plain, {}, stub(&GroupVersion_proxy::filters)},
    {"GroupVersion", 7, "systemVersions()",
     sequence, plain, {}, stub(&GroupVersion_proxy::systemVersions)},
    {"GroupVersion", 8, "systemVersionLinks()",
     sequence, plain, {}, stub(&GroupVersion_proxy::systemVersionLinks)},
    {"GroupVersion", 9, "fileSelectors()",
     sequence, plain, {}, stub(&GroupVersion_proxy::fileSelectors)},
    {"GroupVersion", 10, "itemSelectors()",
     sequence, plain, {}, stub(&GroupVersion_proxy::itemSelectors)},
    {"GroupVersion", 11, "copy(GroupVersion const & other)",
     integer, virtual_, {}, stub(&GroupVersion_proxy::copy)},
    {"GroupVersion", 12, "addExplicitSubgroup(Group const & group)",
     integer, plain, {}, stub(&GroupVersion_proxy::addExplicitSubgroup)},
    {"GroupVersion", 13, "removeExplicitSubgroup(Group const & group)",
     integer, plain, {}, stub(&GroupVersion_proxy::removeExplicitSubgroup)},
    {"GroupVersion", 14, "findExplicitSubgroupVersion(SystemVersion const & systemVersion, Group const & group)",
     handle, plain, {}, stub<GroupVersion(const SystemVersion&, const Group&)>(&GroupVersion_proxy::findExplicitSubgroupVersion)},
    {"GroupVersion", 15, "findExplicitSubgroupVersion(SystemVersion const & systemVersion, String const & name)",
     handle, plain, {}, stub<GroupVersion(const SystemVersion&, const String&)>(&GroupVersion_proxy::findExplicitSubgroupVersion)},
    {"GroupVersion", 16, "subgroupVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::subgroupVersions)},
    {"GroupVersion", 17, "explicitSubgroupVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::explicitSubgroupVersions)},
    {"GroupVersion", 18, "filterSubgroupVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::filterSubgroupVersions)},
    {"GroupVersion", 19, "addExplicitFile(File const & file)",
     integer, plain, {}, stub(&GroupVersion_proxy::addExplicitFile)},
    {"GroupVersion", 20, "removeExplicitFile(File const & file)",
     integer, plain, {}, stub(&GroupVersion_proxy::removeExplicitFile)},
    {"GroupVersion", 21, "findExplicitFileVersion(SystemVersion const & systemVersion, File const & file)",
     handle, plain, {}, stub<FileVersion(const SystemVersion&, const File&)>(&GroupVersion_proxy::findExplicitFileVersion)},
    {"GroupVersion", 22, "findExplicitFileVersion(SystemVersion const & systemVersion, String const & name, FileType const & type)",
     handle, plain, {}, stub<FileVersion(const SystemVersion&, const String&, const String&)>(&GroupVersion_proxy::findExplicitFileVersion)},
    {"GroupVersion", 23, "fileVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::fileVersions)},
    {"GroupVersion", 24, "explicitFileVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::explicitFileVersions)},
    {"GroupVersion", 25, "filterFileVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::filterFileVersions)},
    {"GroupVersion", 26, "subgroupFileVersions(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::subgroupFileVersions)},
    {"GroupVersion", 27, "items(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::items)},
    {"GroupVersion", 28, "filterItems(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::filterItems)},
    {"GroupVersion", 29, "subgroupItems(SystemVersion const & systemVersion)",
     sequence, plain, {}, stub(&GroupVersion_proxy::subgroupItems)},
    {"GroupVersion", 30, "addFilter(GroupFilter::GroupFilterType const & filterType, String const & namePattern, String const & typePattern, String const & propName, String const & propPattern)",
     handle, plain, {}, stub(&GroupVersion_proxy::addFilter)},
    {"GroupVersion", 31, "removeFilter(GroupFilter const & filter)",
     integer, plain, {}, stub(&GroupVersion_proxy::removeFilter)},
    {"GroupVersion", 32, "findFilter(GroupFilter::GroupFilterType const & filterType, String const & namePattern, String const & typePattern, String const & propName, String const & propPattern)",
     handle, plain, {}, stub(&GroupVersion_proxy::findFilter)},
    {"GroupVersion", 33, "subgroupFilters()",
     sequence, plain, {}, stub(&GroupVersion_proxy::subgroupFilters)},
    {"GroupVersion", 34, "fileFilters()",
     sequence, plain, {}, stub(&GroupVersion_proxy::fileFilters)},
    {"GroupVersion", 35, "itemFilters()",
     sequence, plain, {}, stub(&GroupVersion_proxy::itemFilters)},
    {"GroupVersion", 36, "addFileSelector(ItemType const & itemType, Item::DecompositionFlags decompFlags, ORB_Sequence<String> const & fileTypes)",
     handle, plain, {}, stub(&GroupVersion_proxy::addFileSelector)},
    {"GroupVersion", 37, "findFileSelector(ItemType const & itemType)",
     handle, plain, {}, stub(&GroupVersion_proxy::findFileSelector)},
    {"GroupVersion", 38, "removeFileSelector(ItemType const & itemType)",
     integer, plain, {}, stub<int(const String&)>(&GroupVersion_proxy::removeFileSelector)},
    {"GroupVersion", 39, "removeFileSelector(GroupFileSelector const & selector)",
     integer, plain, {}, stub<int(const GroupFileSelector&)>(&GroupVersion_proxy::removeFileSelector)},
    {"GroupVersion", 40, "addItemSelector(FileType const & fileType, ItemType const & itemType, ItemSelector::QualifiedType qualType)",
     handle, plain, {}, stub(&GroupVersion_proxy::addItemSelector)},
    {"GroupVersion", 41, "findItemSelectors(FileType const & fileType)",
     sequence, plain, {}, stub(&GroupVersion_proxy::findItemSelectors)},
    {"GroupVersion", 42, "findItemSelector(FileType const & fileType, ItemType const & itemType)",
     handle, plain, {}, stub(&GroupVersion_proxy::findItemSelector)},
    {"GroupVersion", 43, "removeItemSelector(FileType const & fileType, ItemType const & itemType)",
     integer, plain, {}, stub<int(const String&, const String&)>(&GroupVersion_proxy::removeItemSelector)},
    {"GroupVersion", 44, "removeItemSelector(GroupItemSelector const & selector)",
     integer, plain, {}, stub<int(const GroupItemSelector&)>(&GroupVersion_proxy::removeItemSelector)},
    {"GroupVersion", 45, "selectorEngine(SystemVersion const & systemVersion, ConfigVersion const & context)",
     sequence, plain, {}, stub(&GroupVersion_proxy::selectorEngine)},
    {"GroupVersion", 46, "localSelectorEngine(SystemVersion const & systemVersion, ConfigVersion const & context)",
     sequence, plain, {}, stub(&GroupVersion_proxy::localSelectorEngine)},
    {"GroupVersion", 47, "snapshotStub(SystemVersion const & systemVersion, ConfigVersion const & context, String const & comment)",
     handle, plain, {}, stub(&GroupVersion_proxy::snapshotStub)},
    // CustomLevel
    {"CustomLevel", 1, "customFiles()",
     sequence, plain, {}, stub(&CustomLevel_proxy::customFiles)},
    {"CustomLevel", 2, "findCustomFile(String const & name, FileType const & type)",
     handle, virtual_, {}, stub(&CustomLevel_proxy::findCustomFile)},
    {"CustomLevel", 3, "createCustomFile(String const & name, FileType const & type)",
     handle, virtual_, {}, stub(&CustomLevel_proxy::createCustomFile)},
    // CustomLevelVersion
    {"CustomLevelVersion", 1, "customFileVersions()",
     sequence, plain, {}, stub(&CustomLevelVersion_proxy::customFileVersions)},
    {"CustomLevelVersion", 2, "customFileVersionLinks()",
     sequence, plain, {}, stub(&CustomLevelVersion_proxy::customFileVersionLinks)},
    {"CustomLevelVersion", 3, "findCustomFileVersion(CustomFile const & file)",
     handle, virtual_, {}, stub<CustomFileVersion(const CustomFile&)>(&CustomLevelVersion_proxy::findCustomFileVersion)},
    {"CustomLevelVersion", 4, "findCustomFileVersion(String const & name, FileType const & type)",
     handle, virtual_, {}, stub<CustomFileVersion(const String&, const String&)>(&CustomLevelVersion_proxy::findCustomFileVersion)},
    {"CustomLevelVersion", 5, "findCustomFileVersionLink(CustomFileVersion const & version)",
     handle, virtual_, {}, stub<LevelCustomFileLink(const CustomFileVersion&)>(&CustomLevelVersion_proxy::findCustomFileVersionLink)},
    {"CustomLevelVersion", 6, "findCustomFileVersionLink(CustomFile const & file)",
     handle, virtual_, {}, stub<LevelCustomFileLink(const CustomFile&)>(&CustomLevelVersion_proxy::findCustomFileVersionLink)},
    {"CustomLevelVersion", 7, "findCustomFileVersionLink(String const & name, FileType const & type)",
     handle, virtual_, {}, stub<LevelCustomFileLink(const String&, const String&)>(&CustomLevelVersion_proxy::findCustomFileVersionLink)},
    {"CustomLevelVersion", 8, "findCustomFileNames(FileType const & type)",
     sequence, virtual_, {}, stub(&CustomLevelVersion_proxy::findCustomFileNames)},
    {"CustomLevelVersion", 9, "searchCustomFileVersion(String const & name, FileType const & type, ConfigVersion const & configVersion)",
     handle, plain, {"configVersion"}, stub(&CustomLevelVersion_proxy::searchCustomFileVersion)},
    {"CustomLevelVersion", 10, "createCustomFileVersion(String const & name, FileType const & type)",
     handle, virtual_, {}, stub(&CustomLevelVersion_proxy::createCustomFileVersion)},
    {"CustomLevelVersion", 11, "searchCustomFileNames(FileType const & type, ConfigVersion const & configVersion)",
     sequence, plain, {"configVersion"}, stub(&CustomLevelVersion_proxy::searchCustomFileNames)},
    {"CustomLevelVersion", 12, "copyCustomFileVersions(CustomLevelVersion const & other)",
     integer, virtual_, {}, stub(&CustomLevelVersion_proxy::copyCustomFileVersions)},
    {"CustomLevelVersion", 13, "copy(CustomFileVersion const & version)",
     handle, virtual_, {}, stub(&CustomLevelVersion_proxy::copy)},
    {"CustomLevelVersion", 14, "derive(CustomFileVersion const & version)",
     handle, virtual_, {}, stub(&CustomLevelVersion_proxy::derive)},
    {"CustomLevelVersion", 15, "select(CustomFileVersion const & version)",
     integer, virtual_, {}, stub(&CustomLevelVersion_proxy::select)},
    {"CustomLevelVersion", 16, "deselect(CustomFileVersion const & version)",
     integer, virtual_, {}, stub(&CustomLevelVersion_proxy::deselect)},
    {"CustomLevelVersion", 17, "remove(CustomFileVersion const & version)",
     integer, virtual_, {}, stub(&CustomLevelVersion_proxy::remove)},
    // LevelCustomFileLinkList
    {"LevelCustomFileLinkList", 1, "customFileVersions()",
     sequence, plain, {}, stub(&LevelCustomFileLinkList_proxy::customFileVersions)},
    {"LevelCustomFileLinkList", 2, "find(CustomFileVersion const & version)",
     handle, virtual_, {}, stub<LevelCustomFileLink(const CustomFileVersion&)>(&LevelCustomFileLinkList_proxy::find)},
    {"LevelCustomFileLinkList", 3, "find(CustomFile const & file)",
     handle, virtual_, {}, stub<LevelCustomFileLink(const CustomFile&)>(&LevelCustomFileLinkList_proxy::find)},
    {"LevelCustomFileLinkList", 4, "find(String const & name, FileType const & type)",
     handle, virtual_, {}, stub<LevelCustomFileLink(const String&, const String&)>(&LevelCustomFileLinkList_proxy::find)},
    // CustomFile
    {"CustomFile", 1, "customFileVersions()",
     sequence, plain, {}, stub(&CustomFile_proxy::customFileVersions)},
    // CustomFileList
    {"CustomFileList", 1, "find(String const & name, FileType const & type)",
     handle, virtual_, {}, stub(&CustomFileList_proxy::find)},
    // CustomFileVersion
    {"CustomFileVersion", 1, "customLevelVersions()",
     sequence, plain, {}, stub(&CustomFileVersion_proxy::customLevelVersions)},
    {"CustomFileVersion", 2, "customLevelVersionLinks()",
     sequence, plain, {}, stub(&CustomFileVersion_proxy::customLevelVersionLinks)},
    {"CustomFileVersion", 3, "derivedCustomFileVersions()",
     sequence, plain, {}, stub(&CustomFileVersion_proxy::derivedCustomFileVersions)},
    {"CustomFileVersion", 4, "copy(CustomFileVersion const & other)",
     integer, virtual_, {}, stub(&CustomFileVersion_proxy::copy)},
    // CustomFileVersionList
    {"CustomFileVersionList", 1, "find(VersionNumber const & nr)",
     handle, virtual_, {}, stub(&CustomFileVersionList_proxy::find)},

};

// --- The test ----------------------------------------------------------------------

class InterfaceOperations : public CaseTables, public testing::WithParamInterface<Row> {};

// Runs once for each row. The first half compares the row, the descriptor's entry and the proxy's
// declaration without any call. The second half calls the stub, first with every handle set and
// then once more for each handle argument with that one nil. ASSERT stands where a later line
// would follow a null pointer or index past an end.
TEST_P(InterfaceOperations, MatchTheirDescriptorsAndStubsAndGoOutAsTheTableSays) {
    const Row& row = GetParam();
    // Both the descriptor and the factory used further down come from this binding, so without it
    // the row cannot be tested at all.
    BindingDef* binding = findBinding(row.interface);
    ASSERT_NE(binding, nullptr);
    const OperationEntry* entry = binding->descriptor->entryAt(static_cast<int>(row.index));
    ASSERT_NE(entry, nullptr) << "no entry of index " << row.index;
    // Makes sure that the entry found carries the index asked for and is not merely the one at
    // that place in the array.
    EXPECT_EQ(entry->index, static_cast<int>(row.index));
    // A request names its operation by index only, so this text is what ties the index to an
    // operation. Two entries swapped in the descriptor, which a check of the indexes alone would
    // miss, show here.
    EXPECT_STREQ(entry->signature, row.signature);

    const Stub& stub = row.stub;
    // The signature text has neither a result type nor a word about virtual, so for these two
    // properties the row is the only statement the stub can be held against.
    EXPECT_EQ(stub.isVirtual, row.member == Member::virtual_) << "virtual or plain";
    EXPECT_EQ(stub.result, row.result) << "the result's kind";
    const std::vector<std::string> names = parameterNames(row.signature);
    // handles has an entry for every parameter, also for those that are no handles, so its size is
    // the number of parameters the stub takes. From here on i means the same parameter in names,
    // handles and nilAllowed. If the sizes differed, the loops below would read past an end, so
    // the test stops.
    ASSERT_EQ(stub.handles.size(), names.size()) << "the parameters";
    // Turns the names in the row into positions. For searchCustomFileVersion, whose parameters are
    // name, type and configVersion, the row's entry configVersion gives false, false, true.
    std::vector<bool> nilAllowed(names.size(), false);
    for (const char* name : row.nilAllowed) {
        const auto at = std::find(names.begin(), names.end(), name);
        // A name that the signature does not have is a slip in the row. The test stops, because
        // the next line would otherwise write one past the end of the vector.
        ASSERT_NE(at, names.end()) << name;
        nilAllowed[at - names.begin()] = true;
        // Being allowed to be nil has a meaning only for a handle passed in. The loop at the end
        // skips every other parameter and would never look at the flag, so a wrong name in the row
        // is reported here.
        EXPECT_NE(stub.handles[at - names.begin()], nullptr) << name << " is no handle passed in";
    }

    ScriptedServer server;
    serve(server);
    // An object of the row's own interface, so the class name in its identifier and the interface
    // name in the request are the same text.
    const OBID self = makeId(row.interface, 1);
    // The proxy is made by the factory and not through a handle, because the test knows the
    // interface only by name and has no handle type to write down. The result is an ORB_proxy
    // pointer, from which Stub::call finds the part it needs.
    ORB_proxy* object = binding->factory(self);
    ASSERT_NE(object, nullptr);
    // No handle owns this proxy, so the test holds a reference of its own across all the calls.
    // The last release destroys a proxy, and a handle made and dropped on the same object during a
    // call must not be the one to do it.
    object->reference();
    // These three follow each other in a request and are searched for as one run of bytes. That
    // ties the index to this object and this interface. Searched for alone, a word as small as 1
    // could be found in many other places.
    const Bytes head = xdrId(self) + words({row.index}) + xdrString(row.interface);
    // The call goes out once, behind the object and under the row's
    // interface and index, with the identifier of each handle argument and
    // the nil identifier for the nil one.
    auto expectSent = [&](size_t nilAt) {
        // The list of calls grows over the whole test, so every call is counted from the length
        // the list had before it.
        const size_t sent = server.calls.size();
        // The reply has to be queued before the stub sends. It carries no result bytes, which is
        // enough here, as what the stub returns is not looked at.
        server.then(answerOk());
        stub.call(object, nilAt);
        // A stub that sent nothing or sent twice ends the lambda here. Without this, back() below
        // could show an older request, or be called on an empty list.
        ASSERT_EQ(server.calls.size(), sent + 1);
        const Bytes body = recordBody(server.calls.back());
        // Contained and not equal, because a request begins with parts that the row does not
        // state, such as the identifiers released since the last call.
        EXPECT_TRUE(contains(body, head));
        for (size_t i = 0; i < stub.handles.size(); ++i) {
            // Passes over the parameters that are no handles, whose entry is null, and the one
            // sent as nil, which has no identifier of its own to find.
            if (stub.handles[i] && i != nilAt) {
                EXPECT_TRUE(contains(body, xdrId(argumentId(stub.handles[i], i)))) << names[i];
            }
        }
        // When nilAt is the number of names, no argument was nil and there is no nil identifier to
        // look for.
        if (nilAt < names.size()) {
            EXPECT_TRUE(contains(body, nilId));
        }
        const std::vector<int> got = numbers();
        // Only the absence of 120039 is required; a message with another number does not fail the
        // row.
        EXPECT_EQ(std::count(got.begin(), got.end(), 120039), 0);
    };
    // One past the last position, so no argument is made nil and every handle is set. For an
    // operation without parameters this is the only call, as the loop below has nothing to run
    // over.
    expectSent(names.size());
    // One round for each handle argument. propertyDiffs(other, base) is thus called three times in
    // all: with both set, with other nil, which is refused, and with base nil, which is sent.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!stub.handles[i])
            continue;
        SCOPED_TRACE("nil " + names[i]);
        // numbers() gives all that was posted since the last clear, so without this the messages
        // of one round would be counted in the next.
        handler.clear();
        if (nilAllowed[i]) {
            expectSent(i);
        } else {
            // No reply is queued in this branch, since nothing may reach the server.
            const size_t sent = server.calls.size();
            // Stub::call gives nothing back, so the lambda supplies a value itself. Both names are
            // pointers into the strings of names, which stay alive and unchanged until the test
            // ends. They come from the signature text, so they are the names the descriptor uses.
            expectRefused({names[i].c_str(),
                           [&] {
                               stub.call(object, i);
                               return true;
                           },
                           names[i].c_str()});
            // The refusal has to come from the client's side: the server's list is as long as it
            // was before the call.
            EXPECT_EQ(server.calls.size(), sent);
        }
    }
    // Gives back the reference taken above. A failed ASSERT inside expectSent leaves only that
    // lambda, so this line is reached then too.
    object->release();
}

// Makes one test of each row, so a failure in one operation does not hide the others. The table is
// defined further up in the same source and is therefore filled before it is used here.
INSTANTIATE_TEST_SUITE_P(Table, InterfaceOperations, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row>& info) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names and wants no two alike. Interface and index give that, as in
                             // Version_9, as long as no pair occurs twice in the table. The
                             // signature with its brackets and spaces would not do.
                             return std::string(info.param.interface) + "_" +
                                    std::to_string(info.param.index);
                         });

// Every operation of these interfaces stands in the table.
using InterfaceOperationsTable = RepositoryTest;

// The other direction of the comparison. The test above starts from the rows and cannot notice an
// operation that has none; here each descriptor is walked and the indexes found are compared with
// those listed.
TEST_F(InterfaceOperationsTable, HoldsEveryEntryOfItsInterfaces) {
    // Keyed by std::string, so that rows are grouped by the text of the name; a const char* as the
    // key would compare addresses. The vectors keep the order in which the rows stand.
    std::map<std::string, std::vector<uint32_t>> indexes;
    for (const Row& row : rows)
        indexes[row.interface].push_back(row.index);
    // An interface comes into this check by having at least one row, as the map is built from the
    // table alone.
    for (const auto& [interface, listed] : indexes) {
        SCOPED_TRACE(interface);
        BindingDef* binding = findBinding(interface.c_str());
        // A name without a binding ends the whole test, since the loop below reads its descriptor.
        ASSERT_NE(binding, nullptr);
        std::vector<uint32_t> all;
        // Starts at 1, because entry 0 has no row in the table although operationCount includes
        // it; in the descriptor that HandleTest writes out, entry 0 is _packObject(). Role, with
        // rows 1 to 3, therefore needs a count of 4.
        for (int k = 1; k < binding->descriptor->operationCount; ++k)
            all.push_back(static_cast<uint32_t>(binding->descriptor->operations[k].index));
        // Whole lists are compared, order included. For Role both have to be 1, 2, 3, so a row
        // left out, doubled or out of order fails, and the trace names the interface.
        EXPECT_EQ(listed, all);
    }
}

} // namespace
