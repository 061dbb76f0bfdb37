// Navigation for a World: the bake at scene load, the crowd, and the agents' motion.
//
// Sections:
//   bake
//   agents: binding and steering
//   the frame

#include "engine/nav/nav_mesh_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_link.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/debug_draw.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace lantern {

namespace detail {
// Owns the Detour crowd and frees it with its own function. The crowd refers to the mesh it was
// made for, so it must be destroyed before that mesh.
struct CrowdState {
    dtCrowd* crowd = nullptr;
    ~CrowdState() { dtFreeCrowd(crowd); }
};
}  // namespace detail

namespace {
// Fixed when the crowd is made; BindAgent logs an error for an agent that finds no free slot.
constexpr int kMaxAgents = 128;
/// An agent this close to its goal (along its path) has arrived, whatever its stopping distance.
constexpr float kArrivalTolerance = 0.05f;
/// Below this speed an agent without a goal is standing, and its velocity reads exactly zero.
constexpr float kStandingSpeed = 0.05f;
/// An agent this close to a link's start (along its path) starts crossing; the rest of the way
/// to the start is part of the crossing.
constexpr float kLinkReach = 0.2f;

Vector3 V(const float* f) { return Vector3(f[0], f[1], f[2]); }

// Translates an agent's settings for Detour, with minimums so that no size is zero and no speed
// negative. The two ranges grow with the radius: at 0.5 m it looks 6 m around for neighbours and
// walls and 15 m ahead for shortcuts.
dtCrowdAgentParams ParamsOf(NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.Radius(), 0.01f);
    p.height = std::max(agent.Height(), 0.01f);
    p.maxAcceleration = std::max(agent.Acceleration(), 0.0f);
    p.maxSpeed = std::max(agent.Speed(), 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    p.userData = &agent;
    return p;
}

// Clears the actual, the adjusted and the desired velocity together, so that none of them carries
// the old motion into the next crowd update.
void Halt(dtCrowdAgent& ag) {
    for (int i = 0; i < 3; ++i) {
        ag.vel[i] = 0;
        ag.nvel[i] = 0;
        ag.dvel[i] = 0;
    }
}
}  // namespace

NavMeshSystem::NavMeshSystem(World& world) : m_world(&world) {}

// Agents and links may outlive the system, so their pointers back to it are cleared. Otherwise
// their own destructors or callbacks could call into a destroyed object.
NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* a : m_agents) {
        a->m_system = nullptr;
        a->m_index = -1;
        a->m_crossing = {};
    }
    ForgetLinks();
}

// ======================================================================== bake

bool NavMeshSystem::Bake(Scene& scene) {
    const auto started = std::chrono::steady_clock::now();
    NavMeshBuildSettings settings;
    // The first settings component in root order wins, and the search stops there. With none
    // found, the defaults made above stand.
    for (const GameObject* root : scene.Roots()) {
        if (const NavMeshSettings* s = root->GetComponentInChildren<NavMeshSettings>()) {
            settings = s->settings;
            break;
        }
    }
    const NavMeshGeometry geometry = GatherNavMeshGeometry(scene);
    // Gathered a second time, as components, because the geometry holds only the ends. Nothing may
    // change the scene's links between the two calls, or the numbers would no longer match.
    std::vector<NavMeshLink*> links = GatherNavMeshLinks(scene);
    std::string error;
    std::unique_ptr<NavMesh> mesh = BuildNavMesh(geometry, settings, error);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (!mesh) {
        Log::Info("[NavMesh] Scene '{0}' has no navigation mesh: {1}", scene.Name(), error);
        // A failed bake also drops the mesh of an earlier one, so agents do not go on walking on
        // outdated ground.
        SetMesh(nullptr);
        return false;
    }
    Log::Info("[NavMesh] Baked '{0}': {1} colliders, {2} links, {3} polygons in {4:.1f} ms",
              scene.Name(), geometry.colliders, links.size(), mesh->PolygonCount(), ms);
    // Must come before the new list is stored: SetMesh calls ForgetLinks, which would otherwise
    // empty that list.
    SetMesh(std::move(mesh));
    // The mesh numbers the links as the scene lists them.
    m_links = std::move(links);
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        NavMeshLink& link = *m_links[i];
        // A link still held by another system is released there first, so that the other one
        // closes it in its mesh and keeps no pointer to it.
        if (link.m_system && link.m_system != this) link.m_system->ForgetLink(link);
        link.m_system = this;
        link.m_index = static_cast<int>(i);
        // The bake made every link open; this brings each in line with its component. Later
        // changes arrive through OnEnable and OnDisable.
        m_mesh->SetLinkOpen(link.m_index, link.IsActiveAndEnabled());
    }
    return true;
}

