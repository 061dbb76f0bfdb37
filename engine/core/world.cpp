// The world: object table, activation, destruction, scenes, the frame, routines, delayed calls.
//
// Sections:
//   objects and activation
//   destruction
//   finding
//   scenes
//   the frame
//   timed routines
//   delayed calls

#include "engine/core/world.h"

#include "engine/core/host_world.h"
#include "engine/core/log.h"
#include "engine/core/routine_state.h"
#include "engine/core/type_of.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace lantern {

namespace {

/// Calls `visit(Transform&)` on `root` and on everything below it, in hierarchy order (a parent
/// before its children, children in order). A transform's children are read after its visit;
/// walks whose visits may change the tree elsewhere take a snapshot with this first.
template <typename Visit>
void ForEachInTree(Transform& root, Visit&& visit) {
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        visit(*t);
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

/// Ends a routine's frames: innermost first, and a child started but not yet run.
void DestroyFrames(RoutineState& state) {
    for (auto it = state.stack.rbegin(); it != state.stack.rend(); ++it) it->destroy();
    state.stack.clear();
    if (state.pendingChild) {
        state.pendingChild.destroy();
        state.pendingChild = {};
    }
}

}  // namespace

World::World() : m_keptScene(std::make_unique<Scene>("KeptAcrossLoads", -1)) {
    m_keptScene->m_loaded = true;
    m_layerNames[0] = "Default";
}

World::~World() {
    HostWorld::Release(*this);
    // Tear down without moments: the world is going away, nothing may run any more.
    for (auto& state : m_routines) DestroyFrames(*state);
    m_routines.clear();
    m_calls.clear();
    for (auto& o : m_objects) {
        if (o) o->EndLife();
    }
    m_objects.clear();
}

// ======================================================================== objects and activation

void World::Register(std::unique_ptr<GameObject> object) {
    object->m_slot = m_objects.size();
    m_objects.push_back(std::move(object));
}

GameObject& World::CreateObject(std::string name, Scene* scene) {
    if (!scene) scene = m_activeScene ? m_activeScene : m_keptScene.get();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    Register(std::move(object));
    ref.m_scene = scene;
    AddRoot(*scene, ref);
    UpdateActivation(ref);
    return ref;
}

GameObject& World::CreateTemplateObject(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    Register(std::move(object));
    return ref;
}

void World::AddRoot(Scene& scene, GameObject& object, std::optional<std::size_t> index) {
    StructureChanged();
    auto& roots = scene.m_roots;
    if (index && *index < roots.size()) {
        roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(*index), &object);
    } else {
        roots.push_back(&object);
    }
    object.m_scene = &scene;
}

void World::RemoveRoot(GameObject& object) {
    if (!object.m_scene) return;
    StructureChanged();
    auto& roots = object.m_scene->m_roots;
    auto it = std::find(roots.begin(), roots.end(), &object);
    if (it != roots.end()) roots.erase(it);
}

void World::AddToMomentLists(Component& component) {
    // A component made while others are being freed (in an OnDestroy) may take the memory of
    // one of them: the freed ones must leave the lists before it joins them.
    DropRemoved();
    if (dynamic_cast<Transform*>(&component)) return;
    const TypeInfo* type = component.GetTypeInfo();
    // A class without its own registration inherits its base's type: assume every moment.
    const unsigned moments = type && type->CppType() == std::type_index(typeid(component))
                                 ? type->Moments()
                                 : TypeInfo::kAllMoments;
    if (moments & TypeInfo::kFixedUpdate) m_fixedList.push_back(&component);
    if (moments & TypeInfo::kUpdate) m_updateList.push_back(&component);
    if (moments & TypeInfo::kLateUpdate) m_lateList.push_back(&component);
}

void World::ComponentAdded(Component& component) {
    AddToMomentLists(component);
    if (component.m_gameObject->ActiveInHierarchy()) ActivateComponent(component);
}

void World::QueueStart(Component& component) {
    if (!component.m_started) m_pendingStart.push_back(&component);
}

