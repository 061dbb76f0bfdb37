// Scene, template and data asset files: fields set by name, references, templates, inspector
// events, and the errors designers get for bad data.

#include "engine/core/game_object.h"
#include "engine/core/inspector_event.h"
#include "engine/core/load_context.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace sample {

enum class Mood { Calm, Tense };

// Pairs the text used in files with the enumerator. Text outside this list, such as "Angry", is an
// error for the field and not a silent default.
void LanternBindEnum(lantern::TypeBuilder<Mood>& type) {
    type.Name("Sample.Mood").Value("Calm", Mood::Calm).Value("Tense", Mood::Tense);
}

// A plain value nested in other types' lists. It has no registered name, since files write it as
// an object inside "rows" and do not name its type.
struct Row {
    // The macro declares the Bind that is defined below. Its second argument is the base type,
    // void here because there is none.
    LANTERN_STRUCT(Row, void)
    std::string label;
    int count = 0;
};
void Row::Bind(lantern::TypeBuilder<Row>& type) {
    type.Field("label", &Row::label);
    type.Field("count", &Row::count);
}

// An asset with a file of its own, which components share by path through an AssetRef.
class Table final : public lantern::DataAsset {
    LANTERN_STRUCT(Table, lantern::DataAsset)
    std::vector<Row> rows;
};
void Table::Bind(lantern::TypeBuilder<Table>& type) {
    // The name that an asset file gives under "type"; the field names below are its remaining
    // keys.
    type.Name("Sample.Table");
    type.Field("rows", &Table::rows);
}

/// A component with one field of each kind and operations of each argument kind.
class Gadget final : public lantern::Component {
    LANTERN_CLASS(Gadget, lantern::Component)
public:
    // The initial values are what a gadget keeps when a file does not mention the field.
    bool flag = false;
    int number = 0;
    float ratio = 0;
    std::string text;
    lantern::Vector3 offset;
    lantern::Quaternion turn;
    lantern::Color tint;
    Mood mood = Mood::Calm;
    std::vector<Row> rows;
    // Files give an object's id here. The partner below is also written as an object id, but
    // resolves to the Gadget on that object and fails if it has none.
    lantern::Ref<lantern::GameObject> other;
    lantern::Ref<Gadget> partner;
    // Written as a path under the content folder without its extension, such as "data/Table".
    lantern::AssetRef<Table> table;
    lantern::InspectorEvent onUse;

    // Records the operations in the order they ran. It is not bound, so a file cannot set it.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetFlag(bool v) { calls.push_back(std::string("SetFlag ") + (v ? "true" : "false")); }
    void Add(int v) { calls.push_back("Add " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 1.5 is recorded as "Scale 1.500000".
    void Scale(float v) { calls.push_back("Scale " + std::to_string(v)); }
    void Say(const std::string& v) { calls.push_back("Say " + v); }
    // Accepts null and records it as "none"; otherwise it records the object's name.
    void Point(lantern::GameObject* v) {
        calls.push_back("Point " + (v ? v->Name() : std::string("none")));
    }
};
// Files reach a member by the text given here, not by its C++ name. A member without an entry is
// unknown to the loader, so a new field needs its own entry before a scene can set it.
void Gadget::Bind(lantern::TypeBuilder<Gadget>& type) {
    type.Name("Sample.Gadget");
    type.Field("flag", &Gadget::flag);
    type.Field("number", &Gadget::number);
    type.Field("ratio", &Gadget::ratio);
    type.Field("text", &Gadget::text);
    type.Field("offset", &Gadget::offset);
    type.Field("turn", &Gadget::turn);
    type.Field("tint", &Gadget::tint);
    type.Field("mood", &Gadget::mood);
    type.Field("rows", &Gadget::rows);
    type.Field("other", &Gadget::other);
    type.Field("partner", &Gadget::partner);
    type.Field("table", &Gadget::table);
    type.Field("onUse", &Gadget::onUse);
    // Operations are what inspector events can call. The argument kind comes from the method's
    // signature, which is how "Add" can refuse a text.
    type.Operation("Ping", &Gadget::Ping);
    type.Operation("SetFlag", &Gadget::SetFlag);
    type.Operation("Add", &Gadget::Add);
    type.Operation("Scale", &Gadget::Scale);
    type.Operation("Say", &Gadget::Say);
    type.Operation("Point", &Gadget::Point);
}

}  // namespace sample

namespace lantern {
namespace {

using sample::Gadget;
using ::testing::HasSubstr;

// Gives each test its own content folder and world, with the sample types registered. Tests write
// files, load the scene "Main" and inspect the objects or the captured log.
class SceneFiles : public ::testing::Test {
protected:
    // The engine's types are registered before the sample library, and project.json is in place
    // before Resources is installed. Its layer table is where "Items" gets the number 8 that a
    // test expects.
    void SetUp() override {
        RegisterEngineCore();
        auto& registry = TypeRegistry::Instance();
        auto& lib = registry.OpenLibrary("Sample");
        registry.AddToLibrary(lib, TypeOf<Gadget>());
        registry.AddToLibrary(lib, TypeOf<sample::Table>());
        Write("project.json",
              R"({"scenes": ["Main", "Other"], "layers": {"0": "Default", "8": "Items"}})");
        // The world takes ownership through the unique_ptr; the raw pointer kept here is valid as
        // long as the world is.
        resources = world.AddSystem(std::make_unique<Resources>(world, dir.Path()));
        ASSERT_TRUE(resources->Install());
    }

