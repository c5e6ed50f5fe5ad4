# Helpers shared by every folder's CMakeLists.txt.

# ostrela_library(name SOURCES ... DEPENDS ...)
# One static library per folder; include paths are rooted at the source tree so that
# code writes #include "platform/base/cstring.h".
function(ostrela_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY OSTRELA_LIBRARIES ${name})
endfunction()

# ostrela_link_closure(out libraries...)
# Every library the given ones link, directly or through others.
function(ostrela_link_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    string(REGEX REPLACE "^\\$<TARGET_NAME_IF_EXISTS:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${lib} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# ostrela_test_main(out libraries...)
# The main() a test links: tests that link the line or round kinds register every kind as the program does
# at start-up; tests of the shape core alone register the core's kinds (they stand in for the
# kinds above with test shapes); the rest use the plain test main.
function(ostrela_test_main out)
  ostrela_link_closure(closure ${ARGN})
  if("shapes_lines" IN_LIST closure OR "shapes_arcs" IN_LIST closure)
    set(${out} ostrela_test_main_kinds PARENT_SCOPE)
  elseif("shapes_core" IN_LIST closure)
    set(${out} ostrela_test_main_core PARENT_SCOPE)
  else()
    set(${out} GTest::gtest_main PARENT_SCOPE)
  endif()
endfunction()

# ostrela_test(name SOURCES ... DEPENDS ...)
# A GoogleTest executable registered with CTest; tests run headless.
# A test that links shapes starts the way the program does (see ostrela_test_main).
function(ostrela_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ostrela_test_main(main ${ARG_DEPENDS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest ${main} GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_definitions(${name} PRIVATE
    OSTRELA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    OSTRELA_TEST_OUTPUT="${PROJECT_BINARY_DIR}/test-output")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# ostrela_embed(target FILES ...)
# Compiles data files into the program; platform/base finds them by their path relative
# to the folder that names them (resources/strings.txt is "strings.txt").
function(ostrela_embed target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  set(files "")
  foreach(f ${ARG_FILES})
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${files}" -DBASE=${CMAKE_CURRENT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
