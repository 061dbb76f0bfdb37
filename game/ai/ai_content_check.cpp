// The pursuer's part of `stillhouse content check` (declared in register_ai.h): what a scene or
// template shows without running — the same problems StartAILogic refuses at run time, and
// difficulty names that no speed set holds.

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/inspector_event.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/runtime/content_check.h"
#include "game/ai/ai_logic.h"
#include "game/ai/ai_make_noise.h"
#include "game/ai/ai_movement_speed.h"
#include "game/ai/drop_down_difficult.h"
#include "game/ai/register_ai.h"

namespace Ferrowin {

namespace {

// Depth first, each object before its children, so problems come out in hierarchy order. The
// object passed in is visited too.
void WalkObjects(lantern::GameObject& object,
                 const std::function<void(lantern::GameObject&)>& visit) {
    visit(object);
    for (lantern::Transform* child : object.GetTransform().Children())
        WalkObjects(child->GetGameObject(), visit);
}

// The comparison is exact, including case, and a component with an empty `difficulty` list has no
// set at all.
bool HasSet(const AIMovementSpeed& speed, const std::string& name) {
    return std::any_of(speed.difficulty.begin(), speed.difficulty.end(),
                       [&](const SpeedPatametrs& row) { return row._name == name; });
}

/// Every inspector event held directly in a component's registered fields.
void ForEachEvent(lantern::Component& component,
                  const std::function<void(lantern::InspectorEvent&)>& visit) {
    // Type descriptions are compared by address, so a field matches only if its type is
    // InspectorEvent itself.
    const lantern::TypeInfo* eventType = lantern::FieldTraits<lantern::InspectorEvent>::Type();
    // The cast to void* yields the address of the complete object, which is where the accessors of
    // its most derived type start. The Component part may lie at another address when a class has
    // several bases, as AIFieldOfView has.
    void* self = dynamic_cast<void*>(&component);
    // OwnFields holds one class level only, so the walk climbs to the bases to reach inherited
    // events as well.
    for (const lantern::TypeInfo* k = component.GetTypeInfo(); k; k = k->Base()) {
        for (const lantern::FieldInfo& field : k->OwnFields()) {
            // Only a single event held by value can be cast below. A list of events has another
            // shape, and a field without an address accessor can't be reached.
            if (field.type == eventType && field.shape == lantern::FieldShape::Value &&
                field.address)
                visit(*static_cast<lantern::InspectorEvent*>(field.address(self)));
        }
        // The pointer moves together with the type: the fields of the next class up expect the
        // address of that base part, not of the derived object.
        self = k->ToBase(self);
    }
}

// Checks one file at a time and keeps no state between files. CheckFile gathers the facts that
// concern the whole file, then hands each object's components to the helpers below, which append
// readable lines to `problems`.
class AIChecker final : public lantern::ContentChecker {
public:
    // Walks the roots twice: once to learn whether a player exists, once to check. Problems are
    // only appended, so entries already in the list stay.
    void CheckFile(const lantern::CheckedFile& file, std::vector<std::string>& problems) override {
        const auto* nav = file.world.GetSystem<lantern::NavMeshSystem>();
        const lantern::NavMesh* mesh = nav ? nav->Mesh() : nullptr;
        // rfind from position 0 can match only at the start, which makes this a prefix test:
        // "scenes/house" passes, "templates/scenes/x" does not.
        const bool isScene = file.path.rfind("scenes/", 0) == 0;
        bool hasPlayer = false;
        // This pass has to finish before any check, because the player may stand under a later
        // root than the pursuer. Otherwise the result would depend on the order of the roots.
        for (lantern::GameObject* root : file.roots) {
            WalkObjects(*root, [&](lantern::GameObject& o) {
                hasPlayer = hasPlayer || o.Tag() == "Player";
            });
        }
        for (lantern::GameObject* root : file.roots) {
            WalkObjects(*root, [&](lantern::GameObject& object) {
                const std::string where = fmt::format("{0}: '{1}'", file.path, object.Name());
                for (const auto& c : object.Components()) {
                    if (auto* logic = dynamic_cast<AILogic*>(c.get()))
                        CheckLogic(*logic, where, isScene, hasPlayer, mesh, problems);
                    if (auto* menu = dynamic_cast<DropDownDifficult*>(c.get())) {
                        if (const AIMovementSpeed* speed = menu->MovementSpeed()) {
                            // Each name the menu offers needs a speed set, and each one missing
                            // gets its own line, so a single menu can give several problems.
                            for (const char* name : DropDownDifficult::kNames) {
                                if (!HasSet(*speed, name))
                                    problems.push_back(
                                        fmt::format("{0}: DropDownDifficult: the speed sets of "
                                                    "'{1}' have no \"{2}\"",
                                                    where, speed->GetGameObject().Name(), name));
                            }
                        } else {
                            problems.push_back(fmt::format(
                                "{0}: DropDownDifficult: scriptAIMovementSpeed is not set", where));
                        }
                    }
                    if (auto* noise = dynamic_cast<AIMakeNoise*>(c.get());
                        noise && !noise->PointNoise())
                        problems.push_back(
                            fmt::format("{0}: AIMakeNoise: pointNoise is not set", where));
                    // Events are searched in every component, not just the pursuer's own, since
                    // any object's event can target an AIMovementSpeed.
                    ForEachEvent(*c, [&](lantern::InspectorEvent& event) {
                        CheckSpeedCalls(event, where, problems);
                    });
                }
            });
        }
    }

private:
    // Missing partners and unset list entries are reported for scenes and templates alike. What
    // the surrounding scene can still supply, namely the player, the route and the mesh, is
    // demanded only when `isScene` is true.
    static void CheckLogic(const AILogic& logic, const std::string& where, bool isScene,
                           bool hasPlayer, const lantern::NavMesh* mesh,
                           std::vector<std::string>& problems) {
        auto problem = [&](const std::string& what) {
            problems.push_back(fmt::format("{0}: AILogic: {1}", where, what));
        };
        // Asks the object for the component instead of reading `navMeshAgent`, because that field
        // is filled in AILogic::OnStart, which has not run on content that is only loaded.
        if (!logic.GetComponent<lantern::NavMeshAgent>()) problem("no NavMeshAgent on the object");
        if (!logic.scriptFieldOfView) problem("scriptFieldOfView is not set");
        if (!logic.scriptMovementSpeed) problem("scriptMovementSpeed is not set");
        // An empty `playerTarget` is fine while some object carries the tag, because OnStart then
        // finds the player by it.
        if (isScene && !logic.playerTarget && !hasPlayer)
            problem("playerTarget is not set and no object is tagged \"Player\"");
        // A template leaves the route to the scene that places it.
        auto points = [&](const std::vector<lantern::Ref<lantern::Transform>>& list,
                          const char* field) {
            if (list.empty() && isScene) problem(fmt::format("{0} is empty", field));
            for (std::size_t i = 0; i < list.size(); ++i) {
                const lantern::Transform* point = list[i].Get();
                // An unset entry is a problem even in a template: the list was filled there, and
                // AILogic::Validate refuses to start on such an entry.
                if (!point) {
                    problem(fmt::format("{0}[{1}] is not set", field, i));
                } else if (isScene && mesh && !mesh->SamplePosition(point->Position(), 1.0f)) {
                    const lantern::Vector3 p = point->Position();
                    problem(fmt::format(
                        "{0}[{1}] '{2}' at ({3:.2f}, {4:.2f}, {5:.2f}) is off the navigation mesh",
                        field, i, point->GetGameObject().Name(), p.x, p.y, p.z));
                }
            }
        };
        points(logic.wayPoints, "wayPoints");
        points(logic.spawnPoints, "spawnPoints");
        // One line covers a missing mesh. The point test above is skipped without a mesh, so the
        // points don't each add a problem of their own.
        if (isScene && !mesh) problem("the scene has no navigation mesh");
    }

    // Finds calls that pass a fixed difficulty name to a speed component lacking that set. A call
    // without a stored argument is passed over, since its name isn't known from the content.
    static void CheckSpeedCalls(lantern::InspectorEvent& event, const std::string& where,
                                std::vector<std::string>& problems) {
        for (const lantern::PersistentCall& call : event.Calls()) {
            if (!call.operation || call.operation->name != "SetSpeedsByName" || !call.hasArgument)
                continue;
            // Both casts give null on a mismatch, so a target of another type, or an argument that
            // isn't a string, is skipped rather than reported.
            const auto* speed = dynamic_cast<const AIMovementSpeed*>(call.target.Get());
            const auto* name = std::get_if<std::string>(&call.argument);
            if (speed && name && !HasSet(*speed, *name))
                problems.push_back(fmt::format(
                    "{0}: calls SetSpeedsByName(\"{1}\") but '{2}' has no such speed set", where,
                    *name, speed->GetGameObject().Name()));
        }
    }
};

}  // namespace

void RegisterAIContentChecks() {
    // The flag lives as long as the program, so calling this again adds no second checker and no
    // problem is listed twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    lantern::AddContentChecker([] { return std::make_unique<AIChecker>(); });
}

}  // namespace Ferrowin
