// Hiding from the Host in Level_A, with the level's physics, the player's motor driven by keys
// and the real pursuer: a player who crouches in the gap by the bed and crawls under it is out
// of the Host's sight and close-range sense from every side of the bed, while crouched or
// standing beside the bed he is seen from the same places; a Host chasing him loses him under
// the bed, searches and gives up without a catch (also when the place he searches, the gap the
// player crawled in from, lies off the mesh he can walk); a player who walks into the wardrobe
// and pulls its door shut is hidden until he opens it.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/ai/ai_field_of_view.h"
#include "game/ai/ai_logic.h"
#include "game/interactions/interactable.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_controller.h"
#include "game/scripting/health.h"
#include "level_fixture.h"

namespace {

using lantern::Key;
using lantern::Vector3;

constexpr float Y = 3.0f;  // the upper floor

class LevelAHiding : public stillhouse::level::LevelTest {
protected:
    const AIFieldOfView& Sight() const { return *Host().GetComponent<AIFieldOfView>(); }
    lantern::GameObject& Body() const { return *level.World().FindWithTag("Player"); }
    lantern::CharacterController& Capsule() const {
        return *Body().GetComponent<lantern::CharacterController>();
    }
    Ferrowin::PlayerControls::FP_Controller& Motor() const {
        return *Body().GetComponent<Ferrowin::PlayerControls::FP_Controller>();
    }
    lantern::InputSystem& Input() const { return *lantern::InputSystem::Of(level.World()); }

    void Hold(Key key, double seconds) {
        Input().Push(lantern::InputEvent::KeyDown(key));
        level.Run(seconds);
        Input().Push(lantern::InputEvent::KeyUp(key));
        level.Step();
    }
    void Tap(Key key) { Hold(key, 0); }

