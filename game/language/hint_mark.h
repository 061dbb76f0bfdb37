#pragma once
// Marks this puzzle object's step of the solution done, with a step number per variation.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class HintManager;

/// The step this mark completes in one variation.
struct ShowHintData {
    LANTERN_STRUCT(ShowHintData, void)
    std::string name;
    int idHint = 0;
};

class HintMark : public lantern::Component {
    LANTERN_CLASS(HintMark, lantern::Component)
public:
    /// One row per variation, in the order of HintManager's variations.
    std::vector<ShowHintData> variations;

    /// Marks this object's step of the variation in force done.
    void MarkHint();

    /// Finds the scene's HintManager.
    void OnStart() override;

private:
    lantern::Ref<HintManager> scriptHintManager;
    int currentVariation = 0;
};
