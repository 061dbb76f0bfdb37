// The input system: per-frame key and button edges, named buttons and axes, mouse, fingers,
// the cursor lock, rebinding through the preferences, and the input map's file format.

#include "engine/input/input_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/world.h"
#include "engine/data/preferences.h"
#include "engine/input/input_map.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace lantern {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixture tests drive an InputSystem through a real World: events are pushed, one step applies
// them together, and the queries are then read for that frame. Edges, mouse motion and scroll last
// one frame, so the order push, step, read matters throughout. The rebinding tests put a
// Preferences store behind the system and check what happens to stored bindings when a map is
// installed. The remaining tests give InputMap JSON values or files and check the exact errors,
// then load the map the game ships with.
constexpr const char* kMap = R"({
  "buttons": {"UseTake": ["E", "Mouse0"], "Jump": ["Space"]},
  "axes": {
    "Horizontal": [{"positive": "D", "negative": "A", "sensitivity": 2, "gravity": 4},
                   {"gamepad": "LeftStickX", "deadZone": 0.2}],
    "Mouse X": [{"mouse": "X", "sensitivity": 0.1}]
  }
})";

// A map that is refused fails the test through EXPECT but does not stop it, so the checks after it
// still run. Text that is not JSON at all makes parse throw before FromJson is reached.
InputMap MapFrom(const char* text) {
    InputMap map;
    std::string error;
    EXPECT_TRUE(InputMap::FromJson(nlohmann::json::parse(text), "map", map, error)) << error;
    return map;
}

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        // The world takes ownership of the system; the raw pointer kept here is valid only as long
        // as the world member lives.
        input = world.AddSystem(std::make_unique<InputSystem>());
        input->SetInputMap(MapFrom(kMap));
    }

    /// Pushes the events, then runs one frame of `dt` seconds.
    void Frame(std::initializer_list<InputEvent> events = {}, float dt = 0.1f) {
        // All events go in before the single step, so they count as one frame even when they press
        // and release the same key.
        for (const auto& e : events) input->Push(e);
        world.Step(dt);
    }

    World world;
    InputSystem* input = nullptr;
};

TEST_F(InputTest, ANamedButtonWentDownInExactlyOneFrameAndUpInExactlyOne) {
    std::vector<std::string> seen;
    // Reads the three button queries for the current frame into one word group, so a wrong
    // combination shows up as text, such as "down held" for the frame of the press.
    auto record = [&] {
        seen.push_back(std::string(input->GetButtonDown("UseTake") ? "down " : "") +
                       (input->GetButton("UseTake") ? "held" : "free") +
                       (input->GetButtonUp("UseTake") ? " up" : ""));
    };
    Frame({InputEvent::KeyDown(Key::E)});
    record();
    Frame();
    record();
    Frame({InputEvent::KeyDown(Key::E)});  // a key repeat is no new press
    record();
    Frame({InputEvent::KeyUp(Key::E)});
    record();
    Frame();
    record();
    // The release frame reads "free up": the hold is already gone in the frame that reports the up
    // edge.
    EXPECT_THAT(seen, ElementsAre("down held", "held", "held", "free up", "free"));
}

// Edges are remembered separately from the held state. After down and up in one frame the key ends
// released, yet both edges must read true, or a click shorter than a frame would be lost.
TEST_F(InputTest, APressAndAReleaseInOneFrameReportBothEdgesAndNoHold) {
    Frame({InputEvent::KeyDown(Key::Mouse0), InputEvent::KeyUp(Key::Mouse0)});
    EXPECT_TRUE(input->GetButtonDown("UseTake"));
    EXPECT_TRUE(input->GetButtonUp("UseTake"));
    EXPECT_FALSE(input->GetButton("UseTake"));
    // The same press is visible through the named button, where Mouse0 is the second key of
    // UseTake, and through the mouse button query.
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    Frame();
    EXPECT_FALSE(input->GetButtonDown("UseTake"));
    EXPECT_FALSE(input->GetButtonUp("UseTake"));
}