// Swaps the mesh and rebuilds the crowd on it. The order matters: agents leave the old crowd while
// it still exists, the crowd goes before the mesh it refers to, and agents join again only when
// the new crowd is ready. A null mesh leaves the system without a crowd, and the agents stay
// listed but unbound.
void NavMeshSystem::SetMesh(std::unique_ptr<NavMesh> mesh) {
    ForgetLinks();
    UnbindAll();
    m_crowd.reset();
    m_mesh = std::move(mesh);
    if (!m_mesh) return;
    m_crowd = std::make_unique<detail::CrowdState>();
    m_crowd->crowd = dtAllocCrowd();
    // Detour sizes its neighbour grid and its search box for polygons from the largest radius, so
    // agents already waiting are counted, with 1 m as the least.
    float maxRadius = std::max(m_mesh->AgentRadius(), 1.0f);
    for (NavMeshAgent* a : m_agents) maxRadius = std::max(maxRadius, a->Radius());
    if (!m_crowd->crowd->init(kMaxAgents, maxRadius, m_mesh->Data().mesh)) {
        // The mesh is kept, so path queries still work; only the crowd is missing.
        Log::Error("[NavMesh] The crowd could not be made; agents will not move");
        m_crowd.reset();
        return;
    }
    // The crowd walks the ground only: the system carries agents across links itself (at the
    // link's speed), where Detour's own crossing would jump a vertical link in one frame.
    m_crowd->crowd->getEditableFilter(0)->setIncludeFlags(detail::kWalkableFlag);
    BindAll();
}

// Each scene created is baked at once and its mesh replaces the one before. The result can be
// ignored, since Bake logs a failure itself.
void NavMeshSystem::SceneCreated(World&, Scene& scene) { Bake(scene); }

// ======================================================================== agents

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    // Adding an agent twice does nothing. Without a crowd the agent is only listed, and BindAll
    // takes it in when a mesh arrives.
    if (agent.m_system == this) return;
    agent.m_system = this;
    agent.m_index = -1;
    m_agents.push_back(&agent);
    BindAgent(agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.m_system != this) return;
    // The slot is given back while the index is still known. An agent that is crossing a link has
    // no slot, hence the test.
    if (m_crowd && agent.m_index >= 0) m_crowd->crowd->removeAgent(agent.m_index);
    agent.m_index = -1;
    agent.m_system = nullptr;
    agent.m_velocity = Vector3::Zero();
    agent.m_crossing = {};
    m_agents.erase(std::remove(m_agents.begin(), m_agents.end(), &agent), m_agents.end());
}

// Takes agents out of the crowd but keeps them in the list with their destinations, so that
// BindAll can send them on their way over a new mesh.
void NavMeshSystem::UnbindAll() {
    for (NavMeshAgent* a : m_agents) {
        if (m_crowd && a->m_index >= 0) m_crowd->crowd->removeAgent(a->m_index);
        a->m_index = -1;
        a->m_crossing = {};
    }
}

void NavMeshSystem::BindAll() {
    for (NavMeshAgent* a : m_agents) BindAgent(*a);
}

