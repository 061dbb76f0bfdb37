// The scripting part of `stillhouse content check`. The loader already reports calls to
// unknown operations, arguments of the wrong kind and missing templates; this adds what only
// the scripting components' meaning tells:
//   - a call without "arg" to an operation that takes one, in an event of these components
//     (they all fire without an argument, so the call would get none);
//   - a SpawnPrefab without a template; a RandomEvent without events;
//   - a RandomSpawnItems without layouts, or with a layout count other than its hint manager's
//     variation count;
//   - a GenerateSpriteCode with fewer than two sprites or more than nine renderers;
//   - a KeyCodeEvent whose button is not in the input map; layers the layer changers need.
// Each problem names the file, the object's path and the component, as the loader does.

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/inspector_event.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/runtime/content_check.h"
#include "game/language/hint_manager.h"
#include "game/scripting/event_lists.h"
#include "game/scripting/event_moments.h"
#include "game/scripting/generate_sprite_code.h"
#include "game/scripting/health.h"
#include "game/scripting/object_looks.h"
#include "game/scripting/random_spawn_items.h"
#include "game/scripting/register_scripting.h"
#include "game/scripting/spawn_and_lifetime.h"

namespace Ferrowin {

namespace {

// Words for the "takes ..." part of the missing-argument message.
const char* KindText(lantern::ArgKind kind) {
    switch (kind) {
        case lantern::ArgKind::None:
            return "no argument";
        case lantern::ArgKind::Bool:
            return "true or false";
        case lantern::ArgKind::Int:
            return "a whole number";
        case lantern::ArgKind::Float:
            return "a number";
        case lantern::ArgKind::String:
            return "a text";
        case lantern::ArgKind::Object:
            return "an object";
    }
    // The switch has no default label, so compilers can warn when a new ArgKind lacks a case; this
    // return covers a value outside the enumerators.
    return "?";
}

/// Calls `visit` with every inspector event a scripting component holds, and where it sits.
using EventVisitor = std::function<void(const lantern::InspectorEvent&, const std::string& where)>;

// Finds the events through the type's field descriptions instead of naming each component class.
// It knows four kinds of holder: an event, a list of events, and lists of the three row types that
// contain one. A new row type with an event needs its own branch here, or its events are passed
// over silently.
void ForEachEvent(lantern::Component& component, const EventVisitor& visit) {
    const lantern::TypeInfo* type = component.GetTypeInfo();
    if (!type) return;
    // Casting to void* gives the start of the most derived object, which is what the field
    // addresses are worked out from; a base pointer need not have the same value.
    void* self = dynamic_cast<void*>(&component);
    const lantern::TypeInfo& eventType = lantern::TypeOf<lantern::InspectorEvent>();
    for (const lantern::FieldInfo& field : type->OwnFields()) {
        void* at = field.address(self);
        const std::string name = "field '" + field.name + "'";
        if (field.type == &eventType && field.shape == lantern::FieldShape::Value) {
            visit(*static_cast<lantern::InspectorEvent*>(at), name);
        } else if (field.type == &eventType && field.shape == lantern::FieldShape::List) {
            auto& list = *static_cast<std::vector<lantern::InspectorEvent>*>(at);
            for (std::size_t i = 0; i < list.size(); ++i)
                visit(list[i], fmt::format("{0} [{1}]", name, i));
        } else if (field.type == &lantern::TypeOf<EventListData>()) {
            // Row types are cast to a vector without a look at the field's shape, so components
            // have to hold them as lists. The third row of a field "rows" is reported as "field
            // 'rows' [2] 'events'", counting from 0.
            auto& rows = *static_cast<std::vector<EventListData>*>(at);
            for (std::size_t i = 0; i < rows.size(); ++i)
                visit(rows[i].events, fmt::format("{0} [{1}] 'events'", name, i));
        } else if (field.type == &lantern::TypeOf<EventsArrayEventsManager>()) {
            auto& rows = *static_cast<std::vector<EventsArrayEventsManager>*>(at);
            for (std::size_t i = 0; i < rows.size(); ++i)
                visit(rows[i].events, fmt::format("{0} [{1}] 'events'", name, i));
        } else if (field.type == &lantern::TypeOf<HealthEventData>()) {
            auto& rows = *static_cast<std::vector<HealthEventData>*>(at);
            for (std::size_t i = 0; i < rows.size(); ++i)
                visit(rows[i].HealthEvent(), fmt::format("{0} [{1}] 'healthEvent'", name, i));
        }
    }
}

/// A designer field of a component by name, as its C++ type (null when absent).
template <typename F>
F* FieldOf(lantern::Component& component, std::string_view name) {
    // The cast is unchecked: F has to be the exact type of the named field, since field.type is
    // not compared.
    const lantern::TypeInfo* type = component.GetTypeInfo();
    if (!type) return nullptr;
    for (const lantern::FieldInfo& field : type->OwnFields()) {
        if (field.name == name)
            return static_cast<F*>(field.address(dynamic_cast<void*>(&component)));
    }
    return nullptr;
}

// Walks the object trees of a checked file and appends a line to `problems` for each finding.
// CheckFile starts at the roots, Walk goes down and picks out the scripting components, and
// CheckComponent judges one of them. The checker has no data members, so files do not influence
// one another.
class ScriptingChecker final : public lantern::ContentChecker {
public:
    void CheckFile(const lantern::CheckedFile& file, std::vector<std::string>& problems) override {
        for (lantern::GameObject* root : file.roots) Walk(file, *root, "", problems);
    }

private:
    // Goes depth first, so an object's own problems come before those of its children.
    void Walk(const lantern::CheckedFile& file, lantern::GameObject& object,
              const std::string& parentPath, std::vector<std::string>& problems) {
        // A root has no parent path and so gets no leading slash; a handle below a door below a
        // root reads "Level/Door/Handle".
        const std::string path =
            parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
        for (const auto& component : object.Components()) {
            const lantern::TypeInfo* type = component->GetTypeInfo();
            // The library name alone is not enough, because the check is meant for the listed
            // scripting components; IsScripting narrows it to those.
            if (!type || type->Library() != "Ferrowin.Game" || !IsScripting(*type)) continue;
            const std::string where =
                fmt::format("{0}: object '{1}' component '{2}'", file.path, path, type->FullName());
            CheckComponent(file.world, *component, where, problems);
        }
        for (lantern::Transform* child : object.GetTransform().Children()) {
            Walk(file, child->GetGameObject(), path, problems);
        }
    }

