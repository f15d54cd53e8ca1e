# zidirid_interfaces(TARGET DESCRIPTIONS file... [TYPES file...]): generates the
# handles, proxies, descriptors and stubs of the interfaces described in
# DESCRIPTIONS into ${PROJECT_BINARY_DIR}/generated and compiles them into
# TARGET. TYPES are further description files read for their types and
# interfaces only. The output list is asked of the generator at configure
# time; a change of a description file configures again.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZIDIRID_IFGEN ${PROJECT_SOURCE_DIR}/tools/ifgen.py)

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
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  target_sources(${target} PRIVATE ${sources})
endfunction()