// Puts an agent into the crowd where its object stands now, and is also how an agent is moved: any
// old slot is given up first. On failure the index stays -1, which the rest of the system reads as
// not walking. The destination survives, but the crossing and the velocity do not.
void NavMeshSystem::BindAgent(NavMeshAgent& agent) {
    if (!m_crowd) return;
    dtCrowd& crowd = *m_crowd->crowd;
    if (agent.m_index >= 0) crowd.removeAgent(agent.m_index);
    agent.m_index = -1;
    agent.m_velocity = Vector3::Zero();
    agent.m_crossing = {};
    Transform& t = agent.GetTransform();
    const Vector3 feet = t.Position() - Vector3(0, agent.BaseOffset(), 0);
    // The mesh is searched from the feet, not the object's origin, within twice the radius but at
    // least 1 m: a radius of 0.4 gives 1 m, one of 0.8 gives 1.6 m.
    const std::optional<Vector3> onMesh =
        m_mesh->SamplePosition(feet, std::max(agent.Radius() * 2.0f, 1.0f));
    if (!onMesh) {
        Log::Info("[NavMeshAgent] '{0}' is not near the navigation mesh; it will not move",
                  agent.GetGameObject().Name());
        return;
    }
    const float pos[3] = {onMesh->x, onMesh->y, onMesh->z};
    const dtCrowdAgentParams params = ParamsOf(agent);
    const int index = crowd.addAgent(pos, &params);
    if (index < 0) {
        Log::Error("[NavMeshAgent] '{0}' cannot join the crowd: more than {1} agents",
                   agent.GetGameObject().Name(), kMaxAgents);
        return;
    }
    agent.m_index = index;
    agent.m_paramsDirty = false;
    agent.m_reportedOffMesh = false;
    // The object stands on the mesh from now on.
    const Vector3 placed = *onMesh + Vector3(0, agent.BaseOffset(), 0);
    t.SetPosition(placed);
    // AfterUpdate compares the object's position with this one to tell whether other code has
    // moved it.
    agent.m_written = placed;
    // The old plan began somewhere else and may have led to another link, so the goal is worked
    // out again before steering.
    if (agent.m_hasDestination && !agent.m_arrived) PlanGoal(agent);
    Steer(agent);
}

// Chooses the point the crowd should walk to now, which is not always the destination: it may be
// the start of the first link or the nearest reachable point. It only sets the plan; Steer must
// follow to pass it to the crowd. False means that the agent is not in the crowd.
bool NavMeshSystem::PlanGoal(NavMeshAgent& agent) {
    if (!m_crowd || agent.m_index < 0) return false;
    const dtCrowdAgent* ag = m_crowd->crowd->getAgent(agent.m_index);
    const Vector3 from = V(ag->npos);
    const Vector3& target = agent.m_destination;
    NavMeshPath path = m_mesh->CalculatePath(from, target, 2.0f);
    bool reachable = path.status == NavPathStatus::Complete;
    if (path.status == NavPathStatus::Invalid) {
        // Far off the mesh: the nearest reachable point is still worth walking to.
        path = m_mesh->CalculatePath(from, target, 50.0f);
        reachable = false;
    }
    NavMeshAgent::Crossing& crossing = agent.m_crossing;
    // -1 means that no link lies ahead; it is reset first so that an old plan's link cannot
    // linger.
    crossing.link = -1;
    // With no path at all the agent's goal is its own position, so it stays where it is.
    if (path.corners.empty()) {
        agent.m_goal = from;
    } else if (!path.links.empty()) {
        // The crowd walks to the first link; the crossing and the rest are planned from there.
        const NavMeshPathLink& link = path.links.front();
        // The link runs from the corner it names to the one after it. With corners A, B, C, D and
        // a link at corner 1, the agent walks to B and crosses to C; the way to D is planned at C.
        crossing.link = link.link;
        crossing.start = path.corners[link.corner];
        crossing.end = path.corners[link.corner + 1];
        agent.m_goal = crossing.start;
    } else {
        agent.m_goal = path.corners.back();
    }
    // Reports a target once rather than on every replan. A new message needs a target over 1 m
    // from the last one reported, or a reachable target in between.
    if (!reachable && (!agent.m_reportedUnreachable ||
                       Vector3::Distance(target, agent.m_reportedTarget) > 1.0f)) {
        agent.m_reportedTarget = target;
        Log::Info(
            "[NavMeshAgent.SetDestination] '{0}' cannot reach ({1:.2f}, {2:.2f}, {3:.2f}); walking "
            "to the "
            "nearest reachable point ({4:.2f}, {5:.2f}, {6:.2f})",
            agent.GetGameObject().Name(), target.x, target.y, target.z, agent.m_goal.x,
            agent.m_goal.y, agent.m_goal.z);
    }
    agent.m_reportedUnreachable = !reachable;
    return true;
}

