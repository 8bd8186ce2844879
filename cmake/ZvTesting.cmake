include(GoogleTest)

# zv_require_targets(<who> libs...): every zv_ library named must be a target of this build; a
# name of a part the options left out would otherwise be linked as -l<name> and fail late.
function(zv_require_targets who)
  foreach(lib ${ARGN})
    if(lib MATCHES "^zv_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "${who} links ${lib}, which this build does not have "
        "(ZV_DESKTOP=${ZV_DESKTOP}): leave ${who} out of such a build")
    endif()
  endforeach()
endfunction()

# zv_test(NAME SOURCES... LIBS libs... [ENV VAR=value...])
# One GoogleTest binary; each test case becomes one CTest entry.
function(zv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT ZV_DESKTOP)
    zv_drop_desktop_sources(T_SOURCES)
  endif()
  zv_require_targets(${name} ${T_LIBS})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  zv_warnings(${name})
  # Pictures for people to look at go into the build folder (tests/support/TestOutput.h).
  target_compile_definitions(${name} PRIVATE ZV_TEST_OUTPUT_DIR="${ZV_BINARY_DIR}")
  # The variables go through the launcher (run-test.sh, `env` with one repeat of a sanitizer
  # tracer crash): gtest_discover_tests (CMake 3.25) splits a list-valued ENVIRONMENT property
  # apart, so only its first variable would arrive.
  # A cross build's emulator (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR) comes after them:
  # the launcher is a shell script of this machine, the binary is the target's.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${ZV_SOURCE_DIR}/cmake/run-test.sh "ZORVANE_RESOURCES=${ZV_RESOURCES_DIR}" ${T_ENV}
    ${CMAKE_CROSSCOMPILING_EMULATOR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${ZV_BINARY_DIR})
endfunction()

# zv_bench(NAME SOURCES... LIBS libs...)
function(zv_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ZV_DESKTOP)
    zv_drop_desktop_sources(B_SOURCES)
  endif()
  zv_require_targets(${name} ${B_LIBS})
  # Every benchmark binary counts heap allocations (bench/support/AllocationCount.h).
  add_executable(${name} ${B_SOURCES} ${ZV_SOURCE_DIR}/bench/support/AllocationCount.cpp)
  target_include_directories(${name} PRIVATE ${ZV_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  zv_warnings(${name})
endfunction()
