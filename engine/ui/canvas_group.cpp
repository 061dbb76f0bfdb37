/*
 * Works out the opacity, pointer blocking and interactability that canvas groups give a UI object.
 * EffectOn climbs from the object collecting enabled groups, then passes a neutral effect through
 * Apply from the outermost group inwards.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace lantern {

void CanvasGroup::Bind(TypeBuilder<CanvasGroup>& type) {
    type.Name("Lantern.CanvasGroup");
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::Apply(const Effect& outer) const {
    // Ignoring the parents restarts from full alpha with both flags true. Otherwise a flag that is
    // false outside stays false, and an alpha of 0.5 within 0.5 gives 0.25.
    Effect e = ignoreParentGroups ? Effect{} : outer;
    e.alpha *= std::clamp(alpha, 0.0f, 1.0f);
    e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts;
    e.interactable = e.interactable && interactable;
    return e;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // Groups from the object up to the first that ignores its parents, applied top down.
    std::vector<const CanvasGroup*> chain;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) continue;
            chain.push_back(g);
            // The object's remaining groups are still collected. Climbing further would change
            // nothing, as Apply drops what lies outside such a group.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    Effect e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = (*it)->Apply(e);
    return e;
}

}  // namespace lantern
