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

# ofd_folder_library(<folder> [PUBLIC deps...] [PRIVATE deps...] [HEADERS path...]
#                    [SUBFOLDER_TARGETS name...])
# One static library, ofd-<folder> ("/" written "-": render/svg gives
# ofd-render-svg), made of the .cpp files under ofd/<folder>.
# Its code sees only its own folder and the folders of the targets it links:
# the include directory it gives is a tree of its own in the build folder that
# holds ofd/<folder> (a link to the sources) and nothing else, so an include
# of a folder it does not link fails to compile. HEADERS names single headers
# of another folder (paths below ofd/) that this one may include without
# linking that folder, for a header-only type that has not yet moved.
# SUBFOLDER_TARGETS names subfolders that are targets of their own: their
# sources are left out, and the tree links every other entry of the folder
# one by one instead of the whole folder, so the folder's own code cannot
# include them (a new entry makes the build configure again and link it).
function(ofd_folder_library folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;HEADERS;SUBFOLDER_TARGETS" ${ARGN})
  string(REPLACE "/" "-" name ${folder})
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set(root ${CMAKE_BINARY_DIR}/ofd_include/${name})
  file(REMOVE_RECURSE ${root})
  get_filename_component(parent ${root}/ofd/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  set(excluded)
  if(ARG_SUBFOLDER_TARGETS)
    file(MAKE_DIRECTORY ${root}/ofd/${folder})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${src} ${src}/*)
    foreach(entry IN LISTS entries)
      if(NOT entry IN_LIST ARG_SUBFOLDER_TARGETS)
        file(CREATE_LINK ${src}/${entry} ${root}/ofd/${folder}/${entry} SYMBOLIC)
      endif()
    endforeach()
    foreach(sub IN LISTS ARG_SUBFOLDER_TARGETS)
      list(APPEND excluded "^/${sub}/")
    endforeach()
  else()
    file(CREATE_LINK ${src} ${root}/ofd/${folder} SYMBOLIC)
  endif()
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(dir ${root}/ofd/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/ofd/${header} SYMBOLIC)
  endforeach()
  ofd_layer_sources(srcs ${src} EXCLUDE ${excluded})
  add_library(ofd-${name} STATIC ${srcs})
  target_include_directories(ofd-${name} PUBLIC ${root})
  target_link_libraries(ofd-${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