// Passes the agent's present state to the crowd, so it must be called again after a change of
// goal, arrival or stop. Being stopped is tested first and outranks having a destination.
void NavMeshSystem::Steer(NavMeshAgent& agent) {
    if (!m_crowd || agent.m_index < 0) return;
    dtCrowd& crowd = *m_crowd->crowd;
    if (agent.m_isStopped) {
        // A requested velocity of zero lets the crowd brake the agent within its acceleration,
        // while the goal stays with the agent for when it resumes.
        const float zero[3] = {0, 0, 0};
        crowd.requestMoveVelocity(agent.m_index, zero);
        return;
    }
    if (!agent.m_hasDestination || agent.m_arrived) {
        crowd.resetMoveTarget(agent.m_index);
        return;
    }
    const float goal[3] = {agent.m_goal.x, agent.m_goal.y, agent.m_goal.z};
    const float* extents = crowd.getQueryHalfExtents();
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour needs the polygon as well as the point. The crowd's own filter is used, so that the
    // goal lands on ground the crowd may walk and not on a link.
    crowd.getNavMeshQuery()->findNearestPoly(goal, extents, crowd.getFilter(0), &ref, nearest);
    if (!ref) {
        crowd.resetMoveTarget(agent.m_index);
        return;
    }
    crowd.requestMoveTarget(agent.m_index, ref, nearest);
}

// Measures to the goal of the present plan, so with a link ahead it gives the distance to the
// link's start. AfterUpdate relies on that to know when to begin crossing.
float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!agent.m_hasDestination || agent.m_arrived) return 0;
    if (agent.m_crossing.active) {
        // The rest of the crossing, then straight on (the path beyond is planned at its end).
        const NavMeshAgent::Crossing& c = agent.m_crossing;
        Vector3 previous = agent.GetTransform().Position() - Vector3(0, agent.BaseOffset(), 0);
        float distance = 0;
        for (int i = c.next; i < 3; ++i) {
            distance += Vector3::Distance(previous, c.points[i]);
            previous = c.points[i];
        }
        return distance + Vector3::Distance(previous, agent.m_destination);
    }
    if (!m_crowd || agent.m_index < 0)
        return Vector3::Distance(agent.GetTransform().Position(), agent.m_goal);
    const dtCrowdAgent* ag = m_crowd->crowd->getAgent(agent.m_index);
    Vector3 previous = V(ag->npos);
    // Until the crowd has a valid path there are no corners to add up, and the straight line
    // stands in.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) {
        return Vector3::Distance(previous, agent.m_goal);
    }
    float distance = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 corner = V(&ag->cornerVerts[i * 3]);
        distance += Vector3::Distance(previous, corner);
        previous = corner;
    }
    // The crowd knows only the next few corners. If the last is not the end of the path, the rest
    // is taken as a straight line: legs of 2 m and 3 m with 4 m still to go give 9 m.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += Vector3::Distance(previous, agent.m_goal);
    return distance;
}

// Also false during a crossing, since the agent has then left the crowd.
bool NavMeshSystem::OnMesh(const NavMeshAgent& agent) const {
    if (!m_crowd || agent.m_index < 0) return false;
    return m_crowd->crowd->getAgent(agent.m_index)->state == DT_CROWDAGENT_STATE_WALKING;
}

// ======================================================================== links

void NavMeshSystem::SetLinkOpen(NavMeshLink& link, bool open) {
    if (link.m_system != this || !m_mesh) return;
    m_mesh->SetLinkOpen(link.m_index, open);
}

// Called when a link is destroyed or taken over by another system's bake. It closes the link in
// the mesh, so that new paths avoid it.
void NavMeshSystem::ForgetLink(NavMeshLink& link) {
    if (link.m_system != this) return;
    if (m_mesh) m_mesh->SetLinkOpen(link.m_index, false);
    // The slot is emptied, not erased: the numbers of the links after it are baked into the mesh
    // and must not shift. Readers of the list therefore have to expect null.
    if (link.m_index >= 0 && link.m_index < static_cast<int>(m_links.size()))
        m_links[static_cast<std::size_t>(link.m_index)] = nullptr;
    link.m_system = nullptr;
    link.m_index = -1;
}

