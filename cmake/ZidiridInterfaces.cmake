# zidirid_interfaces(TARGET DESCRIPTIONS file... [TYPES file...]): generates the
# handles, proxies, descriptors and stubs of the interfaces described in
# DESCRIPTIONS into ${PROJECT_BINARY_DIR}/generated and compiles them into
# TARGET. TYPES are further description files read for their types and
# interfaces only. The output list is asked of the generator at configure
# time; a change of a description file configures again.
#
# The sources of the stubs that carry records (X_op<index>.cpp) are generated
# with the rest but not compiled into TARGET: zidirid_record_stubs(TARGET
# STUBS X:INDEX...) compiles the named ones into another target, in any
# directory configured after this call.
#
# The Tcl classes (X_tcl.cpp) are compiled into TARGET when their folder is
# one the interfaces are generated into; the others wait for
# zidirid_tcl_classes(TARGET FOLDER folder) in a directory configured later
# (the repository's classes are compiled into repository/tcl's library).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZIDIRID_IFGEN ${CMAKE_CURRENT_LIST_DIR}/../tools/ifgen.py)
cmake_path(NORMAL_PATH ZIDIRID_IFGEN)

function(zidirid_interfaces target)
  cmake_parse_arguments(ARG "" "" "DESCRIPTIONS;TYPES" ${ARGN})
  set(out ${PROJECT_BINARY_DIR}/generated)
  set(all)
  foreach(f ${ARG_TYPES} ${ARG_DESCRIPTIONS})
    list(APPEND all ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(only)
  foreach(f ${ARG_DESCRIPTIONS})
    list(APPEND only --only ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${all} ${ZIDIRID_IFGEN})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${ZIDIRID_IFGEN} --out ${out} --list ${only} ${all}
    OUTPUT_VARIABLE listed RESULT_VARIABLE failed ERROR_VARIABLE fault)
  if(failed)
    message(FATAL_ERROR "interface descriptions: ${fault}")
  endif()
  string(REPLACE "\n" ";" files "${listed}")
  list(FILTER files EXCLUDE REGEX "^$")
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${Python3_EXECUTABLE} ${ZIDIRID_IFGEN} --out ${out} ${only} ${all}
    DEPENDS ${all} ${ZIDIRID_IFGEN}
    COMMENT "Generating the interfaces of ${target}"
    VERBATIM)
  # The one owner of the command that targets of other directories can
  # depend on; TARGET waits for it too, so the command never runs twice at
  # once.
  set(maker ${target}_interfaces)
  set(n 1)
  while(TARGET ${maker})
    math(EXPR n "${n} + 1")
    set(maker ${target}_interfaces${n})
  endwhile()
  add_custom_target(${maker} DEPENDS ${files})
  add_dependencies(${target} ${maker})
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(stubs ${sources})
  list(FILTER stubs INCLUDE REGEX "_op[0-9]+\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_op[0-9]+\\.cpp$")
  set(classes ${sources})
  list(FILTER classes INCLUDE REGEX "_tcl\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_tcl\\.cpp$")
  set(folders)
  foreach(source ${sources})
    get_filename_component(folder ${source} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  foreach(class ${classes})
    get_filename_component(folder ${class} DIRECTORY)
    if(folder IN_LIST folders)
      list(APPEND sources ${class})
    else()
      file(RELATIVE_PATH key ${out} ${folder})
      string(REPLACE "/" "_" key ${key})
      set_property(GLOBAL APPEND PROPERTY ZIDIRID_TCL_CLASSES_${key} ${class})
      set_property(GLOBAL APPEND PROPERTY ZIDIRID_TCL_CLASSES_MAKERS_${key} ${maker})
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${sources})
  foreach(stub ${stubs})
    string(REGEX MATCH "([^/]+)_op([0-9]+)\\.cpp$" name ${stub})
    set(key ${CMAKE_MATCH_1}:${CMAKE_MATCH_2})
    set_property(GLOBAL PROPERTY ZIDIRID_RECORD_STUB_${key} ${stub})
    set_property(GLOBAL PROPERTY ZIDIRID_RECORD_STUB_MAKER_${key} ${maker})
  endforeach()
endfunction()

# zidirid_record_stubs(TARGET STUBS X:INDEX...): compiles the stubs of the
# interface X with those wire indexes, which carry records, into TARGET (the
# library that defines the records). The interfaces must have been generated
# by a zidirid_interfaces call configured before this one.
function(zidirid_record_stubs target)
  cmake_parse_arguments(ARG "" "" "STUBS" ${ARGN})
  foreach(key ${ARG_STUBS})
    get_property(stub GLOBAL PROPERTY ZIDIRID_RECORD_STUB_${key})
    get_property(maker GLOBAL PROPERTY ZIDIRID_RECORD_STUB_MAKER_${key})
    if(NOT stub)
      message(FATAL_ERROR "zidirid_record_stubs: no stub that carries records is ${key}")
    endif()
    set_source_files_properties(${stub} PROPERTIES GENERATED TRUE)
    target_sources(${target} PRIVATE ${stub})
    add_dependencies(${target} ${maker})
  endforeach()
endfunction()

# zidirid_tcl_classes(TARGET FOLDER folder): compiles the generated Tcl classes
# of that folder, whose interfaces another library holds, into TARGET.
function(zidirid_tcl_classes target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  string(REPLACE "/" "_" key ${ARG_FOLDER})
  get_property(classes GLOBAL PROPERTY ZIDIRID_TCL_CLASSES_${key})
  get_property(makers GLOBAL PROPERTY ZIDIRID_TCL_CLASSES_MAKERS_${key})
  if(classes)
    set_source_files_properties(${classes} PROPERTIES GENERATED TRUE)
    target_sources(${target} PRIVATE ${classes})
    list(REMOVE_DUPLICATES makers)
    add_dependencies(${target} ${makers})
  endif()
endfunction()
