#pragma once
// Components that create and remove scene objects: a copy of a template, the own object
// destroyed after a delay (at the first frame or when asked), every "Tap" object switched off.

#include "engine/core/component.h"
#include "engine/core/template_ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

/// Spawn copies `prefab` into the scene at `position` with `rotation`.
class SpawnPrefab : public lantern::Component {
    LANTERN_CLASS(SpawnPrefab, lantern::Component)
public:
    lantern::TemplateRef prefab;
    lantern::Vector3 position;
    lantern::Quaternion rotation;

    /// Makes one copy; with no template, one error line and nothing else.
    void Spawn();
};

/// StartDestroy destroys the own object `delay` seconds of game time later.
class DestroyMethod : public lantern::Component {
    LANTERN_CLASS(DestroyMethod, lantern::Component)
public:
    float delay = 3;

    void StartDestroy();
    /// The delayed call: destroys the own object (at the end of the frame).
    void DestroyObject();
};

/// Destroys the own object `delay` seconds of game time after its first frame (0: in that
/// frame).
class DestroyStart : public lantern::Component {
    LANTERN_CLASS(DestroyStart, lantern::Component)
public:
    float delay = 3;

    void OnStart() override;
    void DestroyObject();
};

/// TapObjectDisable deactivates every active scene object tagged "Tap".
class TapObjectDisabler : public lantern::Component {
    LANTERN_CLASS(TapObjectDisabler, lantern::Component)
public:
    void TapObjectDisable();
};
