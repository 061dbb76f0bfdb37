// Single-mode scene loads at the end of a frame: the order of destruction, notifications,
// creation and first frame; objects kept across loads; refused loads.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "probe.h"
#include "support/log_capture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// "Hall" holds Lamp and Chest (with its child Lid); "Cellar" holds Barrel. The source and the
// notifications write into the moments too.
class SceneLoad : public WorldTest {
protected:
    // The fixture leaves each test with the Hall loaded, its first frame over and an empty list of
    // moments, so what a test reads from TakeMoments() is its own doing.
    SceneLoad() {
        world.SetBuildList({"Hall", "Cellar"});
        // The build line is written before any object is made, so it marks where the old scene's
        // moments end and the new one's begin. Returning true reports the scene as built.
        world.SetSceneSource([this](World& w, Scene& scene) {
            Moments().push_back("build " + scene.Name());
            if (scene.Name() == "Hall") {
                MakeProbed("Lamp");
                Probe& chest = MakeProbed("Chest");
                GameObject& lid = w.CreateObject("Lid");
                // Lid hangs under Chest, so it goes when Chest goes. The expected unload order and
                // the test that keeps Lid apart from its parent both rest on this link.
                lid.GetTransform().SetParent(&chest.GetTransform());
                AddProbe(lid, "Lid");
            } else {
                MakeProbed("Barrel");
            }
            return true;
        });
        // Both notifications write into the same list as the probes, so a single ElementsAre can
        // check their place among the objects' moments.
        world.sceneUnloaded.Add([](Scene& s) { Moments().push_back("unloaded " + s.Name()); });
        world.sceneLoaded.Add([](Scene& s) { Moments().push_back("loaded " + s.Name()); });
        // An EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(world.LoadSceneNow("Hall"));
        // This frame uses up the OnStart moments of Lamp, Chest and Lid. Without it they would
        // turn up in the first list a test takes.
        world.Step(0);
        TakeMoments();
    }

    // Null when Find sees no such object, so one call serves to check that an object is there or
    // that it is gone.
    Probe* ProbeOf(const std::string& name) {
        GameObject* object = world.Find(name);
        return object ? object->GetComponent<Probe>() : nullptr;
    }
};

TEST_F(SceneLoad, OldObjectsGoThenUnloadedThenNewObjectsThenLoadedThenTheFirstFrame) {
    ASSERT_NE(ProbeOf("Lamp"), nullptr);
    // The load is asked for in the very first moment of the frame, which leaves the rest of the
    // frame to show that nothing is cut short.
    ProbeOf("Lamp")->onMoment = [](Probe& self, std::string_view moment) {
        if (moment == "OnUpdate") {
            EXPECT_TRUE(self.GetWorld().LoadScene("Cellar"));
        }
    };
    world.Step(0);
    // All six update and late update moments still run before the first OnDisable. Lamp, a root,
    // is gone completely before Chest is touched; inside Chest's tree both disables come before
    // either destroy. Barrel is created and enabled before the loaded notification, but its
    // OnStart waits for the next Step.
    EXPECT_THAT(
        TakeMoments(),
        ElementsAre("Lamp.OnUpdate", "Chest.OnUpdate", "Lid.OnUpdate", "Lamp.OnLateUpdate",
                    "Chest.OnLateUpdate", "Lid.OnLateUpdate",                                //
                    "Lamp.OnDisable", "Lamp.OnDestroy",                                      //
                    "Chest.OnDisable", "Lid.OnDisable", "Chest.OnDestroy", "Lid.OnDestroy",  //
                    "unloaded Hall", "build Cellar", "Barrel.OnCreate", "Barrel.OnEnable",
                    "loaded Cellar"));
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->Name(), "Cellar");
    // Build indexes count from 0 in the order given to SetBuildList: Hall is 0, Cellar is 1.
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 1);
    // The size would be 2 if the Hall stayed listed beside the Cellar.
    EXPECT_THAT(world.LoadedScenes(), SizeIs(1));
    EXPECT_EQ(world.Find("Lamp"), nullptr);

    world.Step(0);
    EXPECT_THAT(TakeMoments(),
                ElementsAre("Barrel.OnStart", "Barrel.OnUpdate", "Barrel.OnLateUpdate"));
}

