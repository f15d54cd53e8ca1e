// The names of the configuration variables and their built-in defaults.
// Every reader or writer of a setting spells its name through one of these
// constants, so a name is written once. Names are in the stored form: "K5_"
// and lower case (upper case in a tool name is lowered by the store as well).
#pragma once

// One constant per configuration variable.
inline constexpr char K5_home[] = "K5_home";
// As inline constexpr arrays these constants can be defined in a header: the source files that
// include it share one object per name. The type keeps the length with its terminator, so
// sizeof(K5_editor) is 10 for nine characters. The compiler checks the identifier where a name is
// used, but not that the literal agrees with it; a mistyped literal still compiles and names a
// different variable.
inline constexpr char K5_editor[] = "K5_editor";
// The "win_" is an ordinary part of the name: K5_win_editor and K5_editor are two separate
// variables. K5_viewer and K5_previewer have "win_" partners of the same form.
inline constexpr char K5_win_editor[] = "K5_win_editor";
inline constexpr char K5_diff[] = "K5_diff";
inline constexpr char K5_lc_ctype[] = "K5_lc_ctype";
inline constexpr char K5_lc_collate[] = "K5_lc_collate";
// A constant supplies a name and nothing more. Whether the variable has a built-in value depends
// on an entry in builtInDefaults, so adding a name here does not give it a default.
inline constexpr char K5_brokerport[] = "K5_brokerport";
inline constexpr char K5_brokerproxyport[] = "K5_brokerproxyport";
inline constexpr char K5_imphost[] = "K5_imphost";
inline constexpr char K5_protocol[] = "K5_protocol";
inline constexpr char K5_orb_timeout[] = "K5_orb_timeout";
inline constexpr char K5_orb_linger[] = "K5_orb_linger";
inline constexpr char K5_orb_report[] = "K5_orb_report";
inline constexpr char K5_orb_maxinstances[] = "K5_orb_maxinstances";
inline constexpr char K5_orb_maxclients[] = "K5_orb_maxclients";
inline constexpr char K5_orb_minport[] = "K5_orb_minport";
inline constexpr char K5_orb_maxport[] = "K5_orb_maxport";
inline constexpr char K5_nameserverport[] = "K5_nameserverport";
inline constexpr char K5_nameserverhost[] = "K5_nameserverhost";
inline constexpr char K5_services[] = "K5_services";
inline constexpr char K5_heartbeat_interval[] = "K5_heartbeat_interval";
inline constexpr char K5_max_missed_heartbeats[] = "K5_max_missed_heartbeats";
inline constexpr char K5_parent_pid[] = "K5_parent_pid";
inline constexpr char K5_parent_threshold[] = "K5_parent_threshold";
inline constexpr char K5_probe_control[] = "K5_probe_control";
inline constexpr char K5_probe_maxdelay[] = "K5_probe_maxdelay";
inline constexpr char K5_probe_timeout[] = "K5_probe_timeout";
inline constexpr char K5_daemon_dir[] = "K5_daemon_dir";
inline constexpr char K5_list_options[] = "K5_list_options";
inline constexpr char K5_tdb_name[] = "K5_tdb_name";
inline constexpr char K5_tdb_host[] = "K5_tdb_host";
inline constexpr char K5_dbms[] = "K5_dbms";
// The names beginning with "K5_db" run straight into the next word, while the "K5_tdb_" and
// "K5_orb_" names have an underscore there. The spelling has to be copied, not derived:
// "K5_db_tracesql" would be another name.
inline constexpr char K5_dbtracesql[] = "K5_dbtracesql";
inline constexpr char K5_dblockmode[] = "K5_dblockmode";
inline constexpr char K5_dboptions[] = "K5_dboptions";
inline constexpr char K5_masterserver[] = "K5_masterserver";
inline constexpr char K5_levelpath[] = "K5_levelpath";
// K5_levelpath is the beginning of this name, so a comparison that stops after its 12 characters
// would take one for the other. Names have to be compared up to the terminator. K5_font,
// K5_contextarea and K5_a_printer also begin longer names.
inline constexpr char K5_levelpath_ids[] = "K5_levelpath_ids";
inline constexpr char K5_corproles[] = "K5_corproles";
inline constexpr char K5_projroles[] = "K5_projroles";
inline constexpr char K5_geometry[] = "K5_geometry";
inline constexpr char K5_toolbar[] = "K5_toolbar";
inline constexpr char K5_messagearea[] = "K5_messagearea";
inline constexpr char K5_contextarea[] = "K5_contextarea";
inline constexpr char K5_font[] = "K5_font";
inline constexpr char K5_font_annotation[] = "K5_font_annotation";
inline constexpr char K5_font_bold[] = "K5_font_bold";
inline constexpr char K5_contextarea_labelfont[] = "K5_contextarea_labelfont";
inline constexpr char K5_contextarea_valuefont[] = "K5_contextarea_valuefont";
inline constexpr char K5_fg[] = "K5_fg";
inline constexpr char K5_bg[] = "K5_bg";
inline constexpr char K5_sel_color[] = "K5_sel_color";
inline constexpr char K5_file_history[] = "K5_file_history";
inline constexpr char K5_clear_screen[] = "K5_clear_screen";
inline constexpr char K5_reuse_tool[] = "K5_reuse_tool";
inline constexpr char K5_infoview_mode[] = "K5_infoview_mode";
inline constexpr char K5_grid_delta[] = "K5_grid_delta";
inline constexpr char K5_grid_visible[] = "K5_grid_visible";
inline constexpr char K5_fullnr[] = "K5_fullnr";
inline constexpr char K5_ref_view[] = "K5_ref_view";
inline constexpr char K5_hidden_flows[] = "K5_hidden_flows";
inline constexpr char K5_zoom[] = "K5_zoom";
inline constexpr char K5_initial_fold[] = "K5_initial_fold";
inline constexpr char K5_select_conns[] = "K5_select_conns";
inline constexpr char K5_keyboardfocuspolicy[] = "K5_keyboardfocuspolicy";
// The names from here to K5_class_syntax are related by their ending, not by a common beginning,
// so a search by prefix does not find them as a group, as it does for the "K5_ps_" names.
inline constexpr char K5_module_syntax[] = "K5_module_syntax";
inline constexpr char K5_process_syntax[] = "K5_process_syntax";
inline constexpr char K5_data_syntax[] = "K5_data_syntax";
inline constexpr char K5_state_syntax[] = "K5_state_syntax";
inline constexpr char K5_condition_syntax[] = "K5_condition_syntax";
inline constexpr char K5_action_syntax[] = "K5_action_syntax";
inline constexpr char K5_control_syntax[] = "K5_control_syntax";
inline constexpr char K5_section_syntax[] = "K5_section_syntax";
inline constexpr char K5_class_syntax[] = "K5_class_syntax";
inline constexpr char K5_flat_view[] = "K5_flat_view";
inline constexpr char K5_attribute_filter[] = "K5_attribute_filter";
inline constexpr char K5_operation_filter[] = "K5_operation_filter";
inline constexpr char K5_find_using_filters[] = "K5_find_using_filters";
inline constexpr char K5_a_printer[] = "K5_a_printer";
inline constexpr char K5_a_printer_plen[] = "K5_a_printer_plen";
inline constexpr char K5_a_printer_llen[] = "K5_a_printer_llen";
inline constexpr char K5_ps_printer[] = "K5_ps_printer";
// None of the names in this header contains two underscores in a row. The "__" of a per-tool
// variant therefore shows where the base name stops: "K5_ps_mode__tool" divides into "K5_ps_mode"
// and "tool". A new name with a double underscore would break that.
inline constexpr char K5_ps_mode[] = "K5_ps_mode";
inline constexpr char K5_ps_scale[] = "K5_ps_scale";
inline constexpr char K5_ps_page_w[] = "K5_ps_page_w";
inline constexpr char K5_ps_page_h[] = "K5_ps_page_h";
inline constexpr char K5_ps_columns[] = "K5_ps_columns";
inline constexpr char K5_ps_rows[] = "K5_ps_rows";
inline constexpr char K5_ps_auto_scale[] = "K5_ps_auto_scale";
inline constexpr char K5_ps_title[] = "K5_ps_title";
inline constexpr char K5_print_box[] = "K5_print_box";
inline constexpr char K5_viewer[] = "K5_viewer";
inline constexpr char K5_win_viewer[] = "K5_win_viewer";
inline constexpr char K5_previewer[] = "K5_previewer";
inline constexpr char K5_win_previewer[] = "K5_win_previewer";
inline constexpr char K5_reveng_filter[] = "K5_reveng_filter";
inline constexpr char K5_reveng_skipfile[] = "K5_reveng_skipfile";
inline constexpr char K5_archive_cmd[] = "K5_archive_cmd";
inline constexpr char K5_unarchive_cmd[] = "K5_unarchive_cmd";
inline constexpr char K5_csconfig_parammode[] = "K5_csconfig_parammode";
inline constexpr char K5_lock_filter[] = "K5_lock_filter";
inline constexpr char K5_lockfile_update[] = "K5_lockfile_update";
inline constexpr char K5_diagram_look[] = "K5_diagram_look";
inline constexpr char K5_show_visibility[] = "K5_show_visibility";
inline constexpr char K5_merge_color[] = "K5_merge_color";
inline constexpr char K5_node_color[] = "K5_node_color";
// Used as a value, a constant becomes a pointer to its first character. Applying == to it and a
// name that came from elsewhere compares addresses, not text, so such a test needs a comparison of
// the contents.
inline constexpr char K5_selsecond_color[] = "K5_selsecond_color";

// Read by the dump-on-exception list of the exception handler: the record
// file of message numbers that stop the program when posted.
inline constexpr char K5_debug_dumponfile[] = "K5_debug_dumponfile";

// One built-in default. The table ends with a pair whose name is null.
struct K5Default {
    // Test this for null before using the pair. The table is declared without a size, so code that
    // sees just this header cannot apply sizeof to it and has to walk the entries until the null
    // name.
    const char* name;
    // The default as text, also where a reader wants a number. The pair holds plain pointers and
    // frees nothing, so both strings must live as long as the table, as string literals do.
    const char* value;
};

// The built-in defaults, in the order the base part of the process
// configuration inserts them; per-tool variants ("name__tool") included.
extern const K5Default builtInDefaults[];

// The loopback name used as the default of "K5_imphost".
inline constexpr char loopbackHostName[] = "localhost";