void World::DropRemoved() {
    if (m_removed.empty()) return;
    std::sort(m_removed.begin(), m_removed.end());
    auto gone = [this](const Component* c) {
        return std::binary_search(m_removed.begin(), m_removed.end(), c);
    };
    std::erase_if(m_fixedList, gone);
    std::erase_if(m_updateList, gone);
    std::erase_if(m_lateList, gone);
    std::erase_if(m_pendingStart, gone);
    m_removed.clear();
}

void World::ActivateComponent(Component& c) {
    if (c.m_destroyed) return;
    if (!c.m_created) {
        c.m_created = true;
        c.OnCreate();
    }
    if (c.m_enabled && !c.m_live && !c.m_destroyed && c.m_gameObject->ActiveInHierarchy()) {
        c.m_live = true;
        QueueStart(c);
        c.OnEnable();
    }
}

void World::DeactivateComponent(Component& c) {
    if (c.m_live) {
        c.m_live = false;
        c.OnDisable();
    }
    StopRoutines(c, 0);
}

void World::UpdateActivation(GameObject& root) {
    // Walk a snapshot in hierarchy order: moments may change the tree, which must not break
    // the walk; each object's state is recomputed from its parent when it is reached.
    std::vector<Ref<GameObject>> order;
    ForEachInTree(root.GetTransform(),
                  [&](Transform& t) { order.emplace_back(&t.GetGameObject()); });
    for (auto& ref : order) {
        GameObject* go = ref.Get();
        if (!go) continue;
        Transform* parent = go->GetTransform().Parent();
        const bool parentActive = parent ? parent->GetGameObject().m_activeInHierarchy
                                         : (go->m_scene && go->m_scene->m_loaded);
        const bool active = go->m_activeSelf && parentActive;
        if (active == go->m_activeInHierarchy) continue;
        go->m_activeInHierarchy = active;
        // Index loop: components added by a moment are handled by Attach itself.
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component& c = *go->m_components[i];
            if (!ref) break;
            if (active) {
                if (!go->m_activeInHierarchy) break;
                ActivateComponent(c);
            } else {
                if (go->m_activeInHierarchy) break;
                DeactivateComponent(c);
            }
        }
    }
}

void World::KeepAcrossLoads(GameObject& object) {
    if (object.GetTransform().Parent()) object.GetTransform().SetParent(nullptr, true);
    if (object.m_scene == m_keptScene.get()) return;
    RemoveRoot(object);
    ForEachInTree(object.GetTransform(),
                  [&](Transform& t) { t.GetGameObject().m_scene = m_keptScene.get(); });
    AddRoot(*m_keptScene, object);
}

namespace {
/// Maps each object and component of a template tree to its copy.
class TreeCloneContext final : public CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* source) const override {
        auto it = map.find(source);
        return it == map.end() ? source : it->second;
    }
};
}  // namespace

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    const Transform& t = original.GetTransform();
    GameObject& copy = Instantiate(original, t.LocalPosition(), t.LocalRotation(), parent);
    if (parent) {
        copy.GetTransform().SetLocalPosition(t.LocalPosition());
        copy.GetTransform().SetLocalRotation(t.LocalRotation());
    }
    return copy;
}

GameObject& World::CloneTree(const GameObject& original) {
    // The copy is built outside any scene, so no moment runs before every field is in place.
    TreeCloneContext ctx;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    std::function<GameObject&(const GameObject&, GameObject*)> copyTree =
        [&](const GameObject& src, GameObject* dstParent) -> GameObject& {
        GameObject& dst = CreateTemplateObject(src.Name());
        dst.m_tag = src.m_tag;
        dst.m_layer = src.m_layer;
        dst.m_activeSelf = src.m_activeSelf;
        Transform& dt = dst.GetTransform();
        const Transform& st = src.GetTransform();
        dt.CopyLocalPose(st);
        if (dstParent) dt.Link(dstParent->GetTransform());
        ctx.map[&src] = &dst;
        ctx.map[src.m_transform] = dst.m_transform;
        for (std::size_t i = 1; i < src.m_components.size(); ++i) {
            const Component& sc = *src.m_components[i];
            const TypeInfo* type = sc.GetTypeInfo();
            if (!type || !type->CanCreate()) {
                Log::Error(
                    "[World.Instantiate] Component of '{0}' cannot be copied: its class is not registered",
                    src.Name());
                continue;
            }
            auto* dc = static_cast<Component*>(type->CreateRaw());
            dc->m_enabled = sc.m_enabled;
            dc->m_gameObject = &dst;
            dst.m_components.emplace_back(dc);
            StructureChanged();
            ctx.map[&sc] = dc;
        }
        pairs.emplace_back(&src, &dst);
        for (Transform* child : st.Children()) copyTree(child->GetGameObject(), &dst);
        return dst;
    };
    GameObject& root = copyTree(original, nullptr);
    for (auto& [src, dst] : pairs) {
        std::size_t d = 1;
        for (std::size_t i = 1; i < src->m_components.size() && d < dst->m_components.size(); ++i) {
            const Component& sc = *src->m_components[i];
            const TypeInfo* type = sc.GetTypeInfo();
            if (!type || !type->CanCreate()) continue;
            Component& dc = *dst->m_components[d++];
            // Fields of the most derived class and its bases, pointers adjusted per class.
            type->CopyFields(dynamic_cast<void*>(&dc), dynamic_cast<const void*>(&sc), ctx);
        }
        // Registered for the frame in tree order (they stay idle while not in a scene).
        for (std::size_t i = 1; i < dst->m_components.size(); ++i) {
            AddToMomentLists(*dst->m_components[i]);
        }
    }
    root.GetTransform().MarkTreeDirty();
    return root;
}

