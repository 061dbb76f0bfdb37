#pragma once
// The hint line: the level's solution as lists of steps, one list (variation) per item layout.
// Asked for a hint, it shows the first undone step of the variation in force; marking the shown
// step done hides the line. Nothing here is saved: progress starts afresh with each load.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class StyledText;
}

class HintTextAnimation;

/// One step of a solution.
struct StepsData {
    LANTERN_STRUCT(StepsData, void)
    bool isDone = false;
    /// The hint, as a phrase of the phrase table.
    std::string hintMessage;
};

/// One variation: the steps of one item layout, in solution order.
struct HintManagerData {
    LANTERN_STRUCT(HintManagerData, void)
    std::string name;
    std::vector<StepsData> steps;
};

class HintManager : public lantern::Component {
    LANTERN_CLASS(HintManager, lantern::Component)
public:
    lantern::Ref<HintTextAnimation> scriptHintTextAnimation;
    /// The variation in force (an index into Variations).
    int variationIndex = 0;
    /// The hint line.
    lantern::Ref<lantern::StyledText> hintText;
    std::vector<HintManagerData> Variations;

    /// Shows the first undone step of the variation in force; nothing when all are done.
    void ShowHint();
    /// Marks step `stepIndex` of the variation in force done; hides the line if it showed it.
    void MarkStepAsDone(int stepIndex);
    /// Sets the variation in force.
    void SetVariation(int index);

    /// The index of the step last shown.
    int CurrentHint() const { return currentHint; }

private:
    HintManagerData* CurrentVariation(const char* operation);

    int currentHint = 0;
};
