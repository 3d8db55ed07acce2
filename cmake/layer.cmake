# Helpers shared by the layer folders. A layer is one static library made of
# every .cpp under its folder (tests and the given exclusions left out) and
# one GoogleTest program made of its *_test.cpp files.
include(GoogleTest)

# Drops from the list <var> every file whose path below <dir>, written with a
# leading "/", matches one of the regexes: "/main/" means a main/ folder of the
# layer, whatever folder the checkout itself lives in.
function(ofd_exclude_relative_ var dir)
  set(kept)
  foreach(src IN LISTS ${var})
    file(RELATIVE_PATH rel "${dir}" "${src}")
    set(drop FALSE)
    foreach(rx IN LISTS ARGN)
      if("/${rel}" MATCHES "${rx}")
        set(drop TRUE)
      endif()
    endforeach()
    if(NOT drop)
      list(APPEND kept "${src}")
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# ofd_layer_sources(<out-var> <dir> [EXCLUDE regex...])
function(ofd_layer_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  ofd_exclude_relative_(srcs "${dir}" ${ARG_EXCLUDE})
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# ofd_layer_tests(<out-var> <dir> [EXCLUDE regex...])
function(ofd_layer_tests out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  ofd_exclude_relative_(srcs "${dir}" ${ARG_EXCLUDE})
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# ofd_add_test_program(<name> SOURCES ... LIBS ...)
function(ofd_add_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE OFD_SAMPLES_DIR="${OFD_SAMPLES_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 600)
endfunction()
