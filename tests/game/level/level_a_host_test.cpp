// Level_A's side of the Host and the player's lives, in the real level: a catch costs a life
// and sends the player back to the bedroom while the Host starts over; the last one ends in the
// game-over panel; the corridor's loose board calls the Host; the shut wardrobe hides the
// player; the bed saves and Continue brings the saved house back (and nothing done after the
// save); tutorials show once; the television swells near it and the basement muffles the house.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "game/ads/ads_custom_unit.h"
#include "game/ai/ai_field_of_view.h"
#include "game/ai/ai_logic.h"
#include "game/interactions/interactable.h"
#include "game/scripting/health.h"
#include "level_fixture.h"

namespace {

using Ferrowin::Interactions::Interactable;
using lantern::Vector3;
using stillhouse::level::LevelWorld;

class LevelAHost : public stillhouse::level::LevelTest {
protected:
    /// Puts the player's body half a metre in front of the Host.
    void StandBeforeTheHost() const {
        const lantern::Transform& host = Host().GetTransform();
        Vector3 at = host.Position() + host.Forward() * 0.5f;
        at.y = host.Position().y + 1.08f;
        level.Player().SetPosition(at);
    }
    /// Closes the cross-promotion panel that shows (play waits behind it); false if none does.
    bool CloseAd() {
        for (AdsCustomUnit* ad : level.World().FindObjectsOfType<AdsCustomUnit>()) {
            if (!ad->GetGameObject().ActiveInHierarchy()) continue;
            ad->CloseAd();
            level.Step();
            return true;
        }
        return false;
    }
    bool Active(const std::string& name) const {
        const lantern::GameObject* go = level.Object(name);
        return go && go->ActiveInHierarchy();
    }
    Interactable& Use(const std::string& name) const {
        Interactable* i = level.Get<Interactable>(name);
        EXPECT_NE(i, nullptr) << name;
        i->Interact();
        return *i;
    }
};

TEST_F(LevelAHost, ACatchCostsALifeTheBedroomAgainTheHostLaterAndTheLastOneIsGameOver) {
    const Vector3 bedroom = level.Object("Respawn Bedroom")->GetTransform().Position();
    Health& lives = *level.Get<Health>("Lives");
    ASSERT_EQ(lives.Value(), 3);
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        UntilTheHostStarts();
        level.Run(0.5);
        StandBeforeTheHost();
        level.Run(0.2);
        ASSERT_FALSE(Host().isStartAILogic) << "no catch";
        EXPECT_EQ(lives.Value(), left);
        EXPECT_EQ(Active("Life " + std::to_string(left + 1)), false);
        if (left > 0) {
            EXPECT_TRUE(Active("Life " + std::to_string(left)));
        }
        level.Run(2.0);
        if (left == 0) break;
        EXPECT_LT((level.Player().Position() - bedroom).Magnitude(), 0.3f);
        EXPECT_FALSE(Host().isStartAILogic);  // a pause before he sets off again
        EXPECT_FALSE(Active("Game Over"));
        // After the first catch an interstitial shows (the next one only a minute later).
        EXPECT_EQ(CloseAd(), left == 2);
    }
    EXPECT_TRUE(Active("Game Over"));
    EXPECT_EQ(level.World().GetTime().TimeScale(), 0.0f);  // play stops behind the panel
}

TEST_F(LevelAHost, TheLooseBoardInTheCorridorSendsTheHostToIt) {
    UntilTheHostStarts();
    level.Run(0.5);
    ASSERT_FALSE(Host().isCheckNoise);
    const Vector3 board = level.Object("Creaking Board")->GetTransform().Position();
    level.Player().SetPosition({board.x, board.y + 0.6f, board.z});
    level.Run(0.5);
    EXPECT_TRUE(Host().isCheckNoise);
    EXPECT_EQ(AILogic::_targetNoise.Get(), &level.Object("Creaking Board Point")->GetTransform());
}

TEST_F(LevelAHost, TheShutWardrobeHidesThePlayerFromTheHostInTheBedroom) {
    lantern::Transform& host = Host().GetTransform();
    const Vector3 wardrobe = level.Object("Wardrobe")->GetTransform().Position();
    host.SetPosition({wardrobe.x, wardrobe.y, wardrobe.z - 3.0f});
    host.SetRotation(lantern::Quaternion::Euler(0, 0, 0));  // facing +z, the wardrobe
    const AIFieldOfView& sight = *Host().GetComponent<AIFieldOfView>();
    level.Player().SetPosition({wardrobe.x, wardrobe.y + 1.08f, wardrobe.z - 0.02f});
    level.Run(0.1);
    lantern::GameObject* player = level.World().FindWithTag("Player");
    EXPECT_FALSE(sight.CanSeePlayer(*player))
        << "the wardrobe door is shut; the player at " << level.Player().Position().x << ", "
        << level.Player().Position().y << ", " << level.Player().Position().z;
    Use("Wardrobe Door Leaf");
    level.Run(1.5);
    EXPECT_TRUE(sight.CanSeePlayer(*player)) << "the wardrobe door is open";
}

