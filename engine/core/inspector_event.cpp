/*
 * Stores calls wired up in data and runs them when the event is raised. Loading checks each entry
 * and finds its operation at once, while object ids are handed to the load context to be resolved
 * later. Invoke then runs the usable calls in list order, with their fixed argument or the event's
 * own, and raises the listeners last. A bad entry keeps its place in the list as a broken call, so
 * its error is returned at load and logged again at each Invoke.
 */
#include "engine/core/inspector_event.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quoted.h"
#include "engine/core/type_builder.h"

#include <nlohmann/json.hpp>

namespace lantern {

namespace {
// The enum value is the index into the table, so the texts must stay in the order of ArgKind.
const char* ArgKindText(ArgKind kind) {
    static const char* names[] = {"none",     "true or false", "a whole number",
                                  "a number", "a text",        "an object"};
    return names[static_cast<int>(kind)];
}

const char* ArgText(const Arg& arg) {
    if (std::holds_alternative<bool>(arg)) return "true or false";
    if (std::holds_alternative<int>(arg)) return "a whole number";
    if (std::holds_alternative<float>(arg)) return "a number";
    if (std::holds_alternative<std::string>(arg)) return "a text";
    if (std::holds_alternative<Ref<Object>>(arg)) return "an object";
    return "none";
}

/// Whether an operation taking `kind` can be called with `arg` (numbers convert both ways).
bool ArgFits(ArgKind kind, const Arg& arg) {
    switch (kind) {
        // An operation without a parameter can be wired to an event that passes any value.
        case ArgKind::None:
            return true;
        case ArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case ArgKind::Int:
        case ArgKind::Float:
            return std::holds_alternative<int>(arg) || std::holds_alternative<float>(arg);
        case ArgKind::String:
            return std::holds_alternative<std::string>(arg);
        case ArgKind::Object:
            return std::holds_alternative<Ref<Object>>(arg);
    }
    return false;
}

std::string TargetName(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) return go->Name();
    if (auto* c = dynamic_cast<Component*>(&target)) return c->GetGameObject().Name();
    return "?";
}
}  // namespace

void InspectorEvent::Invoke(const Arg& dynamicArg) {
    // Index loop: a call may wire more calls; those run from the next Invoke.
    const std::size_t count = m_calls.size();
    // The count is fixed before the loop so that added calls wait, and the size is checked again
    // because a call may also shorten the list.
    for (std::size_t i = 0; i < count && i < m_calls.size(); ++i) {
        const PersistentCall& call = m_calls[i];
        if (!call.problem.empty()) {
            Log::Error("[InspectorEvent.Invoke] Skipped {0}", call.problem);
            continue;
        }
        Object* target = call.target.Get();
        // A target that is gone or was never resolved is skipped without a log line, unlike a
        // broken call.
        if (!target || !call.operation) continue;
        // A fixed argument from the data wins over the event's value, even when it is a null
        // object.
        const Arg& arg = call.hasArgument ? call.argument : dynamicArg;
        const OperationInfo* op = call.operation;
        if (!ArgFits(op->arg, arg)) {
            Log::Error(
                "[InspectorEvent.Invoke] Call {0} skipped: {1}.{2} on '{3}' takes {4}, the event passed {5}",
                i, call.targetType ? call.targetType->FullName() : std::string("?"), op->name,
                TargetName(*target), ArgKindText(op->arg), ArgText(arg));
            continue;
        }
        op->Call(*target, arg);
    }
    // Listeners always get the event's own value, never a call's fixed argument, and run even if
    // every wired call was skipped.
    m_listeners.Raise(dynamicArg);
}

const TypeInfo* FieldTraits<InspectorEvent>::Type() { return &TypeOf<InspectorEvent>(); }

namespace {
// Reads by the kind the operation takes, not by what the JSON holds. A value of the wrong kind
// breaks out of the switch to the shared error at the end; success returns from inside it.
bool ArgFromJson(ArgKind kind, const nlohmann::json& v, PersistentCall& call, std::string& error) {
    switch (kind) {
        case ArgKind::None:
            error = "operation takes no argument";
            return false;
        case ArgKind::Bool:
            if (!v.is_boolean()) break;
            call.argument = v.get<bool>();
            return true;
        case ArgKind::Int:
            // Stricter than the float case: 3 fits both kinds, but 3.0 is refused here because
            // JSON parses it as a floating-point number.
            if (!v.is_number_integer()) break;
            call.argument = v.get<int>();
            return true;
        case ArgKind::Float:
            if (!v.is_number()) break;
            call.argument = v.get<float>();
            return true;
        case ArgKind::String:
            if (!v.is_string()) break;
            call.argument = v.get<std::string>();
            return true;
        case ArgKind::Object:
            if (v.is_null()) {
                call.argument = Ref<Object>();
                return true;
            }
            if (!v.is_string()) break;
            // The empty reference sets which type the argument holds; ReadCall asks for the object
            // itself to be filled in later.
            call.argument = Ref<Object>();  // resolved after the file is read
            return true;
    }
    static const char* names[] = {"none",     "true or false", "a whole number",
                                  "a number", "a text",        "an object id"};
    error = std::string("argument must be ") + names[static_cast<int>(kind)] + ", found " +
            detail::JsonKindName(v);
    return false;
}
bool ReadCall(std::vector<PersistentCall>& calls, std::size_t i, const nlohmann::json& entry,
              LoadContext& ctx, std::string& error);
}  // namespace

