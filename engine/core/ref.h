#pragma once
// Weak references to objects and components: a Ref reads as none once its target is destroyed.

#include "engine/core/object.h"

#include <memory>
#include <type_traits>

namespace lantern {

/// A weak handle to an Object (scene object or component). Copyable, cheap, never dangling:
/// Get() returns null once the target is destroyed. Do not keep the raw pointer past the frame.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    /// The target, or null if none was set or it has been destroyed.
    T* Get() const { return m_life.expired() ? nullptr : m_target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        m_target = target;
        if (target) {
            m_life = static_cast<const Object*>(target)->LifeToken();
        } else {
            m_life.reset();
        }
    }

    /// Two references are equal when they name the same live target (or both none).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* m_target = nullptr;
    std::weak_ptr<void> m_life;
};

}  // namespace lantern