TEST_F(InputTest, KeyAxesMoveAtTheirSensitivityAndFallBackAtTheirGravity) {
    std::vector<float> values;
    Frame({InputEvent::KeyDown(Key::D)});  // sensitivity 2 per second, frames of 0.1 s
    values.push_back(input->GetAxis("Horizontal"));
    Frame();
    values.push_back(input->GetAxis("Horizontal"));
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 1);
    Frame({InputEvent::KeyUp(Key::D)});  // gravity 4 per second
    values.push_back(input->GetAxis("Horizontal"));
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 0);
    Frame({InputEvent::KeyDown(Key::A)});  // the opposite side snaps to 0 first
    values.push_back(input->GetAxis("Horizontal"));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 0.2f, 1e-5);
    EXPECT_NEAR(values[1], 0.4f, 1e-5);
    EXPECT_NEAR(values[2], 0.0f, 1e-5);
    EXPECT_NEAR(values[3], -0.2f, 1e-5);
}

// Strength is compared by magnitude and the winner keeps its sign: -0.6 beats 0.2. The pad value
// is passed on as it is, not rescaled past the dead zone, which would give -0.5. The raw reading
// turns the result round, because the held key then counts as 1 against 0.6.
TEST_F(InputTest, AnAxisReadsItsStrongestSourceAndPadsHaveADeadZone) {
    Frame({InputEvent::Gamepad(GamepadAxis::LeftStickX, 0.15f)});
    EXPECT_EQ(input->GetAxis("Horizontal"), 0);  // below the dead zone of 0.2
    Frame({InputEvent::Gamepad(GamepadAxis::LeftStickX, -0.6f), InputEvent::KeyDown(Key::D)});
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -0.6f);  // stronger than the keys' 0.2
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), 1);   // raw keys read a full 1
}

TEST_F(InputTest, MouseMotionCountsForOneFrameAndTheLockedCursorStaysCentred) {
    input->SetScreenSize({800, 600});
    Frame({InputEvent::MousePosition({100, 100})});
    Frame({InputEvent::MouseMove({30, -10}), InputEvent::MouseWheel({0, -1})});
    EXPECT_EQ(input->MousePosition(), Vector2(130, 90));
    // 30 units of motion times the sensitivity 0.1 give 3. The frame time plays no part, unlike
    // for key axes, since motion is already an amount per frame.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 3.0f);
    EXPECT_EQ(input->MouseScrollDelta(), Vector2(0, -1));
    Frame();
    EXPECT_EQ(input->GetAxis("Mouse X"), 0);
    EXPECT_EQ(input->MouseScrollDelta(), Vector2());

    // Only x is clamped, from 130 + 5000 to the screen width of 800; y stays at the 90 reached
    // before.
    Frame({InputEvent::MouseMove({5000, 0})});
    EXPECT_EQ(input->MousePosition(), Vector2(800, 90));  // kept on the screen
    input->SetCursorLock(CursorLockMode::Locked);
    Frame({InputEvent::MouseMove({-20, 5})});
    // Half of 800 by 600: the locked position comes from the screen size set at the top of the
    // test, not from where the cursor was.
    EXPECT_EQ(input->MousePosition(), Vector2(400, 300));
    EXPECT_EQ(input->MouseDelta(), Vector2(-20, 5));  // motion still reads while locked
}

// A finger that lifts is still listed as ended for that frame and is gone in the next, so readers
// get one frame to react. A finger without an event in a frame turns stationary, as finger 0 does
// when finger 1 lifts.
TEST_F(InputTest, FingersBeginMoveStayAndEnd) {
    std::vector<std::string> phases;
    auto record = [&] {
        std::string line;
        for (const Touch& t : input->Touches()) {
            line += std::to_string(t.fingerId) + ":" +
                    (t.phase == TouchPhase::Began        ? "began"
                     : t.phase == TouchPhase::Moved      ? "moved"
                     : t.phase == TouchPhase::Stationary ? "still"
                                                         : "ended") +
                    " ";
        }
        phases.push_back(line);
    };
    Frame({InputEvent::FingerDown(0, {10, 10})});
    record();
    Frame({InputEvent::FingerMove(0, {15, 10}), InputEvent::FingerDown(1, {50, 50})});
    record();
    // The delta is the motion within this frame, from x 10 to 15.
    EXPECT_EQ(input->Touches()[0].deltaPosition, Vector2(5, 0));
    Frame({InputEvent::FingerUp(1, {50, 50})});
    record();
    Frame();
    record();
    EXPECT_THAT(phases,
                ElementsAre("0:began ", "0:moved 1:began ", "0:still 1:ended ", "0:still "));
}