TEST_F(LevelAHost, TwoSecondsByTheFridgeTheHostOpensThePantryOrShutsTheFridge) {
    Interactable& pantry = *level.Get<Interactable>("Pantry Door Leaf");
    Interactable& fridge = *level.Get<Interactable>("Fridge Door Leaf");
    fridge.Interact();  // the player left it open
    level.Run(1.0);
    ASSERT_TRUE(fridge.IsOpened());
    ASSERT_FALSE(pantry.IsOpened());
    const Vector3 by = level.Object("Kitchen Habit")->GetTransform().Position();
    Host().GetTransform().SetPosition({by.x, 0, by.z});
    level.Run(1.5);
    EXPECT_TRUE(fridge.IsOpened() && !pantry.IsOpened()) << "not yet";
    level.Run(1.0);
    EXPECT_TRUE(pantry.IsOpened() || !fridge.IsOpened());
}

TEST_F(LevelAHost, TheHostOpensAPassageDoorOnlyOnceItIsUnlockedAndThenPatrolsTheRoom) {
    Interactable& door = *level.Get<Interactable>("Bedroom Door Leaf");
    const std::size_t patrol = Host().wayPoints.size();
    const Vector3 hinge = level.Object("Bedroom Door")->GetTransform().Position();
    Host().GetTransform().SetPosition({hinge.x + 0.4f, hinge.y, hinge.z + 0.45f});
    level.Run(1.0);
    EXPECT_FALSE(door.IsOpened()) << "locked: he walks past";
    Host().GetTransform().SetPosition({3.5f, 0, 3});  // back downstairs
    level.Run(0.2);
    door.ClearLockedState();  // the key's work: unlocked by the next use
    door.Interact();
    level.Run(1.5);
    if (door.IsOpened()) door.Interact();  // shut again
    level.Run(1.5);
    ASSERT_FALSE(door.IsOpened());
    ASSERT_FALSE(door.IsLocked());
    Host().GetTransform().SetPosition({hinge.x + 0.4f, hinge.y, hinge.z + 0.45f});
    level.Run(1.0);
    EXPECT_TRUE(door.IsOpened());
    EXPECT_EQ(Host().wayPoints.size(), patrol + 1) << "the bedroom joins the patrol";
}

TEST_F(LevelAHost, TheBedSavesAndContinueBringsBackTheSavedHouseNotWhatCameAfter) {
    level.Get<Health>("Lives")->ChangeHealthBy(-1);  // as a catch does
    level.Run(2.2);
    EXPECT_TRUE(CloseAd());
    Use("Wardrobe Door Leaf");
    level.Run(1.5);
    Use("Bed Cover");
    level.Step();
    EXPECT_TRUE(Active("Saved Note"));
    ASSERT_TRUE(level.Get<ContinueGame>("Menu")->HasSave());
    // After the save: the drawer opens, and the game is quit (nothing more is saved).
    Use("Nightstand Drawer");
    level.Run(1.5);
    ASSERT_TRUE(level.Get<Interactable>("Nightstand Drawer")->IsOpened());

    ASSERT_TRUE(level.Load());
    level.Step();
    ASSERT_TRUE(level.Menu()->InMainMenu());
    level.Get<ContinueGame>("Menu")->Continue();
    level.Run(1.0);
    EXPECT_FALSE(level.Menu()->InMainMenu()) << "Continue goes straight into play";
    EXPECT_TRUE(level.Get<Interactable>("Wardrobe Door Leaf")->IsOpened());
    EXPECT_FALSE(level.Get<Interactable>("Nightstand Drawer")->IsOpened());
    EXPECT_TRUE(Active("Lives HUD"));
    EXPECT_EQ(level.Get<Health>("Lives")->Value(), 2);
    EXPECT_TRUE(Active("Life 2"));
    EXPECT_FALSE(Active("Life 3"));
}

TEST_F(LevelAHost, TheFirstLockedTryShowsTheLockTutorialOnceEver) {
    Use("Nightstand Drawer");  // locked while the wardrobe is shut
    level.Step();
    EXPECT_TRUE(Active("Tutorial Lock"));
    level.Object("Tutorial Lock")->SetActive(false);
    Use("Nightstand Drawer");
    level.Step();
    EXPECT_FALSE(Active("Tutorial Lock"));
    ASSERT_TRUE(level.Load());  // a later run: already shown
    ASSERT_TRUE(level.Play());
    Use("Nightstand Drawer");
    level.Step();
    EXPECT_FALSE(Active("Tutorial Lock"));
}

TEST_F(LevelAHost, TheTelevisionSwellsNearItAndTheBasementMufflesTheHouse) {
    const auto& tv = *level.Get<lantern::AudioSource>("Television Sound");
    const float far = tv.volume;
    const Vector3 near = level.Object("Television Near")->GetTransform().Position();
    level.Player().SetPosition(near);
    level.Run(2.0);
    EXPECT_GT(tv.volume, far + 0.4f);

    lantern::AudioMixer* mixer = lantern::AudioSystem::Of(level.World())->Mixer();
    ASSERT_NE(mixer, nullptr);
    float house = 1;
    ASSERT_TRUE(mixer->Get("House", house));
    EXPECT_FLOAT_EQ(house, 0);
    level.Player().SetPosition(level.Object("Basement Zone")->GetTransform().Position());
    level.Run(2.0);
    ASSERT_TRUE(mixer->Get("House", house));
    EXPECT_LT(house, -15);
    level.Player().SetPosition(near);
    level.Run(2.0);
    ASSERT_TRUE(mixer->Get("House", house));
    EXPECT_GT(house, -1);
}

}  // namespace
