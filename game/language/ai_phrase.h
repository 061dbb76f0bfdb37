#pragma once
// The pursuer's situation lines: asked to speak in a situation ("Detect", "Running",
// "StopChase", "NextPoint", "Noise"), it rolls the group's chance, keeps at least 3 s of game
// time between any two lines, and plays one of the group's lines through the DialogueManager.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class DialogueManager;

/// One situation group.
struct PhraseData {
    LANTERN_STRUCT(PhraseData, void)
    /// The situation's name (case-sensitive).
    std::string name;
    /// Chance in percent that a request speaks: it speaks when a roll of 0..99 is at most this.
    float probability = 0;
    /// Indexes into DialogueManager's lines; at least one.
    std::vector<int> Phrase;
};

class AIPhrase : public lantern::Component {
    LANTERN_CLASS(AIPhrase, lantern::Component)
public:
    /// Minimum game time between two lines, whatever their groups, in seconds.
    static constexpr float kMinimumGap = 3.0f;

    /// Lets lines play from now on (the pursuer does so when it first sees the player).
    void EnableAIPrase();
    /// May play one of the `name` group's lines (see the top of this file).
    void PlayPhrase(const std::string& name);

private:
    lantern::Ref<DialogueManager> scriptDialogueManager;
    std::vector<PhraseData> ParaseArray;
    /// Game time of the last line; starting at 1, nothing is said before 4 s.
    float lastPhraseTime = 1;
    bool isEnable = false;
};
