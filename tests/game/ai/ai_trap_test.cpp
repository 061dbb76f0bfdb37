// Traps (snapping, prying, the hold on the player), stay triggers and noise emitters.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai_fixture.h"
#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/demo/debug_components.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "game/ai/ai_make_noise.h"
#include "game/ai/ai_trigger_event.h"
#include "game/ai/trap.h"
#include "game/ai/trap_hold.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;

// Puts traps, stay triggers and noise sources into a running world, moves the player or tagged
// visitors into place by hand, steps frames and reads the outcome from component state and log
// lines. Extra objects go into the scene JSON before Start. For a trap, control runs in a ring:
// the hold catches the player and its event closes the trap, prying runs the clip back, and the
// unlock event releases the hold. DebugLog components wired to the events make their firings
// countable.
class AITrapTest : public AIFixture {
protected:
    /// Adds a trap with a 0.5 s "TrapClose" clip at (3, 0, -3), its unlock event counted.
    void AddTrap() {
        WriteFile("input_map.json", R"({"buttons": {"UseTake": ["E"]}})");
        // The jaw turns from 90 degrees about x (open) at time 0 to 0 degrees (shut) at 0.5 s, so
        // playing forward shuts the trap and playing backward opens it.
        WriteFile(
            "anim/TrapClose.json",
            R"({"length": 0.5, "tracks": [{"path": "Jaw", "rotation": [[0, 90, 0, 0], [0.5, 0, 0, 0]]}]})");
        scene.push_back(nlohmann::json::parse(R"(
            {"id": "trap", "name": "Trap", "layer": "Trigger", "pos": [3, 0, -3], "components": [
               {"type": "Lantern.BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": true},
               {"type": "Lantern.Animation", "clips": ["anim/TrapClose"]},
               {"type": "Trap", "isUnlockEvent": [{"target": "trap", "component": "TrapHold", "call": "Release"},
                                                  {"target": "trap", "component": "Lantern.DebugLog", "call": "Log", "arg": "freed"}]},
               {"type": "Lantern.DebugLog"},
               {"type": "TrapHold", "holdTag": "Player", "pryButton": "UseTake", "holdComponent": "Lantern.DebugLog",
                "onCaught": [{"target": "trap", "component": "Trap", "call": "CloseTrap"}]}],
             "children": [{"name": "Jaw"}]})"));
    }
    Trap& TheTrap() const { return Get<Trap>("Trap"); }
    lantern::AnimationState& Clip() const {
        return *Get<lantern::Animation>("Trap").GetState("TrapClose");
    }
    /// How often the trap's unlock event has fired since the capture began.
    long UnlockCount() const {
        const auto infos = m_log.Infos();
        return std::count(infos.begin(), infos.end(), "Trap: freed");
    }

private:
    lantern::test::LogCapture m_log;
};

TEST_F(AITrapTest, OnePryOpensBrieflyThenTheTrapClosesAgainAtNormalSpeed) {
    AddTrap();
    Start();
    // Caught by hand (as its trigger would): the trap snaps at ten times the clip's speed.
    PlayerTransform().SetPosition({3, 0.9f, -3});
    // At ten times the speed the 0.5 s clip lasts 0.05 s, so a 0.02 s frame leaves the snap still
    // under way when its speed is read.
    world->Step(0.02f);
    ASSERT_TRUE(Get<TrapHold>("Trap").Holding());
    EXPECT_FLOAT_EQ(Clip().Speed(), 10.0f);
    Run(0.1, kDt);
    EXPECT_FALSE(Clip().IsPlaying());  // shut: at rest, time 0
    EXPECT_FLOAT_EQ(Clip().NormalizedTime(), 0.0f);

    TheTrap().OpenTrap();
    EXPECT_TRUE(TheTrap().IsOpened());
    EXPECT_FLOAT_EQ(Clip().NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(Clip().Speed(), -1.0f);
    Run(0.2, kDt);
    EXPECT_FLOAT_EQ(Clip().Speed(), 1.0f);  // the check found it still partly shut
    EXPECT_TRUE(Clip().IsPlaying());
    Run(0.5, kDt);
    EXPECT_FALSE(Clip().IsPlaying());
    EXPECT_FALSE(TheTrap().IsUnlock());
    EXPECT_EQ(UnlockCount(), 0);
    EXPECT_TRUE(Get<TrapHold>("Trap").Holding());
}

TEST_F(AITrapTest, PryingWithoutPauseFreesOnceAndCloseTrapRearmsIt) {
    AddTrap();
    Start();
    TheTrap().CloseTrap();
    Run(0.2, kDt);
    // Five pries add up to the 0.5 s backward run only if a pry on jaws already moving back does
    // not put the clip at its shut end again, and if gaps of 0.1 s leave the check no time to turn
    // it round.
    for (int i = 0; i < 5; ++i) {  // every 0.1 s until the 0.5 s clip has run back to the open pose
        TheTrap().OpenTrap();
        Run(0.1, kDt);
    }
    Run(0.3, kDt);
    EXPECT_TRUE(TheTrap().IsUnlock());
    EXPECT_EQ(UnlockCount(), 1);
    TheTrap().OpenTrap();  // freed: prying does nothing
    EXPECT_FALSE(Clip().IsPlaying());
    EXPECT_FLOAT_EQ(Clip().NormalizedTime(), 0.0f);
    // NormalizedTime is 0 at rest in both states, as the shut trap in the test above also reads 0,
    // so the jaw's angle is what proves it open.
    EXPECT_NEAR(Object("Jaw")->GetTransform().LocalEulerAngles().x, 90.0f, 0.01f);  // open pose

    TheTrap().CloseTrap();
    EXPECT_FALSE(TheTrap().IsUnlock());
    Run(0.2, kDt);
    for (int i = 0; i < 5; ++i) {
        TheTrap().OpenTrap();
        Run(0.1, kDt);
    }
    Run(0.3, kDt);
    EXPECT_TRUE(TheTrap().IsUnlock());
    EXPECT_EQ(UnlockCount(), 2);
}

TEST_F(AITrapTest, TheHeldPlayerStaysPutUntilPriedFreeNotCaughtAgainAtOnceAndLetGoWhenRespawned) {
    // Index 7 has to be the player in the fixture's scene, since the motor is looked up on
    // "Player" below; an object inserted before it there would break this. The trap's
    // holdComponent names the same component type.
    scene[7]["components"].push_back({{"type", "Lantern.DebugLog"}});  // stands in for the motor
    AddTrap();
    Start();
    auto* motor = Object("Player")->GetComponent<lantern::DebugLog>();
    PlayerTransform().SetPosition({3, 0.9f, -3});
    world->Step(0.02f);
    ASSERT_TRUE(Get<TrapHold>("Trap").Holding());
    EXPECT_FALSE(motor->IsEnabled());
    Run(0.3, kDt);
    PlayerTransform().SetPosition(
        {3.6f, 0.9f, -3});  // a motor's step (a run in a long frame): pinned back after the frame
    world->Step(kDt);
    EXPECT_EQ(PlayerTransform().Position(), lantern::Vector3(3, 0.9f, -3));

    auto* input = lantern::InputSystem::Of(*world);
    ASSERT_NE(input, nullptr);
    // One press held for a second is enough: the hold keeps prying while the button is down, past
    // the 0.5 s the clip needs.
    input->Push(lantern::InputEvent::KeyDown(lantern::Key::E));
    Run(1.0, kDt);
    EXPECT_EQ(UnlockCount(), 1);
    EXPECT_FALSE(Get<TrapHold>("Trap").Holding());
    EXPECT_TRUE(motor->IsEnabled());
    input->Push(lantern::InputEvent::KeyUp(lantern::Key::E));
    // Still inside the trap's box, which spans x 2.5 to 3.5, so he is not caught anew until he has
    // left it.
    PlayerTransform().SetPosition({3.2f, 0.9f, -3});
    Run(0.2, kDt);
    EXPECT_FALSE(Get<TrapHold>("Trap").Holding());
    PlayerTransform().SetPosition({6, 0.9f, -3});
    Run(0.1, kDt);
    PlayerTransform().SetPosition({3, 0.9f, -3});
    Run(0.1, kDt);
    EXPECT_TRUE(Get<TrapHold>("Trap").Holding());  // left and came back
    EXPECT_FALSE(motor->IsEnabled());

    // A jump of about 11.4 m ends the hold, where the 0.6 m step earlier was pinned back.
    PlayerTransform().SetPosition({-6, 0.9f, 4});  // put elsewhere at once: a respawn
    world->Step(kDt);
    EXPECT_FALSE(Get<TrapHold>("Trap").Holding());
    EXPECT_TRUE(motor->IsEnabled());
    EXPECT_EQ(PlayerTransform().Position(), lantern::Vector3(-6, 0.9f, 4));
    EXPECT_EQ(UnlockCount(), 1);  // the jaws were not pried this time
}

class AITriggerTest : public AIFixture {
protected:
    void AddTriggerAndVisitors() {
        // The zone spans x and z from -6 to -4, and the visitors wait outside it at (-9, 1, -9).
        // It starts locked, so a completed stay fires onLockedEvent until UnlockTrigger is called.
        scene.push_back(nlohmann::json::parse(R"(
            {"id": "zone", "name": "Zone", "layer": "Trigger", "pos": [-5, 0, -5], "components": [
               {"type": "Lantern.BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true},
               {"type": "AITriggerEvent", "targetTag": "AI", "isLocked": true,
                "onStayEvent": [{"target": "zone", "component": "Lantern.DebugLog", "call": "Log", "arg": "stay"}],
                "onLockedEvent": [{"target": "zone", "component": "Lantern.DebugLog", "call": "Log", "arg": "locked"}]},
               {"type": "Lantern.DebugLog"}]})"));
        for (const char* name : {"Visitor A", "Visitor B"}) {
            nlohmann::json visitor = nlohmann::json::parse(R"(
                {"tag": "AI", "pos": [-9, 1, -9], "components": [
                   {"type": "Lantern.BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "Lantern.RigidBody", "isKinematic": true}]})");
            visitor["name"] = name;
            scene.push_back(visitor);
        }
    }
    void Place(const char* name, const lantern::Vector3& p) {
        Object(name)->GetTransform().SetPosition(p);
    }
};

TEST_F(AITriggerTest, StayTimeAddsUpToTheEventResetsOnLeavingAndFollowsTheLock) {
    AddTriggerAndVisitors();
    Start();
    lantern::test::LogCapture log;
    auto events = [&] {
        std::vector<std::string> out;
        for (const auto& line : log.Infos()) {
            // rfind from position 0 tests for a prefix; "Zone: " has six characters, which
            // substr(6) cuts off.
            if (line.rfind("Zone: ", 0) == 0) out.push_back(line.substr(6));
        }
        return out;
    };
    Place("Visitor A", {-5, 1, -5});
    Run(1.9, 0.02f);
    Place("Visitor A", {-9, 1, -9});  // leaves at 1.9 s: starts again from 0
    Run(0.1, 0.02f);
    Place("Visitor A", {-5, 1, -5});
    // Without the reset the two visits would total 3.8 s and pass the 2 s an event takes; with it,
    // 1.9 s falls short and the next 0.2 s tips it over.
    Run(1.9, 0.02f);
    EXPECT_THAT(events(), ElementsAre());
    Run(0.2, 0.02f);
    EXPECT_THAT(events(), ElementsAre("locked"));
    Run(2.0, 0.02f);
    EXPECT_THAT(events(), ElementsAre("locked", "locked"));  // again while it stays

    Get<AITriggerEvent>("Zone").UnlockTrigger();
    Run(2.0, 0.02f);
    EXPECT_THAT(events(), ElementsAre("locked", "locked", "stay"));
    // Two tagged objects inside add their stay times: the next event comes after 1 s.
    Place("Visitor B", {-5, 1, -4.5f});
    // Visitor A has been inside for 6.1 s with events near 2, 4 and 6 s, so about 0.1 s is already
    // counted. Two visitors fill the remaining 1.9 s in about 0.95 s, within the tolerance.
    const double before = world->GetTime().GameTime();
    ASSERT_TRUE(RunUntil([&] { return events().size() == 4; }, 3));
    EXPECT_NEAR(world->GetTime().GameTime() - before, 1.0, 0.15);
}

// The pursuer stands near the origin, so the far pot at 8 m is outside the 3 m radius, while the
// near pot and the door, both at 2 m, are inside it.
TEST_F(AIFixture, NoiseSendsThePursuerOnlyWhenItIsWithinEarshotOfTheSource) {
    scene.push_back(nlohmann::json::parse(R"(
        {"id": "far", "name": "Far Pot", "pos": [-8, 0, 0], "components": [
           {"type": "AIMakeNoise", "aITag": "AI", "radiusNoise": 3, "pointNoise": "noise"}]})"));
    scene.push_back(nlohmann::json::parse(R"(
        {"id": "near", "name": "Near Pot", "pos": [2, 0, 0], "components": [
           {"type": "AIMakeNoise", "aITag": "AI", "radiusNoise": 3, "pointNoise": "wpEast"}]})"));
    scene.push_back(nlohmann::json::parse(R"(
        {"id": "door", "name": "Door", "pos": [0, 0, 2], "components": [
           {"type": "AIMakeNoise", "aITag": "AI", "radiusNoise": 3, "pointNoise": "noise"}]})"));
    Start();
    PerceiveByHand(false);
    Logic().StartAILogic();
    world->Step(kDt);

    Get<AIMakeNoise>("Far Pot").MakeNoise();
    // _targetNoise is static, so every AILogic shares it, and the null here also needs nothing
    // left in it by an earlier scene.
    EXPECT_EQ(AILogic::_targetNoise.Get(), nullptr);
    EXPECT_FALSE(Logic().isCheckNoise);

    // Two in one frame: the second decides; the point may be far from the source.
    Get<AIMakeNoise>("Near Pot").MakeNoise();
    Get<AIMakeNoise>("Door").MakeNoise();
    EXPECT_EQ(Logic().CurrentMode(), AILogic::Mode::NoiseCheck);
    EXPECT_EQ(Agent().Destination(), lantern::Vector3(-9, 0, 6));

    // While chasing the point is still overwritten, but the pursuer keeps to the player.
    Sight().detect = true;
    world->Step(kDt);
    Get<AIMakeNoise>("Near Pot").MakeNoise();
    EXPECT_EQ(AILogic::_targetNoise.Get(), &Object("WP East")->GetTransform());
    EXPECT_EQ(Logic().CurrentMode(), AILogic::Mode::Chase);
}

}  // namespace
}  // namespace stillhouse::test
