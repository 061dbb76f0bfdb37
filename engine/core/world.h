#pragma once
// The world: every scene object, the loaded scenes, the clocks, and the frame.
//
// One frame (World::Step):
//   1. Input: systems' BeginFrame.
//   2. OnStart for components not started yet; then the physics steps due on the fixed clock
//      (0.02 s of scaled time each): OnFixedUpdate of every component, then the systems'
//      PhysicsStep (which step physics and deliver trigger and collision reports).
//   3. OnStart for components not started yet (those created in step 2); OnUpdate; the
//      systems' AfterUpdate.
//   4. Delayed calls that are due, then timed routines that are due.
//   5. OnLateUpdate.
//   6. Systems' EndFrame; end-of-frame destruction; a pending scene load.
// Components added during a walk take part from the next walk; destruction always waits for
// step 6, so pointers taken during a frame stay valid until its end.
//
// Scene loads (single mode) happen in step 6: the old scenes' objects are destroyed (except
// those kept across loads), the unloaded notification fires, the new scene's objects are
// created (OnCreate/OnEnable for active ones), the systems' SceneCreated runs, then the loaded
// notification, and OnStart comes with the next frame. LoadSceneNow and FlushDestroyed are for
// outside the frame: asked for from a moment, they are refused with an error line and the work
// waits for step 6.

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lantern {

struct RoutineState;
struct DelayedCall;

/// Fills a new scene with its objects; false (after logging why) when it cannot be loaded.
using SceneSource = std::function<bool(World&, Scene&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects ----
    /// A new root object in the active scene (or in `scene`).
    GameObject& CreateObject(std::string name, Scene* scene = nullptr);
    /// A new object that belongs to no scene: a template's object, never active.
    GameObject& CreateTemplateObject(std::string name);
    /// Copies a template's whole tree (its components' fields included, references inside the
    /// tree pointing to the copies) into the active scene at a pose, optionally under a parent.
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    /// Copies with the original's own local pose.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Copies a tree as a new template: outside every scene, never active.
    GameObject& CopyTemplate(const GameObject& original);
    /// Destroys an object (with its children) or a single component at the end of the frame.
    /// The tree goes as it stands when its destruction begins: its OnDestroy moments cannot move
    /// objects out of it or into it (SetParent refuses with an error line).
    void Destroy(Object* target);
    /// Keeps a root object (it is made a root first) alive across scene loads.
    void KeepAcrossLoads(GameObject& object);

    // ---- finding (hierarchy order: loaded scenes in load order, then kept objects) ----
    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (RegisteredComponentClass<T>) {
            // Through the components' registered classes, without a dynamic_cast per component
            // (the save walk goes over every component of the level).
            const std::vector<Component*> found = ComponentsOfClass(TypeOf<T>(), includeInactive);
            out.reserve(found.size());
            for (Component* c : found) out.push_back(static_cast<T*>(c));
        } else {
            ForEachObject([&](GameObject& go) {
                if (!includeInactive && !go.ActiveInHierarchy()) return;
                for (const auto& c : go.Components()) {
                    if (auto* t = dynamic_cast<T*>(c.get())) {
                        if (includeInactive || c->IsEnabled() || !std::is_base_of_v<Component, T>)
                            out.push_back(t);
                    }
                }
            });
        }
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    /// Components whose registered type is (or derives from) `type`; without includeInactive,
    /// only enabled ones of active objects (as the template above).
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive) const;
    /// Visits every object of the loaded scenes in hierarchy order (inactive ones too).
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    /// The components whose class is `cls` or derives from it (its registered base chain, not
    /// its interfaces), in hierarchy order; without includeInactive, only enabled ones of active
    /// objects. What FindObjectsOfType<T> gives for a registered component class T. The list of
    /// a class is kept between calls until the hierarchy's structure changes (an object, a
    /// component or a scene comes or goes, a parent or sibling order changes), so asking every
    /// frame costs a pass over that class's components, not over the whole hierarchy.
    std::vector<Component*> ComponentsOfClass(const TypeInfo& cls, bool includeInactive) const;

    // ---- scenes ----
    void SetBuildList(std::vector<std::string> sceneNames) { m_buildList = std::move(sceneNames); }
    const std::vector<std::string>& BuildList() const { return m_buildList; }
    void SetSceneSource(SceneSource source) { m_sceneSource = std::move(source); }
    /// Asks for a single-mode load at the end of this frame. False if the name is unknown.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    /// Loads now (outside a frame): for start-up and tests. Asked for while moments run (in a
    /// frame, a load or a destruction), it is refused with an error line and the load waits for
    /// the end of the frame, as LoadScene.
    bool LoadSceneNow(const std::string& name);
    Scene* ActiveScene() const { return m_activeScene; }
    /// Loaded scenes in load order (the kept-objects scene excluded).
    std::vector<Scene*> LoadedScenes() const;
    Scene& KeptScene() { return *m_keptScene; }

    /// Raised after a scene's objects were destroyed.
    Event<Scene&> sceneUnloaded;
    /// Raised after a scene's objects were created, before their first frame.
    Event<Scene&> sceneLoaded;
    /// Raised with the scene's name when a load could not build the scene (no scene source, or
    /// the source failed); the world is then left without a loaded scene.
    Event<const std::string&> sceneLoadFailed;

    // ---- frame ----
    /// Runs one frame of `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Random& GetRandom() { return m_random; }

    // ---- layers ----
    /// Layer names by index (32); set from content/.
    void SetLayerNames(const std::array<std::string, 32>& names) { m_layerNames = names; }
    const std::string& LayerName(int layer) const { return m_layerNames.at(layer); }
    /// Index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;

    /// Counts changes of the hierarchy's structure: objects, components and scenes coming and
    /// going, parents and sibling orders changing (not poses, activation or enabling).
    std::uint64_t StructureCount() const { return m_structureCount; }

    /// Counts changes of object poses and layers (any transform, any SetLayer). Systems that
    /// mirror them (physics) compare it with the value they last saw to skip work.
    std::uint64_t ChangeCount() const { return m_changeCount; }

    // ---- systems ----
    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        m_systems.push_back(std::move(system));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : m_systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    /// Applies pending destruction now (end of frame; also for tests and tools). Asked for while
    /// moments run, it is refused with an error line: the destruction waits for the end of the
    /// frame.
    void FlushDestroyed();

    // ---- internals used by components ----
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopAllRoutines(Component& owner);
    void ScheduleCall(Component& owner, const std::string& operation, float delay, float rate);
    void CancelCalls(Component& owner, const std::string* operation);
    bool HasCall(const Component& owner, const std::string& operation) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(std::unique_ptr<GameObject> object);
    GameObject& CloneTree(const GameObject& original);
    void AddRoot(Scene& scene, GameObject& object, std::optional<std::size_t> index = {});
    void RemoveRoot(GameObject& object);
    void StructureChanged() { ++m_structureCount; }
    /// Every object of the loaded scenes and the kept ones, in hierarchy order; kept until the
    /// structure changes.
    const std::vector<GameObject*>& HierarchyOrder() const;
    void ComponentAdded(Component& component);
    void AddToMomentLists(Component& component);
    void QueueStart(Component& component);
    void DropRemoved();
    void UpdateActivation(GameObject& root);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void MarkForDestruction(GameObject& object);
    void PendingDestructionFollowsMove(GameObject& object);
    void DestroyTree(GameObject& object);
    void DeleteObject(GameObject& object);
    void RunStarts();
    /// Calls a per-frame moment on the live, started components of a list; components added
    /// meanwhile wait for the next walk.
    void RunMoment(const std::vector<Component*>& list, void (Component::*moment)());
    void RunDelayedCalls();
    void RunRoutines();
    void ResumeRoutine(RoutineState& state);
    /// Stops `owner`'s routine `id`, or every routine of `owner` for id 0.
    void StopRoutines(const Component& owner, RoutineId id);
    void DoPendingLoad();
    bool LoadSceneWhileIdle(const std::string& name);
    void RunFramePhases();
    void FlushDestroyedNow();
    void UnloadScenes();
    Scene& CreateScene(const std::string& name, int buildIndex);

    std::vector<std::unique_ptr<GameObject>> m_objects;  // owner of every object
    // Components by per-frame moment, in creation order (only classes that override it), and
    // those enabled but not started yet. Freed components are dropped from them at once.
    std::vector<Component*> m_fixedList, m_updateList, m_lateList;
    std::vector<Component*> m_pendingStart;
    std::vector<const Component*> m_removed;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded scenes, load order
    std::unique_ptr<Scene> m_keptScene;
    Scene* m_activeScene = nullptr;
    std::vector<std::string> m_buildList;
    SceneSource m_sceneSource;
    std::optional<std::string> m_pendingLoad;
    // Above zero while components' moments may run: in a frame, a load, a destruction pass.
    int m_runningMoments = 0;
    bool m_flushing = false;
    std::vector<Ref<Object>> m_pendingDestroy;  // weak: a scene unload may free them first
    std::vector<std::unique_ptr<System>> m_systems;
    std::vector<std::unique_ptr<RoutineState>> m_routines;
    std::vector<std::unique_ptr<DelayedCall>> m_calls;
    RoutineId m_nextRoutineId = 0;
    std::uint64_t m_nextCallOrder = 0;
    std::array<std::string, 32> m_layerNames;
    std::uint64_t m_changeCount = 0;
    std::uint64_t m_structureCount = 0;
    // ComponentsOfClass's lists (inactive and disabled components included), by class, with the
    // structure count they were made at.
    struct ClassList {
        std::uint64_t structure = 0;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<const TypeInfo*, ClassList> m_classLists;
    mutable std::vector<GameObject*> m_order;
    mutable std::uint64_t m_orderAt = 0;
    Time m_time;
    Random m_random;
};

}  // namespace lantern
