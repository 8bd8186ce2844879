include(GoogleTest)

# zv_test(NAME SOURCES... LIBS libs... [ENV VAR=value...])
# One GoogleTest binary; each test case becomes one CTest entry.
function(zv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  zv_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZORVANE_RESOURCES=${ZV_RESOURCES_DIR};${T_ENV}")
endfunction()

# zv_bench(NAME SOURCES... LIBS libs...)
function(zv_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  zv_warnings(${name})
endfunction()
