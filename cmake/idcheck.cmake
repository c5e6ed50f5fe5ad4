# Every resource id (string, command, dialog and control ids) has one definition: the build
# runs scripts/check-ids.py whenever a source or the string table changes, and CTest runs it too,
# so a second definition fails the build and the suite.

function(ostrela_id_check)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(WARNING "No Python 3: the resource id check does not run")
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/scripts/check-ids.py)
  set(sources "")
  get_property(tops DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(top_dir ${tops})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${top_dir}/*.h ${top_dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(stamp ${PROJECT_BINARY_DIR}/ids-checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/resources/strings.txt ${sources}
    COMMENT "Checking that every resource id has one definition"
    VERBATIM)
  add_custom_target(check_ids ALL DEPENDS ${stamp})
  if(OSTRELA_BUILD_TESTS)
    add_test(NAME check_ids COMMAND ${Python3_EXECUTABLE} ${script} ${PROJECT_SOURCE_DIR})
  endif()
endfunction()