    // Creates the parent folders first, so tests can name any relative path. The temporary stream
    // closes within its statement, so the file is complete before a load.
    void Write(const std::string& relative, const std::string& text) {
        auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    /// Loads a scene whose objects list is `objects`; true if it loaded without errors.
    bool LoadObjects(const std::string& objects) {
        // The text is pasted in unchecked, so callers can pass broken data on purpose. Each call
        // replaces the previous Main.json.
        Write("scenes/Main.json", "{\"objects\": " + objects + "}");
        return world.LoadSceneNow("Main");
    }

    // Returns the first gadget whose object has this name, or null if there is none, so names
    // should be unique among the gadgets of a test.
    Gadget* GadgetOf(const std::string& name) {
        for (auto* g : world.FindObjectsOfType<Gadget>(true)) {
            if (g->GetGameObject().Name() == name) return g;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the world and the Resources it owns are gone
    // before the folder object.
    test::TempDir dir;
    World world;
    Resources* resources = nullptr;
};

TEST_F(SceneFiles, FieldsOfEveryKindAreSetByName) {
    Write("data/Table.json", R"({"type": "Sample.Table", "rows": [{"label": "a", "count": 2}]})");
    // "G" refers to "h", which comes later in the list, so references must be resolved after all
    // objects are read. "H" also uses the short type name "Gadget" in place of "Sample.Gadget".
    ASSERT_TRUE(LoadObjects(R"([
      // comments are allowed
      {"id": "g", "name": "G", "layer": "Items", "tag": "Player", "pos": [1, 2, 3], "rot": [0, 90, 0],
       "components": [{"type": "Sample.Gadget", "flag": true, "number": -7, "ratio": 0.25,
         "text": "Привет", "offset": [1, 2, 3], "turn": [0, 0, 0, 1], "tint": "#ff000080",
         "mood": "Tense", "rows": [{"label": "x", "count": 3}], "other": "h", "partner": "h",
         "table": "data/Table"}],
       "children": [{"id": "c", "name": "Child", "pos": [0, 1, 0]}]},
      {"id": "h", "name": "H", "components": [{"type": "Gadget"}]}
    ])"));
    Gadget* g = GadgetOf("G");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->number, -7);
    EXPECT_FLOAT_EQ(g->ratio, 0.25f);
    EXPECT_EQ(g->text, "Привет");
    EXPECT_EQ(g->offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(g->tint.r, 1.f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(g->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(g->mood, sample::Mood::Tense);
    ASSERT_EQ(g->rows.size(), 1u);
    EXPECT_EQ(g->rows[0].count, 3);
    EXPECT_EQ(g->other.Get(), &GadgetOf("H")->GetGameObject());
    EXPECT_EQ(g->partner.Get(), GadgetOf("H"));  // an object id picks that object's component
    // The reference tests true once the asset file has been loaded; the next check reads a row
    // through it.
    ASSERT_TRUE(g->table);
    EXPECT_EQ(g->table->rows.at(0).label, "a");
    GameObject& go = g->GetGameObject();
    EXPECT_EQ(go.Layer(), 8);
    EXPECT_EQ(go.Tag(), "Player");
    EXPECT_NEAR(go.GetTransform().Forward().x, 1.f, 1e-5);  // 90° about up turns forward to +X
    ASSERT_EQ(go.GetTransform().ChildCount(), 1u);
    // The child's "pos" is relative to its parent: 1 above a parent at height 2 gives 3, and
    // turning the parent about the up axis does not alter the height.
    EXPECT_NEAR(go.GetTransform().GetChild(0)->Position().y, 3.f, 1e-5);
}

TEST_F(SceneFiles, TemplateCopiesChangeOnlyWhatTheyList) {
    // Inside the template "other" uses the id "bulb", which must be looked up within each copy,
    // since two copies carry the same id.
    Write("templates/Lamp.json", R"({"template": {"name": "Lamp", "components": [
        {"type": "Sample.Gadget", "number": 5, "text": "lamp", "other": "bulb"}],
        "children": [{"id": "bulb", "name": "Bulb", "pos": [0, 2, 0]}]}})");
    // The scene covers a copy with changes, a copy with only a new name, and an outside object
    // that reaches into the first copy by its id and then the child's name, "a/Bulb".
    ASSERT_TRUE(LoadObjects(R"([
      {"id": "a", "template": "templates/Lamp", "name": "LampA", "pos": [5, 0, 0],
       "components": [{"type": "Sample.Gadget", "number": 9}]},
      {"id": "b", "template": "templates/Lamp", "name": "LampB"},
      {"name": "Switch", "components": [{"type": "Sample.Gadget", "other": "a/Bulb"}]}
    ])"));
    Gadget* a = GadgetOf("LampA");
    Gadget* b = GadgetOf("LampB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->number, 9);
    EXPECT_EQ(a->text, "lamp");  // kept from the template
    EXPECT_EQ(b->number, 5);
    // A listed component of a type the copy already has changes that component. Adding a second
    // one would leave number 5 and number 9 side by side.
    EXPECT_EQ(a->GetGameObject().GetComponents<Gadget>().size(), 1u);
    // References inside a template point into each copy.
    ASSERT_TRUE(a->other);
    EXPECT_EQ(a->other->GetTransform().Parent(), &a->GetTransform());
    EXPECT_NE(a->other.Get(), b->other.Get());
    // The bulb has x 0 inside a lamp placed at x 5, so its world position follows the copy.
    EXPECT_NEAR(a->other->GetTransform().Position().x, 5.f, 1e-5);
    // The path from outside and the template's own inner id must arrive at the same object.
    EXPECT_EQ(GadgetOf("Switch")->other.Get(), a->other.Get());
}

/// A rig with a body two levels above an eye; the eye carries a Gadget.
constexpr const char* kRigTemplate = R"({"template": {"name": "Rig", "children": [
    {"name": "Body", "children": [{"name": "Head", "children": [
      {"name": "Eye", "components": [{"type": "Sample.Gadget", "number": 3, "text": "eye"}]}]}]}]}})";

TEST_F(SceneFiles, ObjectsInsideATemplateCopyChangeByTheirPathAndGainComponentsAndChildren) {
    Write("templates/Rig.json", kRigTemplate);
    // A template holding a copy changes it the same way.
    Write("templates/Room.json", R"({"template": {"name": "Room", "children": [
        {"template": "templates/Rig", "name": "RoomRig", "inside": [
          {"path": "Body/Head/Eye", "components": [{"type": "Sample.Gadget", "number": 7}]}]}]}})");
    // Paths under "inside" start below the root of the copy. The Eye already has a Gadget, which
    // is changed; the Head has none, so the same syntax adds one. "rig/Body" refers from inside
    // the copy back to the copy itself.
    ASSERT_TRUE(LoadObjects(R"([
      {"id": "rig", "template": "templates/Rig", "name": "RigA", "inside": [
        {"path": "Body/Head/Eye", "pos": [0, 1, 0],
         "components": [{"type": "Sample.Gadget", "number": 9}]},
        {"path": "Body/Head", "components": [{"type": "Sample.Gadget", "text": "added", "other": "rig/Body"}],
         "children": [{"id": "lamp", "name": "Lamp"}]}]},
      {"template": "templates/Rig", "name": "RigB"},
      {"template": "templates/Room"},
      {"name": "Switch", "components": [{"type": "Sample.Gadget", "other": "rig/Body/Head/Lamp", "partner": "rig/Body/Head/Eye"}]}
    ])"));
    GameObject* rigA = world.Find("RigA");
    GameObject* rigB = world.Find("RigB");
    ASSERT_TRUE(rigA && rigB);
    Transform* eyeA = rigA->GetTransform().Find("Body/Head/Eye");
    Transform* headA = rigA->GetTransform().Find("Body/Head");
    ASSERT_TRUE(eyeA && headA);
    // Two levels down: the field changed, the rest kept, no second Gadget.
    ASSERT_EQ(eyeA->GetGameObject().GetComponents<Gadget>().size(), 1u);
    // The scene lists only the number for this component, so the text must still be the template's
    // "eye".
    Gadget* eye = eyeA->GetGameObject().GetComponent<Gadget>();
    EXPECT_EQ(eye->number, 9);
    EXPECT_EQ(eye->text, "eye");
    // A "pos" given for an inner object is local to its parent, like any child's.
    EXPECT_NEAR(eyeA->LocalPosition().y, 1.f, 1e-5);
    // A component added to a child, its reference resolved into this copy; a child added.
    Gadget* head = headA->GetGameObject().GetComponent<Gadget>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->text, "added");
    EXPECT_EQ(head->other.Get(), &rigA->GetTransform().Find("Body")->GetGameObject());
    Transform* lamp = headA->Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    Gadget* sw = GadgetOf("Switch");
    // The lamp is not part of the template, yet the path through the copy finds it, so lookup
    // happens on the finished object tree.
    EXPECT_EQ(sw->other.Get(), &lamp->GetGameObject());
    EXPECT_EQ(sw->partner.Get(), eye);
    // The other copy and the template are untouched.
    Transform* eyeB = rigB->GetTransform().Find("Body/Head/Eye");
    ASSERT_NE(eyeB, nullptr);
    // 3 is the template's own number. Any other value would mean that changing the first copy had
    // written into data shared by both.
    EXPECT_EQ(eyeB->GetGameObject().GetComponent<Gadget>()->number, 3);
    EXPECT_EQ(rigB->GetTransform().Find("Body/Head")->GetGameObject().GetComponent<Gadget>(),
              nullptr);
    EXPECT_EQ(rigB->GetTransform().Find("Body/Head/Lamp"), nullptr);
    // The copy inside the room's template.
    GameObject* room = world.Find("Room");
    ASSERT_NE(room, nullptr);
    Transform* roomEye = room->GetTransform().Find("RoomRig/Body/Head/Eye");
    ASSERT_NE(roomEye, nullptr);
    // Changes listed in one template for a copy of another take effect when the outer template is
    // built: 7 replaces the Rig's 3.
    EXPECT_EQ(roomEye->GetGameObject().GetComponent<Gadget>()->number, 7);
}