GameObject& World::CopyTemplate(const GameObject& original) { return CloneTree(original); }

GameObject& World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    GameObject& root = CloneTree(original);
    Transform& rt = root.GetTransform();
    Scene* scene = parent ? parent->GetGameObject().m_scene
                          : (m_activeScene ? m_activeScene : m_keptScene.get());
    ForEachInTree(rt, [&](Transform& t) { t.GetGameObject().m_scene = scene; });
    if (parent) {
        rt.Link(*parent);
        rt.MarkTreeDirty();
        rt.SetPosition(position);
        rt.SetRotation(rotation);
    } else {
        if (scene) AddRoot(*scene, root);
        rt.PlaceLocally(position, rotation);
    }
    UpdateActivation(root);
    return root;
}

// ======================================================================== destruction

void World::Destroy(Object* target) {
    if (!target || !target->IsAlive() || target->m_destroyPending) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        MarkForDestruction(*go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error(
                "[World.Destroy] A transform cannot be destroyed on its own; destroy '{0}' instead",
                c->GetGameObject().Name());
            return;
        }
        c->m_destroyPending = true;
    } else {
        return;
    }
    m_pendingDestroy.emplace_back(target);
}

void World::MarkForDestruction(GameObject& object) {
    object.m_destroyPending = true;
    for (auto& c : object.m_components) c->m_destroyPending = true;
    for (Transform* child : object.GetTransform().Children())
        MarkForDestruction(child->GetGameObject());
}

namespace {

// Marks the world as running moments for as long as it lives.
class RunningMoments {
public:
    explicit RunningMoments(int& depth) : m_depth(depth) { ++m_depth; }
    ~RunningMoments() { --m_depth; }
    RunningMoments(const RunningMoments&) = delete;
    RunningMoments& operator=(const RunningMoments&) = delete;

private:
    int& m_depth;
};

}  // namespace

void World::FlushDestroyed() {
    if (m_runningMoments > 0) {
        Log::Error(
            "[World.FlushDestroyed] Asked for while moments run; the destruction waits for "
            "the end of the frame");
        return;
    }
    FlushDestroyedNow();
}

void World::FlushDestroyedNow() {
    // A pass already under way picks up what its moments ask for.
    if (m_flushing) return;
    m_flushing = true;
    RunningMoments running(m_runningMoments);
    // Moments may ask for more destruction; keep going until nothing is pending.
    while (!m_pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(m_pendingDestroy);
        for (auto& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;  // went with an ancestor, or with its scene
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyTree(*go);
            } else if (auto* c = static_cast<Component*>(target)) {
                DeactivateComponent(*c);
                if (c->m_created && !c->m_destroyed) {
                    c->m_destroyed = true;
                    c->OnDestroy();
                }
                CancelCalls(*c, nullptr);
                GameObject& owner = c->GetGameObject();
                auto& list = owner.m_components;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->get() == c) {
                        m_removed.push_back(c);
                        c->EndLife();
                        list.erase(it);
                        StructureChanged();
                        break;
                    }
                }
            }
        }
    }
    DropRemoved();
    m_flushing = false;
}

