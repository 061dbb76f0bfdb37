#include "game/ai/trap_hold.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "game/ai/trap.h"

void TrapHold::Bind(lantern::TypeBuilder<TrapHold>& type) {
    type.Name("TrapHold");
    type.Field("holdTag", &TrapHold::holdTag);
    type.Field("pryButton", &TrapHold::pryButton);
    type.Field("holdComponent", &TrapHold::holdComponent);
    type.Field("onCaught", &TrapHold::onCaught);
    type.Field("onReleased", &TrapHold::onReleased);
    type.Operation("Release", &TrapHold::Release);
}

void TrapHold::OnStart() { m_trap = GetComponent<Trap>(); }

void TrapHold::OnTriggerEnter(lantern::Collider& other) {
    lantern::GameObject& object = other.GetGameObject();
    if (m_held || object.Tag() != holdTag) return;
    if (m_released.Get() == &object.GetTransform()) return;
    m_held = &object.GetTransform();
    m_holdPoint = object.GetTransform().Position();
    if (!holdComponent.empty()) {
        for (const auto& c : object.Components()) {
            const lantern::TypeInfo* type = c->GetTypeInfo();
            if (!type || type->FullName() != holdComponent || !c->IsEnabled()) continue;
            c->SetEnabled(false);
            m_switchedOff.emplace_back(c.get());
        }
    }
    lantern::Log::Info("[TrapHold] {0:.2f} s: '{1}' caught in '{2}'",
                       GetWorld().GetTime().GameTime(), object.Name(), GetGameObject().Name());
    onCaught.Invoke();
}

void TrapHold::OnTriggerExit(lantern::Collider& other) {
    if (m_released.Get() == &other.GetGameObject().GetTransform()) m_released.Reset();
}

void TrapHold::OnUpdate() {
    if (!m_held || pryButton.empty()) return;
    const lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    // Once the jaws are all the way open, the hold stops prying: a further pry would start
    // the trap over from the shut pose, and the trap frees itself at its next check.
    Trap* trap = m_trap.Get();
    if (input && trap && input->GetButton(pryButton) && !trap->IsFullyOpen()) trap->OpenTrap();
}

void TrapHold::OnLateUpdate() {
    lantern::Transform* held = m_held.Get();
    if (!held) return;
    // Farther than any step could take it in a frame: something put the held object elsewhere
    // (a respawn after a catch), and it is out of the jaws.
    if ((held->Position() - m_holdPoint).Magnitude() > kLetGoDistance) {
        Release();
        return;
    }
    held->SetPosition(m_holdPoint);
}

void TrapHold::Release() {
    lantern::Transform* held = m_held.Get();
    if (!held) return;
    lantern::Log::Info("[TrapHold] {0:.2f} s: '{1}' freed from '{2}'",
                       GetWorld().GetTime().GameTime(), held->GetGameObject().Name(),
                       GetGameObject().Name());
    m_released = held;
    m_held.Reset();
    for (const auto& motor : m_switchedOff) {
        if (lantern::Component* c = motor.Get()) c->SetEnabled(true);
    }
    m_switchedOff.clear();
    onReleased.Invoke();
}
