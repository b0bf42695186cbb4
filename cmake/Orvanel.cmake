# Build helpers shared by every library, test and benchmark.

set(ORV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# Every target of src/ and tests/ compiles with ORV_WARNINGS, so -Werror
# reaches the project's own code. The code Qt generates into those targets
# (moc, qmlcachegen, the type registrations) compiles without warnings under
# these flags today; Qt's headers are system headers and never warn.
# GCC 12's optimiser warns of overlapping copies and uninitialised values
# inside libstdc++'s own string, optional, variant and shared_ptr code that it
# has inlined ("x" + std::to_string(i), a moved variant): warnings of the
# compiler's flow analysis, not of this code, which GCC 13 no longer gives.
# They are left out of optimised builds with that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORV_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict$<SEMICOLON>-Wno-maybe-uninitialized>)
endif()
if(ORV_WERROR)
  list(APPEND ORV_WARNINGS -Werror)
endif()
# Test code itself is compiled without optimisation in Debug builds (the code
# it tests keeps the build's flags): it compiles in little more than half the
# time, and its own speed hardly counts.
set(ORV_TEST_CODE_OPTIONS $<$<CONFIG:Debug>:-O0>)

if(ORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizer build's programs (only ever run by the tests) are linked at
  # a fixed address: as position-independent executables of this size they
  # have millions of relocations to apply at every start, a quarter of a
  # second of processor time for each of the thousands of test processes.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Optimised builds give every function a section of its own, so that the
# program's link can lay the functions its start runs side by side
# (src/app/start.order): the start then reads a few blocks of code from the
# program's file instead of touching most of them.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections>)

find_package(PkgConfig REQUIRED)

# orv_library(<name> [FILE_BY_FILE] [LAUNCHER <files>...] [CUT <folder>/<name start>...]
#             [DEPS <orv libs>...] [LIBS <other link items>...] [EXCLUDE <files>...])
# Builds src/<name>/*.cpp (and posix/*.cpp) into the static library orv_<name>,
# namespace orv::<name>, leaving out the EXCLUDE files (relative to the folder).
# Headers are included as "<name>/file.h" from src/. In a unity build its
# batches are laid out by orv_unity_batches (CUT is passed on). The launcher
# links some of these libraries and takes only the objects it needs, and with
# them only their system libraries (no Qt): the LAUNCHER files, those it
# takes, are one batch of their own, so that it never takes in another batch.
# A file the launcher comes to need joins that list (the link map of
# src/app/orvanel tells which; test_pipe checks that it loads no Qt).
# FILE_BY_FILE keeps one object per file in a unity build.
function(orv_library name)
  cmake_parse_arguments(A "FILE_BY_FILE" "" "DEPS;LIBS;SOURCES;EXCLUDE;LAUNCHER;CUT" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(excluded IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  list(APPEND srcs ${A_SOURCES})
  add_library(orv_${name} STATIC ${srcs})
  target_include_directories(orv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(orv_${name} PRIVATE ${ORV_WARNINGS})
  foreach(dep IN LISTS A_DEPS)
    target_link_libraries(orv_${name} PUBLIC orv_${dep})
  endforeach()
  if(A_LIBS)
    target_link_libraries(orv_${name} PUBLIC ${A_LIBS})
  endif()
  if(A_FILE_BY_FILE)
    set_target_properties(orv_${name} PROPERTIES UNITY_BUILD OFF)
  elseif(A_LAUNCHER OR A_CUT)
    orv_unity_batches(orv_${name} CUT ${A_CUT} LAUNCHER ${A_LAUNCHER})
  endif()
endfunction()

# orv_test(<name> [DEPS <orv libs>...] [LIBS ...] [PER_TEST])
# One test executable per library: tests/<name>/*.cpp -> orv_<name>_tests.
# Tests are listed to CTest one by one when the executable runs (PRE_TEST), so
# ctest -j spreads them over the cores.
function(orv_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "DEPS;LIBS;PROPERTIES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(orv_${name}_tests ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/data_home/own_data_home.cpp)
  target_include_directories(orv_${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(orv_${name}_tests PRIVATE ${ORV_WARNINGS} ${ORV_TEST_CODE_OPTIONS})
  foreach(dep IN LISTS A_DEPS)
    target_link_libraries(orv_${name}_tests PRIVATE orv_${dep})
  endforeach()
  target_link_libraries(orv_${name}_tests PRIVATE orv_testsupport ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(orv_${name}_tests PRIVATE
    ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  gtest_discover_tests(orv_${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS ${name} ${A_PROPERTIES})
endfunction()

# orv_unity_batches(<target> [CUT <folder>/<name start>...] [LAUNCHER <files>...])
# Lays out the target's unity batches so that adding a file changes one batch
# only: each folder of its sources (relative to the current source folder) is
# a batch of its own, and a folder with CUT points is cut into more batches by
# file name: "CUT display/l display/q" makes display's files named before "l"
# one batch (display), those from "l" to before "q" another (display_l), and
# the rest a third (display_q). A new file thus joins the one batch its
# folder and name say and leaves every other batch as it is. The LAUNCHER
# files (see orv_library) are one batch of their own, <target>_launcher.
# What the author of a new file does: build with ORV_UNITY on (as scripts/test
# does). When a file-local name (in an anonymous namespace, or static) is
# also defined by another file of its batch, the compiler says so; rename one
# of the two apart (or, when both are the same helper, move it to one place
# both may include). Never take a file out of the batches
# (SKIP_UNITY_BUILD_INCLUSION) for that: on its own it parses all the heavy
# headers again. The batches are listed in
# <build>/<dir>/CMakeFiles/<target>.dir/Unity/unity_<batch>_cxx.cxx. When a
# batch grows past about ten files (configure warns), add a cut point in its
# range, which lays out anew only that batch.
function(orv_unity_batches target)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(A "" "" "CUT;LAUNCHER" ${ARGN})
  list(TRANSFORM A_LAUNCHER PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  get_target_property(srcs ${target} SOURCES)
  set(batches "")
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.(cpp|c)$")
      continue()
    endif()
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE abs)
    cmake_path(RELATIVE_PATH abs BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    cmake_path(GET rel PARENT_PATH dir)
    cmake_path(GET rel FILENAME name)
    if(rel MATCHES "^\\.\\./")
      set(dir "generated")  # made in the build tree
    endif()
    set(from "")
    foreach(cut IN LISTS A_CUT)
      cmake_path(GET cut PARENT_PATH cut_dir)
      cmake_path(GET cut FILENAME cut_name)
      if(cut_dir STREQUAL dir AND NOT name STRLESS cut_name AND cut_name STRGREATER from)
        set(from ${cut_name})
      endif()
    endforeach()
    if(dir STREQUAL "")
      set(dir "top")
    endif()
    string(MAKE_C_IDENTIFIER "${target}_${dir}" batch)
    if(NOT from STREQUAL "")
      string(MAKE_C_IDENTIFIER "${from}" from)
      string(APPEND batch "_${from}")
    endif()
    if(abs IN_LIST A_LAUNCHER)
      set(batch ${target}_launcher)
    endif()
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
    if(NOT DEFINED n_${batch})
      set(n_${batch} 0)
      list(APPEND batches ${batch})
    endif()
    math(EXPR n_${batch} "${n_${batch}} + 1")
  endforeach()
  foreach(batch IN LISTS batches)
    if(n_${batch} GREATER 12)
      message(AUTHOR_WARNING "The unity batch ${batch} has ${n_${batch}} files: give its folder a CUT point")
    endif()
  endforeach()
endfunction()
