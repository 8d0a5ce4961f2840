# Helpers shared by every CMakeLists of the project.

# morv_library(NAME DIR <folder under src> [DEPS ...] [PRIVATE_DEPS ...])
# One static library made of every .cpp below the folder; headers are included
# from src/ as "layer/module/file.hpp". DEPS are what the module's headers
# need (public), PRIVATE_DEPS what only its sources use; scripts/check_layers.py
# keeps the two apart.
function(morv_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${ARG_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# morv_test(NAME DIR <folder under tests> LIBS ...)
# One GoogleTest program made of every *_test.cpp in the folder, each test
# registered with CTest under a time limit.
function(morv_test name)
  cmake_parse_arguments(ARG "" "DIR;TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*_test.cpp")
  if(NOT sources)
    message(STATUS "No tests in tests/${ARG_DIR} yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "MORVASSEL_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# morv_bench(NAME SOURCES ... LIBS ...)
# A Google Benchmark program. It sees the header-only fixtures of
# tests/support ("support/temp_dir.hpp"), which need no test library.
function(morv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