    // The list is built at the first call and kept. Types are compared by address, which relies on
    // GetTypeInfo and TypeOf giving the same object for a class.
    static bool IsScripting(const lantern::TypeInfo& type) {
        static const std::vector<const lantern::TypeInfo*> own = ScriptingComponentTypes();
        return std::find(own.begin(), own.end(), &type) != own.end();
    }

    // Works in two parts: the calls in the component's events are checked whatever its class, then
    // the chain of casts picks at most one class-specific check.
    void CheckComponent(lantern::World& world, lantern::Component& component,
                        const std::string& where, std::vector<std::string>& problems) {
        ForEachEvent(component, [&](const lantern::InspectorEvent& event,
                                    const std::string& field) {
            const auto& calls = event.Calls();
            for (std::size_t i = 0; i < calls.size(); ++i) {
                const lantern::PersistentCall& call = calls[i];
                // Leaves out calls that already carry a problem, so the same call is not reported
                // twice, and calls with no operation, whose argument kind cannot be known.
                if (!call.problem.empty() || !call.operation || call.hasArgument) continue;
                if (call.operation->arg == lantern::ArgKind::None) continue;
                // The call number counts from 0 within its event. A call without a target type is
                // still reported, with "?" in place of the class.
                problems.push_back(fmt::format(
                    "{0}: {1}: call {2}: {3}.{4} takes {5} and this event passes none (give it an \"arg\")",
                    where, field, i,
                    call.targetType ? call.targetType->FullName() : std::string("?"),
                    call.operation->name, KindText(call.operation->arg)));
            }
        });
        // Puts the file, object path and component in front, so the checks below state just what
        // is wrong.
        auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
        if (auto* spawn = dynamic_cast<SpawnPrefab*>(&component)) {
            // A path that names no template is the loader's to report.
            if (!spawn->prefab && spawn->prefab.path.empty()) report("no prefab to copy");
        } else if (auto* random = dynamic_cast<RandomEvent*>(&component)) {
            if (random->ListEvents.empty())
                report("ListEvents is empty: there is nothing to choose");
        } else if (auto* layouts = dynamic_cast<RandomSpawnItems*>(&component)) {
            const HintManager* hints = layouts->scriptHintManager.Get();
            // An empty list gets its own message and skips the comparison, so it yields one line
            // even if the hint manager has variations. Without a hint manager there is nothing to
            // compare with.
            if (layouts->Variations.empty()) {
                report("Variations is empty: there is no layout to choose");
            } else if (hints && hints->Variations.size() != layouts->Variations.size()) {
                report(fmt::format(
                    "{0} layouts but the hint manager '{1}' has {2} variations (one layout per "
                    "variation, in the same order)",
                    layouts->Variations.size(), hints->GetGameObject().Name(),
                    hints->Variations.size()));
            }
        } else if (auto* code = dynamic_cast<GenerateSpriteCode*>(&component)) {
            // This test and the next are independent, so one component can yield both lines: a
            // single sprite is reported and two pass, whatever the number of renderers.
            if (code->spriteArray.size() < 2) {
                report(fmt::format("spriteArray has {0} sprites; digits 1-9 need at least two",
                                   code->spriteArray.size()));
            }
            if (code->renderArray.size() >
                static_cast<std::size_t>(GenerateSpriteCode::kMaxDigits)) {
                report(fmt::format("renderArray has {0} renderers; a code holds at most {1} digits",
                                   code->renderArray.size(), GenerateSpriteCode::kMaxDigits));
            }
        } else if (dynamic_cast<KeyCodeEvent*>(&component)) {
            // Read by field name, so the string has to follow a rename of the field: if it is not
            // found, or the world has no input system, the button goes unchecked without a
            // message.
            const std::string* button = FieldOf<std::string>(component, "keyMapping");
            const lantern::InputSystem* input = lantern::InputSystem::Of(world);
            if (button && input && !input->Map().FindButton(*button)) {
                report(fmt::format("keyMapping \"{0}\" is not a button of the input map", *button));
            }
        } else if (dynamic_cast<ChangeLayerOnEnable*>(&component) ||
                   dynamic_cast<ChangeLayerOnStart*>(&component)) {
            // The two classes differ in the first layer they set and share "Default" as the
            // second. Both names are looked up, so a project lacking both gets two lines. Layer 0
            // is valid; a negative number means not found.
            const char* layer = dynamic_cast<ChangeLayerOnEnable*>(&component) ? "Items" : "Water";
            for (const char* needed : {layer, "Default"}) {
                if (world.NameToLayer(needed) < 0)
                    report(fmt::format("the project has no layer \"{0}\"", needed));
            }
        }
    }
};

}  // namespace

void RegisterScriptingContentChecks() {
    // The flag keeps a second call from adding another checker, which would report every problem
    // twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Hands over a factory, so checkers are created when the content check asks for them and not
    // at registration.
    lantern::AddContentChecker([] { return std::make_unique<ScriptingChecker>(); });
}

}  // namespace Ferrowin