TEST_F(SceneLoad, AnObjectKeptAcrossLoadsSurvivesWithItsState) {
    Probe& keeper = MakeProbed("Keeper");
    keeper.count = 7;
    world.KeepAcrossLoads(keeper.GetGameObject());
    Probe& lid = *ProbeOf("Lid");
    world.KeepAcrossLoads(lid.GetGameObject());  // a child: made a root first, its parent goes
    // Keeper's OnStart has to pass before the load: the filter below counts it as a moment that
    // should not occur.
    world.Step(0);
    TakeMoments();

    ASSERT_TRUE(world.LoadScene("Cellar"));
    world.Step(0);
    const auto moments = TakeMoments();
    // Counts whatever Keeper and Lid went through apart from updates. "Lid.OnLateUpdate" ends with
    // "Update" and is let through; a "Lid.OnDisable" or a second "Keeper.OnCreate" would be
    // counted.
    EXPECT_EQ(std::count_if(moments.begin(), moments.end(),
                            [](const std::string& m) {
                                return (m.starts_with("Keeper.On") || m.starts_with("Lid.On")) &&
                                       !m.ends_with("Update");
                            }),
              0)
        << testing::PrintToString(moments);
    // The addresses are compared, so a destroyed object replaced by an equal copy would fail here.
    EXPECT_EQ(ProbeOf("Keeper"), &keeper);
    EXPECT_EQ(ProbeOf("Lid"), &lid);
    EXPECT_EQ(keeper.count, 7);
    EXPECT_EQ(keeper.GetGameObject().GetScene(), &world.KeptScene());
    EXPECT_EQ(lid.GetTransform().Parent(), nullptr);
    EXPECT_EQ(world.Find("Chest"), nullptr);
    ASSERT_NE(ProbeOf("Barrel"), nullptr);

    world.Step(0);  // creation order: the lid and the keeper were made before the barrel
    // Barrel is the youngest, yet its OnStart comes ahead of the older objects' updates: it is
    // started before the frame's first OnUpdate. After that both update passes follow creation
    // order.
    EXPECT_THAT(TakeMoments(),
                ElementsAre("Barrel.OnStart", "Lid.OnUpdate", "Keeper.OnUpdate", "Barrel.OnUpdate",
                            "Lid.OnLateUpdate", "Keeper.OnLateUpdate", "Barrel.OnLateUpdate"));
}

struct LoadRequest {
    const char* name;
    // Wrapping the call lets the overloads by name and by index share one test body.
    std::function<bool(World&)> ask;
    bool accepted;
    const char* error;  // the one error line of a refused request
};

class SceneLoadRequest : public SceneLoad, public ::testing::WithParamInterface<LoadRequest> {};

// The same steps serve both outcomes. The return value must already tell them apart, while the
// active scene may change in Step and not before.
TEST_P(SceneLoadRequest, LoadsAtTheEndOfTheFrameOrIsRefusedWithOneErrorLine) {
    const LoadRequest& r = GetParam();
    LogCapture log;
    EXPECT_EQ(r.ask(world), r.accepted);
    EXPECT_EQ(world.ActiveScene()->Name(), "Hall") << "a load waits for the end of the frame";
    // For a refused request this frame matters as well: it shows that nothing was left waiting to
    // be loaded.
    world.Step(0);
    if (r.accepted) {
        EXPECT_THAT(log.Errors(), IsEmpty());
        EXPECT_EQ(world.ActiveScene()->Name(), "Cellar");
        EXPECT_NE(ProbeOf("Barrel"), nullptr);
    } else {
        // ElementsAre with one string also demands that the list has one entry, so a second error
        // line fails the test.
        EXPECT_THAT(log.Errors(), ElementsAre(r.error));
        EXPECT_EQ(world.ActiveScene()->Name(), "Hall");
        // The Hall's objects are still there, so the refusal came before any unloading.
        EXPECT_NE(ProbeOf("Lamp"), nullptr);
    }
}

