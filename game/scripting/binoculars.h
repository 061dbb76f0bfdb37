#pragma once
// The binoculars puzzle: washed clean once the player looks through them at a target while the
// water runs, and a key or mouse press that closes the binocular view.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

namespace lantern {
class GameObject;
}

/// On an object with a trigger volume. Every physics step a collider tagged "Head" stays in the
/// volume while the binoculars are active, dirty and the water runs, the target's position is
/// projected into the main camera's view; strictly inside it (0 < x < 1, 0 < y < 1, and in
/// front of the camera), the binoculars become clean once: their animation plays
/// "CleanBinocular", OnClean fires and "Target is in the center of the camera" is logged.
///
/// Whether the water runs reaches the save file when the scene switches `savedWater` on
/// ({"Guid": ..., "IsSave": true}; off by default); a loaded save sets it again.
class WashBinoculars : public Ferrowin::SavingSystem::SaveableComponent {
    LANTERN_CLASS(WashBinoculars, Ferrowin::SavingSystem::SaveableComponent)
public:
    WashBinoculars();
    void OnCreate() override;

    lantern::Ref<lantern::GameObject> mainCamera;
    lantern::Ref<lantern::GameObject> target;
    lantern::Ref<lantern::GameObject> binoculars;
    lantern::InspectorEvent OnClean;

    /// Turns the water on or off (wired to the tap's events).
    void Water(bool on);
    bool IsClean() const { return isClean; }

    void OnTriggerStay(lantern::Collider& other) override;

private:
    bool isClean = false;
    bool water = false;
    Ferrowin::SavingSystem::SaveableBoolean savedWater;
};

/// Fires `onCloseEvent` in every frame in which E, Space or the right mouse button went down.
class CloseBinoculars : public lantern::Component {
    LANTERN_CLASS(CloseBinoculars, lantern::Component)
public:
    void OnUpdate() override;

private:
    lantern::InspectorEvent onCloseEvent;
};
