#pragma once
// Inspector events: designer-wired lists of calls (target, component type, operation, optional
// argument) read from scene data and bound once at load; code may add listeners too.
//
// In a scene file an inspector event is a list of calls:
//     "OnOpen": [
//         {"target": "hallLamp", "component": "Lantern.Light", "call": "SetEnabled", "arg": true},
//         {"target": "door2", "call": "SetActive", "arg": false}   // no component: the object
//     ]
// A call without "arg" to an operation that takes one receives the event's own argument; when
// the event passes none (or one of another kind), the call is skipped with one error line and
// the rest of the list still runs. A call that the data names wrongly (unknown target type or
// operation, an argument of the wrong kind) is reported at load and kept in the list as a
// broken call: invoking it writes its problem as one error line and goes on with the next.

#include "engine/core/event.h"
#include "engine/core/field_traits.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

#include <functional>
#include <string>
#include <vector>

namespace lantern {

/// One designer-wired call.
struct PersistentCall {
    Ref<Object> target;                    ///< the component (or object) called
    const TypeInfo* targetType = nullptr;  ///< its registered type
    const OperationInfo* operation = nullptr;
    Arg argument;  ///< the fixed argument; monostate when none
    bool hasArgument = false;
    std::string problem;  ///< why the call cannot be made; empty when fine
};

class InspectorEvent {
public:
    /// Calls every wired call in order (skipping destroyed targets), then every listener.
    void Invoke() { Invoke(Arg{}); }
    /// As Invoke; calls without a fixed argument receive `dynamicArg`.
    void Invoke(const Arg& dynamicArg);

    Subscription AddListener(std::function<void()> listener) {
        return m_listeners.Add([l = std::move(listener)](const Arg&) { l(); });
    }
    Subscription AddListener(std::function<void(const Arg&)> listener) {
        return m_listeners.Add(std::move(listener));
    }
    void RemoveListener(Subscription id) { m_listeners.Remove(id); }
    void RemoveAllListeners() { m_listeners.RemoveAll(); }

    std::vector<PersistentCall>& Calls() { return m_calls; }
    const std::vector<PersistentCall>& Calls() const { return m_calls; }

private:
    std::vector<PersistentCall> m_calls;
    Event<const Arg&> m_listeners;
};

template <>
struct FieldTraits<InspectorEvent> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type();
    static bool FromJson(InspectorEvent& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    /// Copies the wired calls (targets inside the copied tree point to the copies); listeners
    /// added by code are not copied.
    static void Copy(InspectorEvent& dst, const InspectorEvent& src, CloneContext& ctx);
    static void ToJson(const InspectorEvent& f, nlohmann::json& out);
};

}  // namespace lantern
