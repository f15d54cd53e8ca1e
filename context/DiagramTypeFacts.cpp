// The fact tables of the nine diagram types and their registration. The
// label facts stand once per distinct combination of values; the components
// that carry one point at it. Widths and heights are the symbol sizes the
// diagram components draw with.
#include "context/DiagramTypeFacts.h"

#include "context/CompKnowledgeDB.h"
#include "context/TypeNames.h"
#include "foundation/ConfigurationNames.h"

#include <span>

namespace {

namespace ct = componentTypes;
namespace lt = labelTypes;
namespace it = itemTypes;

// Every connector's segments use this fact; it belongs to no diagram type.
const String vertexType("Vertex");

// Rows hold addresses of the type names rather than text, so the tables can be `constexpr`. The
// strings themselves are read only when `makeLabelFact` copies them at registration.
struct ItemRow {
    const String* type; // null ends the list
    int32_t scope;
    int32_t auxCode;
};

// The rows keep a pattern by `nameMode`: 0 has no items and `noSyntax`, 1 and 2 have exactly one
// item and a named syntax, 3 has one to three items and `noSyntax`. A new row should fit one of
// these groups.
struct LabelRow {
    const String* type;
    int32_t nameMode;
    int32_t hAlign;
    int32_t vAlign;
    int32_t onSegment;
    const char* syntaxName;
    // Slots left out of an initializer are zeroed, so their null `type` ends the list. A row that
    // fills all three has no end mark, and the array bound stops the loop instead.
    ItemRow items[3];
};

// The initializers are positional: {5, 3, 60, 0, 3} is size mode 5, 3 wide, 60 high, attach mode 0
// and snap anchor 3. All five are plain integers, so swapped values still compile.
struct NodeGeometry {
    int32_t sizeMode;
    int32_t width;
    int32_t height;
    int32_t attachMode;
    int32_t snapAnchor;
};

// A table row is only a recipe: `makeCompFact` builds a new fact from it at registration. Six
// label slots are just enough for the qualified associations, which fill them all; a longer list
// needs a bigger array here.
struct ComponentRow {
    const String* type;
    int32_t kind;
    // Partners name each other in both directions, as `generalization` and `generalization_conn`
    // do. Nothing checks this at registration, so a change to one row of a pair must be made in
    // the other too.
    const String* partnerType; // null: none
    NodeGeometry geometry;     // read for node kinds only
    const LabelRow* labels[6]; // null ends the list
};

constexpr const char* noSyntax = "";

// Free-text labels.
constexpr LabelRow attributes{&lt::attributes, 0, 0, 0, 0, noSyntax, {}};
constexpr LabelRow methods{&lt::methods, 0, 0, 0, 0, noSyntax, {}};
constexpr LabelRow condition{&lt::condition, 0, 1, 1, 0, noSyntax, {}};
constexpr LabelRow connectorConstraint{&lt::constraint, 0, 1, 1, 0, noSyntax, {}};
// Same label type as `connectorConstraint`, but with `onSegment` 1. The `constraint` component
// uses this one, `nary_assoc_conn` the other.
constexpr LabelRow segmentConstraint{&lt::constraint, 0, 1, 1, 1, noSyntax, {}};
constexpr LabelRow constraintEnd{&lt::constraint_end, 0, 1, 1, 0, noSyntax, {}};
constexpr LabelRow constraintStart{&lt::constraint_start, 0, 1, 1, 0, noSyntax, {}};
// The four `editor_only` rows share one label type and differ in alignment and, for transitions,
// in `onSegment`. A component can carry only one of them, because its label facts are keyed by
// label type.
constexpr LabelRow stateEditorOnly{&lt::editor_only, 0, 0, 0, 0, noSyntax, {}};
constexpr LabelRow horTransEditorOnly{&lt::editor_only, 0, 0, 1, 0, noSyntax, {}};
constexpr LabelRow verTransEditorOnly{&lt::editor_only, 0, 1, 0, 0, noSyntax, {}};
constexpr LabelRow transitionEditorOnly{&lt::editor_only, 0, 1, 1, 1, noSyntax, {}};
constexpr LabelRow noteText{&lt::note_text, 0, 0, 0, 0, noSyntax, {}};
// The qualifier of a link is free text, while `assocQualifier` further down gives the same label
// type an item name with a syntax.
constexpr LabelRow linkQualifier{&lt::qualifier, 0, 1, 1, 0, noSyntax, {}};
constexpr LabelRow timingConstraint{&lt::timing_constraint, 0, 0, 0, 0, noSyntax, {}};
constexpr LabelRow timingMarkEnd{&lt::timing_mark_end, 0, 1, 1, 0, noSyntax, {}};
constexpr LabelRow timingMarkStart{&lt::timing_mark_start, 0, 1, 1, 0, noSyntax, {}};

// Labels whose whole text is one item name.
constexpr LabelRow actorName{&lt::name, 1, 1, 0, 0, K5_class_syntax, {{&it::cl, 0, 3}}};
constexpr LabelRow className{&lt::name, 1, 1, 1, 0, K5_class_syntax, {{&it::cl, 0, 3}}};
// Differs from `className` only in the item's scope, 1 instead of 0. `associationName` below is
// this row again with `onSegment` 1.
constexpr LabelRow naryName{&lt::name, 1, 1, 1, 0, K5_class_syntax, {{&it::cl, 1, 3}}};
constexpr LabelRow associationName{&lt::name, 1, 1, 1, 1, K5_class_syntax, {{&it::cl, 1, 3}}};
constexpr LabelRow generalizationName{&lt::name, 1, 0, 2, 0, K5_data_syntax, {{&it::de, 1, 2}}};
constexpr LabelRow dataStoreName{&lt::name, 1, 1, 1, 0, K5_data_syntax, {{&it::de, 1, 2}}};
constexpr LabelRow processName{&lt::name, 1, 1, 1, 0, K5_process_syntax, {{&it::pe, 1, 3}}};
constexpr LabelRow messageDefName{&lt::name, 1, 1, 1, 0, K5_process_syntax, {{&it::pe, 1, 2}}};
constexpr LabelRow comAssocName{&lt::name, 1, 1, 1, 1, K5_process_syntax, {{&it::pe, 1, 2}}};
constexpr LabelRow regionName{&lt::name, 1, 1, 0, 0, K5_state_syntax, {{&it::st, 3, 0}}};
constexpr LabelRow stateName{&lt::name, 1, 1, 1, 0, K5_state_syntax, {{&it::st, 3, 0}}};
constexpr LabelRow startStateName{&lt::name, 1, 2, 1, 0, K5_state_syntax, {{&it::st, 3, 0}}};
constexpr LabelRow assocQualifier{&lt::qualifier, 1, 1, 1, 0, K5_data_syntax, {{&it::de, 2, 4}}};
// `role` serves connectors with a single role label. Connectors with a role at both ends need the
// two separate types below, since a second label of the same type would replace the first in the
// component's dictionary.
constexpr LabelRow role{&lt::role, 1, 1, 1, 0, K5_data_syntax, {{&it::de, 3, 0}}};
constexpr LabelRow roleEnd{&lt::role_end, 1, 1, 1, 0, K5_data_syntax, {{&it::de, 3, 0}}};
constexpr LabelRow roleStart{&lt::role_start, 1, 1, 1, 0, K5_data_syntax, {{&it::de, 3, 0}}};

// Comma-separated lists of item names.
constexpr LabelRow dataFlowName{&lt::name, 2, 1, 1, 1, K5_data_syntax, {{&it::de, 1, 2}}};
constexpr LabelRow messageFlowName{&lt::name, 2, 1, 1, 1, K5_process_syntax, {{&it::pe, 1, 2}}};
constexpr LabelRow propagationName{&lt::name, 2, 1, 2, 0, K5_process_syntax, {{&it::pe, 2, 4}}};

// Structured texts: events and actions with arguments, names with types.
constexpr LabelRow action{&lt::action, 3, 1, 1, 0, noSyntax, {{&it::pe, 3, 0}, {&it::de, 2, 4}}};
constexpr LabelRow sendClause{
    &lt::send_clause, 3, 1, 1, 0, noSyntax, {{&it::pe, 1, 2}, {&it::de, 2, 4}}};
constexpr LabelRow transitionEvent{
    &lt::event, 3, 1, 1, 0, noSyntax, {{&it::pe, 3, 0}, {&it::de, 2, 4}}};
// The one row that uses all three item slots. It is `transitionEvent` with a third item, and
// `state_action` carries it where the transitions carry the other.
constexpr LabelRow internalEvent{
    &lt::event, 3, 1, 1, 0, noSyntax, {{&it::pe, 3, 0}, {&it::de, 2, 4}, {&it::rs, 1, 2}}};
constexpr LabelRow sequenceEvent{
    &lt::event, 3, 1, 1, 1, noSyntax, {{&it::pe, 1, 2}, {&it::de, 2, 4}}};
constexpr LabelRow messageEvent{
    &lt::event, 3, 1, 1, 1, noSyntax, {{&it::pe, 3, 0}, {&it::de, 2, 4}}};
constexpr LabelRow collaborationEvent{
    &lt::event, 3, 1, 2, 0, noSyntax, {{&it::pe, 1, 2}, {&it::de, 2, 4}}};
// Has the label type `name` like the other state names, but is structured text with the same two
// items as `action`, not a single state item.
constexpr LabelRow finalStateName{
    &lt::name, 3, 0, 1, 0, noSyntax, {{&it::pe, 3, 0}, {&it::de, 2, 4}}};
constexpr LabelRow activityName{&lt::name, 3, 1, 1, 0, noSyntax, {{&it::pe, 3, 0}}};
constexpr LabelRow attributeNameType{
    &lt::name_type, 3, 1, 1, 0, noSyntax, {{&it::de, 3, 0}, {&it::cl, 0, 3}}};
constexpr LabelRow methodNameType{
    &lt::name_type, 3, 1, 1, 0, noSyntax, {{&it::pe, 3, 0}, {&it::cl, 0, 3}}};
// Serves both `parameter` in the matrix and `instance` in the collaboration diagram, so a change
// here reaches two diagram types.
constexpr LabelRow parameterNameType{
    &lt::name_type, 3, 1, 1, 0, noSyntax, {{&it::de, 2, 4}, {&it::cl, 0, 3}}};
constexpr LabelRow lifelineNameType{
    &lt::name_type, 3, 1, 2, 0, noSyntax, {{&it::de, 2, 2}, {&it::cl, 0, 3}}};

// Fills the geometry position in rows of connector, flow, segment and matrix kinds, for which
// `makeCompFact` never reads it. In a node row it would be copied as it stands and give the node a
// size of 0 by 0.
constexpr NodeGeometry noGeometry{};
// The 120 by 40 rectangle of most named nodes, put on the grid by its
// top-left corner or by its centre.
constexpr NodeGeometry cornerBox{2, 120, 40, 0, 1};
constexpr NodeGeometry centredBox{2, 120, 40, 0, 0};

// This row and the next two are copied into every table except `cdmFacts`. Each table therefore
// builds its own fact for the shared names, and the newest one is what a lookup finds.
constexpr ComponentRow noteRow{&ct::note, compNode, nullptr, cornerBox, {&noteText}};
constexpr ComponentRow noteConnRow{&ct::note_conn, compConnector, nullptr, noGeometry, {}};
// Must point at this file's `vertexType`: `makeCompFact` recognizes the row by that address and
// leaves the diagram type empty.
constexpr ComponentRow vertexRow{&vertexType, compSegmentVertex, nullptr, noGeometry, {}};

// Row order within a table does not matter to partners, because a fact stores its partner's name
// and not a pointer. `generalization` can thus stand before `generalization_conn`.
constexpr ComponentRow cadFacts[] = {
    {&ct::cad_class, compNode, nullptr, {2, 120, 120, 0, 1}, {&className, &attributes, &methods}},
    {&ct::cad_container,
     compNode,
     nullptr,
     {2, 120, 120, 0, 1},
     {&className, &attributes, &methods}},
    {&ct::nary_assoc, compNode, nullptr, {2, 90, 40, 1, 0}, {&naryName}},
    {&ct::link_attr_box, compNode, nullptr, cornerBox, {&attributes}},
    {&ct::more_classes, compNode, nullptr, centredBox, {}},
    {&ct::generalization,
     compJunctionNode,
     &ct::generalization_conn,
     {1, 20, 1, 0, 0},
     {&generalizationName}},
    {&ct::overlap_gen,
     compJunctionNode,
     &ct::overlap_gen_conn,
     {1, 20, 1, 0, 0},
     {&generalizationName}},
    noteRow,
    {&ct::association,
     compConnector,
     nullptr,
     noGeometry,
     {&associationName, &roleStart, &constraintStart, &roleEnd, &constraintEnd}},
    {&ct::aggregation,
     compConnector,
     nullptr,
     noGeometry,
     {&associationName, &roleStart, &constraintStart, &roleEnd, &constraintEnd}},
    {&ct::qualif_assoc,
     compConnector,
     nullptr,
     noGeometry,
     {&associationName, &roleStart, &constraintStart, &roleEnd, &constraintEnd, &assocQualifier}},
    {&ct::qualif_aggr,
     compConnector,
     nullptr,
     noGeometry,
     {&associationName, &roleStart, &constraintStart, &roleEnd, &constraintEnd, &assocQualifier}},
    {&ct::nary_assoc_conn, compConnector, nullptr, noGeometry, {&role, &connectorConstraint}},
    {&ct::generalization_conn, compJunctionConnector, &ct::generalization, noGeometry, {}},
    {&ct::overlap_gen_conn, compJunctionConnector, &ct::overlap_gen, noGeometry, {}},
    {&ct::loop, compConnector, nullptr, noGeometry, {}},
    {&ct::constraint, compConnector, nullptr, noGeometry, {&segmentConstraint}},
    noteConnRow,
    {&ct::propagation, compAttachedNode, nullptr, {0, 35, 10, 0, 1}, {&propagationName}},
    {&ct::link_attrib, compAttachedNode, nullptr, {0, 0, 0, 0, 0}, {&attributeNameType}},
    vertexRow,
};

constexpr ComponentRow ccdFacts[] = {
    {&ct::ccd_class, compNode, nullptr, centredBox, {&className}},
    {&ct::ccd_class_ref, compNode, nullptr, centredBox, {&className}},
    {&ct::ccd_container, compNode, nullptr, centredBox, {&className}},
    {&ct::subject, compNode, nullptr, centredBox, {&className}},
    {&ct::ccd_actor, compNode, nullptr, centredBox, {&className}},
    noteRow,
    {&ct::com_message, compConnector, nullptr, noGeometry, {&messageFlowName}},
    noteConnRow,
    vertexRow,
};

// No nodes, notes or segments here: all three rows become plain `CompFact`s, so `findNodeFact`
// answers null for them while `findFact` finds them.
constexpr ComponentRow cdmFacts[] = {
    {&ct::attribute, compMatrixRow, nullptr, noGeometry, {&attributeNameType}},
    {&ct::method, compMatrixRow, nullptr, noGeometry, {&methodNameType}},
    {&ct::parameter, compMatrixRowPart, nullptr, noGeometry, {&parameterNameType}},
};

constexpr ComponentRow codFacts[] = {
    {&ct::cod_actor, compNode, nullptr, {3, 30, 50, 0, 0}, {&actorName}},
    {&ct::instance, compNode, nullptr, centredBox, {&parameterNameType}},
    {&ct::nary_link, compNode, nullptr, {2, 90, 40, 1, 0}, {&naryName}},
    noteRow,
    {&ct::link, compConnector, nullptr, noGeometry, {&associationName, &roleStart, &roleEnd}},
    {&ct::aggr_link, compConnector, nullptr, noGeometry, {&associationName, &roleStart, &roleEnd}},
    {&ct::qualif_link,
     compConnector,
     nullptr,
     noGeometry,
     {&associationName, &roleStart, &roleEnd, &linkQualifier}},
    {&ct::qualif_aggr_link,
     compConnector,
     nullptr,
     noGeometry,
     {&associationName, &roleStart, &roleEnd, &linkQualifier}},
    {&ct::nary_link_conn, compConnector, nullptr, noGeometry, {&role}},
    noteConnRow,
    {&ct::cod_message, compAttachedNode, nullptr, {0, 35, 10, 0, 1}, {&collaborationEvent}},
    vertexRow,
};

constexpr NodeGeometry flowVertex{0, 1, 1, 1, 0};

// Four vertex types pair with four flow types. Data and update flows are labelled with data items,
// control flows with process items, and result flows carry no label.
constexpr ComponentRow dfdFacts[] = {
    {&ct::data_proc, compNode, nullptr, {2, 120, 40, 1, 0}, {&processName}},
    {&ct::data_store, compNode, nullptr, {2, 90, 40, 0, 0}, {&dataStoreName}},
    {&ct::dfd_actor, compNode, nullptr, centredBox, {&className}},
    {&ct::dfd_anchor, compNode, nullptr, {0, 4, 4, 0, 0}, {}},
    noteRow,
    {&ct::data_vertex, compFlowVertex, &ct::data_flow, flowVertex, {}},
    {&ct::ctrl_vertex, compFlowVertex, &ct::ctrl_flow, flowVertex, {}},
    {&ct::update_vertex, compFlowVertex, &ct::update_flow, flowVertex, {}},
    {&ct::result_vertex, compFlowVertex, &ct::result_flow, flowVertex, {}},
    {&ct::data_flow, compFlow, &ct::data_vertex, noGeometry, {&dataFlowName}},
    {&ct::update_flow, compFlow, &ct::update_vertex, noGeometry, {&dataFlowName}},
    {&ct::result_flow, compFlow, &ct::result_vertex, noGeometry, {}},
    {&ct::ctrl_flow, compFlow, &ct::ctrl_vertex, noGeometry, {&messageFlowName}},
    noteConnRow,
    vertexRow,
};

// Tall and narrow, 3 by 200. `ver_compl_trans` in the state table has the same size mode and snap
// anchor but is 60 high.
constexpr NodeGeometry lifeline{5, 3, 200, 0, 3};

constexpr ComponentRow etdFacts[] = {
    {&ct::etd_object, compNode, nullptr, lifeline, {&lifelineNameType}},
    {&ct::etd_initiator, compNode, nullptr, lifeline, {&lifelineNameType}},
    {&ct::etd_timing_constr, compNode, nullptr, {0, 4, 4, 0, 1}, {&timingConstraint}},
    noteRow,
    {&ct::etd_event,
     compConnector,
     nullptr,
     noGeometry,
     {&sequenceEvent, &timingMarkStart, &timingMarkEnd}},
    noteConnRow,
    {&ct::in_scope_region, compAttachedNode, nullptr, {5, 5, 90, 0, 3}, {}},
    {&ct::object_termination, compAttachedNode, nullptr, {0, 30, 30, 0, 3}, {}},
    vertexRow,
};

// `message_gen` has the junction geometry of the class diagram's generalizations, but no name
// label.
constexpr ComponentRow mgdFacts[] = {
    {&ct::message_def, compNode, nullptr, centredBox, {&messageDefName}},
    {&ct::message_gen, compJunctionNode, &ct::message_gen_conn, {1, 20, 1, 0, 0}, {}},
    noteRow,
    {&ct::message_gen_conn, compJunctionConnector, &ct::message_gen, noGeometry, {}},
    noteConnRow,
    vertexRow,
};

// `transition` and the two `compl_trans` nodes carry the same event, condition, action and send
// clause labels and differ only in their `editor_only` row. A change to the transition labels has
// to be made in all three.
constexpr ComponentRow stdFacts[] = {
    {&ct::name_state, compNode, nullptr, cornerBox, {&stateName}},
    {&ct::state, compNode, nullptr, cornerBox, {&stateName, &stateEditorOnly}},
    {&ct::super_state, compNode, nullptr, {2, 200, 200, 0, 1}, {&stateName}},
    {&ct::ver_compl_trans,
     compNode,
     nullptr,
     {5, 3, 60, 0, 3},
     {&verTransEditorOnly, &transitionEvent, &condition, &action, &sendClause}},
    {&ct::hor_compl_trans,
     compNode,
     nullptr,
     {4, 60, 3, 0, 2},
     {&horTransEditorOnly, &transitionEvent, &condition, &action, &sendClause}},
    {&ct::std_class, compNode, nullptr, centredBox, {&className}},
    {&ct::start_state, compNode, nullptr, {3, 14, 14, 1, 0}, {&startStateName}},
    {&ct::final_state, compNode, nullptr, {3, 28, 28, 1, 0}, {&finalStateName}},
    noteRow,
    {&ct::transition,
     compConnector,
     nullptr,
     noGeometry,
     {&transitionEditorOnly, &transitionEvent, &condition, &action, &sendClause}},
    {&ct::event_msg, compConnector, nullptr, noGeometry, {&messageEvent}},
    noteConnRow,
    {&ct::state_region, compAttachedNode, nullptr, cornerBox, {&regionName}},
    {&ct::history_state, compAttachedNode, nullptr, {1, 20, 20, 1, 0}, {}},
    {&ct::state_action,
     compAttachedNode,
     nullptr,
     {0, 0, 0, 0, 0},
     {&internalEvent, &condition, &action, &sendClause}},
    {&ct::activity, compAttachedNode, nullptr, {0, 0, 0, 0, 0}, {&activityName}},
    vertexRow,
};

// `use_case_gen` is a plain connector without a partner, unlike the class diagram's
// generalizations, which meet at a junction node.
constexpr ComponentRow ucdFacts[] = {
    {&ct::use_case, compNode, nullptr, {2, 120, 40, 1, 0}, {&className}},
    {&ct::ucd_actor, compNode, nullptr, {3, 30, 50, 0, 0}, {&actorName}},
    noteRow,
    {&ct::und_com_assoc, compConnector, nullptr, noGeometry, {&comAssocName}},
    {&ct::dir_com_assoc, compConnector, nullptr, noGeometry, {&comAssocName}},
    {&ct::use_case_gen, compConnector, nullptr, noGeometry, {}},
    noteConnRow,
    vertexRow,
};

// Makes a new fact on every call, so components that share a row still get separate facts:
// `className` yields two for the class diagram, one each for `cad_class` and `cad_container`. The
// caller takes over the result.
LabelFact* makeLabelFact(const LabelRow& row) {
    auto* fact = new LabelFact;
    fact->type = *row.type;
    fact->nameMode = row.nameMode;
    fact->hAlign = row.hAlign;
    fact->vAlign = row.vAlign;
    fact->onSegment = row.onSegment;
    fact->syntaxName = row.syntaxName;
    for (const ItemRow& itemRow : row.items) {
        // For `action` the loop adds the `pe` item, then the `de` item, and stops at the empty
        // third slot.
        if (!itemRow.type)
            break;
        auto* item = new ItemFact;
        item->type = *itemRow.type;
        item->scope = itemRow.scope;
        item->auxCode = itemRow.auxCode;
        fact->addItemFact(item);
    }
    return fact;
}

// Builds the fact with its labels but does not store it; the caller owns it until it is added to
// the database.
CompFact* makeCompFact(const ComponentRow& row, const String& diagramType) {
    CompFact* fact;
    // The class made here has to agree with the kind: `findNodeFact` first tests the kind and then
    // casts to `NodeConoFact`, so a node kind built as a plain `CompFact` would never be found as
    // a node.
    if (isNodeKind(row.kind)) {
        auto* node = new NodeConoFact;
        node->sizeMode = row.geometry.sizeMode;
        node->width = row.geometry.width;
        node->height = row.geometry.height;
        node->attachMode = row.geometry.attachMode;
        node->snapAnchor = row.geometry.snapAnchor;
        fact = node;
    } else {
        fact = new CompFact;
    }
    fact->type = *row.type;
    fact->kind = row.kind;
    // Without a partner the fact keeps its empty default text.
    if (row.partnerType)
        fact->partnerType = *row.partnerType;
    // Compares addresses, not text. Only `vertexRow` points at `vertexType`, so every other row
    // gets the diagram type.
    if (row.type != &vertexType)
        fact->diagramType = diagramType;
    for (const LabelRow* labelRow : row.labels) {
        if (!labelRow)
            break;
        // The fact's dictionary owns the label fact from here on. Two rows of one label type in a
        // component would leave only the later one to be found.
        fact->addLabelFact(makeLabelFact(*labelRow));
    }
    return fact;
}

// Creates the database on the first registration; until then `findFact` answers null for
// everything.
void registerTable(std::span<const ComponentRow> rows, const String& diagramType) {
    CompKnowledgeDB& database = CompKnowledgeDB::theInstance();
    for (const ComponentRow& row : rows) {
        CompFact* fact = makeCompFact(row, diagramType);
        // Hands the fact over to the database. Adding also clears the remembered lookups, so a
        // type that was asked for too early and answered null is found afterwards.
        database.addFact(fact->type, fact);
    }
}

// Each table has a guard flag of its own.
template <const auto& rows> void registerOnce(const String& diagramType) {
    // The table is a template argument, so each table instantiates its own function with its own
    // static. Passed as an ordinary parameter, all tables would share one flag and only the first
    // would be registered.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The array converts to a span that carries its length, so tables of different sizes go
    // through one function.
    registerTable(rows, diagramType);
}

} // namespace

// A repeated call does nothing, even if another table has since replaced the shared types. After
// class, use case and class diagram again, `note` still carries the use case diagram's type.
void registerCadFacts() {
    registerOnce<cadFacts>(fileTypes::cad);
}

void registerCcdFacts() {
    registerOnce<ccdFacts>(fileTypes::ccd);
}

// The one registration that leaves the shared note and segment facts as they were, since its table
// has none of them.
void registerCdmFacts() {
    registerOnce<cdmFacts>(fileTypes::cdm);
}

void registerCodFacts() {
    registerOnce<codFacts>(fileTypes::cod);
}

void registerDfdFacts() {
    registerOnce<dfdFacts>(fileTypes::dfd);
}

void registerEtdFacts() {
    registerOnce<etdFacts>(fileTypes::etd);
}

void registerMgdFacts() {
    registerOnce<mgdFacts>(fileTypes::mgd);
}

void registerStdFacts() {
    registerOnce<stdFacts>(fileTypes::std);
}

void registerUcdFacts() {
    registerOnce<ucdFacts>(fileTypes::ucd);
}
