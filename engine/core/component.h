#pragma once
// Components: behaviour attached to one scene object, driven by the world's moments.
//
// Moments, in the order a component meets them (the whole frame order is in world.h):
//   OnCreate       once, when its object is first active in a loaded scene
//   OnEnable       each time it becomes enabled on an active object (right after OnCreate)
//   OnStart        once, before its first OnFixedUpdate/OnUpdate
//   OnFixedUpdate  every physics step (0.02 s of scaled time)
//   OnUpdate       every frame
//   OnLateUpdate   every frame, after every OnUpdate, delayed call and routine
//   OnDisable      when disabled, its object deactivated, or before OnDestroy
//   OnDestroy      once, at the end of the frame in which it (or its object) was destroyed,
//                  only if OnCreate ran
// Physics reports (OnTriggerEnter/Stay/Exit, OnCollision, OnControllerHit) come after the
// physics step; their argument types belong to the physics module.
// Between components the order is creation order.

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_of.h"

#include <string>
#include <vector>

namespace lantern {

class GameObject;
class Transform;
class World;
struct Collision;
struct ControllerHit;
class Collider;

/// Base of every component.
class Component : public Object {
    LANTERN_CLASS(Component, void)
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to (always set once added).
    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    /// The component's own enabled flag.
    bool IsEnabled() const { return m_enabled; }
    /// Enables or disables; OnEnable/OnDisable follow if the object is active.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in a loaded scene.
    bool IsActiveAndEnabled() const;

    /// Shorthands for the object's components.
    template <typename T>
    T* GetComponent() const;

    // ---- moments ----
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollision(const Collision& /*collision*/) {}
    virtual void OnControllerHit(const ControllerHit& /*hit*/) {}

    // ---- timed routines ----
    /// Starts a routine owned by this component; it runs at once up to its first wait.
    /// Returns 0 (and starts nothing) when the object is not active.
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine of this component; nothing if it already ended.
    void StopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllRoutines();

    // ---- delayed calls (operations of this component by registered name, on game time) ----
    /// Calls the named operation once after `delay` seconds.
    void Invoke(const std::string& operation, float delay);
    /// Calls it after `delay` seconds and then every `rate` seconds until cancelled.
    void InvokeRepeating(const std::string& operation, float delay, float rate);
    /// Cancels every pending call of the named operation.
    void CancelInvoke(const std::string& operation);
    /// Cancels every pending call of this component.
    void CancelInvoke();
    /// Whether a call of the named operation is pending.
    bool IsInvoking(const std::string& operation) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_created = false;    // OnCreate ran
    bool m_live = false;       // OnEnable ran without a matching OnDisable
    bool m_started = false;    // OnStart ran
    bool m_destroyed = false;  // OnDestroy ran (or is running)
};

}  // namespace lantern