TEST_F(SceneFiles, APathThatNamesNoObjectOfTheCopyIsOneLineAndTheRestIsRead) {
    Write("templates/Rig.json", kRigTemplate);
    // Built despite its errors, as `content check` builds it, to see what was read.
    world.SetSceneSource([this](World&, Scene& scene) {
        // The loader still returns false because of the bad path. The source answers true in its
        // place, which makes the world keep the objects that were built.
        EXPECT_FALSE(resources->LoadSceneInto(scene));
        return true;
    });
    test::LogCapture log;
    EXPECT_TRUE(LoadObjects(R"([
      {"template": "templates/Rig", "name": "RigA", "inside": [
        {"path": "Body/Hed/Eye", "components": [{"type": "Sample.Gadget", "number": 1}]},
        {"path": "Body/Head/Eye", "components": [{"type": "Sample.Gadget", "number": 9}]}]},
      {"name": "After"}
    ])"));
    // The misspelled entry also lists a component; skipping the entry as a whole keeps that from
    // adding a second error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0],
                HasSubstr("scenes/Main.json: object 'RigA': \"inside\": no object 'Body/Hed/Eye' "
                          "in the copy of \"templates/Rig\""));
    ASSERT_NE(world.Find("RigA"), nullptr);
    Transform* eye = world.Find("RigA")->GetTransform().Find("Body/Head/Eye");
    ASSERT_NE(eye, nullptr);
    // The second entry of the same "inside" list is applied although the first one failed.
    EXPECT_EQ(eye->GetGameObject().GetComponent<Gadget>()->number, 9);
    EXPECT_NE(world.Find("After"), nullptr);
}