// Destruction asked for but not yet done takes a tree as it stands at the end of the frame: an
// object moved under a dying parent goes with it, one moved out from under it is spared (unless
// it or something in it was asked for itself).
void World::PendingDestructionFollowsMove(GameObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    if (parent && parent->GetGameObject().m_destroyPending) {
        if (!object.m_destroyPending) MarkForDestruction(object);
        return;
    }
    if (!object.m_destroyPending) return;
    ForEachInTree(object.GetTransform(), [](Transform& t) {
        GameObject& go = t.GetGameObject();
        go.m_destroyPending = false;
        for (auto& c : go.m_components) c->m_destroyPending = false;
    });
    for (const Ref<Object>& ref : m_pendingDestroy) {
        Object* target = ref.Get();
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (go->GetTransform().IsChildOf(object.GetTransform())) MarkForDestruction(*go);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (c->GetGameObject().GetTransform().IsChildOf(object.GetTransform()))
                c->m_destroyPending = true;
        }
    }
}

void World::DestroyTree(GameObject& object) {
    // Hierarchy order: every OnDisable of the tree, then every OnDestroy, then the memory.
    std::vector<GameObject*> order;
    ForEachInTree(object.GetTransform(),
                  [&](Transform& t) { order.push_back(&t.GetGameObject()); });
    for (GameObject* go : order) {
        go->m_destroyPending = true;
        go->m_tearingDown = true;
        for (auto& c : go->m_components) {
            c->m_destroyPending = true;
            DeactivateComponent(*c);
        }
        go->m_activeInHierarchy = false;
    }
    for (GameObject* go : order) {
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component& c = *go->m_components[i];
            if (c.m_created && !c.m_destroyed) {
                c.m_destroyed = true;
                c.OnDestroy();
            }
            CancelCalls(c, nullptr);
        }
    }
    // Detach the tree's root, then free every object of it.
    Transform& rootT = object.GetTransform();
    if (rootT.Parent()) {
        rootT.Unlink();
    } else {
        RemoveRoot(object);
    }
    for (GameObject* go : order) {
        for (auto& c : go->m_components) c->EndLife();
        go->EndLife();
    }
    for (GameObject* go : order) DeleteObject(*go);
}

void World::DeleteObject(GameObject& object) {
    StructureChanged();
    // The transform too: it waits in the start queue like any component activated with it.
    for (std::size_t i = 0; i < object.m_components.size(); ++i)
        m_removed.push_back(object.m_components[i].get());
    const std::size_t slot = object.m_slot;
    assert(m_objects[slot].get() == &object);
    if (slot + 1 != m_objects.size()) {
        m_objects[slot] = std::move(m_objects.back());
        m_objects[slot]->m_slot = slot;
    }
    std::unique_ptr<GameObject> doomed = std::move(m_objects.back());
    m_objects.pop_back();
}

// ======================================================================== finding

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    auto walk = [&](const Scene& scene) {
        // The roots as they stand when the scene's walk begins.
        const std::vector<GameObject*> roots = scene.m_roots;
        for (GameObject* root : roots) {
            ForEachInTree(root->GetTransform(), [&](Transform& t) { visit(t.GetGameObject()); });
        }
    };
    for (const auto& scene : m_scenes) walk(*scene);
    walk(*m_keptScene);
}

const std::vector<GameObject*>& World::HierarchyOrder() const {
    if (m_orderAt != m_structureCount + 1) {
        // (+1: the first call never matches.)
        m_order.clear();
        auto walk = [&](const Scene& scene) {
            for (GameObject* root : scene.m_roots) {
                ForEachInTree(root->GetTransform(),
                              [&](Transform& t) { m_order.push_back(&t.GetGameObject()); });
            }
        };
        for (const auto& scene : m_scenes) walk(*scene);
        walk(*m_keptScene);
        m_orderAt = m_structureCount + 1;
    }
    return m_order;
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* go : HierarchyOrder()) {
        if (go->ActiveInHierarchy() && go->Name() == name) return go;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* go : HierarchyOrder()) {
        if (go->ActiveInHierarchy() && go->Tag() == tag) return go;
    }
    return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* go : HierarchyOrder()) {
        if (go->ActiveInHierarchy() && go->Tag() == tag) out.push_back(go);
    }
    return out;
}

