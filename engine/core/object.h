#pragma once
// Base of everything that lives in a world and can be referred to weakly: scene objects and
// components. Each has a process-unique instance id and a life token that weak references watch.

#include <cstdint>
#include <memory>

namespace lantern {

class TypeInfo;

/// A thing with an identity and a lifetime: a scene object or a component.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Process-unique, increasing in creation order; never reused.
    std::uint64_t InstanceId() const { return m_instanceId; }

    /// True until the object is destroyed at the end of the frame in which Destroy was asked
    /// (and false from then on in every weak reference).
    bool IsAlive() const { return m_life != nullptr; }

    /// True from the moment Destroy is asked for this object (or an ancestor) until it is gone.
    bool IsBeingDestroyed() const { return m_destroyPending; }

    /// The registered type of the object's most derived class; null for unregistered classes.
    virtual const TypeInfo* GetTypeInfo() const { return nullptr; }

    /// The token weak references hold; internal.
    const std::shared_ptr<void>& LifeToken() const { return m_life; }

protected:
    /// Ends the object's life for every weak reference. Called once, just before deletion.
    void EndLife() { m_life.reset(); }

private:
    friend class World;
    friend class GameObject;
    std::uint64_t m_instanceId;
    std::shared_ptr<void> m_life;
    bool m_destroyPending = false;
};

}  // namespace lantern