// Lets go of all links at once without closing them in the mesh, since its callers are about to
// replace or destroy that mesh.
void NavMeshSystem::ForgetLinks() {
    for (NavMeshLink* link : m_links) {
        if (!link) continue;
        link->m_system = nullptr;
        link->m_index = -1;
    }
    m_links.clear();
}

// Takes an agent out of the crowd at a link's start and lays out its crossing, which Cross then
// follows frame by frame. If the link has closed, the crossing stays inactive and the agent walks
// on by its new plan.
void NavMeshSystem::BeginCrossing(NavMeshAgent& agent) {
    NavMeshAgent::Crossing& c = agent.m_crossing;
    const NavMeshLink* link = c.link >= 0 && c.link < static_cast<int>(m_links.size())
                                  ? m_links[static_cast<std::size_t>(c.link)]
                                  : nullptr;
    if (!link || !m_mesh->IsLinkOpen(c.link)) {
        // Closed (or gone) since the path was planned: plan again from here.
        PlanGoal(agent);
        Steer(agent);
        return;
    }
    // A climber's way: up, rise at the start and step across at the top; down, step across
    // and descend at the end.
    const Vector3 turn = c.end.y >= c.start.y ? Vector3(c.start.x, c.end.y, c.start.z)
                                              : Vector3(c.end.x, c.start.y, c.end.z);
    c.points[0] = c.start;
    c.points[1] = turn;
    c.points[2] = c.end;
    c.next = 0;
    // An agent whose own speed is zero still gets 1 cm/s, so that the crossing can end.
    c.speed = link->speed > 0 ? link->speed : std::max(agent.m_speed, 0.01f);
    c.active = true;
    // While it crosses, the crowd must not move the agent or hold it to the ground. Crowd agent
    // pointers fetched before this call no longer stand for it, so the caller must not go on using
    // them.
    m_crowd->crowd->removeAgent(agent.m_index);
    agent.m_index = -1;
}

// Moves an agent along its crossing by one frame and puts it back into the crowd at the far end.
// The time step must be above zero because the velocity is divided by it; AfterUpdate sees to
// that.
void NavMeshSystem::Cross(NavMeshAgent& agent, float dt) {
    NavMeshAgent::Crossing& c = agent.m_crossing;
    Transform& t = agent.GetTransform();
    const Vector3 lift(0, agent.BaseOffset(), 0);
    const Vector3 was = t.Position() - lift;
    Vector3 at = was;
    // A stopped agent hangs where it is with zero velocity and goes on from there when released.
    if (!agent.m_isStopped) {
        float step = c.speed * dt;
        // One frame can pass several points. At 2 m/s and 0.5 s the step is 1 m: with the turn 0.4
        // m away, the agent reaches it and spends the other 0.6 m on the next leg. Legs without
        // length cost nothing.
        while (step > 0 && c.next < 3) {
            const Vector3 to = c.points[c.next] - at;
            const float length = to.Magnitude();
            if (length <= step) {
                at = c.points[c.next++];
                step -= length;
            } else {
                // Here the length is greater than a positive step, so the division cannot be by
                // zero.
                at += to * (step / length);
                step = 0;
            }
        }
    }
    agent.m_velocity = (at - was) / dt;
    t.SetPosition(at + lift);
    agent.m_written = t.Position();
    const Vector3 flat(agent.m_velocity.x, 0, agent.m_velocity.z);
    // Turns only when moving sideways at more than 1 cm/s. On a vertical leg there is no heading,
    // and the agent keeps the one it had.
    if (flat.SqrMagnitude() > 1e-4f) {
        const Quaternion facing = Quaternion::LookRotation(flat, Vector3::Up());
        t.SetRotation(Quaternion::RotateTowards(t.Rotation(), facing, agent.m_angularSpeed * dt));
    }
    if (c.next < 3) return;
    // Across: back into the crowd at the far end, on the way to the destination.
    const Vector3 velocity = agent.m_velocity;
    BindAgent(agent);
    agent.m_velocity = velocity;
}

// ======================================================================== the frame