std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (GameObject* go : HierarchyOrder()) {
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        for (const auto& c : go->Components()) {
            const TypeInfo* t = c->GetTypeInfo();
            if (t && t->IsA(type) && (includeInactive || c->IsEnabled())) out.push_back(c.get());
        }
    }
    return out;
}

std::vector<Component*> World::ComponentsOfClass(const TypeInfo& cls, bool includeInactive) const {
    ClassList& list = m_classLists[&cls];
    if (list.structure != m_structureCount + 1) {
        // (+1: a fresh entry's 0 never matches.)
        list.components.clear();
        auto derives = [&cls](const TypeInfo* t) {
            for (; t; t = t->Base()) {
                if (t == &cls) return true;
            }
            return false;
        };
        for (GameObject* go : HierarchyOrder()) {
            for (const auto& c : go->Components()) {
                if (derives(c->GetTypeInfo())) list.components.push_back(c.get());
            }
        }
        list.structure = m_structureCount + 1;
    }
    if (includeInactive) return list.components;
    std::vector<Component*> out;
    out.reserve(list.components.size());
    for (Component* c : list.components) {
        if (c->GetGameObject().ActiveInHierarchy() && c->IsEnabled()) out.push_back(c);
    }
    return out;
}

int World::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
        if (!m_layerNames[static_cast<std::size_t>(i)].empty() &&
            m_layerNames[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

// ======================================================================== scenes

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) out.push_back(s.get());
    return out;
}

bool World::LoadScene(const std::string& name) {
    if (std::find(m_buildList.begin(), m_buildList.end(), name) == m_buildList.end()) {
        Log::Error("[World.LoadScene] Scene '{0}' is not in the build list", name);
        return false;
    }
    m_pendingLoad = name;
    return true;
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= m_buildList.size()) {
        Log::Error("[World.LoadScene] Build index {0} is outside the build list of {1} scenes",
                   buildIndex, m_buildList.size());
        return false;
    }
    m_pendingLoad = m_buildList[static_cast<std::size_t>(buildIndex)];
    return true;
}

Scene& World::CreateScene(const std::string& name, int buildIndex) {
    StructureChanged();
    m_scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    return *m_scenes.back();
}

void World::UnloadScenes() {
    StructureChanged();
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(m_scenes);
    m_activeScene = nullptr;
    for (auto& scene : old) {
        // Put the scene back while its objects go, so finds inside OnDestroy still see them.
        // Objects created by moments meanwhile land in this scene and go with it.
        m_scenes.push_back(std::move(scene));
        StructureChanged();
        Scene& s = *m_scenes.back();
        m_activeScene = &s;
        while (!s.m_roots.empty()) DestroyTree(*s.m_roots.front());
        m_activeScene = nullptr;
        s.m_loaded = false;
        sceneUnloaded.Raise(s);
        scene = std::move(m_scenes.back());
        m_scenes.pop_back();
        StructureChanged();
    }
    FlushDestroyedNow();
}

bool World::LoadSceneNow(const std::string& name) {
    if (m_runningMoments > 0) {
        Log::Error(
            "[World.LoadSceneNow] '{0}' asked for while moments run; it loads at the end of "
            "the frame",
            name);
        return LoadScene(name);
    }
    return LoadSceneWhileIdle(name);
}

bool World::LoadSceneWhileIdle(const std::string& name) {
    RunningMoments running(m_runningMoments);
    auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
    const int index = it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
    if (!m_sceneSource) {
        Log::Error("[World.LoadScene] No scene source is set; cannot load '{0}'", name);
        sceneLoadFailed.Raise(name);
        return false;
    }
    UnloadScenes();
    Scene& scene = CreateScene(name, index);
    m_activeScene = &scene;
    if (!m_sceneSource(*this, scene)) {
        // Whatever was built is dropped; the world stays without a loaded scene.
        while (!scene.m_roots.empty()) DestroyTree(*scene.m_roots.front());
        m_scenes.pop_back();
        StructureChanged();
        m_activeScene = nullptr;
        FlushDestroyedNow();
        sceneLoadFailed.Raise(name);
        return false;
    }
    scene.m_loaded = true;
    const std::vector<GameObject*> roots = scene.m_roots;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs) {
        if (GameObject* go = r.Get()) UpdateActivation(*go);
    }
    for (auto& s : m_systems) s->SceneCreated(*this, scene);
    sceneLoaded.Raise(scene);
    return true;
}

