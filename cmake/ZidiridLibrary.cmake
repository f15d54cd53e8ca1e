# zidirid_library(NAME [DEPS lib...] [INCLUDES dir...] [EXCLUDE file...]
# [FOLDERS subfolder...]): one static library from the sources of the calling
# folder and of those subfolders, but those excluded. Sources are globbed so
# that adding a file needs no edit here; CONFIGURE_DEPENDS makes the build
# notice new files. tools/check_layers.py reads these calls.
function(zidirid_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES;EXCLUDE;FOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(folder ${ARG_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    set(scope PUBLIC)
    add_library(${name} STATIC ${sources})
  else()
    set(scope INTERFACE)
    add_library(${name} INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated ${ARG_INCLUDES})
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
endfunction()

# zidirid_test(NAME [DEPS lib...]): one GoogleTest executable from the sources
# of the test folder NAME stands for (foundation_tests: tests/foundation), its
# cases registered with CTest.
function(zidirid_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REGEX REPLACE "_tests$" "" folder ${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources AND zidirid_test_support_sources)
    list(REMOVE_ITEM sources ${zidirid_test_support_sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zd_test_temporary_root GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZIDIRID_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZIDIRID_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZIDIRID_PROGRAM="$<TARGET_FILE:zidirid>")
  add_dependencies(${name} zidirid)
  set(environment "K5_HOME=${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${environment}"
    DISCOVERY_TIMEOUT 60)
  # The executable also runs whole, in one process, its tests in the order
  # they are declared: a test that leaves process-wide state behind
  # (environment, tables, current directory, files) that breaks one declared
  # after it fails this run, as one that needs another's leftovers fails its
  # own run above. Other orders are not tried.
  add_test(NAME ${name}.whole COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "${environment}")
endfunction()