TEST_F(SceneFiles, InspectorEventsCallTheWiredOperationsWithTheirArguments) {
    // Every argument kind appears once with a fixed "arg", then "Add" without one. The last call
    // names no component, so it addresses the game object itself.
    ASSERT_TRUE(LoadObjects(R"([
      {"id": "button", "name": "Button", "components": [{"type": "Sample.Gadget", "onUse": [
        {"target": "t", "component": "Sample.Gadget", "call": "Ping"},
        {"target": "t", "component": "Sample.Gadget", "call": "SetFlag", "arg": true},
        {"target": "t", "component": "Sample.Gadget", "call": "Add", "arg": 4},
        {"target": "t", "component": "Sample.Gadget", "call": "Scale", "arg": 1.5},
        {"target": "t", "component": "Sample.Gadget", "call": "Say", "arg": "hi"},
        {"target": "t", "component": "Sample.Gadget", "call": "Point", "arg": "button"},
        {"target": "t", "component": "Sample.Gadget", "call": "Add"},
        {"target": "lamp", "call": "SetActive", "arg": false}
      ]}]},
      {"id": "t", "name": "Target", "components": [{"type": "Sample.Gadget"}]},
      {"id": "lamp", "name": "Lamp"}
    ])"));
    Gadget* button = GadgetOf("Button");
    Gadget* target = GadgetOf("Target");
    // Proves that the lamp can be found while active, which gives the final check its meaning:
    // Find gives null for it once it is inactive.
    ASSERT_NE(world.Find("Lamp"), nullptr);
    button->onUse.Invoke(Arg{11});  // the call without a fixed argument receives 11
    // Calls run in the order of the list. A fixed argument wins over the event's value, so the
    // first "Add" gets 4 and not 11.
    EXPECT_THAT(target->calls,
                ::testing::ElementsAre("Ping", "SetFlag true", "Add 4", "Scale 1.500000", "Say hi",
                                       "Point Button", "Add 11"));
    EXPECT_EQ(world.Find("Lamp"), nullptr);  // deactivated by the event
}