bool FieldTraits<InspectorEvent>::FromJson(InspectorEvent& f, const nlohmann::json& v,
                                           LoadContext& ctx, std::string& error) {
    if (!v.is_array()) {
        error = std::string("expected a list of calls, found ") + detail::JsonKindName(v);
        return false;
    }
    auto& calls = f.Calls();
    calls.clear();
    // The list gets its full size before any entry is read, because later callbacks find their
    // call by its index.
    calls.resize(v.size());
    // Every call is read, so that each bad one is reported; a bad one stays in the list as a
    // broken call (see Invoke).
    std::string problems;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string one;
        if (!ReadCall(calls, i, v[i], ctx, one)) {
            // Clears what ReadCall had already filled in, such as the type and operation of a call
            // whose argument was bad. The problem text then makes Invoke skip it.
            calls[i] = PersistentCall{};
            calls[i].problem = ctx.Where() + ": " + one;
            if (!problems.empty()) problems += "; ";
            problems += one;
        }
    }
    if (problems.empty()) return true;
    // With entries 0 and 2 bad, the error holds both texts joined by "; ", and the list still has
    // all its entries, good ones included.
    error = problems;
    return false;
}

namespace {
// Checks one entry and fills calls[i]. Every failing return comes before the first ResolveLater,
// so a rejected entry leaves no callback behind that could write into its cleared slot.
bool ReadCall(std::vector<PersistentCall>& calls, std::size_t i, const nlohmann::json& entry,
              LoadContext& ctx, std::string& error) {
    const std::string at = "call " + std::to_string(i) + ": ";
    {
        if (!entry.is_object()) {
            error = at + "expected an object";
            return false;
        }
        // Unknown keys are refused, so a misspelt "arg" is an error rather than a call that
        // quietly uses the event's value.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& k = it.key();
            if (k != "target" && k != "component" && k != "call" && k != "arg") {
                error = at + "unknown key " + Quoted(k);
                return false;
            }
        }
        if (!entry.contains("target") || !entry["target"].is_string()) {
            error = at + "'target' must be an object id";
            return false;
        }
        if (!entry.contains("call") || !entry["call"].is_string()) {
            error = at + "'call' must name an operation";
            return false;
        }
        // Without a "component" key the operation is looked up on the game object itself, as for
        // "SetActive".
        const TypeInfo* type = &TypeOf<GameObject>();
        if (entry.contains("component")) {
            if (!entry["component"].is_string()) {
                error = at + "'component' must name a component type";
                return false;
            }
            const std::string name = entry["component"].get<std::string>();
            type = TypeRegistry::Instance().FindByName(name);
            // GameObject may also be named outright, although its kind is not Component.
            if (!type || (type->Kind() != TypeKind::Component && type != &TypeOf<GameObject>())) {
                error = at + "unknown component type " + Quoted(name);
                return false;
            }
        }
        const std::string opName = entry["call"].get<std::string>();
        const OperationInfo* op = type->FindOperation(opName);
        if (!op) {
            error = at + type->FullName() + " has no operation " + Quoted(opName);
            return false;
        }
        PersistentCall& call = calls[i];
        call.targetType = type;
        call.operation = op;
        if (entry.contains("arg")) {
            std::string argError;
            if (!ArgFromJson(op->arg, entry["arg"], call, argError)) {
                error = at + opName + ": " + argError;
                return false;
            }
            // Set for a null object as well, so null is passed on instead of the event's value.
            call.hasArgument = true;
            if (op->arg == ArgKind::Object && entry["arg"].is_string()) {
                // The callback holds the list's address and an index, so the event must stay where
                // it is, and its calls in the same order, until the references are resolved.
                auto* calls_ptr = &calls;
                ctx.ResolveLater(entry["arg"].get<std::string>(), TypeOf<Object>(),
                                 [calls_ptr, i](Object* target) {
                                     (*calls_ptr)[i].argument = Ref<Object>(target);
                                     return true;
                                 });
            }
        }
        auto* calls_ptr = &calls;
        // Passing the type found above asks for the target as that type, the one the operation was
        // looked up on.
        ctx.ResolveLater(entry["target"].get<std::string>(), *type, [calls_ptr, i](Object* target) {
            (*calls_ptr)[i].target.Reset(target);
            return true;
        });
    }
    return true;
}
}  // namespace

void FieldTraits<InspectorEvent>::Copy(InspectorEvent& dst, const InspectorEvent& src,
                                       CloneContext& ctx) {
    // The plain copy still refers to the source's objects, so each target and object argument is
    // then mapped through the clone context. Types, operations and problem texts are kept as
    // copied.
    dst.Calls() = src.Calls();
    for (auto& call : dst.Calls()) {
        call.target.Reset(ctx.Map(call.target.Get()));
        if (auto* r = std::get_if<Ref<Object>>(&call.argument)) r->Reset(ctx.Map(r->Get()));
    }
}

void FieldTraits<InspectorEvent>::ToJson(const InspectorEvent& f, nlohmann::json& out) {
    out = nlohmann::json::array();
    for (const auto& call : f.Calls()) {
        // Broken calls are written too, which keeps the output's indices equal to the list's. Such
        // an entry shows a null target and has neither "component" nor "call".
        nlohmann::json c;
        c["target"] =
            call.target ? nlohmann::json(call.target->InstanceId()) : nlohmann::json(nullptr);
        if (call.targetType) c["component"] = call.targetType->FullName();
        if (call.operation) c["call"] = call.operation->name;
        out.push_back(std::move(c));
    }
}

}  // namespace lantern
