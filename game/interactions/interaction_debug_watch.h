#pragma once
// A scene helper for demos and headless runs: logs the state, pose and events of chosen
// interactables.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace Ferrowin::Interactions {

class Interactable;
class InteractionRaycaster;

/// At its first frame, logs one line per watched interactable:
///   "[InteractionWatch] <object>: open, unlocked, at (x, y, z) turned (x, y, z)"
/// (the pose is the local one of the object the interactable's animation moves, else its own);
/// afterwards logs each event as "[InteractionWatch] <game time> s <object> OnOpen".
/// After a load the new scene's watch logs the loaded state before anything else happens.
/// With a `raycaster`, each change of what it points at is logged too:
///   "[InteractionWatch] <game time> s looking at <object> (<hit point>)" (or "at nothing").
class InteractionDebugWatch final : public lantern::Component {
    LANTERN_CLASS(InteractionDebugWatch, lantern::Component)
public:
    std::vector<lantern::Ref<Interactable>> targets;
    lantern::Ref<InteractionRaycaster> raycaster;

    void OnStart() override;
    void OnLateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The state line of one interactable (as logged at the first frame).
    static std::string Describe(const Interactable& target);

private:
    void Subscribe(bool add);
    struct Watched {
        lantern::Ref<Interactable> target;
        std::vector<std::uint64_t> subscriptions;
    };
    std::vector<Watched> m_watched;
    std::string m_lookingAt;
};

}  // namespace Ferrowin::Interactions
