// The hint line: the first undone step of the variation in force, marks, and the show and hide
// clips playing only on a real change.

#include "engine/anim/animation.h"
#include "engine/ui/styled_text.h"
#include "game/language/hint_manager.h"
#include "game/language/hint_mark.h"
#include "game/language/hint_text_animation.h"
#include "support/content_fixture.h"

namespace stillhouse::test {
namespace {

// The show and hide clips last 0.5 s, four steps, and Settle runs eight, so a clip is over by the
// time it returns.
constexpr float kDt = 0.125f;

// Step 0 of Layout A starts out done, so the first undone step is 1 and differs from the default
// index. The mark names a different step for each layout, 2 and 4, which lets a test tell which
// entry was used.
constexpr const char* kScene = R"([
  {"id": "line", "name": "Hint Line", "components": [
     {"type": "Lantern.RectTransform"},
     {"type": "Lantern.StyledText", "text": ""},
     {"type": "Lantern.Animation", "clips": ["anim/HintShow", "anim/HintHide"]},
     {"type": "HintTextAnimation"}]},
  {"name": "Hints", "components": [{"type": "HintManager", "scriptHintTextAnimation": "line",
     "hintText": "line", "variationIndex": 0,
     "Variations": [
       {"name": "Layout A", "steps": [{"isDone": true, "hintMessage": "Find the key"},
                                      {"hintMessage": "Open the drawer"},
                                      {"hintMessage": "Take the hammer"}]},
       {"name": "Layout B", "steps": [{"hintMessage": "B0"}, {"hintMessage": "B1"}, {"hintMessage": "B2"},
                                      {"hintMessage": "B3"}, {"hintMessage": "B4"}]}]}]},
  {"name": "Drawer", "components": [{"type": "HintMark",
     "variations": [{"name": "Layout A", "idHint": 2}, {"name": "Layout B", "idHint": 4}]}]}
])";

class HintTest : public ContentFixture {
protected:
    // The clip files must exist before the scene loads them. Playing asks for the name inside the
    // JSON, "Hint Text Show", not for the file name "HintShow".
    HintTest() {
        WriteFile("anim/HintShow.json",
                  R"({"name": "Hint Text Show", "length": 0.5, "tracks": []})");
        WriteFile("anim/HintHide.json",
                  R"({"name": "Hint Text Hide", "length": 0.5, "tracks": []})");
        // EXPECT is used because a fatal ASSERT returns from its function and cannot be used in a
        // constructor.
        EXPECT_TRUE(Load(kScene));
        world->Step(kDt);
    }

    HintManager& Manager() { return Get<HintManager>("Hints"); }
    std::string Line() { return Get<lantern::StyledText>("Hint Line").text; }
    bool Playing(const char* clip) { return Get<lantern::Animation>("Hint Line").IsPlaying(clip); }
    /// Lets the clips end.
    void Settle() { Run(1.0, kDt); }
};

TEST_F(HintTest, ShowsTheFirstUndoneStepAndHidesWhenThatStepIsDone) {
    Manager().ShowHint();
    EXPECT_EQ(Line(), "Open the drawer");
    EXPECT_EQ(Manager().CurrentHint(), 1);
    EXPECT_TRUE(Playing("Hint Text Show"));
    Settle();
    // Step 1 is the one on the line, so marking it starts the hide clip. The shown flag drops at
    // once, while the clip is still running.
    Manager().MarkStepAsDone(1);
    EXPECT_TRUE(Playing("Hint Text Hide"));
    EXPECT_FALSE(Get<HintTextAnimation>("Hint Line").IsShowed());
    Settle();
    // Marking only hides the line. It takes another ShowHint to move on to step 2.
    Manager().ShowHint();
    EXPECT_EQ(Line(), "Take the hammer");
    EXPECT_EQ(Manager().CurrentHint(), 2);
}

TEST_F(HintTest, TheShowClipPlaysOnlyOnARealChange) {
    Manager().ShowHint();
    Settle();
    // The text is blanked by hand, so its return proves that ShowHint writes it even when the line
    // is already up and no clip is due.
    Get<lantern::StyledText>("Hint Line").text = "";
    Manager().ShowHint();
    EXPECT_EQ(Line(), "Open the drawer");  // the text is set again
    EXPECT_FALSE(Playing("Hint Text Show"));
}

TEST_F(HintTest, MarkingAnotherStepLeavesTheLineAndAllDoneChangesNothing) {
    Manager().ShowHint();
    Settle();
    // The line shows step 1, so completing step 2 is recorded without hiding anything.
    Manager().MarkStepAsDone(2);
    EXPECT_FALSE(Playing("Hint Text Hide"));
    EXPECT_TRUE(Get<HintTextAnimation>("Hint Line").IsShowed());
    Manager().MarkStepAsDone(1);
    Settle();
    // With steps 0, 1 and 2 all done there is nothing left to show. This marker text would be
    // overwritten if ShowHint still wrote to the line.
    Get<lantern::StyledText>("Hint Line").text = "kept";
    Manager().ShowHint();  // every step is done
    EXPECT_EQ(Line(), "kept");
    EXPECT_FALSE(Playing("Hint Text Show"));
}

TEST_F(HintTest, MarkingStepZeroBeforeAnyHintPlaysNothing) {
    // The index matches the untouched default, so the hide path is taken, and only the check that
    // a line is showing keeps the clip from playing.
    Manager().MarkStepAsDone(0);  // currentHint is still 0: HideText, but nothing shows
    EXPECT_FALSE(Playing("Hint Text Hide"));
}

TEST_F(HintTest, AMarkCompletesItsStepOfTheVariationInForce) {
    Manager().SetVariation(1);
    Manager().ShowHint();
    Settle();
    // With variation 1 in force the mark uses its Layout B entry, step 4. Step 2 is checked as
    // well because Layout A's entry would have set that one.
    Get<HintMark>("Drawer").MarkHint();
    EXPECT_TRUE(Manager().Variations[1].steps[4].isDone);
    EXPECT_FALSE(Manager().Variations[1].steps[2].isDone);
    EXPECT_FALSE(Playing("Hint Text Hide"));  // the line shows step 0
    Manager().SetVariation(0);
    // The same mark now completes step 2 of Layout A, so the variation is looked up at each call
    // and not kept from the first.
    Get<HintMark>("Drawer").MarkHint();
    EXPECT_TRUE(Manager().Variations[0].steps[2].isDone);
}

}  // namespace
}  // namespace stillhouse::test
