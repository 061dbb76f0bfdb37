// The autoplay run end to end: the stillhouse program plays the interaction demo's plan and
// Level_A's (main menu, then the bedroom) through the input system alone, step by step; a recording
// of that run replays to the same log; a plan it cannot finish ends with what it was stuck on and
// status 1; bad plans are refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/json_file.h"
#include "game/autoplay/autoplay_plan.h"
#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace Ferrowin::Autoplay {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

using lantern::test::LinesWith;
using lantern::test::RunHeadless;
using lantern::test::SourceDir;

std::vector<std::string> LinesWithout(const std::string& text,
                                      const std::vector<std::string>& markers) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        bool keep = true;
        for (const auto& m : markers) keep = keep && line.find(m) == std::string::npos;
        if (keep) out.push_back(line);
    }
    return out;
}

TEST(Autoplay, PlaysTheDemoPlanStepByStepAndARecordingOfItReplaysToTheSameLog) {
    lantern::test::TempDir dir("stillhouse-autoplay");
    const std::string recording = (dir.Path() / "autoplay.txt").string();
    const auto played = RunHeadless({.scene = "InteractionDemo",
                                     .seconds = "60",
                                     .seed = "5",
                                     .dataDir = dir.Path() / "a",
                                     .options = {"--autoplay", "--record", recording}});
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_THAT(LinesWith(played.output, "error: "), ::testing::IsEmpty()) << played.output;
    const auto steps = LinesWith(played.output, "[Autoplay] step ");
    EXPECT_THAT(steps,
                ElementsAre(MatchesRegex("1/6 done at [0-9.]+ s: use \"Wardrobe Door\""),
                            MatchesRegex("2/6 done at [0-9.]+ s: use \"Hall Door\""),
                            MatchesRegex("3/6 done at [0-9.]+ s: take \"Brick\""),
                            MatchesRegex("4/6 done at [0-9.]+ s: take \"Key\""),
                            MatchesRegex("5/6 done at [0-9.]+ s: use Key on \"Bottom Drawer\""),
                            MatchesRegex("6/6 done at [0-9.]+ s: throw Brick at \"Glass Pane\"")))
        << played.output;
    EXPECT_THAT(played.output, HasSubstr("[Autoplay] plan complete in "));
    // The room's own watch saw the doors and drawers open: the key lay in the top drawer,
    // opened on the way to it, and closed again because it stood in the way of the bottom one,
    // which the key opened (the wrong selection would have kept it shut); the brick broke the
    // glass (its hit is logged with the hitter's mass).
    EXPECT_THAT(LinesWith(played.output, "[InteractionWatch] "),
                ::testing::IsSupersetOf(
                    {HasSubstr("Wardrobe Door OnOpen"), HasSubstr("Hall Door OnOpen"),
                     HasSubstr("Top Drawer OnOpen"), HasSubstr("Top Drawer OnClose"),
                     HasSubstr("Bottom Drawer OnUnlock"), HasSubstr("Bottom Drawer OnOpen")}));
    EXPECT_THAT(played.output, HasSubstr("[mass:'"));

    // The replay presses the same keys in the same frames: the same room log, time for time,
    // over as many frames as the run took.
    const auto stopped = LinesWith(played.output, "[stillhouse] Stopped after ");
    ASSERT_EQ(stopped.size(), 1u);
    const int frames = std::stoi(stopped[0]);
    const auto replayed = RunHeadless({.scene = "InteractionDemo",
                                       .seconds = std::to_string(frames / 60.0),
                                       .seed = "5",
                                       .input = recording,
                                       .dataDir = dir.Path() / "b"});
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_THAT(replayed.output, HasSubstr("Stopped after " + std::to_string(frames) + " frames"));
    // (The bake's duration differs from run to run.)
    const std::vector<std::string> skip = {"[Autoplay]", "[ScriptedInput]", "[stillhouse]",
                                           "[NavMesh]"};
    const auto room = LinesWithout(played.output, skip);
    EXPECT_THAT(LinesWith(replayed.output, " OnOpen"), ::testing::SizeIs(4));
    EXPECT_EQ(LinesWithout(replayed.output, skip), room);
}