// Two different queries for the same misspelt button give one line between them, so code that
// polls every frame does not flood the log. The whole error list is compared, so a second line
// would fail the test.
TEST_F(InputTest, AnUnknownNameReadsFalseWithOneErrorLine) {
    test::LogCapture log;
    Frame({InputEvent::KeyDown(Key::E)});
    EXPECT_FALSE(input->GetButtonDown("UseTak"));
    EXPECT_FALSE(input->GetButton("UseTak"));
    EXPECT_EQ(input->GetAxis("Horizontel"), 0);
    EXPECT_THAT(log.Errors(),
                ElementsAre("[Input] Input button \"UseTak\" is not set up in the input map",
                            "[Input] Input axis \"Horizontel\" is not set up in the input map"));
}

// ---- rebinding ----

TEST(InputRebinding, SurvivesANewPreferencesStoreOnTheSameFile) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    {
        // The inner scope destroys the first store and system before the file is opened again, so
        // the bindings checked below can come only from what Save wrote.
        Preferences prefs(file);
        InputSystem input(&prefs);
        input.SetInputMap(MapFrom(kMap));
        ASSERT_TRUE(input.RebindButton("UseTake", {Key::G}));
        ASSERT_TRUE(input.RebindAxis("Horizontal", 0, Key::L, Key::J));
        ASSERT_TRUE(prefs.Save());
    }
    // The store is declared before the world because the system holds a pointer to it; locals are
    // destroyed in reverse order, so the store outlives the system.
    Preferences prefs(file);
    World world;
    InputSystem* input = world.AddSystem(std::make_unique<InputSystem>(&prefs));
    // Installing the map is the point where stored bindings replace its own keys: UseTake reads G
    // straight afterwards, with no frame run.
    input->SetInputMap(MapFrom(kMap));
    EXPECT_THAT(input->Map().FindButton("UseTake")->keys, ElementsAre(Key::G));
    input->Push(InputEvent::KeyDown(Key::G));
    input->Push(InputEvent::KeyDown(Key::J));
    world.Step(0.1f);
    EXPECT_TRUE(input->GetButtonDown("UseTake"));
    // J was given as the negative key of source 0, so holding it reads -1.
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), -1);

    // Resetting restores both keys of the map and also removes the stored entry, so the old
    // binding cannot return at the next start.
    input->ResetBinding("UseTake");
    EXPECT_THAT(input->Map().FindButton("UseTake")->keys, ElementsAre(Key::E, Key::Mouse0));
    EXPECT_FALSE(prefs.HasKey("Input.Button.UseTake"));
}

TEST(InputRebinding, AStoredBindingThatDoesNotParseIsReportedAndTheMapsOwnIsKept) {
    test::TempDir dir;
    Preferences prefs(dir / "prefs.json");
    prefs.SetString("Input.Button.Jump", "Spacebar");
    // Capturing starts before SetInputMap, since that call reads the stored keys and reports the
    // bad one.
    test::LogCapture log;
    InputSystem input(&prefs);
    input.SetInputMap(MapFrom(kMap));
    EXPECT_THAT(input.Map().FindButton("Jump")->keys, ElementsAre(Key::Space));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            "[Input] Ignoring the stored keys of button \"Jump\": unknown key \"Spacebar\""));
    EXPECT_FALSE(input.RebindAxis("Mouse X", 0, Key::A, Key::B));  // not a key source
}

// ---- the input map file ----

