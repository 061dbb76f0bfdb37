#pragma once
// A way between two places of the navigation mesh that walking does not join (a ladder up
// through a hatch, a drop): the bake adds it to the mesh, paths may cross it, and agents climb
// it from end to end.

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace lantern {

class NavMeshSystem;

/// A link. Scene fields: "startPoint" and "endPoint" (metres, in the object's space; each end
/// must lie within "radius" horizontally, and the bake's agent climb vertically, of the mesh),
/// "radius" (m, 0.5), "bidirectional" (true: agents may cross it from either end; false: only
/// from the start), "speed" (m/s along the crossing, 1; 0 or less: the agent's own speed).
///
/// The bake takes every link of the scene, active or not, at its pose at the bake; a link added
/// or moved later is not in the mesh. While the link is disabled (component or object) no path
/// crosses it, and agents whose path did replan when they reach it.
///
/// An agent crosses a link as a climber would: going up it rises at the start and then steps
/// across to the end; going down it steps across first and then descends.
class NavMeshLink final : public Component {
    LANTERN_CLASS(NavMeshLink, Component)
public:
    NavMeshLink() = default;
    ~NavMeshLink() override;

    Vector3 startPoint;
    Vector3 endPoint;
    float radius = 0.5f;
    bool bidirectional = true;
    float speed = 1.0f;

    /// The ends in world space, from the object's pose now.
    Vector3 WorldStart() const;
    Vector3 WorldEnd() const;
    /// Whether the baked mesh holds this link (joined at both ends or not).
    bool IsBaked() const { return m_system != nullptr && m_index >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    NavMeshSystem* m_system = nullptr;  // set by the bake that took it
    int m_index = -1;                   // its number in that bake
};

}  // namespace lantern