TEST_F(SceneFiles, EveryBrokenCallIsReportedAndAtRunTimeSkippedWithOneLineWhileTheRestRuns) {
    ASSERT_TRUE(LoadObjects(
        R"([{"id": "t", "name": "Target", "components": [{"type": "Sample.Gadget"}]}])"));
    Gadget* target = GadgetOf("Target");
    // The loader's services, with the one id resolved at once.
    struct Ctx final : LoadContext {
        Gadget* gadget = nullptr;
        // Ignores the id and type and assigns the target at once, so every "t" in the data below
        // becomes this gadget while the list is still being read.
        void ResolveLater(std::string, const TypeInfo&,
                          std::function<bool(Object*)> assign) override {
            assign(gadget);
        }
        std::shared_ptr<DataAsset> LoadAsset(const std::string&, const TypeInfo&,
                                             std::string&) override {
            return {};
        }
        GameObject* LoadTemplate(const std::string&, std::string&) override { return nullptr; }
        void AfterResolve(std::function<void()>) override {}
        std::filesystem::path ContentRoot() const override { return {}; }
        void Report(const std::string&) override {}
        // This text starts the message of a broken call, so a line logged at run time still tells
        // where the call was written.
        std::string Where() const override { return "scenes/Main.json: object 'Button'"; }
    } ctx;
    // Must be set before FromJson, which hands the pointer out through ResolveLater during the
    // read.
    ctx.gadget = target;
    InspectorEvent onUse;
    std::string error;
    // Returns false because calls 1 and 2 are broken, yet fills the event with the rest. Call 4
    // passes here: a missing "arg" is legal, as the event may supply the value when invoked.
    EXPECT_FALSE(FieldTraits<InspectorEvent>::FromJson(onUse, nlohmann::json::parse(R"([
        {"target": "t", "component": "Sample.Gadget", "call": "Ping"},
        {"target": "t", "component": "Sample.Gadget", "call": "Pong"},
        {"target": "t", "component": "Sample.Gadget", "call": "Add", "arg": "two"},
        {"target": "t", "component": "Sample.Gadget", "call": "Add", "arg": 2},
        {"target": "t", "component": "Sample.Gadget", "call": "Say"}])"),
                                                       ctx, error));
    // Calls are counted from 0, so "Pong" is call 1. Both faults are in the one error text;
    // reading does not stop at the first.
    EXPECT_THAT(error, HasSubstr("call 1: Sample.Gadget has no operation 'Pong'"));
    EXPECT_THAT(error, HasSubstr("call 2: Add: argument must be a whole number, found a text"));
    test::LogCapture log;
    // Invoked without a value, so "Say" has neither a fixed argument nor one from the event, and
    // its call is skipped as well.
    onUse.Invoke();
    EXPECT_THAT(target->calls, ::testing::ElementsAre("Ping", "Add 2"));
    // Calls 1 and 2 repeat the reason found while reading; call 4 is found only now, so its line
    // has a different form.
    EXPECT_THAT(
        log.Errors(),
        ::testing::ElementsAre(
            HasSubstr(
                "Skipped scenes/Main.json: object 'Button': call 1: Sample.Gadget has no operation 'Pong'"),
            HasSubstr("Skipped scenes/Main.json: object 'Button': call 2: Add: argument must be"),
            HasSubstr(
                "Call 4 skipped: Sample.Gadget.Say on 'Target' takes a text, the event passed none")));
}

