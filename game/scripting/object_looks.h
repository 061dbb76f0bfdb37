#pragma once
// Components that change how scene objects look or what they collide as: material swaps,
// timed layer changes, the camera's field of view, a board shown on request, a cut-scene
// jumped to its end.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace lantern {
class Camera;
class GameObject;
class PlayableDirector;
}  // namespace lantern

/// SetNewMaterial replaces every use of `_CurrentMaterial` in the shared material lists of every
/// active renderer by `_NewMaterial` (so every object sharing those lists changes).
class ChangeMaterial : public lantern::Component {
    LANTERN_CLASS(ChangeMaterial, lantern::Component)
public:
    lantern::MaterialRef _CurrentMaterial;
    lantern::MaterialRef _NewMaterial;

private:
    void SetNewMaterial();
};

/// Each time it is enabled, puts its object on the layer "Items", and `delay` seconds of game
/// time later on "Default".
class ChangeLayerOnEnable : public lantern::Component {
    LANTERN_CLASS(ChangeLayerOnEnable, lantern::Component)
public:
    float delay = 2;
    void OnEnable() override;
};

/// At its first frame puts its object on the layer "Water", and `delay` seconds of game time
/// later on "Default".
class ChangeLayerOnStart : public lantern::Component {
    LANTERN_CLASS(ChangeLayerOnStart, lantern::Component)
public:
    float delay = 2;
    void OnStart() override;
};

/// ChangeFocusDistance(degrees) sets the own camera's vertical field of view.
class ChangeFieldOfView : public lantern::Component {
    LANTERN_CLASS(ChangeFieldOfView, lantern::Component)
public:
    float focusDistance = 10;

    void OnStart() override;
    void ChangeFocusDistance(float degrees);

private:
    lantern::Ref<lantern::Camera> camera;
};

/// At its first frame finds the active object named "Place_Board"; PlaceBoardEnable activates
/// it and logs "BOOOOOOOOOOOOOOOOAAAAAAARD".
class BoardPlaceEnable : public lantern::Component {
    LANTERN_CLASS(BoardPlaceEnable, lantern::Component)
public:
    void OnStart() override;
    void PlaceBoardEnable();

private:
    lantern::Ref<lantern::GameObject> placeBoard;
};

/// JumpToEnd sets the timeline player's time to its duration: the cut-scene's last moment.
class TimelineController : public lantern::Component {
    LANTERN_CLASS(TimelineController, lantern::Component)
public:
    lantern::Ref<lantern::PlayableDirector> timeline;
    void JumpToEnd();
};
