// The pair table of the short and long names and the two dictionaries made
// from it.
#include "context/ShortLongName.h"

#include "context/TypeNames.h"
#include "foundation/CVList.h"

namespace {

// Translates short vocabulary names into readable long ones and back, using two dictionaries built
// from one constant table. Both directions go through `translate`, which calls `fill` when its
// dictionary is empty; `fill` loads both in one pass, so a later call in the other direction finds
// its entries ready. The dictionaries sit in one `NameTables` object made on first use, and their
// values are pointers: long names belong to its `longNames` list, short names are the constants of
// context/TypeNames.h. A later pair overwrites an earlier one, so the order of the table is part
// of the result.
struct NamePair {
    // Points at the constant instead of copying its text, so the table can be set up without
    // running any constructor, even before the constants themselves exist. The pointer may be
    // followed only once they are constructed, as `fill` does.
    const String* shortName;
    // Plain text; `fill` makes a separate `String` from it for each pair.
    const char* longName;
};

// Components, labels, item types, properties, then file types. Where a long
// name is repeated, the pair that comes later wins in the long-to-short
// direction: "State" is "st", "Complex Transition" "ver_compl_trans". The
// property "subject" has no pair of its own: the component gives "Subject".
const NamePair namePairs[] = {
    {&componentTypes::note, "Note"},
    {&componentTypes::note_conn, "Note Connector"},
    {&componentTypes::dfd_anchor, "DFD Anchor"},
    {&componentTypes::data_store, "Data Store"},
    {&componentTypes::data_proc, "Data Process"},
    {&componentTypes::dfd_actor, "DFD Actor"},
    {&componentTypes::data_flow, "Data Flow"},
    {&componentTypes::data_vertex, "Data Vertex"},
    {&componentTypes::ctrl_flow, "Control Flow"},
    {&componentTypes::ctrl_vertex, "Control Vertex"},
    {&componentTypes::update_flow, "Update Flow"},
    {&componentTypes::update_vertex, "Update Vertex"},
    {&componentTypes::result_flow, "Result Flow"},
    {&componentTypes::result_vertex, "Result Vertex"},
    {&componentTypes::state_action, "State Action"},
    {&componentTypes::internal_event, "Internal Event"},
    {&componentTypes::internal_condition, "Internal Condition"},
    {&componentTypes::internal_action, "Internal Action"},
    {&componentTypes::activity, "Activity"},
    {&componentTypes::state, "State With Internal Actions"},
    {&componentTypes::name_state, "State"},
    {&componentTypes::start_state, "Start State"},
    {&componentTypes::final_state, "Final State"},
    {&componentTypes::history_state, "History State"},
    {&componentTypes::std_class, "STD Class"},
    {&componentTypes::super_state, "Super State"},
    {&componentTypes::ver_state_sep, "Concurrent State Separator"},
    {&componentTypes::hor_state_sep, "Concurrent State Separator"},
    {&componentTypes::state_region, "Concurrent State Region"},
    {&componentTypes::external_event, "External Event"},
    {&componentTypes::external_condition, "External Condition"},
    {&componentTypes::external_action, "External Action"},
    {&componentTypes::event_msg, "Event Message"},
    {&componentTypes::transition, "Transition"},
    {&componentTypes::hor_compl_trans, "Complex Transition"},
    {&componentTypes::ver_compl_trans, "Complex Transition"},
    {&componentTypes::cad_class, "CD Class"},
    {&componentTypes::cad_container, "CD Container Class"},
    {&componentTypes::link_attr_box, "Link Attribute Box"},
    {&componentTypes::nary_assoc, "n-ary Association"},
    {&componentTypes::generalization, "Generalization"},
    {&componentTypes::overlap_gen, "Overlapping Generalization"},
    {&componentTypes::more_classes, "More Classes"},
    {&componentTypes::link_attrib, "Link Attribute"},
    {&componentTypes::association, "Association"},
    {&componentTypes::qualif_assoc, "Qualified Association"},
    {&componentTypes::nary_assoc_conn, "n-ary Association Connector"},
    {&componentTypes::generalization_conn, "Generalization Connector"},
    {&componentTypes::overlap_gen_conn, "Overlapping Generalization Connector"},
    {&componentTypes::aggregation, "Aggregation"},
    {&componentTypes::qualif_aggr, "Qualified Aggregation"},
    {&componentTypes::constraint, "Constraint"},
    {&componentTypes::loop, "Association Class Connector"},
    {&componentTypes::propagation, "Propagation"},
    {&componentTypes::attribute, "Attribute"},
    {&componentTypes::method, "Method"},
    {&componentTypes::parameter, "Parameter"},
    {&componentTypes::ccd_class, "CCD Class"},
    {&componentTypes::ccd_class_ref, "CCD Class Reference"},
    {&componentTypes::ccd_container, "CCD Container Class"},
    {&componentTypes::subject, "Subject"},
    {&componentTypes::ccd_actor, "CCD Actor"},
    {&componentTypes::com_message, "Communication Message"},
    {&componentTypes::cod_actor, "COD Actor"},
    {&componentTypes::instance, "Instance"},
    {&componentTypes::nary_link, "n-ary Link"},
    {&componentTypes::link, "Link"},
    {&componentTypes::qualif_link, "Qualified Link"},
    {&componentTypes::nary_link_conn, "n-ary Link Connector"},
    {&componentTypes::aggr_link, "Aggregation Link"},
    {&componentTypes::qualif_aggr_link, "Qualified Aggregation Link"},
    {&componentTypes::cod_message, "COD Message"},
    {&componentTypes::bfsldmsg, "Backward Nested Message"},
    {&componentTypes::ffsldmsg, "Forward Nested Message"},
    {&componentTypes::bfstkmsg, "Backward Flat Message"},
    {&componentTypes::ffstkmsg, "Forward Flat Message"},
    {&componentTypes::bhstkmsg, "Backward Asynchronous Message"},
    {&componentTypes::fhstkmsg, "Forward Asynchronous Message"},
    {&componentTypes::message_def, "Message Definition"},
    {&componentTypes::message_gen, "Message Generalization"},
    {&componentTypes::message_gen_conn, "Message Generalization Connector"},
    {&componentTypes::etd_object, "SD Object"},
    {&componentTypes::etd_initiator, "SD Initiator"},
    {&componentTypes::etd_timing_constr, "SD Timing Constraint"},
    {&componentTypes::etd_event, "Nested Message"},
    {&componentTypes::etd_flat, "Flat Message"},
    {&componentTypes::etd_return, "Return Message"},
    {&componentTypes::etd_async, "Asynchronous Message"},
    {&componentTypes::in_scope_region, "In Scope Region"},
    {&componentTypes::object_termination, "Object Termination"},
    {&componentTypes::use_case, "Use Case"},
    {&componentTypes::ucd_actor, "UCD Actor"},
    {&componentTypes::und_com_assoc, "Undirected Communication Association"},
    {&componentTypes::dir_com_assoc, "Directed Communication Association"},
    {&componentTypes::use_case_gen, "Use Case Generalization"},
    {&labelTypes::name, "Name"},
    {&labelTypes::name_type, "Name And Type"},
    {&labelTypes::qualifier, "Qualifier"},
    {&labelTypes::constraint_end, "Constraint At End"},
    {&labelTypes::constraint_start, "Constraint At Start"},
    {&labelTypes::role_start, "Role At Start"},
    {&labelTypes::role_end, "Role At End"},
    {&labelTypes::role, "Role"},
    {&labelTypes::constraint, "Constraint"},
    {&labelTypes::send_clause, "Send Clause"},
    {&labelTypes::action, "Action"},
    {&labelTypes::condition, "Condition"},
    {&labelTypes::event, "Event"},
    {&labelTypes::editor_only, "Editor Only"},
    {&labelTypes::attributes, "Attributes"},
    {&labelTypes::methods, "Methods"},
    {&labelTypes::timing_mark_end, "Timing Mark At End"},
    {&labelTypes::timing_mark_start, "Timing Mark At Start"},
    {&labelTypes::timing_constraint, "Timing Constraint"},
    {&labelTypes::note_text, "Note Text"},
    {&itemTypes::cl, "Class"},
    {&itemTypes::de, "Data Element"},
    {&itemTypes::pe, "Process Element"},
    {&itemTypes::ce, "Collaboration Element"},
    {&itemTypes::et, "Event Trace Element"},
    {&itemTypes::st, "State"},
    {&itemTypes::rs, "Reserved"},
    {&propertyNames::cardinal, "Cardinality"},
    {&propertyNames::iter_bound, "Iteration Boundary"},
    {&propertyNames::array_desc, "Array Description"},
    {&propertyNames::pointer, "Pointer"},
    {&propertyNames::key, "Key"},
    {&propertyNames::reference, "Reference"},
    {&propertyNames::read_only, "Read Only"},
    {&propertyNames::fold_level, "Fold Level"},
    {&propertyNames::select_type, "Selection Type"},
    {&propertyNames::iter_type, "Iteration Type"},
    {&propertyNames::ins_policy, "Insert Policy"},
    {&propertyNames::upd_policy, "Update Policy"},
    {&propertyNames::del_policy, "Delete Policy"},
    {&propertyNames::ri, "Referential Integrity"},
    {&propertyNames::mult_kind_start, "Multiplicity Kind At Start"},
    {&propertyNames::mult_kind_end, "Multiplicity Kind At End"},
    {&propertyNames::mult_spec_start, "Multiplicity Spec At Start"},
    {&propertyNames::mult_spec_end, "Multiplicity Spec At End"},
    {&propertyNames::method_access, "Method Access"},
    {&propertyNames::attrib_visibility, "Attribute Visibility"},
    {&propertyNames::is_class_feature, "Is Class Feature"},
    {&propertyNames::is_derived, "Is Derived"},
    {&propertyNames::initial_value, "Initial Value"},
    {&propertyNames::is_abstract, "Is Abstract"},
    {&propertyNames::has_parmlist, "Has Parameterlist"},
    {&propertyNames::is_folded, "Is Folded"},
    {&propertyNames::inspol_start, "Insert Policy At Start"},
    {&propertyNames::updpol_start, "Update Policy At Start"},
    {&propertyNames::delpol_start, "Delete Policy At Start"},
    {&propertyNames::ri_start, "Referential Integrity At Start"},
    {&propertyNames::inspol_end, "Insert Policy At End"},
    {&propertyNames::updpol_end, "Update Policy At End"},
    {&propertyNames::delpol_end, "Delete Policy At End"},
    {&propertyNames::ri_end, "Referential Integrity At End"},
    {&propertyNames::gen_stereotype, "Generalization StereoType"},
    {&propertyNames::link_start_stereotype, "Link StereoType At Start"},
    {&propertyNames::link_end_stereotype, "Link StereoType At End"},
    {&propertyNames::qual_value, "Qualifier Value"},
    {&propertyNames::msg_direction, "Message Direction"},
    {&propertyNames::msg_type, "Message Type"},
    {&propertyNames::msg_pred, "Message Predecessor"},
    {&propertyNames::msg_seq_expr, "Message Sequence Expression"},
    {&propertyNames::msg_action, "Message Action"},
    {&propertyNames::data_type, "Data Type"},
    {&propertyNames::constraint, "Constraint"},
    {&propertyNames::error_msg, "Error Message"},
    {&propertyNames::external, "External Name"},
    {&propertyNames::abbrev, "Abbreviation"},
    {&propertyNames::storage, "Storage"},
    {&propertyNames::return_, "Return Type"},
    {&propertyNames::view, "View"},
    {&propertyNames::type_4gl, "4GL Data Type"},
    {&propertyNames::type_3gl, "3GL Data Type"},
    {&propertyNames::imp_from, "Imported from"},
    {&propertyNames::nullable, "Nullable"},
    {&propertyNames::sql_postfix, "SQL postfix"},
    {&propertyNames::persistent, "Persistent"},
    {&fileTypes::cad, "Class Diagram"},
    {&fileTypes::ccd, "Class Communication Diagram"},
    {&fileTypes::cod, "Collaboration Diagram"},
    {&fileTypes::dfd, "Data Flow Diagram"},
    {&fileTypes::etd, "Sequence Diagram"},
    {&fileTypes::mgd, "Message Generalization Diagram"},
    {&fileTypes::std, "State Transition Diagram"},
    {&fileTypes::ucd, "Use Case Diagram"},
    {&fileTypes::cdm, "Class Definition Matrix"},
    {&fileTypes::dsm, "Document Structure Matrix"},
    {&fileTypes::system, "System"},
    {&fileTypes::document, "Document"},
};

// The two dictionaries together with the owner of the strings made for them. Only the long names
// are allocated here, and none of them is deleted before the destructor, so a value found in
// either dictionary stays valid as long as this object lives.
struct NameTables {
    // Each value is a `String` from `longNames`. Different short names may have equal long texts,
    // each in its own `String`: "name_state" and "st" both give "State".
    Dictionary<String, String> shortToLong{hashString, 2};
    // The value type is const because the values are the addresses of the shared constants, which
    // must be neither changed nor deleted through this dictionary.
    Dictionary<String, const String> longToShort{hashString, 2};
    // The long-name strings the short-to-long values point at, kept here
    // because a repeated short name replaces its value.
    CVList<String> longNames;