TEST_F(SceneFiles, MalformedFileGivesOneLineWithLineAndColumn) {
    test::LogCapture log;
    // The third line of the text is indented by four spaces, which puts the first comma in column
    // 17 and the unexpected second one in column 18.
    Write("scenes/Main.json", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}\n");
    EXPECT_FALSE(world.LoadSceneNow("Main"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Main.json:3:18: "));
}

struct BadData {
    const char* objects;
    const char* expected;  // the error line must contain this
};

// Combines the fixture's folder and world with one row of bad data per test.
class SceneFileErrors : public SceneFiles, public ::testing::WithParamInterface<BadData> {};

TEST_P(SceneFileErrors, NameTheObjectComponentAndField) {
    test::LogCapture log;
    EXPECT_FALSE(LoadObjects(GetParam().objects));
    // One mistake may cause further lines, so at least one is required and the first must name the
    // fault.
    ASSERT_GE(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(GetParam().expected));
}

// Rows are object lists that parse as JSON but break one rule. An object is named by its "name",
// or by its id when the name is unusable, as with 'five'. The range check is narrower than the
// float type: -2e9 would fit a float and is still refused. A reference to an existing object fails
// too if that object lacks the wanted component.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadData{R"([{"name": "Door", "components": [{"type": "Sample.Gadget", "numbr": 1}]}])",
                "object 'Door' component 'Sample.Gadget': unknown field 'numbr'"},
        BadData{R"([{"name": "Door", "components": [{"type": "Sample.Gadget", "number": "one"}]}])",
                "object 'Door' component 'Sample.Gadget': field 'number': expected a whole number"},
        BadData{R"([{"name": "Door", "components": [{"type": "Sample.Gadget", "number": 1.5}]}])",
                "field 'number': expected a whole number"},
        BadData{R"([{"name": "Door", "components": [{"type": "Sample.Gadget", "mood": "Angry"}]}])",
                "field 'mood': unknown value \"Angry\""},
        BadData{R"([{"name": "Door", "components": [{"type": "Sample.Gadjet"}]}])",
                "object 'Door' component 'Sample.Gadjet': unknown component type"},
        BadData{R"([{"name": "Door", "components": [{"type": "Sample.Gadget", "onUse": [
                   {"target": "Door", "component": "Sample.Gadget", "call": "Pong"}]}]}])",
                "field 'onUse': call 0: Sample.Gadget has no operation 'Pong'"},
        BadData{
            R"([{"name": "Door", "components": [{"type": "Sample.Gadget", "other": "nowhere"}]}])",
            "object 'Door' component 'Sample.Gadget': unresolved reference 'nowhere'"},
        BadData{R"([{"id": "x", "name": "A"}, {"id": "x", "name": "B"}])",
                "object 'B': duplicate id 'x'"},
        BadData{R"([{"name": "A", "layer": "Nope"}])", "object 'A': unknown layer \"Nope\""},
        BadData{R"([{"name": "A", "colour": "red"}])", "object 'A': unknown key 'colour'"},
        BadData{R"([{"name": "A", "components": [{"type": "Sample.Gadget", "partner": "b"}]},
                   {"id": "b", "name": "B"}])",
                "reference 'b': object 'B' has no Sample.Gadget"},
        BadData{R"([{"name": "A", "template": "templates/Missing"}])",
                "templates/Missing.json: cannot be read"},
        BadData{R"([{"name": "A", "inside": [{"path": "B"}]}])",
                "object 'A': \"inside\" changes objects of a template copy; this is none"},
        // A name with a line break and a terminal escape stays on the error's one line.
        BadData{R"([{"name": "Door\nerror: \u001b[2J", "colour": "red"}])",
                "object 'Door\\nerror: \\x1b[2J': unknown key 'colour'"},
        BadData{R"([{"name": 5, "id": "five"}])", "object 'five': \"name\" must be a text"},
        BadData{R"([{"name": "A", "components": [{"type": "Sample.Gadget", "ratio": 1e308}]}])",
                "field 'ratio': the number 1e+308 is out of range"},
        BadData{R"([{"name": "A", "components": [{"type": "Sample.Gadget", "ratio": -2e9}]}])",
                "field 'ratio': the number -2000000000.0 is out of range"},
        BadData{R"([{"name": "A", "pos": [0, 1e30, 0]}])",
                "\"pos\": element 1: the number 1e+30 is out of range"},
        BadData{
            R"([{"name": "A", "components": [{"type": "Sample.Gadget", "offset": [1e39, 0, 0]}]}])",
            "field 'offset': element 0: the number 1e+39 is out of range"}));

