// The type name constants of the diagram vocabulary: component, label, item,
// file and phase type names and property names, made before any script runs.
// The diagram layer compares types against these, so each text is spelt once.
// Each constant is named after its text; a text that cannot be an identifier
// takes a trailing underscore ("return"). A text may stand in several groups
// ("constraint" is a component, a label and a property name), one constant in
// each.
#pragma once

#include "foundation/String.h"

// Component type names: the keys of the component facts and the types of the
// diagram components.
namespace componentTypes {
extern const String note;
extern const String note_conn;
extern const String dfd_anchor;
extern const String data_store;
extern const String data_proc;
extern const String dfd_actor;
extern const String data_flow;
extern const String data_vertex;
extern const String ctrl_flow;
extern const String ctrl_vertex;
extern const String update_flow;
extern const String update_vertex;
extern const String result_flow;
extern const String result_vertex;
extern const String state_action;
extern const String internal_event;
extern const String internal_condition;
extern const String internal_action;
extern const String activity;
extern const String state;
extern const String name_state;
extern const String start_state;
extern const String final_state;
extern const String history_state;
extern const String std_class;
extern const String super_state;
extern const String ver_state_sep;
extern const String hor_state_sep;
extern const String state_region;
extern const String external_event;
extern const String external_condition;
extern const String external_action;
extern const String event_msg;
extern const String transition;
extern const String ver_compl_trans;
extern const String hor_compl_trans;
extern const String cad_class;
extern const String cad_container;
extern const String link_attr_box;
extern const String nary_assoc;
extern const String generalization;
extern const String overlap_gen;
extern const String more_classes;
extern const String link_attrib;
extern const String association;
extern const String qualif_assoc;
extern const String nary_assoc_conn;
extern const String generalization_conn;
extern const String overlap_gen_conn;
extern const String aggregation;
extern const String qualif_aggr;
extern const String constraint;
extern const String loop;
extern const String propagation;
extern const String attribute;
extern const String method;
extern const String parameter;
extern const String ccd_class;
extern const String ccd_class_ref;
extern const String ccd_container;
extern const String subject;
extern const String ccd_actor;
extern const String com_message;
extern const String cod_actor;
extern const String instance;
extern const String nary_link;
extern const String link;
extern const String qualif_link;
extern const String nary_link_conn;
extern const String aggr_link;
extern const String qualif_aggr_link;
extern const String cod_message;
extern const String bfsldmsg;
extern const String ffsldmsg;
extern const String bfstkmsg;
extern const String ffstkmsg;
extern const String bhstkmsg;
extern const String fhstkmsg;
extern const String message_def;
extern const String message_gen;
extern const String message_gen_conn;
extern const String etd_object;
extern const String etd_initiator;
extern const String etd_timing_constr;
extern const String etd_event;
extern const String etd_flat;
extern const String etd_return;
extern const String etd_async;
extern const String in_scope_region;
extern const String object_termination;
extern const String use_case;
extern const String ucd_actor;
extern const String und_com_assoc;
extern const String dir_com_assoc;
extern const String use_case_gen;
} // namespace componentTypes

// Label type names.
namespace labelTypes {
extern const String name;
extern const String name_type;
extern const String qualifier;
extern const String constraint_end;
extern const String constraint_start;
extern const String role_start;
extern const String role_end;
extern const String role;
extern const String constraint;
extern const String send_clause;
extern const String action;
extern const String condition;
extern const String event;
extern const String editor_only;
extern const String attributes;
extern const String methods;
extern const String timing_mark_end;
extern const String timing_mark_start;
extern const String timing_constraint;
extern const String note_text;
} // namespace labelTypes

// Item type codes of the item references that label texts create.
namespace itemTypes {
extern const String cl;
extern const String de;
extern const String pe;
extern const String ce;
extern const String et;
extern const String st;
extern const String rs;
} // namespace itemTypes

// Diagram file type codes, the other file type codes and the phase type names.
namespace fileTypes {
extern const String cad;
extern const String ccd;
extern const String cod;
extern const String dfd;
extern const String etd;
extern const String mgd;
extern const String std;
extern const String ucd;
extern const String cdm;
extern const String dsm;
extern const String system;
extern const String document;
extern const String Analysis;
extern const String SystemDesign;
extern const String ObjectDesign;
extern const String Implementation;
} // namespace fileTypes

// Names of the component properties that label parsers and editors set.
namespace propertyNames {
extern const String cardinal;
extern const String iter_bound;
extern const String array_desc;
extern const String pointer;
extern const String key;
extern const String reference;
extern const String read_only;
extern const String fold_level;
extern const String select_type;
extern const String iter_type;
extern const String ins_policy;
extern const String upd_policy;
extern const String del_policy;
extern const String ri;
extern const String mult_kind_start;
extern const String mult_kind_end;
extern const String mult_spec_start;
extern const String mult_spec_end;
extern const String method_access;
extern const String attrib_visibility;
extern const String is_class_feature;
extern const String is_derived;
extern const String initial_value;
extern const String is_abstract;
extern const String has_parmlist;
extern const String is_folded;
extern const String inspol_start;
extern const String updpol_start;
extern const String delpol_start;
extern const String ri_start;
extern const String inspol_end;
extern const String updpol_end;
extern const String delpol_end;
extern const String ri_end;
extern const String gen_stereotype;
extern const String link_start_stereotype;
extern const String link_end_stereotype;
extern const String qual_value;
extern const String msg_direction;
extern const String msg_type;
extern const String msg_pred;
extern const String msg_seq_expr;
extern const String msg_action;
extern const String data_type;
extern const String constraint;
extern const String error_msg;
extern const String external;
extern const String abbrev;
extern const String storage;
extern const String return_;
extern const String view;
extern const String type_4gl;
extern const String type_3gl;
extern const String imp_from;
extern const String nullable;
extern const String sql_postfix;
extern const String title;
extern const String subject;
extern const String ref;
extern const String type;
extern const String keywords;
extern const String date;
extern const String authors;
extern const String status;
extern const String doc_sys;
extern const String doc_ext;
extern const String gen_con;
extern const String gen_struct;
extern const String persistent;
} // namespace propertyNames
