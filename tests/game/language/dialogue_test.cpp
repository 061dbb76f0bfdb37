// Voiced lines with subtitles and the pursuer's situation lines.

#include "engine/audio/audio_source.h"
#include "engine/ui/styled_text.h"
#include "game/language/ai_phrase.h"
#include "game/language/dialogue_manager.h"
#include "game/language/localization_utils.h"
#include "support/content_fixture.h"

namespace stillhouse::test {
namespace {

// The clips last 2, 1.5 and 1 s, which are 16, 12 and 8 whole steps, so each line ends exactly on
// a frame and the tests can check the step before it and the step at it.
constexpr float kDt = 0.125f;  // exact in binary: times add up without drift

// A row is key, Russian, English. The scene's lines name the key as their subtitle. Three of the
// four lines share AI_Noise_1, so for those it is the clip or the speaker, not the text, that
// tells which one played.
constexpr const char* kPhrases =
    "AI_Detect_1|Я тебя вижу!|I see you!\n"
    "AI_Noise_1|Что это было?|What was that?\n";

/// Speakers "Pursuer" and "Radio"; line 0 (2 s, Pursuer), line 1 (1.5 s, Pursuer), line 2 (a
/// speaker nobody is), line 3 (1 s, Radio). `utilsActive`: whether the language chooser runs.
std::string DialogueScene(bool utilsActive) {
    // The subtitle object starts inactive, so its active flag alone shows whether a line has put
    // it up. Probabilities of 100 and -1 take the chance out of the rolls: the tests count on the
    // first to pass and the second to fail each time.
    return std::string(R"([
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Translator", "subtitles": "subtitle"}],
   "children": [
     {"id": "subtitle", "name": "Subtitle", "active": false,
      "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.StyledText", "text": ""}]}]},
  {"id": "utils", "name": "Language", "active": )") +
           (utilsActive ? "true" : "false") + R"(, "components": [{"type": "LocalizationUtils"}]},
  {"id": "pursuer", "name": "Pursuer", "components": [{"type": "Lantern.AudioSource"}]},
  {"id": "radio", "name": "Radio", "components": [{"type": "Lantern.AudioSource"}]},
  {"id": "dialogue", "name": "Dialogue", "components": [{"type": "DialogueManager",
     "scriptLocalizationUtils": "utils", "scriptTranslator": "canvas",
     "subtitles": "subtitle",
     "characterArray": [{"characterName": "Pursuer", "characterSource": "pursuer"},
                        {"characterName": "Radio", "characterSource": "radio"}],
     "phraseArray": [
       {"character": "Pursuer", "subtitle": "AI_Detect_1",
        "phrase": [{"phraseClip": "audio/ru_detect", "Language": "Rus"},
                   {"phraseClip": "audio/en_detect", "Language": "Eng"}]},
       {"character": "Pursuer", "subtitle": "AI_Noise_1",
        "phrase": [{"phraseClip": "audio/ru_noise"}, {"phraseClip": "audio/en_noise"}]},
       {"character": "Nobody", "subtitle": "AI_Noise_1",
        "phrase": [{"phraseClip": "audio/ru_noise"}, {"phraseClip": "audio/en_noise"}]},
       {"character": "Radio", "subtitle": "AI_Noise_1",
        "phrase": [{"phraseClip": "audio/ru_radio"}, {"phraseClip": "audio/en_radio"}]}
     ]},
     {"type": "AIPhrase", "scriptDialogueManager": "dialogue",
      "ParaseArray": [{"name": "Detect", "probability": 100, "Phrase": [0]},
                      {"name": "Noise", "probability": 100, "Phrase": [1]},
                      {"name": "Never", "probability": -1, "Phrase": [1]}]}]}
])";
}

// The constructor only writes files. Each test calls Start itself, because the chooser's active
// flag is baked into the scene text and must be settled before loading.
class DialogueTest : public ContentFixture {
protected:
    // The phrase table and the clips must be on disk before Start loads the scene that names them.
    // The lengths given here are the ones the tests count their steps by, so changing one moves
    // the expected end of its line.
    DialogueTest() {
        WritePhrases(kPhrases);
        WriteClip("audio/ru_detect", 2.0f);
        WriteClip("audio/en_detect", 2.0f);
        WriteClip("audio/ru_noise", 1.5f);
        WriteClip("audio/en_noise", 1.5f);
        WriteClip("audio/ru_radio", 1.0f);
        WriteClip("audio/en_radio", 1.0f);
    }

    void Start(bool utilsActive = false) {
        ASSERT_TRUE(Load(DialogueScene(utilsActive)));
        world->Step(kDt);
    }