TEST_F(SceneFiles, DeepNestingIsCutAtALimitWithOneLine) {
    // 20,000 levels overflowed the stack of the reader, the copier and the destroyer.
    std::string objects;
    // Opens one list and one object per level. Two levels would give [{"name": "d", "children":
    // [{"name": "d", "children": []}]}] once the second loop has closed them.
    for (int i = 0; i < 20000; ++i) objects += R"([{"name": "d", "children": )";
    objects += "[]";
    for (int i = 0; i < 20000; ++i) objects += "}]";
    test::LogCapture log;
    EXPECT_FALSE(LoadObjects(objects));
    // Every level past the limit is too deep, so a single line shows that reading stops at the
    // first.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0],
                HasSubstr("Main.json: objects are nested more than 64 levels deep"));
}

TEST_F(SceneFiles, TemplateChainsAndFanOutsStopAtALimitWithOneLine) {
    // A chain of templates, each holding a copy of the next.
    for (int i = 0; i < 40; ++i) {
        // T0 to T38 each hold a copy of the next; T39 has no children, so the chain ends there and
        // is not a cycle.
        std::string child = i + 1 < 40 ? R"(, "children": [{"template": "templates/T)" +
                                             std::to_string(i + 1) + "\"}]"
                                       : "";
        Write("templates/T" + std::to_string(i) + ".json",
              R"({"template": {"name": "T)" + std::to_string(i) + "\"" + child + "}}");
    }
    {
        test::LogCapture log;
        EXPECT_FALSE(LoadObjects(R"([{"template": "templates/T0"}])"));
        ASSERT_EQ(log.Errors().size(), 1u);
        // T0 is the first level, so T0 to T15 fill the 16 allowed and T16 is the first one
        // refused.
        EXPECT_THAT(log.Errors()[0],
                    HasSubstr("templates are nested more than 16 deep at 'templates/T16'"));
    }
    // Twelve copies of the next at each of six levels: 12^5 objects in the first one.
    for (int i = 0; i < 6; ++i) {
        // The condition on i leaves F5 without children. F0 to F4 list twelve copies each, with a
        // comma before all but the first.
        std::string children;
        for (int k = 0; i + 1 < 6 && k < 12; ++k) {
            children += std::string(k ? ", " : "") + R"({"template": "templates/F)" +
                        std::to_string(i + 1) + "\"}";
        }
        Write("templates/F" + std::to_string(i) + ".json",
              R"({"template": {"name": "F", "children": [)" + children + "]}}");
    }
    test::LogCapture log;
    EXPECT_FALSE(LoadObjects(R"([{"template": "templates/F0"}])"));
    ASSERT_EQ(log.Errors().size(), 1u);
    // The depth of six is within the nesting limit, so the object count has to stop this one. F1
    // alone makes 22,621 objects and passes; F0 holds twelve of those and exceeds 100,000, so the
    // error names F0.
    EXPECT_THAT(log.Errors()[0], HasSubstr("templates/F0.json: builds more than 100000 objects"));
}

