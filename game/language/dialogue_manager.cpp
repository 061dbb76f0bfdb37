/*
 * Plays a numbered line on its speaker's audio source and runs a timed routine for the subtitle.
 * PlayPhraseWithSubtitle refreshes the language, checks the line, starts the sound, replaces the
 * subtitle routine and finally asks the translator to work on the label. Pausing and resuming act
 * on the audio sources alone, while stopping also ends the routine. subtitleCoroutine ties these
 * paths together: it holds the id of the latest subtitle routine, with 0 for none.
 */
#include "game/language/dialogue_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/styled_text.h"
#include "game/language/localization_utils.h"
#include "game/language/translator.h"

void LanternBindEnum(lantern::TypeBuilder<PhraseAndLanguage::SetLanguage>& type) {
    type.Name("PhraseAndLanguage.SetLanguage");
    type.Value("Rus", PhraseAndLanguage::SetLanguage::Rus);
    type.Value("Eng", PhraseAndLanguage::SetLanguage::Eng);
}

void DialogueManagerCharacterArray::Bind(
    lantern::TypeBuilder<DialogueManagerCharacterArray>& type) {
    type.Name("DialogueManagerCharacterArray");
    type.Field("characterName", &DialogueManagerCharacterArray::characterName);
    type.Field("characterSource", &DialogueManagerCharacterArray::characterSource);
}

void PhraseAndLanguage::Bind(lantern::TypeBuilder<PhraseAndLanguage>& type) {
    type.Name("PhraseAndLanguage");
    type.Field("phraseClip", &PhraseAndLanguage::phraseClip);
    type.Field("Language", &PhraseAndLanguage::Language);
}

void DialogueManagerArray::Bind(lantern::TypeBuilder<DialogueManagerArray>& type) {
    type.Name("DialogueManagerArray");
    type.Field("phrase", &DialogueManagerArray::phrase);
    type.Field("character", &DialogueManagerArray::character);
    type.Field("subtitle", &DialogueManagerArray::subtitle);
}

void DialogueManager::Bind(lantern::TypeBuilder<DialogueManager>& type) {
    using lantern::Access;
    type.Name("DialogueManager");
    type.Field("scriptLocalizationUtils", &DialogueManager::scriptLocalizationUtils);
    type.Field("scriptTranslator", &DialogueManager::scriptTranslator);
    type.Field("CurrentLanguage", &DialogueManager::CurrentLanguage, Access::Private);
    type.Field("subtitles", &DialogueManager::subtitles, Access::Private);
    type.Field("characterArray", &DialogueManager::characterArray, Access::Private);
    type.Field("phraseArray", &DialogueManager::phraseArray, Access::Private);
    type.Field("subtitleCoroutine", &DialogueManager::subtitleCoroutine, Access::Private);
    type.Operation("PlayPhraseWithSubtitle", &DialogueManager::PlayPhraseWithSubtitle);
    type.Operation("PausePhraseAndSubtitle", &DialogueManager::PausePhraseAndSubtitle);
    type.Operation("ResumePhraseAndSubtitle", &DialogueManager::ResumePhraseAndSubtitle);
    type.Operation("StopPhraseAndSubtitle", &DialogueManager::StopPhraseAndSubtitle);
}

