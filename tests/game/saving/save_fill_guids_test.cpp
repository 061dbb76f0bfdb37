// `stillhouse content fill-guids`: every saveable value of a scene file gets a Guid, the rest of
// the text (comments, layout, existing Guids) stays, and a SaveableObject gets its placed state.

#include "codec_process.h"

#include "engine/data/json_file.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace Ferrowin::SavingSystem::test;
using testing::HasSubstr;

constexpr const char* kScene = R"(// A room. Comments stay.
{
  "objects": [
    {
      "name": "Shelf", "pos": [10, 0, 0], "rot": [0, 90, 0],
      "children": [
        /* the crate sits on the shelf */
        {"name": "Crate", "pos": [0, 1, 2], "active": false,
         "components": [{"type": "Ferrowin.SavingSystem.SaveableObject"}]}
      ]
    },
    {
      "name": "Tester",
      "components": [
        {"type": "Ferrowin.SavingSystem.SaveTest",
         "intValue": {"Guid": "keep-me", "Value": 3},   // an existing Guid is kept
         "boolValue": {"Guid": "", "Value": true},
         "vec3Value": {}}
      ]
    }
  ]
}
)";

TEST(FillGuids, GivesEveryValueAGuidAndKeepsTheRestOfTheText) {
    lantern::test::TempDir dir;
    const auto file = dir / "Room.json";
    WriteText(file, kScene);
    const ProcessOutcome first = lantern::test::RunStillhouse(
        {"content", "fill-guids", file.string(), "--content", dir.Path().string()});
    ASSERT_EQ(first.status, 0) << first.output;
    // SaveTest: 9 values less the kept one; the SaveableObject: its group and six values.
    EXPECT_THAT(first.output, HasSubstr("Room.json: 15 Guids filled"));

    const std::string text = ReadText(file);
    EXPECT_THAT(text, HasSubstr("// A room. Comments stay."));
    EXPECT_THAT(text, HasSubstr("/* the crate sits on the shelf */"));
    EXPECT_THAT(
        text,
        HasSubstr(
            "\"intValue\": {\"Guid\": \"keep-me\", \"Value\": 3},   // an existing Guid is kept"));
    nlohmann::json scene;
    std::string error;
    ASSERT_TRUE(lantern::ParseJsonText(text, "Room.json", scene, error)) << error << "\n" << text;

    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const auto& tester = scene["objects"][1]["components"][0];
    for (const char* name : {"floatValue", "doubleValue", "uintValue", "longValue", "uLongValue",
                             "boolValue", "charValue", "vec3Value"}) {
        EXPECT_TRUE(std::regex_match(tester[name]["Guid"].get<std::string>(), guid)) << name;
    }
    EXPECT_EQ(tester["boolValue"]["Value"], true);

    const auto& params = scene["objects"][0]["children"][0]["components"][0]["saveableParameters"];
    EXPECT_TRUE(std::regex_match(params["Guid"].get<std::string>(), guid));
    // Placed state: the shelf turned 90° about Y maps local (0, 1, 2) to world (12, 1, 0).
    const auto position = params["Position"]["Value"];
    EXPECT_NEAR(position[0].get<double>(), 12, 1e-4);
    EXPECT_NEAR(position[1].get<double>(), 1, 1e-4);
    EXPECT_NEAR(position[2].get<double>(), 0, 1e-4);
    EXPECT_EQ(params["IsActive"]["Value"], false);
    EXPECT_EQ(params["IsEnabled"]["Value"], true);
    EXPECT_EQ(params["IsParented"]["Value"], true);
    EXPECT_EQ(params["WasDestroyed"]["Value"], false);
    std::set<std::string> seen;
    for (const char* name :
         {"Position", "Rotation", "IsActive", "IsEnabled", "IsParented", "WasDestroyed"}) {
        seen.insert(params[name]["Guid"].get<std::string>());
    }
    EXPECT_EQ(seen.size(), 6u);

    // A second run finds nothing to do and leaves the file as it is.
    const ProcessOutcome second = lantern::test::RunStillhouse(
        {"content", "fill-guids", file.string(), "--content", dir.Path().string()});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_THAT(second.output, HasSubstr("every saveable value has a Guid"));
    EXPECT_EQ(ReadText(file), text);
}

}  // namespace