void NavMeshSystem::AfterUpdate(World& world) {
    if (!m_crowd) return;
    const float dt = world.GetTime().DeltaTime();
    // Without time there is no motion, and Cross would divide by zero.
    if (dt <= 0) return;
    dtCrowd& crowd = *m_crowd->crowd;
    const std::vector<NavMeshAgent*> agents = m_agents;  // bindings below may log, never remove
    for (NavMeshAgent* a : agents) {
        // Moved by code since we last placed it: bind it where it is now (off any link).
        if ((a->m_index >= 0 || a->m_crossing.active) &&
            (a->GetTransform().Position() - a->m_written).SqrMagnitude() > 1e-6f)
            BindAgent(*a);
        if (a->m_index >= 0 && a->m_paramsDirty) {
            // Settings changed since the last frame are sent here once, however many times they
            // were set.
            const dtCrowdAgentParams params = ParamsOf(*a);
            crowd.updateAgentParameters(a->m_index, &params);
            a->m_paramsDirty = false;
        }
    }
    crowd.update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        // Agents already on a link are not in the crowd, so its update has not moved them.
        if (a->m_crossing.active) {
            Cross(*a, dt);
            continue;
        }
        if (a->m_index < 0) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(a->m_index);
        // Arrival is judged only on a valid path with corners. Before that, RemainingDistance is a
        // straight line, which could be short through a wall.
        if (a->m_hasDestination && !a->m_arrived && !a->m_isStopped &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0) {
            const float left = RemainingDistance(*a);
            // With a link ahead the goal is only its start, so the arrival test is skipped; the
            // agent would otherwise stop there as if it had reached its destination.
            if (a->m_crossing.link >= 0) {
                if (left <= kLinkReach) {
                    BeginCrossing(*a);
                    if (a->m_crossing.active) {
                        Cross(*a, dt);  // from where it stood last frame, at the link's speed
                        continue;
                    }
                }
            } else if (left <= std::max(a->m_stoppingDistance, kArrivalTolerance)) {
                a->m_arrived = true;
                crowd.resetMoveTarget(a->m_index);
                Halt(*ag);
            }
        }
        const bool going = a->m_hasDestination && !a->m_arrived && !a->m_isStopped;
        Vector3 velocity = V(ag->vel);
        // Only for agents with nowhere to go. One that is just setting off is also slow, and
        // halting it each frame would keep it from ever gaining speed.
        if (!going && velocity.Magnitude() < kStandingSpeed) {
            Halt(*ag);
            velocity = Vector3::Zero();
        }
        a->m_velocity = velocity;
        Transform& t = a->GetTransform();
        const Vector3 placed = V(ag->npos) + Vector3(0, a->BaseOffset(), 0);
        t.SetPosition(placed);
        // Read back after being set, so that rounding in the transform is not taken for a move by
        // other code in the next frame.
        a->m_written = t.Position();
        const Vector3 flat(velocity.x, 0, velocity.z);
        if (flat.SqrMagnitude() > 1e-4f) {
            const Quaternion facing = Quaternion::LookRotation(flat, Vector3::Up());
            t.SetRotation(Quaternion::RotateTowards(t.Rotation(), facing, a->m_angularSpeed * dt));
        }
    }
}

// Draws the mesh and, for each agent, the way just ahead: the rest of the crossing if it is on a
// link, otherwise the crowd's next corners. Agents that are not in the crowd and not crossing have
// no line.
void NavMeshSystem::DrawDebug(DebugDraw& draw) const {
    if (!m_mesh) return;
    m_mesh->DrawDebug(draw);
    if (!m_crowd) return;
    for (const NavMeshAgent* a : m_agents) {
        if (a->m_crossing.active) {
            Vector3 previous = a->GetTransform().Position() - Vector3(0, a->BaseOffset(), 0);
            for (int i = a->m_crossing.next; i < 3; ++i) {
                draw.Line(previous, a->m_crossing.points[i], Color(1.0f, 0.8f, 0.0f));
                previous = a->m_crossing.points[i];
            }
            continue;
        }
        if (a->m_index < 0) continue;
        const dtCrowdAgent* ag = m_crowd->crowd->getAgent(a->m_index);
        Vector3 previous = V(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 corner = V(&ag->cornerVerts[i * 3]);
            draw.Line(previous, corner, Color(1.0f, 0.8f, 0.0f));
            previous = corner;
        }
    }
}

}  // namespace lantern