// With two scenes in the build list the valid indexes are 0 and 1. The cases take 1 as the last
// good one, 2 as the first past the end, and -1 below the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoadRequest,
    ::testing::Values(
        LoadRequest{"ByName", [](World& w) { return w.LoadScene("Cellar"); }, true, ""},
        LoadRequest{"ByIndex", [](World& w) { return w.LoadScene(1); }, true, ""},
        LoadRequest{"UnknownName", [](World& w) { return w.LoadScene("Attic"); }, false,
                    "[World.LoadScene] Scene 'Attic' is not in the build list"},
        LoadRequest{"IndexPastTheEnd", [](World& w) { return w.LoadScene(2); }, false,
                    "[World.LoadScene] Build index 2 is outside the build list of 2 scenes"},
        LoadRequest{"NegativeIndex", [](World& w) { return w.LoadScene(-1); }, false,
                    "[World.LoadScene] Build index -1 is outside the build list of 2 scenes"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneLoad, AnObjectDestroyedByAnotherOnDestroyDuringTheUnloadGoesOnce) {
    // Lamp goes first and asks for Chest's destruction while the scene is being emptied.
    Ref<GameObject> chest(world.Find("Chest"));
    // By the time Lamp's OnDestroy runs, the unload is already due to take Chest, so Chest is
    // asked to go twice: by the load and by this call.
    ProbeOf("Lamp")->onMoment = [chest](Probe& self, std::string_view moment) {
        if (moment == "OnDestroy") self.GetWorld().Destroy(chest.Get());
    };
    ASSERT_TRUE(world.LoadScene("Cellar"));
    world.Step(0);
    const auto moments = TakeMoments();
    // A count of 2 would mean that both requests were carried out. Lid is counted too, since it
    // goes with its parent.
    EXPECT_EQ(std::count(moments.begin(), moments.end(), "Chest.OnDestroy"), 1);
    EXPECT_EQ(std::count(moments.begin(), moments.end(), "Lid.OnDestroy"), 1);
    // The Ref turns false once its object is gone, which a plain pointer could not tell.
    EXPECT_FALSE(chest);
    EXPECT_NE(ProbeOf("Barrel"), nullptr);
}

// Loading or flushing at once from a moment would free the objects whose moments are running:
// both are refused with an error line, and a load asked for that way waits for the frame's end.
struct ImmediateRequest {
    const char* name;
    const char* lampMoment;  // the moment of the Hall's lamp that asks
    bool flush;              // FlushDestroyed instead of LoadSceneNow("Cellar")
};

class SceneLoadImmediate : public SceneLoad,
                           public ::testing::WithParamInterface<ImmediateRequest> {};

TEST_P(SceneLoadImmediate, FromAMomentItIsRefusedAndTheLoadWaitsForTheEndOfTheFrame) {
    const ImmediateRequest& r = GetParam();
    // OnDestroy does not come in an ordinary frame, so this case needs a load of its own to
    // provoke it.
    const bool duringUnload = std::string_view(r.lampMoment) == "OnDestroy";
    // Keeps the lamp to a single request; a second one would add another error line to the one
    // expected below.
    bool asked = false;
    ProbeOf("Lamp")->onMoment = [&](Probe& self, std::string_view moment) {
        if (moment != r.lampMoment || asked) return;
        asked = true;
        if (r.flush) {
            self.GetWorld().Destroy(self.GetWorld().Find("Chest"));
            self.GetWorld().FlushDestroyed();
            // Destroy only marks Chest and the flush is refused, so Find must still see it here.
            EXPECT_NE(self.GetWorld().Find("Chest"), nullptr) << "destruction waits";
        } else {
            // The result is true although the scene is not loaded yet: the request is accepted and
            // put off, and the error line says so.
            EXPECT_TRUE(self.GetWorld().LoadSceneNow("Cellar"));
            EXPECT_NE(self.GetWorld().Find("Chest"), nullptr) << "the load waits";
        }
    };
    LogCapture log;
    if (duringUnload) {
        // No moment runs here, so the Hall is replaced at once. The old lamp's OnDestroy asks for
        // the Cellar in the middle of that, and the request is met at the end of the Step below.
        ASSERT_TRUE(world.LoadSceneNow("Hall"));  // the lamp asks while it goes
    }
    world.Step(0);
    ASSERT_TRUE(asked);
    EXPECT_THAT(log.Errors(),
                ElementsAre(r.flush ? "[World.FlushDestroyed] Asked for while moments run; the "
                                      "destruction waits for the end of the frame"
                                    : "[World.LoadSceneNow] 'Cellar' asked for while moments "
                                      "run; it loads at the end of the frame"));
    if (r.flush) {
        EXPECT_EQ(world.Find("Chest"), nullptr) << "gone at the end of the frame";
    } else {
        EXPECT_EQ(world.ActiveScene()->Name(), "Cellar");
        EXPECT_NE(ProbeOf("Barrel"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoadImmediate,
                         ::testing::Values(ImmediateRequest{"LoadFromUpdate", "OnUpdate", false},
                                           ImmediateRequest{"LoadFromOnDestroy", "OnDestroy",
                                                            false},
                                           ImmediateRequest{"FlushFromUpdate", "OnUpdate", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lantern::test
