#pragma once
// Scene objects: name, tag, layer, own active flag, a transform and components in order.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {

class Scene;
class World;

/// A component class that declares itself with LANTERN_CLASS (not one that only inherits it).
template <typename T>
concept RegisteredComponentClass = std::is_base_of_v<Component, T> && requires {
    typename T::LanternSelf;
} && std::is_same_v<typename T::LanternSelf, T>;

/// `c` as a T, or null: for a registered component class through the registered base chain of
/// c's class (what FindObjectsOfType goes by; LANTERN_CLASS must name the real base), else a
/// dynamic_cast. The chain is a few pointer steps where a dynamic_cast walks the C++ type tree.
template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (RegisteredComponentClass<T>) {
        const TypeInfo& want = TypeOf<T>();
        for (const TypeInfo* t = c->GetTypeInfo(); t; t = t->Base()) {
            if (t == &want) return static_cast<T*>(c);
        }
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class GameObject final : public Object {
    LANTERN_CLASS(GameObject, Object)
public:
    /// Use World::CreateObject.
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Layer index 0..31 (names live in the world's layer table).
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself, all ancestors active, and in a loaded scene (templates never are).
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Sets the own flag; components of objects that become active are created and enabled
    /// (children in hierarchy order), those of objects that become inactive are disabled and
    /// lose their routines.
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }
    World& GetWorld() const { return *m_world; }
    /// The scene the object belongs to; null for template objects.
    Scene* GetScene() const { return m_scene; }

    /// Adds a component of type T (created and enabled at once if the object is active).
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Adds a component by registered type; null if the type cannot be created.
    Component* AddComponent(const TypeInfo& type);
    /// Attaches an already constructed component.
    Component* Attach(std::unique_ptr<Component> component);

    /// The first component that is a T (transform included), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    /// Every component that is a T, in order.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// The first T on this object or its descendants (hierarchy order).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || m_activeInHierarchy) {
            if (T* own = GetComponent<T>()) return own;
        }
        for (Transform* child : m_transform->Children()) {
            if (T* found =
                    child->GetGameObject().template GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    /// Every T on this object and its descendants (hierarchy order).
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The first T on this object or its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = m_transform; t; t = t->Parent()) {
            if (T* found = t->GetGameObject().template GetComponent<T>()) return found;
        }
        return nullptr;
    }
    /// The first component whose registered type is (or derives from) `type`.
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || m_activeInHierarchy) {
            for (const auto& c : m_components) {
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
            }
        }
        for (Transform* child : m_transform->Children()) {
            child->GetGameObject().template CollectInChildren<T>(out, includeInactive);
        }
    }

    World* m_world;
    Scene* m_scene = nullptr;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_tearingDown = false;  // in a tree whose OnDestroy moments are running
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::size_t m_slot = 0;  // index in the world's object table
};

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace lantern