    // The list frees each long name once, including those whose place in `shortToLong` was taken
    // by a later pair. The members are destroyed after this body has run, so in between
    // `shortToLong` holds pointers to deleted strings and must not be read.
    ~NameTables() { longNames.deleteAll(); }
};

// The local static is constructed at the first call, so code that runs early in another source
// file still meets constructed dictionaries. It is destroyed at program exit, and references
// handed out by the two table getters end with it.
NameTables& nameTables() {
    static NameTables tables;
    return tables;
}

// The translation of `name` by one of the dictionaries; an empty one fills
// both first.
template <class V> String translate(const Dictionary<String, V>& names, const String& name) {
    // Emptiness is the only sign that filling is still to be done. `fill` reaches the same object
    // through `nameTables()`, so the new entries show up in `names` although the reference is
    // const. That works only for the two shared dictionaries; any other empty one would stay
    // empty.
    if (names.isEmpty())
        ShortLongName::fill();
    // A null pointer means the name has no entry, and it is turned into the empty text here, so
    // callers need no null check. The result is returned by value and does not depend on the
    // dictionary afterwards.
    const String* translated = names.find(name);
    return translated ? *translated : emptyString;
}

} // namespace

// Nothing to release: the dictionaries belong to the static object in `nameTables`, not to an
// instance.
ShortLongName::~ShortLongName() = default;