TEST(Autoplay, StartsLevelAFromTheMainMenuAndPlaysItsHintStepsInOrderInEveryLayout) {
    // Each layout at "Medium": the bedroom's three hint steps, then the layout's own knife (the
    // time limit ends the run there: as far as the run gets through the level yet).
    for (const char* layout : {"A", "B", "C"}) {
        SCOPED_TRACE(layout);
        lantern::test::TempDir dir("stillhouse-autoplay");
        const auto run =
            RunHeadless({.seconds = "16",
                         .seed = "3",
                         .dataDir = dir.Path() / "data",
                         .options = {"--autoplay", "--layout", layout, "--difficulty", "Medium"}});
        // A fresh data folder: the first-start panel shows before the main menu; Medium is
        // the drop-down's choice already, so choosing it takes no click on it.
        EXPECT_THAT(
            LinesWith(run.output, "[Autoplay] step "),
            ElementsAre(HasSubstr(": click \"Menu_Accept\""),
                        HasSubstr(": click \"Menu_Settings\""),
                        HasSubstr(": choose \"Medium\" in \"Difficulty\""),
                        HasSubstr(": click \"Menu_Back\""), HasSubstr(": click \"Menu_Play\"")))
            << run.output;
        const std::string knife =
            std::string("4/25 \"H_Knife_") + layout + "\" at [0-9.]+ s: 1 action";
        EXPECT_THAT(
            LinesWith(run.output, "[Autoplay] hint step "),
            ::testing::IsSupersetOf(
                {MatchesRegex("1/25 \"H_Wardrobe\" done at [0-9.]+ s"),
                 MatchesRegex("1/25 \"H_Wardrobe\": done at [0-9.]+ s: use \"Wardrobe Door Leaf\""),
                 MatchesRegex("2/25 \"H_Nightstand\" done at [0-9.]+ s"),
                 MatchesRegex("2/25 \"H_Nightstand\": done at [0-9.]+ s: take \"Key_Bedroom\""),
                 MatchesRegex("3/25 \"H_BedroomDoor\" done at [0-9.]+ s"),
                 MatchesRegex("3/25 \"H_BedroomDoor\": done at [0-9.]+ s: use Key_Bedroom on "
                              "\"Bedroom Door Leaf\""),
                 MatchesRegex(knife)}))
            << run.output;
        EXPECT_EQ(run.status, 1);
        // Where the 16 s run out depends on how fast the house is walked: at the knife or after.
        EXPECT_THAT(LinesWith(run.output, "error: [Autoplay] "),
                    ElementsAre(MatchesRegex(".*stuck on hint step ([4-9]|1[0-9]|2[0-5])/25 .*")));
    }
}