void World::DoPendingLoad() {
    if (!m_pendingLoad) return;
    std::string name = std::move(*m_pendingLoad);
    m_pendingLoad.reset();
    LoadSceneWhileIdle(name);
}

// ======================================================================== the frame

void World::RunStarts() {
    // In creation order (instance ids grow with creation); those enabled by an OnStart start
    // in the same pass. A component disabled before its start is queued again when enabled.
    while (!m_pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(m_pendingStart);
        std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->InstanceId() < b->InstanceId();
        });
        for (Component* c : batch) {
            if (c->m_live && !c->m_started && !c->m_destroyed) {
                c->m_started = true;
                c->OnStart();
            }
        }
    }
}

void World::RunMoment(const std::vector<Component*>& list, void (Component::*moment)()) {
    // Components live scattered on the heap; fetching a few ahead hides most of the misses.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(list[i + kAhead]);
        Component* c = list[i];
        if (c->m_live && c->m_started) (c->*moment)();
    }
}

void World::Step(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    Time& t = m_time;
    ++t.m_frameCount;
    t.m_unscaledDeltaTime = unscaledDelta;
    t.m_deltaTime = std::min(unscaledDelta, Time::kMaximumDeltaTime) * t.m_timeScale;
    t.m_gameTime += t.m_deltaTime;
    t.m_realTime += unscaledDelta;
    {
        RunningMoments running(m_runningMoments);
        RunFramePhases();
    }
    // Destruction and a pending load come after the moments of the frame: they run moments of
    // their own (OnDestroy, OnCreate, ...), during which another immediate load must wait.
    FlushDestroyedNow();
    DoPendingLoad();
}

void World::RunFramePhases() {
    Time& t = m_time;
    // 1. input
    for (auto& s : m_systems) s->BeginFrame(*this);

    // 2. physics steps
    RunStarts();
    t.m_fixedAccumulator += t.m_deltaTime;
    while (t.m_fixedDeltaTime > 0 && t.m_fixedAccumulator >= t.m_fixedDeltaTime - 1e-7) {
        t.m_fixedAccumulator -= t.m_fixedDeltaTime;
        t.m_fixedTime += t.m_fixedDeltaTime;
        t.m_inFixedStep = true;
        RunMoment(m_fixedList, &Component::OnFixedUpdate);
        for (auto& s : m_systems) s->PhysicsStep(*this, t.m_fixedDeltaTime);
        t.m_inFixedStep = false;
    }

    // 3. update
    RunStarts();
    RunMoment(m_updateList, &Component::OnUpdate);
    for (auto& s : m_systems) s->AfterUpdate(*this);

    // 4. delayed calls, routines
    RunDelayedCalls();
    RunRoutines();

    // 5. late update
    RunMoment(m_lateList, &Component::OnLateUpdate);

    // 6. presentation (destruction and the scene load follow in Step)
    for (auto& s : m_systems) s->EndFrame(*this);
}

// ======================================================================== timed routines

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return 0;
    if (!owner.GetGameObject().ActiveInHierarchy() || owner.m_destroyed) {
        Log::Error("[Component.StartRoutine] Routine of '{0}' not started: the object is inactive",
                   owner.GetGameObject().Name());
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = ++m_nextRoutineId;
    state->world = this;
    state->owner = &owner;
    state->ownerRef.Reset(&owner);
    Routine::Handle h = routine.Release();
    h.promise().state = state.get();
    state->stack.push_back(h);
    RoutineState& ref = *state;
    m_routines.push_back(std::move(state));
    ResumeRoutine(ref);
    return ref.id;
}

