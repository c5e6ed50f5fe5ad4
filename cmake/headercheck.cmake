# Every header compiles on its own, and all headers of a folder compile together.
#
# For each folder that builds a library or the program, one OBJECT library holds a tiny
# translation unit per header (it includes that header and nothing else) and, where the folder
# has more than one, one that includes every header of the folder. The object libraries take the folder's own targets' usage
# requirements, so they compile with exactly the flags and include paths the folder's code sees.
# They are part of ALL: a header that needs an include it does not name, or that defines what
# another header of its folder defines, breaks the build.
#
# Toolkit headers belong to platform/ and app/ (and the tests that drive the toolkit): a header
# elsewhere that reaches a Qt header, directly or through another header, fails to compile here.

option(OSTRELA_HEADER_CHECK "Compile every header on its own as part of the build" ON)

set(OSTRELA_QT_FOLDERS platform app tests)

# The targets a folder's headers compile for: the folder's own, else its nearest parent's.
function(_ostrela_folder_targets dir out)
  set(uses "")
  while(NOT uses AND NOT dir STREQUAL PROJECT_SOURCE_DIR)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        list(APPEND uses ${t})
      endif()
    endforeach()
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
  set(${out} ${uses} PARENT_SCOPE)
endfunction()

# Writes a generated source only when its text changes, so that a configure run does not
# recompile the checks.
function(_ostrela_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

function(ostrela_header_check)
  if(NOT OSTRELA_HEADER_CHECK)
    return()
  endif()
  get_property(all_libraries GLOBAL PROPERTY OSTRELA_LIBRARIES)
  get_property(tops DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(out_root ${PROJECT_BINARY_DIR}/headercheck)

  # Every header of the folders the build adds, grouped by the folder that holds it.
  set(dirs "")
  foreach(top_dir ${tops})
    file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${top_dir}/*.h)
    foreach(header ${found})
      get_filename_component(dir ${header} DIRECTORY)
      list(APPEND dirs ${dir})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)

  foreach(dir ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "^bench(/|$)")
      continue()
    endif()
    file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${dir}/*.h)
    list(SORT headers)
    string(REGEX MATCH "^[^/]+" top ${rel})
    if(top STREQUAL "tests")
      set(uses ${all_libraries})   # a test's helpers see what the tests see
    else()
      _ostrela_folder_targets(${dir} uses)
    endif()
    if(NOT uses)
      message(WARNING "No target builds the headers of ${rel}/; they are not checked")
      continue()
    endif()

    string(REPLACE "/" "_" name ${rel})
    set(check headercheck_${name})
    set(sources "")
    set(together "// Generated: every header of ${rel}/ at once.\n")
    foreach(header ${headers})
      get_filename_component(stem ${header} NAME_WE)
      set(src ${out_root}/${rel}/${stem}.cpp)
      set(text "// Generated: ${header} compiles on its own.\n#include \"${header}\"\n")
      if(NOT top IN_LIST OSTRELA_QT_FOLDERS)
        string(APPEND text "#ifdef QT_VERSION\n#error \"${header} reaches a Qt header; only platform/ and app/ may\"\n#endif\n")
      endif()
      _ostrela_write_if_changed(${src} "${text}")
      list(APPEND sources ${src})
      string(APPEND together "#include \"${header}\"\n")
    endforeach()
    # A folder of one header has nothing for it to meet: its own unit is already the folder's.
    list(LENGTH headers count)
    set(src ${out_root}/${rel}/all_headers_of_${name}.cpp)
    if(count GREATER 1)
      _ostrela_write_if_changed(${src} "${together}")
      list(APPEND sources ${src})
    else()
      file(REMOVE ${src})
    endif()

    add_library(${check} OBJECT ${sources})
    foreach(t ${uses})
      # Usage requirements only: an object library links nothing.
      target_include_directories(${check} PRIVATE
        $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
      target_compile_definitions(${check} PRIVATE
        $<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS>)
      target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${t},COMPILE_OPTIONS>)
    endforeach()
    if(top IN_LIST OSTRELA_QT_FOLDERS)
      target_link_libraries(${check} PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::SerialPort)
    endif()
    if(top STREQUAL "tests")
      target_link_libraries(${check} PRIVATE GTest::gtest GTest::gmock)
      target_compile_definitions(${check} PRIVATE
        OSTRELA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        OSTRELA_TEST_OUTPUT="${PROJECT_BINARY_DIR}/test-output")
    endif()
  endforeach()
endfunction()