    DialogueManager& Dialogue() { return Get<DialogueManager>("Dialogue"); }
    lantern::AudioSource& Pursuer() { return Get<lantern::AudioSource>("Pursuer"); }
    lantern::StyledText& Subtitle() { return Get<lantern::StyledText>("Subtitle"); }
    bool SubtitleShown() { return Subtitle().GetGameObject().ActiveSelf(); }
    // The name is the last part of the path, so "audio/ru_detect" reads as "ru_detect". A source
    // that has no clip yet gives an empty string instead of following a null pointer.
    std::string PursuerClip() { return Pursuer().clip ? Pursuer().clip->Name() : ""; }

    // As a member it is built before the constructor's body runs, so the device already reports
    // English when a test loads its scene.
    DeviceLanguage device{"en"};
};

TEST_F(DialogueTest, BeforeTheChooserStartsTheFirstLanguagesRecordingPlaysForItsLength) {
    // The device is English, yet both the recording and the subtitle are Russian: without the
    // chooser the id of -1 falls back to the first recording, and the table answers in its default
    // language.
    Start(false);  // languageId stays -1
    Dialogue().PlayPhraseWithSubtitle(0);
    EXPECT_EQ(PursuerClip(), "ru_detect");
    EXPECT_TRUE(Pursuer().IsPlaying());
    EXPECT_TRUE(SubtitleShown());
    EXPECT_EQ(Subtitle().text, "Я тебя вижу!");
    // 2.0 - 0.125 is 1.875 s, or 15 steps, and the subtitle must still be up. The 16th step
    // reaches the clip's length and takes it down.
    Run(2.0 - kDt, kDt);
    EXPECT_TRUE(SubtitleShown());
    world->Step(kDt);
    EXPECT_FALSE(SubtitleShown());
}

TEST_F(DialogueTest, TheChoosersLanguagePicksTheRecordingAndTheTableTheSubtitle) {
    Start(true);  // first run on an English device: language 1
    ASSERT_EQ(Get<LocalizationUtils>("Language").languageId, 1);
    Dialogue().PlayPhraseWithSubtitle(0);
    EXPECT_EQ(PursuerClip(), "en_detect");
    EXPECT_EQ(Subtitle().text, "I see you!");
    // Switching the language while it shows re-translates the subtitle in place.
    Get<LocalizationUtils>("Language").NextLanguage();
    EXPECT_EQ(Subtitle().text, "Я тебя вижу!");
    // The switch is checked on the text alone. The line is played again here because the recording
    // is chosen when a line starts.
    Dialogue().PlayPhraseWithSubtitle(0);
    EXPECT_EQ(PursuerClip(), "ru_detect");
}

// Counted from the first line's start, that line would end at 2.0 s, while the second starts at
// 1.0 s and ends at 2.5 s. The checks fall at 2.0, 2.375 and 2.5 s.
TEST_F(DialogueTest, ANewerLineTakesTheSubtitleForItsOwnLength) {
    Start();
    Dialogue().PlayPhraseWithSubtitle(0);  // 2 s
    Run(1.0, kDt);
    Dialogue().PlayPhraseWithSubtitle(1);  // 1.5 s, cuts the first off
    EXPECT_EQ(PursuerClip(), "ru_noise");
    EXPECT_EQ(Subtitle().text, "Что это было?");
    // If the first line's hide were still pending, it would take the second line's subtitle down
    // at this point.
    Run(1.0, kDt);  // past the first line's end
    EXPECT_TRUE(SubtitleShown());
    EXPECT_EQ(Subtitle().text, "Что это было?");
    Run(0.5 - kDt, kDt);
    EXPECT_TRUE(SubtitleShown());
    world->Step(kDt);
    EXPECT_FALSE(SubtitleShown());
}

TEST_F(DialogueTest, ALineForNoKnownSpeakerPlaysNothingAndLeavesTheSubtitle) {
    Start();
    Dialogue().PlayPhraseWithSubtitle(0);
    Dialogue().PlayPhraseWithSubtitle(2);
    EXPECT_EQ(PursuerClip(), "ru_detect");
    EXPECT_EQ(Subtitle().text, "Я тебя вижу!");
    // Capturing starts only now, so the exact comparison below covers the out-of-range call alone.
    // Valid indices here are 0 to 3.
    lantern::test::LogCapture log;
    Dialogue().PlayPhraseWithSubtitle(9);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "[DialogueManager.PlayPhraseWithSubtitle] No line 9 on 'Dialogue' (4 lines)"});
}

