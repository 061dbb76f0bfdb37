#pragma once
// A loaded scene: a name, its build index and its root objects in order.

#include <string>
#include <vector>

namespace lantern {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

    const std::string& Name() const { return m_name; }
    /// Index in the build list; -1 for scenes not in it (the kept-objects scene).
    int BuildIndex() const { return m_buildIndex; }
    /// Root objects in hierarchy order.
    const std::vector<GameObject*>& Roots() const { return m_roots; }
    bool IsLoaded() const { return m_loaded; }

private:
    friend class World;
    friend class Transform;
    std::string m_name;
    int m_buildIndex;
    std::vector<GameObject*> m_roots;
    bool m_loaded = false;
};

}  // namespace lantern
