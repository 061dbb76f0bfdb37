#pragma once
// Navigation for a World: the mesh baked from each loaded scene, and the agents walking it.
//
// Add one to the World (after the PhysicsWorld) before a scene is loaded; agents find it with
// World::GetSystem<NavMeshSystem>().
//
// When a scene's objects have been created (SceneCreated), the mesh is baked from the scene's
// static colliders (see NavMeshModifier) with the scene's NavMeshSettings, the bake time is
// logged ("[NavMesh] Baked '<scene>': ..."), and every enabled agent is bound to it. After
// every frame's OnUpdate (AfterUpdate) the agents move by the frame's scaled time.
//
// Links (NavMeshLink) are baked with the mesh, numbered as the scene lists them; their
// components open and close them. The crowd walks the ground only: an agent whose path crosses
// a link walks to its start, and the system then carries it across at the link's speed and puts
// it back into the crowd at the far end.

#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_build_settings.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {

class NavMeshAgent;
class NavMeshLink;
class World;

namespace detail {
struct CrowdState;
}

class NavMeshSystem final : public System {
public:
    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    /// The current mesh, or null before the first successful bake.
    const NavMesh* Mesh() const { return m_mesh.get(); }
    /// Bakes `scene` now (as a scene load does) and binds the agents; false, with an error
    /// line, when nothing could be baked (the previous mesh is then dropped too).
    bool Bake(Scene& scene);
    /// Replaces the mesh (for tools and tests) and binds the agents.
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    /// Draws the mesh and each agent's path.
    void DrawDebug(DebugDraw& draw) const;

    // ---- System ----
    void SceneCreated(World& world, Scene& scene) override;
    void AfterUpdate(World& world) override;

    // ---- agents (called by NavMeshAgent) ----
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    /// Binds an agent to the mesh at its object's position (again).
    void BindAgent(NavMeshAgent& agent);
    /// Sends a bound agent towards its goal (or stops it).
    void Steer(NavMeshAgent& agent);
    /// Works out where an agent's destination leads: the goal and whether it is reachable.
    bool PlanGoal(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool OnMesh(const NavMeshAgent& agent) const;

    // ---- links (called by NavMeshLink) ----
    void SetLinkOpen(NavMeshLink& link, bool open);
    /// The link is going away: closed, and no longer known.
    void ForgetLink(NavMeshLink& link);

private:
    void UnbindAll();
    void BindAll();
    void ForgetLinks();
    /// Takes an agent that has come to its link's start out of the crowd and starts it across
    /// (or plans again if the link has closed).
    void BeginCrossing(NavMeshAgent& agent);
    /// Moves a crossing agent on by `dt`; at the far end it rejoins the crowd.
    void Cross(NavMeshAgent& agent, float dt);

    World* m_world;
    std::unique_ptr<NavMesh> m_mesh;
    std::unique_ptr<detail::CrowdState> m_crowd;
    std::vector<NavMeshAgent*> m_agents;  // registration order
    std::vector<NavMeshLink*> m_links;    // by their number in the mesh; null once destroyed
};

}  // namespace lantern
