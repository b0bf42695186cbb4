# Build helpers shared by every library, test and benchmark.

set(ORV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# Test code itself is compiled without optimisation in Debug builds (the code
# it tests keeps the build's flags): it compiles in little more than half the
# time, and its own speed hardly counts.
set(ORV_TEST_CODE_OPTIONS $<$<CONFIG:Debug>:-O0>)

if(ORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)

# orv_library(<name> [FILE_BY_FILE] [DEPS <orv libs>...] [LIBS <other link items>...] [EXCLUDE <files>...])
# Builds src/<name>/*.cpp (and posix/*.cpp) into the static library orv_<name>,
# namespace orv::<name>, leaving out the EXCLUDE files (relative to the folder).
# Headers are included as "<name>/file.h" from src/. FILE_BY_FILE keeps one
# object per file in a unity build: the launcher links these libraries and
# takes only the objects it needs, and with them only their system libraries.
function(orv_library name)
  cmake_parse_arguments(A "FILE_BY_FILE" "" "DEPS;LIBS;SOURCES;EXCLUDE" ${ARGN})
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
  add_executable(orv_${name}_tests ${srcs})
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