TEST_F(SceneFiles, TextResourcesAndTemplateFoldersAreFound) {
    // Files under "resources" are asked for by their path below that folder, without the
    // extension. The text has to come back unchanged, with its non-ASCII letters and final line
    // break.
    Write("resources/Localization/Localization.txt", "key|ключ|key\n");
    Write("resources/Database/B.json",
          R"({"template": {"name": "B", "components": [{"type": "Sample.Gadget"}]}})");
    Write("resources/Database/A.json",
          R"({"template": {"name": "A", "components": [{"type": "Sample.Gadget"}]}})");
    Write("resources/Database/Plain.json", R"({"template": {"name": "Plain"}})");
    EXPECT_EQ(resources->LoadText("Localization/Localization"), "key|ключ|key\n");
    // A missing text gives a result that tests false, with no need for a special string.
    EXPECT_FALSE(resources->LoadText("Localization/Missing"));
    auto found = resources->LoadAllTemplatesWith("Database", TypeOf<Gadget>());
    // Plain.json is in the same folder but has no Gadget, so it is filtered out.
    ASSERT_EQ(found.size(), 2u);
    // B was written first, yet A comes first: the order follows the names and not the creation of
    // the files.
    EXPECT_EQ(found[0]->Name(), "A");
    EXPECT_EQ(found[1]->Name(), "B");
    // A loaded template is a pattern to copy from, so it must not count as an active object in the
    // world.
    EXPECT_FALSE(found[0]->ActiveInHierarchy());
}

}  // namespace
}  // namespace lantern
