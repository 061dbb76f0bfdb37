#pragma once
// The F1 debug overlay (Dear ImGui, drawn by the renderer over the game): frame time, the object
// tree of the loaded scenes, the selected object's components with every registered field, and
// switches for physics and navigation debug drawing, and the gizmos and live lines of
// components that implement DebugGizmos (engine/physics/debug_draw.h).

#include "engine/core/ref.h"

#include <array>

namespace lantern {

class DebugDraw;
class GameObject;
class World;

class DebugOverlay {
public:
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void Toggle() { m_visible = !m_visible; }
    /// The object whose components the inspector shows (null: none).
    void Select(GameObject* object) { m_selected.Reset(object); }
    GameObject* Selected() const { return m_selected.Get(); }

    /// Builds the overlay's windows; call inside the renderer's ImGui frame.
    void Draw(World& world);
    /// Adds the physics and navigation shapes that are switched on.
    void FeedDebugDraw(World& world, DebugDraw& draw) const;

    bool DrawsPhysics() const { return m_physics; }
    bool DrawsNavigation() const { return m_navigation; }
    bool DrawsGizmos() const { return m_gizmos; }
    void SetDrawPhysics(bool on) { m_physics = on; }
    void SetDrawNavigation(bool on) { m_navigation = on; }
    void SetDrawGizmos(bool on) { m_gizmos = on; }

private:
    void DrawTree(GameObject& object);
    void DrawInspector(World& world, GameObject& object);
    void DrawLive(World& world);

    bool m_visible = false;
    bool m_physics = false;
    bool m_navigation = false;
    bool m_gizmos = true;
    Ref<GameObject> m_selected;
    std::array<float, 120> m_frameTimes{};
    int m_frameIndex = 0;
};

}  // namespace lantern
