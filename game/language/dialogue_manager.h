#pragma once
// Voiced lines with subtitles: the scene's speakers (each with its own audio source) and a
// numbered list of lines, each with one recording per language and a subtitle phrase. Playing a
// line plays the current language's recording on its speaker and shows the subtitle, translated,
// for as long as the recording lasts (game time). The subtitle always shows the latest line.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
class StyledText;
}  // namespace lantern

class LocalizationUtils;
class Translator;

/// One speaker: the name lines refer to and its audio source.
struct DialogueManagerCharacterArray {
    LANTERN_STRUCT(DialogueManagerCharacterArray, void)
    std::string characterName;
    lantern::Ref<lantern::AudioSource> characterSource;
};

/// One recording of a line.
struct PhraseAndLanguage {
    LANTERN_STRUCT(PhraseAndLanguage, void)
    /// Labels the row for the designer only; the recording is chosen by its place in the line.
    enum class SetLanguage { Rus = 0, Eng = 1 };

    lantern::AudioClipRef phraseClip;
    SetLanguage Language = SetLanguage::Rus;
};

/// One line: recordings by language number (0 Russian, 1 English), speaker, subtitle phrase.
struct DialogueManagerArray {
    LANTERN_STRUCT(DialogueManagerArray, void)
    std::vector<PhraseAndLanguage> phrase;
    std::string character;
    std::string subtitle;
};

void LanternBindEnum(lantern::TypeBuilder<PhraseAndLanguage::SetLanguage>& type);

class DialogueManager : public lantern::Component {
    LANTERN_CLASS(DialogueManager, lantern::Component)
public:
    /// Source of the language number (its `languageId`).
    lantern::Ref<LocalizationUtils> scriptLocalizationUtils;
    /// Translates the subtitle label.
    lantern::Ref<Translator> scriptTranslator;

    /// Plays line `index` on its speaker and shows its subtitle. An index outside the lines,
    /// or a line without a recording for the language, is a data error: one error line.
    void PlayPhraseWithSubtitle(int index);
    /// Pauses every speaker that is playing; the subtitle stays.
    void PausePhraseAndSubtitle();
    /// Resumes every speaker whose playback position is not at 0.
    void ResumePhraseAndSubtitle();
    /// After 0.1 s of game time, stops all speech and hides the subtitle.
    void StopPhraseAndSubtitle();

private:
    lantern::Routine SubtitleRoutine(float duration, std::string text);
    lantern::Routine StopAfterDelay();
    void SetSubtitleShown(bool shown);

    int CurrentLanguage = 0;
    lantern::Ref<lantern::StyledText> subtitles;
    std::vector<DialogueManagerCharacterArray> characterArray;
    std::vector<DialogueManagerArray> phraseArray;
    lantern::RoutineId subtitleCoroutine = 0;
};
