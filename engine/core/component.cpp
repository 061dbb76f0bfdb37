/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable moments, and passes
 * routines and delayed calls on to the world with the component as their owner. The world is
 * reached through the game object, so those calls need an attached component.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace lantern {

void Component::Bind(TypeBuilder<Component>& type) {
    type.Name("Lantern.Component");
    type.Operation("SetEnabled", &Component::SetEnabled);
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }
World& Component::GetWorld() const { return m_gameObject->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is already stored, so a change made while the object is inactive is kept although
    // no moment runs now.
    if (!m_gameObject || !m_created || m_destroyed || !m_gameObject->ActiveInHierarchy()) return;
    if (enabled && !m_live) {
        // Set before OnEnable runs, so that a SetEnabled(false) made inside it finds the component
        // live and calls OnDisable.
        m_live = true;
        GetWorld().QueueStart(*this);
        OnEnable();
    } else if (!enabled && m_live) {
        m_live = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetWorld().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutine(*this, id); }
void Component::StopAllRoutines() { GetWorld().StopAllRoutines(*this); }

void Component::Invoke(const std::string& operation, float delay) {
    // A negative rate asks for a single call.
    GetWorld().ScheduleCall(*this, operation, delay, -1.f);
}
void Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
    if (rate <= 0) {
        Log::Error(
            "[Component.InvokeRepeating] Repeat interval of '{0}' must be above 0; called once",
            operation);
        GetWorld().ScheduleCall(*this, operation, delay, -1.f);
        return;
    }
    GetWorld().ScheduleCall(*this, operation, delay, rate);
}
void Component::CancelInvoke(const std::string& operation) {
    GetWorld().CancelCalls(*this, &operation);
}
// A null name stands for every operation.
void Component::CancelInvoke() { GetWorld().CancelCalls(*this, nullptr); }
bool Component::IsInvoking(const std::string& operation) const {
    return GetWorld().HasCall(*this, operation);
}

}  // namespace lantern