// The whole of Level_A, from the main menu to the win panel, with the Host harmless ("Ghost")
// and ignored: every hint step in order, then "escaped", in every layout. A run takes about 5 s
// in an optimized build and under two minutes under the sanitizers, which then check every
// system the route touches.
class AutoplayEscape : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayEscape, PlaysEveryHintStepOfTheLayoutInOrderToTheWinPanel) {
    const std::string layout = GetParam();
    lantern::test::TempDir dir("stillhouse-autoplay");
    const auto run = lantern::test::RunStillhouse(
        {"run", "--headless", "--autoplay", "careless", "--layout", layout, "--difficulty", "Ghost",
         "--seed", "3", "--seconds", "900", "--data-dir", (dir.Path() / "data").string()});
    ASSERT_EQ(run.status, 0) << LinesWith(run.output, "[Autoplay] ").back();
    EXPECT_THAT(LinesWith(run.output, "error: [Autoplay] "), ::testing::IsEmpty());
    // Each of the 25 steps done, once, in the hint line's order.
    std::vector<std::string> done;
    for (const std::string& line : LinesWith(run.output, "[Autoplay] hint step ")) {
        if (line.find("\" done at ") != std::string::npos)
            done.push_back(line.substr(0, line.find('/')));
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 25; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(done, expected) << run.output.substr(
        run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    EXPECT_THAT(LinesWith(run.output, "[Autoplay] escaped in "),
                ElementsAre(MatchesRegex("[0-9]+\\.[0-9]+ s")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, AutoplayEscape, ::testing::Values("A", "B", "C"),
                         [](const auto& layout) { return std::string(layout.param); });

TEST(Autoplay, ChoosesTheDifficultyInTheSettingsMenuBeforePlay) {
    lantern::test::TempDir dir("stillhouse-autoplay");
    const auto run = RunHeadless({.seconds = "5",
                                  .seed = "3",
                                  .dataDir = dir.Path() / "a",
                                  .options = {"--autoplay", "careless", "--difficulty", "Hard"}});
    const auto steps = LinesWith(run.output, "[Autoplay] step ");
    ASSERT_GE(steps.size(), 5u) << run.output;
    EXPECT_THAT(steps[1], HasSubstr(": click \"Menu_Settings\""));
    EXPECT_THAT(steps[2], HasSubstr(": choose \"Hard\" in \"Difficulty\""));
    EXPECT_THAT(steps[3], HasSubstr(": click \"Menu_Back\""));
    EXPECT_THAT(steps[4], HasSubstr(": click \"Menu_Play\""));
    // The drop-down's own handler took the choice (it logs the speed set's name).
    EXPECT_THAT(run.output, MatchesRegex("(.|\n)*\nHard\n(.|\n)*"));

    // In the Russian menu the labels are Russian; the name given is matched by the option's
    // phrase key all the same.
    const auto data = dir.Path() / "ru";
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json")
        << R"({"ints": {"CurrentLanguage": 0, "Language": 0, "FirstStart": 1, "firstStartGame": 1}})";
    const auto russian = lantern::test::RunStillhouse(
        {"run", "--headless", "--autoplay", "careless", "--difficulty", "Hard", "--seed", "3",
         "--seconds", "5", "--data-dir", data.string()});
    EXPECT_THAT(LinesWith(russian.output, "[Autoplay] step "),
                ::testing::Contains(HasSubstr(": choose \"Hard\" in \"Difficulty\"")))
        << russian.output;
    EXPECT_THAT(russian.output, MatchesRegex("(.|\n)*\nHard\n(.|\n)*"));

    // A difficulty the drop-down does not offer: stuck, naming what it offers (as shown: the
    // translated labels).
    const auto wrong = RunHeadless({.seconds = "5",
                                    .seed = "3",
                                    .dataDir = dir.Path() / "b",
                                    .options = {"--autoplay", "--difficulty", "Nightmare"}});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_THAT(LinesWith(wrong.output, "error: [Autoplay] "),
                ElementsAre(HasSubstr("it has no option \"Nightmare\" (it has Ghost, Easy, Medium, "
                                      "Hard, Extreme) (the player at ")))
        << wrong.output;
}

TEST(Autoplay, CombinesAndThrowsOnTheBarTypesTheDrawnCodeAndClimbsTheLadder) {
    // Each demo's plan, and what the scene itself says of it, in order.
    struct Case {
        const char* scene;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{"ScriptingDemo",
                  {"[Autoplay] the code reads ", "Keypad Entry: ", "Keypad Entry: ",
                   "Keypad Entry: ", "Keypad Entry: ", "[Autoplay] step 1/2 done at ",
                   ": type the code of \"Wall Code\"", "Demo: keypad: correct code",
                   "[Autoplay] step 2/2 done at ", "[Autoplay] plan complete in "}},
             Case{"InventoryDemo",
                  {"[Autoplay] step 4/10 done at ", ": take \"Brick\"",
                   "slots: SharpKnife(1) | - | Stick(-1) | Brick(-1)",
                   ": combine Knife with Whetstone into SharpKnife", "[InventoryWatch] ",
                   "aiming begins: the arc hits", "aiming ends", "Brick landed on Back Wall",
                   ": throw Brick at \"Back Wall\"", "slots: SharpKnife(1) | Shovel(1) | - | -",
                   ": combine Stick with ShovelHead into Shovel", "Binoculars(2)",
                   "[Autoplay] step 10/10 done at ", ": use Binoculars on \"Cabinet\"",
                   "[Autoplay] plan complete in "}},
             Case{"PlayerDemo",
                  {"[Autoplay] step 1/2 done at ", ": climb \"Ladder\"",
                   "[CourseMilestone] climbed the ladder", "[Autoplay] step 2/2 done at ",
                   ": walk to \"FarSide\"", "[Autoplay] plan complete in "}},
         }) {
        SCOPED_TRACE(c.scene);
        lantern::test::TempDir dir("stillhouse-autoplay");
        const auto run = RunHeadless({.scene = c.scene,
                                      .seconds = "60",
                                      .seed = "5",
                                      .dataDir = dir.Path() / "data",
                                      .options = {"--autoplay"}});
        EXPECT_EQ(run.status, 0) << run.output;
        lantern::test::ExpectInOrder(run.output, c.lines);
        // The code typed is the one the pictures show: the keypad took it at once.
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("wrong code")));
    }
}

/// Adds `component` to the scene object with id `id` (anywhere in the tree); false if none.
bool AddComponent(nlohmann::json& objects, const std::string& id, const nlohmann::json& component) {
    for (auto& o : objects) {
        if (o.value("id", "") == id) {
            o["components"].push_back(component);
            return true;
        }
        if (o.contains("children") && AddComponent(o["children"], id, component)) return true;
    }
    return false;
}

TEST(Autoplay, PlaysTheFirstUndoneStepOfTheHintVariationInForceFromItsMarksAndNotes) {
    // The interaction demo with hints: two variations whose steps differ, the second in force;
    // the wardrobe door carries a mark only (opened), the top drawer marks the key's step as
    // it opens and has a note that says the key in it is taken, the bottom drawer a note that
    // says the key is used on it. The glass's step is marked done at once (a step done
    // before its turn is passed over).
    lantern::test::TempDir dir("stillhouse-autoplay");
    const auto content = dir.Path() / "content";
    std::filesystem::copy(SourceDir() / "content", content,
                          std::filesystem::copy_options::recursive);
    nlohmann::json scene;
    std::string error;
    ASSERT_TRUE(lantern::ReadJsonFile(content / "scenes" / "InteractionDemo.json", scene, error))
        << error;
    auto& objects = scene["objects"];
    objects.push_back(nlohmann::json::parse(R"({"id": "hints", "name": "Hints", "components": [
        {"type": "HintManager", "variationIndex": 1, "Variations": [
          {"name": "A", "steps": [{"hintMessage": "Hint_Drawer"}, {"hintMessage": "Hint_Wardrobe"}]},
          {"name": "B", "steps": [{"hintMessage": "Hint_Wardrobe"}, {"hintMessage": "Hint_Glass"},
                                  {"hintMessage": "Hint_Key"}, {"hintMessage": "Hint_Drawer"}]}]},
        {"type": "Lantern.DelayedEvent", "delay": 0.1, "onTime": [
          {"target": "hints", "component": "HintManager", "call": "MarkStepAsDone", "arg": 1}]}]})"));
    // Each mark: its row per variation, and the event that marks it.
    auto mark = [&](const std::string& id, int a, int b, const char* event) {
        EXPECT_TRUE(AddComponent(
            objects, id,
            {{"type", "HintMark"},
             {"variations", {{{"name", "A"}, {"idHint", a}}, {{"name", "B"}, {"idHint", b}}}}}));
        EXPECT_TRUE(AddComponent(
            objects, id,
            {{"type", "Ferrowin.Interactions.EventInteraction"},
             {event, {{{"target", id}, {"component", "HintMark"}, {"call", "MarkHint"}}}}}));
    };
    mark("wardrobeDoor", 1, 0, "onOpenBeginEvent");
    mark("topDrawer", 1, 2, "onOpenBeginEvent");
    ASSERT_TRUE(AddComponent(objects, "topDrawer", nlohmann::json::parse(R"(
        {"type": "Ferrowin.Autoplay.AutoplayNote", "actions": [{"action": "take", "target": "key"}]})")));
    mark("bottomDrawer", 0, 3, "onOpenBeginEvent");
    ASSERT_TRUE(AddComponent(objects, "bottomDrawer", nlohmann::json::parse(R"(
        {"type": "Ferrowin.Autoplay.AutoplayNote", "actions": [{"action": "useItem", "item": "Key"}]})")));
    std::ofstream(content / "scenes" / "InteractionDemo.json") << scene.dump(1);
    std::ofstream(content / "data" / "autoplay" / "InteractionDemo.json")
        << R"({"steps": [], "then": "hints"})";

    const auto run = RunHeadless({.scene = "InteractionDemo",
                                  .seconds = "60",
                                  .seed = "5",
                                  .dataDir = dir.Path() / "data",
                                  .options = {"--autoplay", "--content", content.string()}});
    ASSERT_EQ(run.status, 0) << run.output;
    // Each step planned, marked done (as its object opens, before the action's own end is
    // seen), its action over; the glass's step, done early, is passed over.
    EXPECT_THAT(
        LinesWith(run.output, "[Autoplay] hint step "),
        ElementsAre(
            MatchesRegex("1/4 \"Hint_Wardrobe\" at [0-9.]+ s: 1 action"),
            MatchesRegex("1/4 \"Hint_Wardrobe\" done at [0-9.]+ s"),
            MatchesRegex("1/4 \"Hint_Wardrobe\": done at [0-9.]+ s: use \"Wardrobe Door\""),
            MatchesRegex("3/4 \"Hint_Key\" at [0-9.]+ s: 1 action"),
            MatchesRegex("3/4 \"Hint_Key\" done at [0-9.]+ s"),
            MatchesRegex("3/4 \"Hint_Key\": done at [0-9.]+ s: take \"Key\""),
            MatchesRegex("4/4 \"Hint_Drawer\" at [0-9.]+ s: 1 action"),
            MatchesRegex("4/4 \"Hint_Drawer\" done at [0-9.]+ s"),
            MatchesRegex("4/4 \"Hint_Drawer\": done at [0-9.]+ s: use Key on \"Bottom Drawer\"")))
        << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Autoplay] every hint step done in "));
    EXPECT_THAT(LinesWith(run.output, "error: "), ::testing::IsEmpty()) << run.output;

    // The glass's step left to play: its mark sits on an object that is neither an item nor
    // an interactable and has no note, so the run says which step and object it cannot play.
    for (auto& o : objects) {
        if (o.value("id", "") == "hints") o["components"].erase(1);  // the early mark
    }
    ASSERT_TRUE(AddComponent(
        objects, "cabinetPane",
        {{"type", "HintMark"},
         {"variations", {{{"name", "A"}, {"idHint", 0}}, {{"name", "B"}, {"idHint", 1}}}}}));
    std::ofstream(content / "scenes" / "InteractionDemo.json") << scene.dump(1);
    const auto stuck = RunHeadless({.scene = "InteractionDemo",
                                    .seconds = "60",
                                    .seed = "5",
                                    .dataDir = dir.Path() / "data2",
                                    .options = {"--autoplay", "--content", content.string()}});
    EXPECT_EQ(stuck.status, 1) << stuck.output;
    EXPECT_THAT(LinesWith(stuck.output, "error: [Autoplay] "),
                ElementsAre(HasSubstr("hint step 2/4 \"Hint_Glass\": \"Glass Pane\" marks it but "
                                      "nothing says what to do with it")))
        << stuck.output;
}

TEST(Autoplay, EndsWithWhatItWasStuckOnAndStatusOne) {
    lantern::test::TempDir dir("stillhouse-autoplay");
    // The time limit runs out before the first door is reached.
    const auto late = RunHeadless({.scene = "InteractionDemo",
                                   .seconds = "0.5",
                                   .seed = "5",
                                   .dataDir = dir.Path() / "a",
                                   .options = {"--autoplay"}});
    EXPECT_EQ(late.status, 1) << late.output;
    EXPECT_THAT(LinesWith(late.output, "error: [Autoplay] "),
                ElementsAre(HasSubstr("stuck on step 1/6 (use \"Wardrobe Door\")")))
        << late.output;

    // A step whose object never shows up outlives its timeout.
    const auto content = dir.Path() / "content";
    std::filesystem::copy(SourceDir() / "content", content,
                          std::filesystem::copy_options::recursive);
    std::ofstream(content / "data" / "autoplay" / "InteractionDemo.json")
        << R"({"steps": [{"use": "Wardrobe Door"}, {"use": "No Such Door", "timeout": 2}]})";
    const auto lost = RunHeadless({.scene = "InteractionDemo",
                                   .seed = "5",
                                   .dataDir = dir.Path() / "b",
                                   .options = {"--autoplay", "--content", content.string()}});
    EXPECT_EQ(lost.status, 1) << lost.output;
    EXPECT_THAT(lost.output, HasSubstr("step 1/2 done"));
    EXPECT_THAT(
        LinesWith(lost.output, "error: [Autoplay] "),
        ElementsAre(MatchesRegex(
            "stuck on step 2/2 \\(use \"No Such Door\"\\) at [0-9.]+ s: not done after 2 s \\(the player at .*\\)")))
        << lost.output;

    // An unusable plan stops the run before anything plays.
    std::ofstream(content / "data" / "autoplay" / "InteractionDemo.json") << R"({"steps": []})";
    const auto bad = RunHeadless({.scene = "InteractionDemo",
                                  .dataDir = dir.Path() / "c",
                                  .options = {"--autoplay", "--content", content.string()}});
    EXPECT_NE(bad.status, 0);
    EXPECT_THAT(LinesWith(bad.output, "error: "), ElementsAre(HasSubstr("the plan has no steps")))
        << bad.output;
    EXPECT_THAT(bad.output, ::testing::Not(HasSubstr("Running 'InteractionDemo'")));
}

TEST(AutoplayPlan, RefusesStepsItCannotPlayNamingTheStep) {
    struct Case {
        const char* json;
        const char* error;
    };
    for (
        const Case& c : {
            Case{
                R"({"steps": [{"use": "A"}, {"run": "B"}]})",
                "plan.json: step 2: expected exactly one of click, choose, use, take, select, useItem, combine, throw, code, climb, walk, view"},
            Case{
                R"({"steps": [{"click": "A", "use": "B"}]})",
                "plan.json: step 1: expected exactly one of click, choose, use, take, select, useItem, combine, throw, code, climb, walk, view"},
            Case{R"({"steps": [{"use": ""}]})", "plan.json: step 1: expected an object name"},
            Case{R"({"steps": [{"use": "A", "standAt": [1, 2]}]})",
                 "plan.json: step 1: \"standAt\" must be [x, y, z]"},
            Case{R"({"steps": [{"use": "A", "timeout": 0}]})",
                 "plan.json: step 1: \"timeout\" must be a number of seconds above 0"},
            Case{R"({"steps": [{"use": "A", "untl": "open"}]})",
                 "plan.json: step 1: unknown field \"untl\""},
            Case{R"({"steps": [{"useItem": "Key"}]})", "plan.json: step 1: \"on\" is missing"},
            Case{R"({"steps": [{"select": ""}]})", "plan.json: step 1: expected an item id"},
            Case{R"({"steps": [{"combine": "A", "with": ""}]})",
                 "plan.json: step 1: \"with\" must be a text"},
            Case{R"({"steps": [{"take": "A", "on": "B"}]})",
                 "plan.json: step 1: unknown field \"on\""},
            Case{R"({"steps": [{"code": "Wall", "keys": "Key", "ok": "OK"}]})",
                 "plan.json: step 1: \"keys\" must hold {} where the digit goes"},
            Case{R"({"steps": [{"climb": "Ladder", "to": "sideways"}]})",
                 "plan.json: step 1: \"to\" is \"up\" or \"down\""},
            Case{R"({"steps": [{"walk": "A", "sameFloor": true}]})",
                 "plan.json: step 1: \"sameFloor\" is true or false, on a walk with \"standAt\""},
            Case{R"({"steps": [{"use": "A", "standAt": [0, 0, 0], "sameFloor": true}]})",
                 "plan.json: step 1: \"sameFloor\" is true or false, on a walk with \"standAt\""},
            Case{R"([])", "plan.json: expected {\"steps\": [...]}"},
        }) {
        SCOPED_TRACE(c.json);
        AutoplayPlan plan;
        std::string error;
        EXPECT_FALSE(AutoplayPlan::Parse(c.json, "plan.json", plan, error));
        EXPECT_EQ(error, c.error);
    }
    AutoplayPlan plan;
    std::string error;
    ASSERT_TRUE(AutoplayPlan::Parse(
        R"({"steps": [{"click": "Menu_Play"}, {"use": "Door", "standAt": [1, 0, 2], "timeout": 9},
                      {"combine": "Knife", "with": "Whetstone", "into": "SharpKnife"},
                      {"code": "Wall Code", "keys": "Key {}", "ok": "Key OK"},
                      {"choose": "Difficulty", "option": "Hard"}, {"walk": "", "standAt": [0, 0, 1]},
                      {"climb": "Ladder", "to": "down"},
                      {"walk": "", "standAt": [0, 6, 1], "sameFloor": true}]})",
        "plan.json", plan, error))
        << error;
    ASSERT_EQ(plan.steps.size(), 8u);
    EXPECT_EQ(plan.steps[6].Describe(), "climb \"Ladder\" down");
    EXPECT_FALSE(plan.steps[5].sameFloor);
    EXPECT_TRUE(plan.steps[7].sameFloor);
    EXPECT_EQ(plan.steps[0].Describe(), "click \"Menu_Play\"");
    EXPECT_EQ(plan.steps[1].Describe(), "use \"Door\"");
    EXPECT_EQ(plan.steps[2].Describe(), "combine Knife with Whetstone into SharpKnife");
    EXPECT_EQ(plan.steps[3].other, "Key {}");
    EXPECT_EQ(plan.steps[3].result, "Key OK");
    EXPECT_EQ(plan.steps[4].Describe(), "choose \"Hard\" in \"Difficulty\"");
    EXPECT_EQ(plan.steps[5].standAt, lantern::Vector3(0, 0, 1));
    EXPECT_EQ(plan.steps[1].standAt, lantern::Vector3(1, 0, 2));
    EXPECT_EQ(plan.steps[1].timeout, 9);
}

}  // namespace
}  // namespace Ferrowin::Autoplay
