// The headers a component's source includes see JSON only as a declared type: the JSON library
// is the largest header in the tree and would otherwise be compiled with every component.

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector_event.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace {

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
constexpr bool kJsonLibraryIncluded = true;
#else
constexpr bool kJsonLibraryIncluded = false;
#endif

TEST(ComponentHeaders, LeaveTheJsonLibraryToTheSourcesThatReadJson) {
    EXPECT_FALSE(kJsonLibraryIncluded)
        << "a header that components include pulls in <nlohmann/json.hpp> (or the test program "
           "precompiles it: tests/CMakeLists.txt)";
}

}  // namespace
