/*
 * Gives a scene object its components and passes its state changes on to its world. Adding a
 * component by type creates it and ends in Attach, which takes ownership before the world is told.
 * The constructor puts the transform in directly, without telling the world, so the transform is
 * the first component.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace lantern {

void GameObject::Bind(TypeBuilder<GameObject>& type) {
    type.Name("Lantern.GameObject");
    type.Operation("SetActive", &GameObject::SetActive);
}

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    // The raw pointer is taken before the move and stays valid, since the list holds the component
    // by pointer.
    m_transform = transform.get();
    m_transform->m_gameObject = this;
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("[GameObject.SetLayer] Layer {0} of '{1}' is outside 0..31", layer, m_name);
        return;
    }
    m_layer = layer;
    ++m_world->m_changeCount;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_world->UpdateActivation(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // This kind check is what permits the static_cast below.
    if (type.Kind() != TypeKind::Component || !type.CanCreate()) {
        Log::Error("[GameObject.AddComponent] {0} is not a component that can be created",
                   type.FullName());
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(type.CreateRaw())));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the world is told, because Component::GetComponent dereferences it unchecked.
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    m_world->StructureChanged();
    m_world->ComponentAdded(*raw);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : m_components) {
        const TypeInfo* t = c->GetTypeInfo();
        if (t && t->IsA(type)) return c.get();
    }
    return nullptr;
}

}  // namespace lantern
