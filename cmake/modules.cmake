# stillhouse_module(NAME <target> [DEPS <targets...>] [PRECOMPILE std|json|none])
# A module is every .cpp in the calling folder, compiled into one library (static, or shared
# with STILLHOUSE_SHARED_MODULES) whose public include root is the repository root (so headers
# read "engine/core/scene.h"). PRECOMPILE picks the headers compiled once for the target (see
# stillhouse_precompile; default std).
function(stillhouse_module name)
  cmake_parse_arguments(M "" "PRECOMPILE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} ${STILLHOUSE_MODULE_KIND} ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${STILLHOUSE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  stillhouse_precompile(${name} ${M_PRECOMPILE})
endfunction()

# stillhouse_precompile(<target> [std|json|none])
# The headers compiled once per target and given to each of its sources:
#   std   the standard library headers nearly every source includes, and fmt (the default);
#   json  those and nlohmann/json.hpp, for modules whose sources mostly read or write JSON
#         (loaders, codecs, tools): elsewhere it would only hide a missing include;
#   none  nothing (the math module and its tests include none of them).
# The component headers never include json.hpp; a source that uses nlohmann::json includes it.
function(stillhouse_precompile name)
  set(set std)
  if(ARGC GREATER 1)
    set(set ${ARGV1})
  endif()
  set(std_headers <fmt/format.h> <functional> <memory> <string> <string_view> <vector> <map>
      <unordered_map> <variant> <optional> <algorithm> <filesystem>)
  if(set STREQUAL "none")
    return()
  elseif(set STREQUAL "std")
    target_precompile_headers(${name} PRIVATE ${std_headers})
  elseif(set STREQUAL "json")
    target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> ${std_headers})
  else()
    message(FATAL_ERROR "stillhouse_precompile(${name}): unknown header set '${set}' (std, json, none)")
  endif()
endfunction()

# stillhouse_test(NAME <target> DIR <folder under tests/> DEPS <targets...> [PRECOMPILE <set>])
# One test program per folder of tests/, registered with CTest test by test.
function(stillhouse_test name)
  cmake_parse_arguments(T "" "DIR;PRECOMPILE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${STILLHOUSE_WARNINGS})
  # A test program's own sources are compiled unoptimized in every build type: what it runs is
  # mostly the modules (optimized as the build type says), and optimizing the tests' code took a
  # third of their compile time for nothing. The same in every build, so that the warnings that
  # depend on optimization are the same for everyone.
  target_compile_options(${name} PRIVATE -O0)
  # The production tree and "support/..." (tests/CMakeLists.txt); tests/ itself is no root.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${STILLHOUSE_TEST_INCLUDE})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  stillhouse_precompile(${name} ${T_PRECOMPILE})
  # Tests find the tree and the built programs through two variables; `env` sets both (a list
  # in a test's ENVIRONMENT property would be split apart by gtest_discover_tests).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;STILLHOUSE_SOURCE_DIR=${PROJECT_SOURCE_DIR};STILLHOUSE_BINARY_DIR=${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
