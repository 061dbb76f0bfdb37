/*
 * Writes what chosen interactables do to the log. OnEnable subscribes a logger to all four events
 * of each target and OnDisable takes them off again, while OnStart logs one state line per target.
 * What the raycaster points at has no event here, so OnLateUpdate polls it and logs only when the
 * name differs from the last one.
 */
#include "game/interactions/interaction_debug_watch.h"

#include "game/interactions/animation_interaction.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_raycaster.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <fmt/format.h>

namespace Ferrowin::Interactions {

void InteractionDebugWatch::Bind(lantern::TypeBuilder<InteractionDebugWatch>& type) {
    type.Name("Ferrowin.Interactions.InteractionDebugWatch");
    type.Field("targets", &InteractionDebugWatch::targets);
    type.Field("raycaster", &InteractionDebugWatch::raycaster);
}

std::string InteractionDebugWatch::Describe(const Interactable& target) {
    const lantern::GameObject* moved = &target.GetGameObject();
    if (const auto* animation = target.GetComponent<Animations::AnimationInteraction>()) {
        if (const lantern::Animation* player = animation->AnimationComponent())
            moved = &player->GetGameObject();
    }
    const lantern::Vector3 p = moved->GetTransform().LocalPosition();
    const lantern::Vector3 r = moved->GetTransform().LocalEulerAngles();
    // Angles just beside a full turn are shown as zero: 359.997 is 0.003 away from 360 and becomes
    // 0, where one decimal would print 360.0. A tiny negative such as -0.003 also becomes 0 and
    // does not print as -0.0.
    auto angle = [](float a) {
        return std::abs(a) < 0.005f || std::abs(a - 360) < 0.005f ? 0.0f : a;
    };
    return fmt::format(
        "{0}: {1}, {2}, at ({3:.2f}, {4:.2f}, {5:.2f}) turned ({6:.1f}, {7:.1f}, {8:.1f})",
        target.GetGameObject().Name(), target.IsOpened() ? "open" : "closed",
        target.IsLocked() ? "locked" : "unlocked", p.x, p.y, p.z, angle(r.x), angle(r.y),
        angle(r.z));
}

void InteractionDebugWatch::OnStart() {
    for (const lantern::Ref<Interactable>& target : targets) {
        if (const Interactable* watched = target.Get())
            lantern::Log::Info("[InteractionWatch] {0}", Describe(*watched));
    }
}

void InteractionDebugWatch::OnLateUpdate() {
    const InteractionRaycaster* picking = raycaster.Get();
    if (!picking) return;
    // IInteractable gives no access to the game object, so the cast goes across to the component
    // side of the same object; null stays null.
    const auto* hovered = dynamic_cast<const lantern::Component*>(picking->HoveredInteractable());
    const std::string name = hovered ? hovered->GetGameObject().Name() : "nothing";
    // Changes are told apart by name only, so moving between two objects of the same name logs
    // nothing.
    if (name == m_lookingAt) return;
    m_lookingAt = name;
    const auto& hit = picking->LastHit();
    if (hovered && hit) {
        lantern::Log::Info(
            "[InteractionWatch] {0:.2f} s looking at {1} ({2:.2f}, {3:.2f}, {4:.2f})",
            GetWorld().GetTime().GameTime(), name, hit->point.x, hit->point.y, hit->point.z);
    } else {
        lantern::Log::Info("[InteractionWatch] {0:.2f} s looking at {1}",
                           GetWorld().GetTime().GameTime(), name);
    }
}

void InteractionDebugWatch::OnEnable() { Subscribe(true); }
void InteractionDebugWatch::OnDisable() { Subscribe(false); }

void InteractionDebugWatch::Subscribe(bool add) {
    if (!add) {
        for (Watched& w : m_watched) {
            Interactable* target = w.target.Get();
            // The ids are read by position, in the order OnInteract, OnOpen, OnClose, OnUnlock.
            // The list built below must keep that order, or an id would be removed from the wrong
            // event.
            if (!target || w.subscriptions.size() != 4) continue;
            target->OnInteract.Remove(w.subscriptions[0]);
            target->OnOpen.Remove(w.subscriptions[1]);
            target->OnClose.Remove(w.subscriptions[2]);
            target->OnUnlock.Remove(w.subscriptions[3]);
        }
        m_watched.clear();
        return;
    }
    for (const lantern::Ref<Interactable>& ref : targets) {
        Interactable* target = ref.Get();
        if (!target) continue;
        // The outer lambda fixes the object's name at subscription, so a later rename does not
        // show in the event lines. The inner one holds `this`, which is why the subscriptions must
        // be removed before this component goes away.
        auto logger = [this, name = target->GetGameObject().Name()](const char* event) {
            return [this, name, event] {
                lantern::Log::Info("[InteractionWatch] {0:.2f} s {1} {2}",
                                   GetWorld().GetTime().GameTime(), name, event);
            };
        };
        m_watched.push_back(
            {ref,
             {target->OnInteract.Add(logger("OnInteract")), target->OnOpen.Add(logger("OnOpen")),
              target->OnClose.Add(logger("OnClose")), target->OnUnlock.Add(logger("OnUnlock"))}});
    }
}

}  // namespace Ferrowin::Interactions
