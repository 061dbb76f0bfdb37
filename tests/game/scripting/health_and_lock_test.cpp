// Health rows and the death check, the delayed respawn to a spawn point, the respawn trigger,
// and the code lock with its sprite code and the code kept in the preferences.

#include <gmock/gmock.h>

#include <set>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/input_field.h"
#include "game/scripting/code_lock.h"
#include "game/scripting/generate_sprite_code.h"
#include "game/scripting/health.h"
#include "game/scripting/respawn.h"
#include "scripting_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives health, respawning and the code lock through short scenes and checks reported words,
// positions, logged messages and stored preferences. The health tests share one scene loaded by
// their fixture, while the lock tests build theirs from the number of digits and the extra fields
// they need. Several lock tests step the world once before they read the password, because the
// lock settles its code then. The restart tests save the preferences first, so that the new world
// starts from the stored values.
constexpr float kDt = 0.02f;

class HealthTest : public ScriptingFixture {
protected:
    // EXPECT_TRUE is used because the ASSERT macros return from the function, which a constructor
    // does not allow.
    HealthTest() {
        EXPECT_TRUE(Load(std::string("[") + kReporter + R"(,
          {"name": "Player", "pos": [9, 0, 9], "components": [
            {"type": "Health", "health": 5, "DeathEvent": [)" +
                         Say("dead") + R"(],
             "healthEvents": [{"ifHealthValue": 3, "healthEvent": [)" +
                         Say("at 3") + R"(]},
                              {"ifHealthValue": 0, "healthEvent": [)" +
                         Say("at 0") + R"(]},
                              {"ifHealthValue": 3, "healthEvent": [)" +
                         Say("at 3 again") + R"(]}]},
            {"type": "RespawnTo", "spawnPoints": ["spawnA", "spawnB"]}]},
          {"id": "spawnA", "name": "Spawn A", "pos": [1, 0, 0]},
          {"id": "spawnB", "name": "Spawn B", "pos": [2, 0, 0]}])"));
    }
    Health& Hp() { return Get<Health>("Player"); }
};

// Health starts at 5. A row fires when a change lands on its value, not when health stays there or
// passes it: going from 0 to 7 crosses 3 in silence.
TEST_F(HealthTest, RowsFireOnReachingTheirValueAndDeathOnlyWhenChecked) {
    struct Step {
        int change;
        int health;
        std::vector<std::string> said;
    };
    // The first step fires both rows for 3 in list order, past the row for 0 between them. The
    // change of -10 stops at 0, and the last step shows that health may rise above its starting 5.
    const std::vector<Step> steps = {
        {-2, 3, {"at 3", "at 3 again"}}, {0, 3, {}}, {-10, 0, {"at 0"}}, {-1, 0, {}}, {7, 7, {}},
    };
    for (const Step& step : steps) {
        log.Clear();
        InFrame([&] { Hp().ChangeHealthBy(step.change); });
        EXPECT_EQ(Hp().Value(), step.health) << "change " << step.change;
        EXPECT_EQ(Said(), step.said) << "change " << step.change;
    }
    log.Clear();
    InFrame([&] { Hp().CheckHealth(); });
    EXPECT_THAT(Said(), IsEmpty());
    // Health is 7 here, so -7 lands on 0 and fires that row. The death event comes from the check
    // alone, which is why the steps above reached 0 without it.
    InFrame([&] {
        Hp().ChangeHealthBy(-7);
        Hp().CheckHealth();
    });
    EXPECT_THAT(Said(), ElementsAre("at 0", "dead"));
}

// Each call leads to its own delayed move, but the chosen point is shared. A later call therefore
// changes where an earlier, still pending move goes.
TEST_F(HealthTest, SpawnToMovesAfterATenthOfASecondToThePointOfTheLatestCall) {
    auto& respawn = Get<RespawnTo>("Player");
    lantern::Transform& player = Object("Player")->GetTransform();
    InFrame([&] { respawn.SpawnTo(0); }, kDt);
    InFrame([&] { respawn.SpawnTo(1); }, kDt);
    EXPECT_EQ(player.Position(), lantern::Vector3(9, 0, 9));
    log.Clear();
    Run(0.1, kDt);  // the first move: already to the later call's point
    EXPECT_EQ(player.Position(), lantern::Vector3(2, 0, 0));
    EXPECT_THAT(log.Infos(), ElementsAre("Respawn"));
    // Moved away by hand, so that the second pending move can be seen to happen.
    player.SetPosition(lantern::Vector3(9, 0, 9));
    Run(0.04, kDt);
    EXPECT_EQ(player.Position(), lantern::Vector3(2, 0, 0));
    EXPECT_THAT(log.Infos(), ElementsAre("Respawn", "Respawn"));
    // There are two spawn points, so -1 and 2 are just outside the range at either end. Each is
    // refused with an error.
    for (int bad : {-1, 2}) InFrame([&] { respawn.SpawnTo(bad); }, kDt);
    EXPECT_THAT(log.Errors(),
                ElementsAre("Invalid spawn point index!", "Invalid spawn point index!"));
    Run(0.2, kDt);
    EXPECT_EQ(player.Position(), lantern::Vector3(2, 0, 0));
}

// Based on the plain fixture and not on HealthTest, whose constructor already loads another scene.
class RespawnTriggerTest : public ScriptingFixture {};

TEST_F(RespawnTriggerTest, AFallingBodyComesBackAtRestAndAnIgnoredTagPassesThrough) {
    ASSERT_TRUE(Load(R"([
      {"id": "back", "name": "Back", "pos": [0, 10, 0]},
      {"name": "Pit", "pos": [0, -5, 0], "components": [
        {"type": "Lantern.BoxCollider", "size": [40, 2, 40], "isTrigger": true},
        {"type": "RespawnTrigger", "_respawnPoint": "back", "ignoreTag": ["Crate"]}]},
      {"name": "Ball", "pos": [-3, 0, 0], "components": [
        {"type": "Lantern.SphereCollider", "radius": 0.5}, {"type": "Lantern.RigidBody"}]},
      {"name": "Crate", "tag": "Crate", "pos": [3, 0, 0], "components": [
        {"type": "Lantern.BoxCollider"}, {"type": "Lantern.RigidBody"}]}])"));
    // Falls about 4.5 m into the pit within a second; both get there.
    double lowestBall = 0;
    for (int i = 0; i < 60; ++i) {
        world->Step(kDt);
        lowestBall = std::min<double>(lowestBall, Object("Ball")->GetTransform().Position().y);
        // Only the respawn can bring the ball above 5. The loop stops in that very step, before
        // gravity gives the ball a new speed and moves it off the point.
        if (Object("Ball")->GetTransform().Position().y > 5) break;
    }
    const lantern::Vector3 ball = Object("Ball")->GetTransform().Position();
    EXPECT_EQ(ball, lantern::Vector3(0, 10, 0));
    // The pit's top is at y -4 and the ball's radius is 0.5, so contact begins near -3.5. A value
    // below -3 shows that the ball really fell that far before it was moved.
    EXPECT_LT(lowestBall, -3.0);
    EXPECT_EQ(Get<lantern::RigidBody>("Ball").Velocity(), lantern::Vector3::Zero());
    Run(0.5, kDt);
    // Had the crate been sent back, it would be near y 10 now. Being below the pit's centre means
    // it kept falling.
    EXPECT_LT(Object("Crate")->GetTransform().Position().y, -5.0f);
}

class CodeLockTest : public ScriptingFixture {
protected:
    /// A keypad with a four-character field, a sprite code of `renderers` digits and a lock
    /// with `lockFields` (extra JSON).
    bool LoadLock(int renderers, const std::string& lockFields) {
        std::string sprites, shown, digits;
        // The position in the sprite array is the digit it shows, so ten textures d0 to d9 are
        // listed in order.
        for (int d = 0; d < 10; ++d) {
            sprites += std::string(d ? "," : "") + R"({"texture": "textures/d)" +
                       std::to_string(d) + R"(.png", "rect": [0, 0, 8, 8]})";
        }
        // Two renderers give the ids "digit0","digit1" in one list and the matching objects in the
        // other. The objects take a leading comma each because they are pasted after another
        // object.
        for (int i = 0; i < renderers; ++i) {
            shown += std::string(i ? "," : "") + "\"digit" + std::to_string(i) + "\"";
            digits += R"(, {"id": "digit)" + std::to_string(i) + R"(", "name": "Digit )" +
                      std::to_string(i) +
                      R"(", "components": [{"type": "Lantern.SpriteRenderer"}]})";
        }
        // The extra lock fields follow a closed event list, so they must be empty or begin with a
        // comma.
        return Load(std::string("[") + kReporter + R"(,
          {"id": "field", "name": "Display", "components": [{"type": "Lantern.RectTransform"},
            {"type": "Lantern.InputField", "characterLimit": 4}]},
          {"id": "code", "name": "Wall Code", "components": [{"type": "GenerateSpriteCode",
            "spriteArray": [)" +
                    sprites + "], \"renderArray\": [" + shown + R"(]}]})" + digits + R"(,
          {"name": "Keypad", "components": [{"type": "CodeLock", "passwordField": "field", "GenerateCode": "code",
            "OnCorrectPassword": [)" +
                    Say("open") + "], \"OnIncorrectPassword\": [" + Say("wrong") + "]" +
                    lockFields + "}]}]");
    }
    CodeLock& Lock() { return Get<CodeLock>("Keypad"); }
    std::string Entry() { return Get<lantern::InputField>("Display").Text(); }
    void Type(const std::string& digits) {
        InFrame([&] {
            // The lock takes text, so each character is passed as a string of length one. The
            // whole entry is typed within a single frame.
            for (char c : digits) Lock().AddNumberToPassword(std::string(1, c));
        });
    }
};

// The code has as many digits as there are renderers and contains no zero, so three renderers give
// 111 to 999. It can be read right after loading, before a step.
TEST_F(CodeLockTest, TheSpriteCodeShowsItsDigitsOnTheRenderersInOrder) {
    ASSERT_TRUE(LoadLock(3, ""));
    const int pin = Get<GenerateSpriteCode>("Wall Code").PinCode;
    // The range is asserted, not just expected, because the loop below indexes three characters of
    // the text.
    ASSERT_GE(pin, 111);
    ASSERT_LE(pin, 999);
    const std::string text = std::to_string(pin);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(text[static_cast<std::size_t>(i)], '0');
        EXPECT_EQ(Get<lantern::SpriteRenderer>("Digit " + std::to_string(i)).sprite.texture,
                  std::string("textures/d") + text[static_cast<std::size_t>(i)] + ".png");
    }
}

TEST_F(CodeLockTest, WrongThenRightEntryAndTheFieldLimit) {
    ASSERT_TRUE(LoadLock(4, R"(, "saveName": "Keypad")"));
    world->Step(kDt);
    const std::string code = Lock().Password();
    ASSERT_EQ(code, std::to_string(Get<GenerateSpriteCode>("Wall Code").PinCode));
    std::string wrong = code;
    // Turns the first digit into the next one from 1 to 9: 4 becomes 5, and 9 becomes 1. The
    // result always differs from the code and holds no zero.
    wrong[0] = static_cast<char>('1' + (wrong[0] - '0') % 9);
    // Four deletions empty a full field. The fifth runs on an empty one and must do no harm.
    auto clear = [&] {
        for (int i = 0; i < 5; ++i)
            InFrame([&] { Lock().DeleteLastNumber(); });  // the fifth: empty
        EXPECT_EQ(Entry(), "");
    };
    Type("12345");
    EXPECT_EQ(Entry(), "1234");
    clear();
    Type(wrong);
    InFrame([&] { Lock().CheckPassword(); });
    EXPECT_EQ(Entry(), wrong);  // a check leaves the entry
    clear();
    Type(code);
    InFrame([&] { Lock().CheckPassword(); });
    EXPECT_THAT(Said(), ElementsAre("wrong", "open"));
}

// The wall draws a new code at every load, and the lock replaces it with the stored one in the
// first step. Code and sprites must then agree again.
TEST_F(CodeLockTest, TheCodeSurvivesARestartAndTheWallShowsItAgain) {
    ASSERT_TRUE(LoadLock(4, R"(, "saveName": "Keypad")"));
    world->Step(kDt);
    const std::string first = Lock().Password();
    // The key is the save name followed by "_password".
    EXPECT_EQ(Prefs().GetString("Keypad_password"), first);
    Prefs().Save();
    std::set<int> drawn;
    for (std::uint64_t seed = 2; seed < 6; ++seed) {
        ASSERT_TRUE(RestartWithSeed(seed));
        drawn.insert(Get<GenerateSpriteCode>("Wall Code").PinCode);  // drawn afresh at the load
        world->Step(kDt);
        EXPECT_EQ(Lock().Password(), first);
        EXPECT_EQ(std::to_string(Get<GenerateSpriteCode>("Wall Code").PinCode), first);
        EXPECT_EQ(Get<lantern::SpriteRenderer>("Digit 0").sprite.texture,
                  std::string("textures/d") + first[0] + ".png");
        Prefs().Save();
    }
    // At least two of the four seeds drew different codes, so the matches above come from the
    // stored code and not from a repeated draw.
    EXPECT_GT(drawn.size(), 1u);
}

// The designer's code wins over the connected sprite code. With no save name the key is just
// "_password", and a value planted there must not come back after a restart.
TEST_F(CodeLockTest, ADesignerCodeWithoutSaveNameIsStoredUnderThePlainKeyButNeverRead) {
    ASSERT_TRUE(LoadLock(4, R"(, "password": "2468")"));
    world->Step(kDt);
    EXPECT_EQ(Prefs().GetString("_password"), "2468");
    Prefs().SetString("_password", "1111");
    Prefs().Save();
    ASSERT_TRUE(Restart());
    world->Step(kDt);
    EXPECT_EQ(Lock().Password(), "2468");
}

}  // namespace
}  // namespace stillhouse::test