    /// Puts the player's feet at `feet`, facing north (+z), standing or crouched (the "Crouch"
    /// key, then time for the capsule to shrink).
    void PlacePlayer(const Vector3& feet, bool crouched) {
        Capsule().SetEnabled(false);
        Body().GetTransform().SetPosition(feet + Vector3(0, 1.08f, 0));
        Body().GetTransform().SetRotation(lantern::Quaternion::Identity());
        Capsule().SetEnabled(true);
        if (crouched != Motor().IsCrouching()) Tap(Key::C);
        level.Run(0.6);
        ASSERT_EQ(Motor().IsCrouching(), crouched);
    }
    /// From the gap between the bed and the front wall: crouch and crawl north under the bed.
    void CrawlUnderTheBed() {
        PlacePlayer({-6.6f, Y, -5.4f}, true);
        Hold(Key::W, 0.7);
        level.Run(0.2);
    }
    /// Whether the centre of the player's capsule lies in the marked hiding place.
    bool InHidingPlace(const std::string& name) const {
        const lantern::Collider* marker = level.Get<lantern::Collider>(name);
        EXPECT_NE(marker, nullptr) << name;
        return marker && marker->GetBounds().Contains(Capsule().WorldCenter());
    }
    /// Stands the Host at `feet` (on the navigation mesh), facing the player, for a frame.
    void PlaceHost(const Vector3& feet) {
        lantern::Transform& host = Host().GetTransform();
        host.SetPosition(feet);
        Vector3 to = Capsule().WorldCenter() - feet;
        to.y = 0;
        host.SetRotation(lantern::Quaternion::LookRotation(to));
        level.Step();
        ASSERT_LT((host.Position() - feet).Magnitude(), 0.35f)
            << "the Host was put on the mesh away from " << feet.x << ", " << feet.z;
    }
    /// Turns the player's view (body and head) toward `target`, the view's own control off.
    void LookAt(const Vector3& target) {
        Body().GetComponent<Ferrowin::PlayerControls::FP_CameraLook>()->SetEnabled(false);
        lantern::Transform& head = *Body().GetTransform().Find("Head");
        const Vector3 to = target - head.Position();
        Body().GetTransform().SetRotation(lantern::Quaternion::LookRotation({to.x, 0, to.z}));
        head.SetRotation(lantern::Quaternion::LookRotation(to));
        level.Step();
    }
    bool Perceived() const { return Sight().CanSeePlayer(Body()) || Sight().DetectNearby(Body()); }
};

// Where the Host may stand round the bed (x -7.8..-5.8, z -4.85..-3.35): beside its north side,
// beside its foot, in the gap by the front wall the player crawls in from, and across the room
// by the door and in the far corner.
struct HostPlace {
    const char* name;
    Vector3 feet;
};
const HostPlace kHostPlaces[] = {
    {"beside the north side", {-6.8f, Y, -2.7f}},       {"beside the foot", {-5.1f, Y, -3.9f}},
    {"in the gap, at the foot end", {-5.6f, Y, -5.4f}}, {"by the door", {-2.6f, Y, -1.9f}},
    {"in the south-east corner", {-2.6f, Y, -5.4f}},
};

TEST_F(LevelAHiding, UnderTheBedThePlayerIsHiddenFromEverySideAndBesideItHeIsSeen) {
    CrawlUnderTheBed();
    ASSERT_TRUE(InHidingPlace("Hiding Place Bed"))
        << "the crawl ended at " << Capsule().WorldCenter().x << ", " << Capsule().WorldCenter().z;
    const Vector3 hidden = Body().GetTransform().Position();
    for (const HostPlace& place : kHostPlaces) {
        SCOPED_TRACE(place.name);
        PlaceHost(place.feet);
        EXPECT_FALSE(Perceived());
        EXPECT_FALSE(Sight().detect);
    }
    EXPECT_LT((Body().GetTransform().Position() - hidden).Magnitude(), 0.05f);
    // Under the bed the player cannot stand up: the toggle is off but the capsule stays low.
    Tap(Key::C);
    level.Run(0.5);
    EXPECT_FALSE(Motor().IsCrouching());
    EXPECT_FALSE(Motor().CanStand());
    EXPECT_LT(Capsule().Height(), 0.85f);

    // In front of the bed's foot, in the open: seen from every place, crouched as well as
    // standing. (A crouched capsule shrinks toward the feet, below the body's origin.)
    const Vector3 open(-4.4f, Y, -4.3f);
    for (const bool crouched : {true, false}) {
        SCOPED_TRACE(crouched ? "crouched" : "standing");
        PlacePlayer(open, crouched);
        EXPECT_FALSE(InHidingPlace("Hiding Place Bed"));
        for (const HostPlace& place : kHostPlaces) {
            SCOPED_TRACE(place.name);
            PlaceHost(place.feet);
            EXPECT_TRUE(Sight().CanSeePlayer(Body()));
        }
    }
}

TEST_F(LevelAHiding, AChasingHostLosesThePlayerUnderTheBedSearchesAndGivesUpWithoutACatch) {
    UntilTheHostStarts();
    Health& lives = *level.Get<Health>("Lives");
    PlacePlayer({-6.6f, Y, -5.4f}, true);
    PlaceHost({-2.8f, Y, -5.3f});
    // The standstill watchdog has counted the Host's wait before he set off; cleared, the chase
    // runs its own course (lost sight, the search, giving up) rather than ending in a pause
    // when the count runs out.
    Host().nextPointTimer = 0;
    for (int i = 0; i < 30 && !Host().isChasingPlayer; ++i) level.Step();
    ASSERT_TRUE(Host().isChasingPlayer) << "the Host sees the crouching player in the gap";

    Hold(Key::W, 0.7);
    ASSERT_TRUE(InHidingPlace("Hiding Place Bed"));
    bool lost = false;
    bool searched = false;
    for (int i = 0; i < 60 * 30 && Host().isStartAILogic; ++i) {
        level.Step();
        lost = lost || Host().isStopChase;
        searched = searched || Host().isCheckLastPointPlayer;
        if (searched && !Host().isCheckLastPointPlayer && !Host().isChasingPlayer) break;
    }
    EXPECT_TRUE(Host().isStartAILogic) << "caught under the bed";
    EXPECT_EQ(lives.Value(), 3);
    EXPECT_TRUE(lost);
    EXPECT_TRUE(searched);
    EXPECT_FALSE(Host().isChasingPlayer);
    EXPECT_FALSE(Host().isCheckLastPointPlayer) << "the search has not ended";
    EXPECT_FALSE(Host().isStartSuspenseMusic) << "the chase music should give way";
    EXPECT_TRUE(InHidingPlace("Hiding Place Bed"));
}

TEST_F(LevelAHiding, InTheWardrobeWithItsDoorPulledShutThePlayerIsHiddenUntilHeOpensIt) {
    auto& door = *level.Get<Ferrowin::Interactions::Interactable>("Wardrobe Door Leaf");
    const lantern::Transform& leaf = level.Object("Wardrobe Door Leaf")->GetTransform();
    // In front of the wardrobe (x -6.2..-5.0, its door at z -2.12), clear of the door's swing.
    PlacePlayer({-5.6f, Y, -3.8f}, false);
    LookAt(leaf.Position());
    Tap(Key::E);
    level.Run(1.3);
    ASSERT_TRUE(door.IsOpened());
    Body().GetTransform().SetRotation(lantern::Quaternion::Identity());
    Hold(Key::W, 1.2);
    ASSERT_TRUE(InHidingPlace("Hiding Place Wardrobe"))
        << "walked in as far as " << Capsule().WorldCenter().z;
    // From inside, reach for the open door and pull it shut.
    LookAt(leaf.Position());
    Tap(Key::E);
    level.Run(1.3);
    ASSERT_FALSE(door.IsOpened());
    EXPECT_TRUE(InHidingPlace("Hiding Place Wardrobe"));
    for (const HostPlace& place : kHostPlaces) {
        SCOPED_TRACE(place.name);
        PlaceHost(place.feet);
        EXPECT_FALSE(Perceived());
    }
    PlaceHost({-5.6f, Y, -4.0f});  // right in front of it
    EXPECT_FALSE(Perceived());
    Tap(Key::E);  // still looking at the door
    level.Run(1.3);
    EXPECT_TRUE(door.IsOpened());
    EXPECT_TRUE(Sight().CanSeePlayer(Body()));
}

}  // namespace

