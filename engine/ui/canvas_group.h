#pragma once
// Canvas groups: alpha, pointer blocking and interactability for a UI object and everything
// below it. Nested groups combine: alphas multiply, and a group that does not block pointer
// rays or is not interactable makes its whole subtree so, unless a group further down ignores
// its parents' groups. Only enabled groups on active objects count.

#include "engine/core/component.h"

namespace lantern {

class GameObject;

class CanvasGroup final : public Component {
    LANTERN_CLASS(CanvasGroup, Component)
public:
    /// Opacity multiplier, 0..1.
    float alpha = 1;
    /// Whether UI below can be a pointer target; false lets the pointer reach what lies under.
    bool blocksRaycasts = true;
    /// Whether controls below react (buttons click, sliders move).
    bool interactable = true;
    /// Whether groups above this one are ignored.
    bool ignoreParentGroups = false;

    /// What the groups of an object and its ancestors say together.
    struct Effect {
        float alpha = 1;
        bool blocksRaycasts = true;
        bool interactable = true;
    };
    /// The combined effect of the groups on `object` and above it.
    static Effect EffectOn(const GameObject& object);
    /// `outer` (the effect above) combined with this group.
    Effect Apply(const Effect& outer) const;
};

}  // namespace lantern
