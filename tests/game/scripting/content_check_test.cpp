// `stillhouse content check` on scripting data: every wiring fault is reported with the file,
// the object's path and the component, and the shipped content has none.

#include <gmock/gmock.h>

#include "engine/runtime/content_check.h"
#include "scripting_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

// Writes two faulty scenes into the fixture's content folder, runs the content check over the
// whole folder and compares the logged errors with the expected ones. The first scene holds faults
// that stop a scene from being played, the second holds faults that the registered scripting
// checks look for. Both go through a single call of the checker, so the returned count covers the
// two scenes together.
class ScriptingCheckTest : public ScriptingFixture {
protected:
    // Registered in the constructor, so the scripting checks are in place before the test body
    // runs the checker.
    ScriptingCheckTest() { Ferrowin::RegisterScriptingContentChecks(); }
};

TEST_F(ScriptingCheckTest, ReportsEachFaultWithTheObjectsPath) {
    WritePhrases("");
    // The loader's faults: a scene with any of them is not played, but it is still checked.
    WriteFile("scenes/Broken.json", R"({"objects": [
      {"id": "hp", "name": "Player", "components": [{"type": "Health"}]},
      {"name": "Room", "children": [
        {"name": "Door Switch", "components": [{"type": "EventStart", "onStartEvent": [
          {"target": "hp", "component": "Health", "call": "Heal"},
          {"target": "hp", "component": "Health", "call": "ChangeHealthBy", "arg": "two"},
          {"target": "hp", "component": "Health", "call": "CheckHealth"}]}]},
        {"name": "Spawner", "components": [{"type": "SpawnPrefab", "prefab": "templates/Missing"}]},
        {"name": "Dice", "components": [{"type": "RandomEvent"}]}]}]})");
    // The scripting checks' faults.
    WriteFile("scenes/Test.json", R"({"objects": [
      {"id": "hints", "name": "Hints", "components": [{"type": "HintManager", "Variations": [
        {"name": "A", "steps": []}, {"name": "B", "steps": []}, {"name": "C", "steps": []}]}]},
      {"id": "hp", "name": "Player", "components": [{"type": "Health"}]},
      {"name": "Room", "children": [
        {"name": "Door Switch", "components": [{"type": "EventStart", "onStartEvent": [
          {"target": "hp", "component": "Health", "call": "ChangeHealthBy"},
          {"target": "hp", "component": "Health", "call": "ChangeHealthBy", "arg": -1}]}]},
        {"name": "Spawner", "components": [{"type": "SpawnPrefab"}]},
        {"name": "Layouts", "components": [{"type": "RandomSpawnItems", "scriptHintManager": "hints",
          "Variations": [{"name": "A", "Items": []}, {"name": "B", "Items": []}]}]},
        {"name": "Bell", "components": [{"type": "KeyCodeEvent", "keyMapping": "Rnig"}]},
        {"name": "Dice", "components": [{"type": "RandomEvent"}]},
        {"name": "Wall Code", "components": [{"type": "GenerateSpriteCode"}]}]}]})");
    // The checker reads the files from disk, so both scenes must be written before this call.
    const int problems = lantern::CheckContent(content.Path());
    const auto errors = log.Errors();
    // The quote stays open after the parent's name, so that adding "Door Switch'" completes the
    // full path 'Room/Door Switch'. A report with the bare object name would not match.
    const std::string broken = "scenes/Broken.json: object 'Room/";
    // AllOf works on one string, so both bad calls of this list must stand in the same error.
    // Calls are numbered from 0.
    EXPECT_THAT(
        errors,
        Contains(AllOf(
            HasSubstr(broken + "Door Switch' component 'EventStart'"),
            HasSubstr("call 0: Health has no operation 'Heal'"),
            HasSubstr("call 1: ChangeHealthBy: argument must be a whole number, found a text"))));
    // A prefab is named here, but no such template was written. The spawner in the other scene
    // names none and gets a different message.
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr(broken + "Spawner' component 'SpawnPrefab'"),
                                       HasSubstr("templates/Missing"))));
    // The empty RandomEvent stands in both scenes and must be reported in both, so a fault of the
    // first kind does not stop the checks for the rest of the scene.
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr(broken + "Dice' component 'RandomEvent'"),
                                       HasSubstr("nothing to choose"))));
    const std::string at = "scenes/Test.json: object 'Room/";
    EXPECT_THAT(
        errors,
        Contains(AllOf(
            HasSubstr(at + "Door Switch' component 'EventStart'"),
            HasSubstr(
                "call 0: Health.ChangeHealthBy takes a whole number and this event passes none"))));
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr(at + "Spawner' component 'SpawnPrefab'"),
                                       HasSubstr("no prefab"))));
    // Two layouts (A, B) stand against three hint variations (A, B, C). The message gives the
    // manager's object name 'Hints', not the id "hints" by which the component refers to it.
    EXPECT_THAT(errors, Contains(AllOf(
                            HasSubstr(at + "Layouts' component 'RandomSpawnItems'"),
                            HasSubstr("2 layouts but the hint manager 'Hints' has 3 variations"))));
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr(at + "Bell' component 'KeyCodeEvent'"),
                                       HasSubstr("\"Rnig\" is not a button of the input map"))));
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr(at + "Dice' component 'RandomEvent'"),
                                       HasSubstr("nothing to choose"))));
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr(at + "Wall Code' component 'GenerateSpriteCode'"),
                                       HasSubstr("0 sprites"))));
    // One problem is counted per faulty component, not per faulty call: three in Broken.json,
    // where Door Switch has two bad calls, and six in Test.json. The valid calls, CheckHealth and
    // ChangeHealthBy with -1, must add nothing.
    EXPECT_EQ(problems, 9) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace stillhouse::test
