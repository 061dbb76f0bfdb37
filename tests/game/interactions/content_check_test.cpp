// The interaction part of `stillhouse content check`.

#include "engine/runtime/content_check.h"

#include <gmock/gmock.h>

#include "game/interactions/interaction_check.h"
#include "interaction_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::Contains;

// Writes a scene with deliberate mistakes into the test's content folder, runs the content check
// over that folder and compares the logged errors. Check registers the interaction checks before
// it starts the run, and its log capture has to be alive while CheckContent works, since the
// errors are read from the log.
class InteractionCheckTest : public InteractionFixture {
protected:
    std::vector<std::string> Check() {
        Ferrowin::Interactions::RegisterInteractionContentChecks();
        lantern::test::LogCapture log;
        lantern::CheckContent(content.Path());
        return log.Errors();
    }
};

TEST_F(InteractionCheckTest, ReportsConditionsWithoutATargetAndUnknownClipNamesWithTheObjectsPath) {
    // Condition 0 resolves through the id "wardrobe", while condition 1 has no Target. The clip
    // "anim/Open" answers to the name "Open", but no clip answers to "Shake".
    WriteFile("scenes/Test.json", R"({"objects": [{"name": "Room", "children": [
        {"id": "wardrobe", "name": "Wardrobe", "components": [{"type": "Ferrowin.Interactions.Interactable"}]},
        {"name": "Door", "components": [
          {"type": "Ferrowin.Interactions.Interactable",
           "_requiredInteractionsToUnlock": [{"Target": "wardrobe"}, {"Invert": true}]},
          {"type": "Lantern.Animation", "clip": "anim/Open", "clips": ["anim/Open"]},
          {"type": "Ferrowin.Interactions.Animations.AnimationInteraction", "_animationOpen": "Open",
           "_animationLocked": "Shake"}]}]}]})");
    const std::vector<std::string> errors = Check();
    EXPECT_THAT(
        errors,
        Contains("scenes/Test.json: 'Room/Door': "
                 "Ferrowin.Interactions.Interactable._requiredInteractionsToUnlock[1].Target names "
                 "no interactable"));
    EXPECT_THAT(errors, Contains("scenes/Test.json: 'Room/Door': Ferrowin.Interactions.Animations."
                                 "AnimationInteraction: the animation has no clip named 'Shake'"));
    // The exact count proves that the valid condition and the valid clip name are not reported.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace stillhouse::test