TEST_F(LevelAHiding, ASearchForThePlaceInTheGapByTheBedEndsWithTheHostGivingUp) {
    // The player was last seen where he crawls under the bed from; the Host comes in at the
    // door to look there. The gap is narrower than the mesh lets him walk, so he stops short,
    // pressed against the mesh's edge; the search still ends, with the look-around and the
    // chase music going.
    UntilTheHostStarts();
    auto& sight = *Host().GetComponent<AIFieldOfView>();
    sight.SetEnabled(false);
    sight.detect = false;
    sight.obstacles = true;
    PlacePlayer({-6.28f, Y, -5.47f}, true);
    PlaceHost({-2.6f, Y, -1.9f});
    Host().nextPointTimer = 0;
    Host().isChasingPlayer = true;
    Host().isStartSuspenseMusic = true;
    Host().isStopChase = true;
    Host().timer = Host().chaseStopTimer;
    level.Step();
    ASSERT_EQ(Host().CurrentMode(), AILogic::Mode::LastPlaceSearch);
    Hold(Key::W, 0.7);  // on under the bed
    bool ended = false;
    for (int i = 0; i < 60 * 30 && !ended; ++i) {
        level.Step();
        ended = Host().CurrentMode() != AILogic::Mode::LastPlaceSearch;
    }
    EXPECT_TRUE(ended) << "still searching at " << Host().GetTransform().Position().x << ", "
                       << Host().GetTransform().Position().z;
    EXPECT_FALSE(Host().isStartSuspenseMusic);
    EXPECT_FALSE(Host().isCheckLastPointPlayer);
}