TEST_F(DialogueTest, StopTakesEffectAfterATenthEvenOverANewLine) {
    Start();
    Dialogue().StopPhraseAndSubtitle();
    // No frame runs between the stop and this call, so the new line begins while the stop is still
    // waiting. The stop then acts on whatever is playing when its delay ends, not on what played
    // when it was asked for.
    Dialogue().PlayPhraseWithSubtitle(3);
    auto& radio = Get<lantern::AudioSource>("Radio");
    EXPECT_TRUE(radio.IsPlaying());
    EXPECT_TRUE(SubtitleShown());
    world->Step(kDt);  // 0.125 s: the delay is over
    EXPECT_FALSE(radio.IsPlaying());
    EXPECT_FALSE(SubtitleShown());
    Run(1.0, kDt);  // the stopped subtitle routine does not come back
    EXPECT_FALSE(SubtitleShown());
}

TEST_F(DialogueTest, PauseHoldsSpeakersAndResumeRestartsOnlyThosePartWay) {
    Start();
    Dialogue().PlayPhraseWithSubtitle(1);  // 1.5 s on the pursuer
    Run(0.5, kDt);
    Dialogue().PausePhraseAndSubtitle();
    EXPECT_FALSE(Pursuer().IsPlaying());
    // Read after the pause, so the four steps that follow must leave the position exactly where it
    // was.
    const float heldAt = Pursuer().Time();
    Run(0.5, kDt);
    EXPECT_FLOAT_EQ(Pursuer().Time(), heldAt);
    Dialogue().ResumePhraseAndSubtitle();
    EXPECT_TRUE(Pursuer().IsPlaying());
    // The line had 1.0 s left when it was held, so 2.0 s is enough for it to finish.
    Run(2.0, kDt);  // the line ends; its position is back at 0
    EXPECT_FALSE(Pursuer().IsPlaying());
    Dialogue().ResumePhraseAndSubtitle();
    EXPECT_FALSE(Pursuer().IsPlaying());
}

// ---- the pursuer's lines ----

class AIPhraseTest : public DialogueTest {
protected:
    // AIPhrase sits on the same object as the DialogueManager, hence the shared object name.
    AIPhrase& Phrase() { return Get<AIPhrase>("Dialogue"); }
    /// Runs until game time `seconds` (the first frame has run).
    void RunTo(double seconds) { Run(seconds - world->GetTime().GameTime(), kDt); }
    /// Asks for a line and tells whether one started on the pursuer.
    bool Says(const std::string& group) {
        // Silencing the source first means that a playing source afterwards can only come from
        // this request. It goes straight to the source and leaves the quiet gap between lines
        // running.
        Pursuer().Stop();
        Phrase().PlayPhrase(group);
        return Pursuer().IsPlaying();
    }
};

TEST_F(AIPhraseTest, NothingIsSaidBeforeEnabledNorBeforeFourSeconds) {
    Start();
    // 5.0 s is already past the four-second limit, so the silence here is due to the missing
    // enable call alone.
    RunTo(5.0);
    EXPECT_FALSE(Says("Detect"));  // not enabled yet
    ASSERT_TRUE(Restart());
    world->Step(kDt);
    Phrase().EnableAIPrase();
    // 3.875 s is refused and 4.0 s accepted: the limit itself counts as late enough.
    RunTo(4.0 - kDt);
    EXPECT_FALSE(Says("Detect"));
    RunTo(4.0);
    EXPECT_TRUE(Says("Detect"));
    EXPECT_EQ(PursuerClip(), "ru_detect");
}

TEST_F(AIPhraseTest, ALineKeepsEveryGroupQuietForThreeSeconds) {
    Start();
    Phrase().EnableAIPrase();
    // 6.0 s is clear of the four-second limit, so the refusals below come from the gap, which runs
    // from 6.0 to 9.0 s.
    RunTo(6.0);
    EXPECT_TRUE(Says("Detect"));
    // The last refused requests come at 8.875 s. If a refusal restarted the gap, the request at
    // 9.0 s would fail too.
    for (double t : {6.125, 7.5, 9.0 - kDt}) {
        RunTo(t);
        EXPECT_FALSE(Says("Noise")) << "at " << t;
        EXPECT_FALSE(Says("Detect")) << "at " << t;
    }
    RunTo(9.0);
    EXPECT_TRUE(Says("Noise"));
    EXPECT_EQ(PursuerClip(), "ru_noise");
}

TEST_F(AIPhraseTest, UnknownGroupsAndFailedRollsSayNothing) {
    Start();
    Phrase().EnableAIPrase();
    // All three requests are made at this same moment, so a gap started by either of the first two
    // would silence the third.
    RunTo(10.0);
    EXPECT_FALSE(Says("detect"));  // names are case-sensitive
    EXPECT_FALSE(Says("Never"));   // a chance below every roll
    EXPECT_TRUE(Says("Detect"));   // the failed roll left the gap alone
}

}  // namespace
}  // namespace stillhouse::test
