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
  if(OSTRELA_UNITY_LIBRARIES)
    ostrela_unity_library(${name} ${ARG_SOURCES})
  endif()
endfunction()

# ostrela_unity_library(target sources...)
# Compiles the library's sources in batches. Names a file keeps to itself reach the files after
# it in its batch, so scripts/unity-batches.py shares the files out such that no two of a batch
# meet through such a name; it reads the sources when the build is configured. Files that
# ostrela_unity_apart names, and files it cannot read yet (generated ones), compile alone.
function(ostrela_unity_library name)
  set(sources "")
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE)
    get_source_file_property(apart ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(path MATCHES "\\.(cpp|cc|cxx)$" AND NOT apart)
      list(APPEND sources ${path})
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/unity-batches.py
            ${OSTRELA_UNITY_LIBRARY_BATCH} ${sources}
    OUTPUT_VARIABLE batches RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unity-batches.py failed for ${name}")
  endif()
  string(REPLACE "\n" ";" batches "${batches}")
  foreach(line ${batches})
    if(line MATCHES "^([0-9]+) (.*)$")
      set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${name}_${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# ostrela_unity_apart(files...)
# Keeps the named sources of the calling folder out of the unity batches, for a clash that
# scripts/unity-batches.py does not see (it reads the files as text). Call it before the
# folder's ostrela_library.
function(ostrela_unity_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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
# at start-up; tests of the drawing or the shape core alone register the kinds of what they link
# (they stand in for the kinds above with test shapes); the rest use the plain test main.
function(ostrela_test_main out)
  ostrela_link_closure(closure ${ARGN})
  if("shapes_lines" IN_LIST closure OR "shapes_arcs" IN_LIST closure)
    set(${out} ostrela_test_main_kinds PARENT_SCOPE)
  elseif("shapes_drawing" IN_LIST closure)
    set(${out} ostrela_test_main_drawing PARENT_SCOPE)
  elseif("shapes_core" IN_LIST closure)
    set(${out} ostrela_test_main_core PARENT_SCOPE)
  else()
    set(${out} GTest::gtest_main PARENT_SCOPE)
  endif()
endfunction()

# ostrela_unity_batches(target)
# With OSTRELA_UNITY_TESTS, the target's sources compile eight to a translation unit. The test
# files are then included files, and gcc warns when a class of one derives from a fixture in an
# anonymous namespace (subobject linkage), though both stay in the one unit.
function(ostrela_unity_batches target)
  if(NOT OSTRELA_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# ostrela_test(name SOURCES ... DEPENDS ...)
# A GoogleTest executable registered with CTest as one test; tests run headless.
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
  ostrela_unity_batches(${name})
  # One entry per program: its cases run in one process, as a developer runs it. Starting the
  # toolkit and registering the kinds per case cost ten times what the cases themselves do.
  # One case alone: the program with --gtest_filter.
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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

# ostrela_display_lanes()
# The tests on a virtual display (those holding the lock virtual_display) spend most of their
# time waiting on the program, so they share out among a few displays at once, each lane still
# running one test at a time, and they start before the others: the longest of them would
# otherwise end the run alone. A folder with such tests defers this call to its end.
set(OSTRELA_DISPLAY_LANES 3)
function(ostrela_display_lanes)
  get_property(lane GLOBAL PROPERTY OSTRELA_DISPLAY_LANE)
  if(NOT lane)
    set(lane 0)
  endif()
  get_property(dir_tests DIRECTORY PROPERTY TESTS)
  foreach(t ${dir_tests})
    get_test_property(${t} RESOURCE_LOCK locks)
    if(locks AND "virtual_display" IN_LIST locks)
      list(TRANSFORM locks REPLACE "^virtual_display$" "virtual_display_${lane}")
      set_tests_properties(${t} PROPERTIES RESOURCE_LOCK "${locks}" COST 1000)
      math(EXPR lane "(${lane} + 1) % ${OSTRELA_DISPLAY_LANES}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY OSTRELA_DISPLAY_LANE ${lane})
endfunction()
