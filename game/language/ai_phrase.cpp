/*
 * Decides whether a character speaks in a named situation and which line it says. PlayPhrase puts
 * a request through a chain of gates (enabled, group found, chance roll, minimum gap) and passes
 * the surviving one to DialogueManager as a line number. The gates share isEnable, which
 * EnableAIPrase sets, and lastPhraseTime, which spans all groups, so one group's line also holds
 * back the others.
 */
#include "game/language/ai_phrase.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/language/dialogue_manager.h"

void PhraseData::Bind(lantern::TypeBuilder<PhraseData>& type) {
    type.Name("PhraseData");
    type.Field("name", &PhraseData::name);
    type.Field("probability", &PhraseData::probability);
    type.Field("Phrase", &PhraseData::Phrase);
}

void AIPhrase::Bind(lantern::TypeBuilder<AIPhrase>& type) {
    using lantern::Access;
    type.Name("AIPhrase");
    type.Field("scriptDialogueManager", &AIPhrase::scriptDialogueManager, Access::Private);
    type.Field("ParaseArray", &AIPhrase::ParaseArray, Access::Private);
    type.Field("lastPhraseTime", &AIPhrase::lastPhraseTime, Access::Private);
    type.Field("isEnable", &AIPhrase::isEnable, Access::Private);
    type.Operation("EnableAIPrase", &AIPhrase::EnableAIPrase);
    type.Operation("PlayPhrase", &AIPhrase::PlayPhrase);
}

void AIPhrase::EnableAIPrase() { isEnable = true; }

void AIPhrase::PlayPhrase(const std::string& name) {
    if (!isEnable) return;
    const PhraseData* group = nullptr;
    // The first group with the name wins; a later duplicate is never reached.
    for (const PhraseData& candidate : ParaseArray) {
        if (candidate.name == name) {
            group = &candidate;
            break;
        }
    }
    if (!group) return;
    lantern::World& world = GetWorld();
    // The roll comes first: a request inside the gap uses one up and changes nothing else.
    const int roll = world.GetRandom().Range(0, 100);
    // With probability 30, rolls 0 to 30 pass and 31 to 99 are refused.
    if (group->probability < static_cast<float>(roll)) return;
    const auto now = static_cast<float>(world.GetTime().GameTime());
    if (now - lastPhraseTime < kMinimumGap) return;
    // The gap starts before the empty check, so a group without lines also uses it up, which keeps
    // its error to one per gap.
    lastPhraseTime = now;
    if (group->Phrase.empty()) {
        lantern::Log::Error("[AIPhrase.PlayPhrase] Group '{0}' on '{1}' has no lines", name,
                            GetGameObject().Name());
        return;
    }
    const int pick = world.GetRandom().Range(0, static_cast<int>(group->Phrase.size()));
    if (DialogueManager* dialogue = scriptDialogueManager.Get()) {
        dialogue->PlayPhraseWithSubtitle(group->Phrase[static_cast<std::size_t>(pick)]);
    }
}