struct MapErrorCase {
    const char* json;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; failures then show the JSON instead of raw bytes.
void PrintTo(const MapErrorCase& c, std::ostream* out) { *out << c.json; }

class InputMapErrors : public ::testing::TestWithParam<MapErrorCase> {};

// FromJson gets JSON that is already parsed, so each case must be well-formed and wrong only in
// content. The file name is just a label for the message; no file is opened.
TEST_P(InputMapErrors, NameTheFileTheEntryAndWhatIsWrong) {
    InputMap map;
    std::string error;
    EXPECT_FALSE(
        InputMap::FromJson(nlohmann::json::parse(GetParam().json), "input_map.json", map, error));
    EXPECT_EQ(error, GetParam().error);
}

// Sources are counted from 1 in the messages: the bad "Right" sits in the second entry and is
// reported as source 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMapErrors,
    ::testing::Values(
        MapErrorCase{R"({"button": {}})",
                     R"(input_map.json: unknown section "button" (expected "buttons" and "axes"))"},
        MapErrorCase{R"({"buttons": {"UseTake": ["E", "Ee"]}})",
                     R"(input_map.json: button "UseTake": unknown key "Ee")"},
        MapErrorCase{R"({"buttons": {"Esc": "Escape"}})",
                     R"(input_map.json: button "Esc": expected a list of key names, found a text)"},
        MapErrorCase{
            R"({"axes": {"Horizontal": [{"positive": "D"}, {"positive": "Right"}]}})",
            R"(input_map.json: axis "Horizontal": source 2: "positive": unknown key "Right")"},
        MapErrorCase{
            R"({"axes": {"Mouse X": [{"mouse": "X", "sensitivty": 0.1}]}})",
            R"(input_map.json: axis "Mouse X": source 1: unknown setting "sensitivty" (this source takes mouse, sensitivity, invert))"},
        MapErrorCase{
            R"({"axes": {"Look": [{"mouse": "Z"}]}})",
            R"(input_map.json: axis "Look": source 1: "mouse" must be "X", "Y" or "Wheel", found "Z")"},
        MapErrorCase{
            R"({"axes": {"Look": [{"mouse": "X", "gamepad": "RightStickX"}]}})",
            R"(input_map.json: axis "Look": source 1: mixes devices: give keys, a mouse axis or a game-pad axis, one per source)"},
        MapErrorCase{
            R"({"axes": {"Pad": [{"gamepad": "LeftStickX", "deadZone": -1}]}})",
            R"(input_map.json: axis "Pad": source 1: "deadZone" must be 0 or more, found -1)"},
        MapErrorCase{
            R"({"axes": {"Pad": []}})",
            R"(input_map.json: axis "Pad": expected a list of sources, found an empty list)"}));

TEST(InputMapFile, BadJsonNamesTheLineAndAMissingFileIsAnError) {
    test::TempDir dir;
    // The stray comma after "Escape" is on the third line of the text, which is where the ":3:" in
    // the expected message comes from.
    std::ofstream(dir / "input_map.json")
        << "{\n  \"buttons\": {\n    \"Esc\": [\"Escape\",]\n  }\n}\n";
    InputMap map;
    std::string error;
    EXPECT_FALSE(InputMap::Load(dir / "input_map.json", map, error));
    EXPECT_THAT(error, HasSubstr("input_map.json:3:"));
    EXPECT_FALSE(InputMap::Load(dir / "missing.json", map, error));
    EXPECT_THAT(error, HasSubstr("missing.json"));
}

// Needs the environment variable to name the source root. The names listed here are a contract
// with the shipped map: renaming one there must fail this test.
TEST(InputMapFile, TheShippedMapHasEveryNameTheGameReads) {
    const char* source = std::getenv("STILLHOUSE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    InputSystem input;
    std::string error;
    ASSERT_TRUE(
        input.LoadInputMap(std::filesystem::path(source) / "content" / "input_map.json", error))
        << error;
    for (const char* button : {"UseTake", "OpenItem", "Cell1", "Cell2", "Cell3", "Cell4", "Crouch",
                               "Esc", "Run", "Jump"}) {
        EXPECT_TRUE(input.HasButton(button)) << button;
    }
    for (const char* axis :
         {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "RightJoystickX", "RightJoystickY"}) {
        EXPECT_TRUE(input.HasAxis(axis)) << axis;
    }
    // Only membership is checked, so the shipped map may bind further keys to UseTake.
    EXPECT_THAT(input.Map().FindButton("UseTake")->keys, ::testing::Contains(Key::E));
    EXPECT_THAT(input.Map().FindButton("UseTake")->keys, ::testing::Contains(Key::Mouse0));
}

}  // namespace
}  // namespace lantern
