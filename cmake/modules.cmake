# stillhouse_module(NAME <target> [DEPS <targets...>])
# A module is every .cpp in the calling folder, compiled into one static library whose public
# include root is the repository root (so headers read "engine/core/scene.h").
function(stillhouse_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${STILLHOUSE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  stillhouse_precompile(${name})
endfunction()

# The JSON, formatting and standard headers that nearly every file includes through the type
# registry, compiled once per target.
function(stillhouse_precompile name)
  if(name MATCHES "math")
    return()  # the math module and its tests include none of them
  endif()
  target_precompile_headers(${name} PRIVATE
    <nlohmann/json.hpp> <fmt/format.h> <functional> <memory> <string> <string_view> <vector>
    <map> <unordered_map> <variant> <optional> <algorithm> <filesystem>)
endfunction()

# stillhouse_test(NAME <target> DIR <folder under tests/> DEPS <targets...>)
# One test program per folder of tests/, registered with CTest test by test.
function(stillhouse_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${STILLHOUSE_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  stillhouse_precompile(${name})
  # Tests find the tree and the built programs through two variables; `env` sets both (a list
  # in a test's ENVIRONMENT property would be split apart by gtest_discover_tests).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;STILLHOUSE_SOURCE_DIR=${PROJECT_SOURCE_DIR};STILLHOUSE_BINARY_DIR=${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