void World::ResumeRoutine(RoutineState& state) {
    state.running = true;
    while (!state.finished && !state.stack.empty()) {
        Routine::Handle h = state.stack.back();
        state.wait = RoutineWait{};
        h.resume();
        if (state.finished) break;
        if (h.done()) {
            h.destroy();
            state.stack.pop_back();
            continue;  // the awaiting routine goes on at once
        }
        if (state.pendingChild) {
            Routine::Handle child = state.pendingChild;
            state.pendingChild = {};
            child.promise().state = &state;
            state.stack.push_back(child);
            continue;  // the child runs at once up to its first wait
        }
        break;
    }
    state.running = false;
    if (state.stack.empty()) state.finished = true;
    if (state.finished) DestroyFrames(state);
}

void World::RunRoutines() {
    const std::size_t count = m_routines.size();
    const std::uint64_t frame = m_time.FrameCount();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = m_routines[i].get();
        if (state->finished || state->running) continue;
        if (!state->ownerRef) {
            state->finished = true;
            continue;
        }
        const RoutineWait& w = state->wait;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
                due = true;
                break;
            case RoutineWait::Kind::Frame:
                due = frame > w.frame;
                break;
            case RoutineWait::Kind::GameTime:
                due = frame > w.frame && m_time.GameTime() >= w.until;
                break;
            case RoutineWait::Kind::RealTime:
                due = frame > w.frame && m_time.RealTime() >= w.until;
                break;
            case RoutineWait::Kind::Condition:
                due = frame > w.frame && w.condition && w.condition();
                break;
        }
        if (due) ResumeRoutine(*m_routines[i]);
    }
    // Finished routines are dropped; their frames were destroyed already.
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineState>& s) {
        if (s->finished && !s->running) {
            DestroyFrames(*s);
            return true;
        }
        return false;
    });
}

void World::StopRoutine(Component& owner, RoutineId id) {
    if (id != 0) StopRoutines(owner, id);  // 0 is the id of a routine that never started
}

void World::StopAllRoutines(Component& owner) { StopRoutines(owner, 0); }

void World::StopRoutines(const Component& owner, RoutineId id) {
    for (auto& s : m_routines) {
        if (s->owner != &owner || s->finished || (id != 0 && s->id != id)) continue;
        s->finished = true;
        // A routine that stops itself ends its frames once it has suspended (ResumeRoutine).
        if (!s->running) DestroyFrames(*s);
    }
}

// ======================================================================== delayed calls

void World::ScheduleCall(Component& owner, const std::string& operation, float delay, float rate) {
    const TypeInfo* type = owner.GetTypeInfo();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op || op->arg != ArgKind::None) {
        Log::Error("[Component.Invoke] {0} has no operation '{1}' without arguments",
                   type ? type->FullName() : std::string("an unregistered component"), operation);
        return;
    }
    auto call = std::make_unique<DelayedCall>();
    call->owner = &owner;
    call->ownerRef.Reset(&owner);
    call->operation = operation;
    call->info = op;
    call->due = m_time.GameTime() + std::max(0.f, delay);
    call->rate = rate;
    call->repeating = rate > 0;
    call->order = ++m_nextCallOrder;
    m_calls.push_back(std::move(call));
}

void World::CancelCalls(Component& owner, const std::string* operation) {
    for (auto& c : m_calls) {
        if (c->owner == &owner && (!operation || c->operation == *operation)) c->cancelled = true;
    }
}

bool World::HasCall(const Component& owner, const std::string& operation) const {
    for (const auto& c : m_calls) {
        if (c->owner == &owner && !c->cancelled && c->operation == operation) return true;
    }
    return false;
}

void World::RunDelayedCalls() {
    // Due calls in order of due time, then of scheduling; calls scheduled now wait for the
    // next frame, and a repeating call runs at most once per frame.
    std::vector<DelayedCall*> due;
    const double now = m_time.GameTime();
    for (auto& c : m_calls) {
        if (!c->cancelled && c->due <= now) due.push_back(c.get());
    }
    std::sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (DelayedCall* c : due) {
        if (c->cancelled) continue;
        Component* owner = c->ownerRef.Get();
        if (!owner || owner->m_destroyed) {
            c->cancelled = true;
            continue;
        }
        if (c->repeating) {
            c->due += c->rate;
        } else {
            c->cancelled = true;
        }
        c->info->Call(*owner);
    }
    std::erase_if(m_calls, [](const std::unique_ptr<DelayedCall>& c) { return c->cancelled; });
}

}  // namespace lantern