void DialogueManager::PlayPhraseWithSubtitle(int index) {
    if (const LocalizationUtils* utils = scriptLocalizationUtils.Get()) {
        // Any other number leaves the language of the previous call in force.
        if (utils->languageId == 0 || utils->languageId == 1) CurrentLanguage = utils->languageId;
    }
    if (index < 0 || index >= static_cast<int>(phraseArray.size())) {
        lantern::Log::Error(
            "[DialogueManager.PlayPhraseWithSubtitle] No line {0} on '{1}' ({2} lines)", index,
            GetGameObject().Name(), phraseArray.size());
        return;
    }
    const DialogueManagerArray& line = phraseArray[static_cast<std::size_t>(index)];
    // Recordings are found by position: a line with one recording has only language 0, so language
    // 1 ends here with neither sound nor subtitle.
    if (CurrentLanguage >= static_cast<int>(line.phrase.size())) {
        lantern::Log::Error(
            "[DialogueManager.PlayPhraseWithSubtitle] Line {0} has no recording for language {1}",
            index, CurrentLanguage);
        return;
    }
    const lantern::AudioClipRef& clip =
        line.phrase[static_cast<std::size_t>(CurrentLanguage)].phraseClip;
    // Only the first speaker with the line's name is used. If none matches, sound and subtitle
    // stay as they were.
    for (const DialogueManagerCharacterArray& speaker : characterArray) {
        if (speaker.characterName != line.character) continue;
        if (lantern::AudioSource* source = speaker.characterSource.Get()) {
            // Only this speaker's source changes, so another speaker's line can go on sounding
            // while the subtitle moves to the new one.
            source->clip = clip;
            source->Play();
        } else {
            lantern::Log::Error(
                "[DialogueManager.PlayPhraseWithSubtitle] Speaker '{0}' has no audio source",
                speaker.characterName);
        }
        // The old routine must end first, or its pending hide would cut the new subtitle short: a
        // 5 s line begun at 0 s would hide a 4 s line begun at 3 s after only 2 s.
        if (subtitleCoroutine != 0) StopRoutine(subtitleCoroutine);
        subtitleCoroutine =
            StartRoutine(SubtitleRoutine(clip ? clip->Length() : 0.0f, line.subtitle));
        break;
    }
    // Comes after the start of the routine that writes the untranslated subtitle; asked earlier,
    // the translator would find only the previous text.
    if (Translator* translator = scriptTranslator.Get()) translator->TranslateSubtitles();
}

// The text is taken by value, so the coroutine frame owns its copy and does not depend on the line
// entry after the caller returns.
lantern::Routine DialogueManager::SubtitleRoutine(float duration, std::string text) {
    if (lantern::StyledText* label = subtitles.Get()) label->text = text;
    SetSubtitleShown(true);
    co_await lantern::WaitSeconds(duration);
    SetSubtitleShown(false);
}

// Switches the label's whole game object on or off; the text itself is kept.
void DialogueManager::SetSubtitleShown(bool shown) {
    if (lantern::StyledText* label = subtitles.Get()) label->GetGameObject().SetActive(shown);
}

// The subtitle routine is not touched: its wait counts game time, so it stands still only when
// game time does.
void DialogueManager::PausePhraseAndSubtitle() {
    for (const DialogueManagerCharacterArray& speaker : characterArray) {
        lantern::AudioSource* source = speaker.characterSource.Get();
        if (source && source->IsPlaying()) source->Pause();
    }
}

void DialogueManager::ResumePhraseAndSubtitle() {
    for (const DialogueManagerCharacterArray& speaker : characterArray) {
        lantern::AudioSource* source = speaker.characterSource.Get();
        // A position other than 0 tells a source paused partway, say at 1.2 s, from one that has
        // not begun.
        if (source && source->Time() != 0.0f) source->UnPause();
    }
}

void DialogueManager::StopPhraseAndSubtitle() { StartRoutine(StopAfterDelay()); }

lantern::Routine DialogueManager::StopAfterDelay() {
    co_await lantern::WaitSeconds(0.1f);
    // Sources are examined after the wait, so a line begun during the delay is stopped as well.
    for (const DialogueManagerCharacterArray& speaker : characterArray) {
        lantern::AudioSource* source = speaker.characterSource.Get();
        if (source && source->IsPlaying()) source->Stop();
    }
    // Without this the routine would live on, and its hide could fall on a later line's subtitle.
    if (subtitleCoroutine != 0) {
        StopRoutine(subtitleCoroutine);
        subtitleCoroutine = 0;
    }
    SetSubtitleShown(false);
}
