/*
 * Binds four small components so that scene data and name-based calls can reach their fields and
 * operations. Both destroyers schedule their own DestroyObject through Invoke, one when asked and
 * the other from OnStart. The string given to Invoke matches the operation name registered in
 * Bind, so the two must change together.
 */
#include "game/scripting/spawn_and_lifetime.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

void SpawnPrefab::Bind(lantern::TypeBuilder<SpawnPrefab>& type) {
    type.Name("SpawnPrefab");
    type.Field("prefab", &SpawnPrefab::prefab);
    type.Field("position", &SpawnPrefab::position);
    type.Field("rotation", &SpawnPrefab::rotation);
    type.Operation("Spawn", &SpawnPrefab::Spawn);
}

void SpawnPrefab::Spawn() {
    // Resolved at each call, so a template that is missing now gives an error and leaves later
    // calls free to succeed.
    const lantern::GameObject* original = prefab.Get();
    if (!original) {
        lantern::Log::Error("[SpawnPrefab.Spawn] '{0}' has no prefab to copy",
                            GetGameObject().Name());
        return;
    }
    GetWorld().Instantiate(*original, position, rotation);
}

void DestroyMethod::Bind(lantern::TypeBuilder<DestroyMethod>& type) {
    type.Name("DestroyMethod");
    type.Field("delay", &DestroyMethod::delay);
    type.Operation("StartDestroy", &DestroyMethod::StartDestroy);
    type.Operation("DestroyObject", &DestroyMethod::DestroyObject);
}

void DestroyMethod::StartDestroy() { Invoke("DestroyObject", delay); }

void DestroyMethod::DestroyObject() { GetWorld().Destroy(&GetGameObject()); }

void DestroyStart::Bind(lantern::TypeBuilder<DestroyStart>& type) {
    type.Name("DestroyStart");
    type.Field("delay", &DestroyStart::delay);
    type.Operation("DestroyObject", &DestroyStart::DestroyObject);
}

void DestroyStart::OnStart() { Invoke("DestroyObject", delay); }

void DestroyStart::DestroyObject() { GetWorld().Destroy(&GetGameObject()); }

void TapObjectDisabler::Bind(lantern::TypeBuilder<TapObjectDisabler>& type) {
    type.Name("TapObjectDisabler");
    type.Operation("TapObjectDisable", &TapObjectDisabler::TapObjectDisable);
}

void TapObjectDisabler::TapObjectDisable() {
    for (lantern::GameObject* tap : GetWorld().FindObjectsWithTag("Tap")) {
        // Tests the state including parents: if a "Tap" parent was switched off earlier in this
        // loop, its "Tap" child is skipped and keeps its own active flag.
        if (tap->ActiveInHierarchy()) tap->SetActive(false);
    }
}