// The template arguments repeat the class declaration, the class first and then its base, and have
// to follow it if the base changes.
void* ShortLongName::castTo(const std::type_info& type) {
    return RTTI::castThrough<ShortLongName, RTTI>(this, type);
}

// For "cad_class" the entry points at the `String` made from "CD Class", and a copy of that comes
// back.
String ShortLongName::shortToLong(const String& shortName) {
    return translate(nameTables().shortToLong, shortName);
}

// Not an exact inverse of `shortToLong`: "name_state" becomes "State", but "State" comes back as
// "st", whose pair stands later in the table. Code that needs the first short name again has to
// keep it.
String ShortLongName::longToShort(const String& longName) {
    return translate(nameTables().longToShort, longName);
}

// Reads the texts of the short name constants, so these must be constructed before the first call.
// Calling it again leaves the same translations in place but allocates another full set of long
// names; the earlier set stays in `longNames` until the tables are destroyed.
void ShortLongName::fill() {
    NameTables& tables = nameTables();
    for (const NamePair& pair : namePairs) {
        String* longName = new String(pair.longName);
        // The list takes ownership first; the dictionaries below only refer to the string.
        tables.longNames.append(longName);
        // A long name met before now gets the newer short name. "Concurrent State Separator" is
        // entered with "ver_state_sep" and then with "hor_state_sep", so a lookup returns
        // "hor_state_sep".
        tables.longToShort.put(*longName, pair.shortName);
        // A short name met before now gets the newer string. "constraint" comes three times, from
        // the component, label and property groups, each time with the long name "Constraint", so
        // the replacement does not change the answer.
        tables.shortToLong.put(*pair.shortName, longName);
    }
}

// Does not fill anything: until the first translation or a call of `fill` the dictionary is empty.
// A caller that wants to list the names has to cause the filling first; a reference taken earlier
// shows the entries afterwards.
const Dictionary<String, String>& ShortLongName::shortToLongTable() {
    return nameTables().shortToLong;
}

// Empty until filled, like the other one. It holds fewer entries than the pair table has rows,
// because a repeated long name keeps a single entry.
const Dictionary<String, const String>& ShortLongName::longToShortTable() {
    return nameTables().longToShort;
}
