#pragma once
// The pursuer's state machine: patrol of random waypoints with a look-around pause at each,
// noise checks, chase, lost sight, last-place search and catch, as boolean flags driven by a
// per-frame update and by delayed calls of its own operations.
//
// Modes (flags not named are false; all but Off need `isStartAILogic`):
//   Off                 isStartAILogic false
//   Look-around pause   isLookAround; agent stopped; "SetNextWaypoint" pending
//   Patrol              no mode flag; walking speed toward wayPoints[currentWaypointIndex]
//   Noise check         isCheckNoise; chasing speed toward _targetNoise
//   Chase               isChasingPlayer; chasing speed toward the player, every frame;
//                       "RunningPhrase" repeating (4 s, then every 10 s)
//   Lost sight          isChasingPlayer + isStopChase; as chase, `timer` counts
//   Last-place search   isCheckLastPointPlayer; chasing speed toward where the player was when
//                       the search began
//   Facing the player   isCheckLooked + isLookAround; stopped, turning toward the player
// `isStartSuspenseMusic` spans modes: set when a chase first starts, cleared when a search
// ends in a pause. Every time is game time (frozen at time scale 0).
//
// Each change of mode is logged as "[AILogic] <game time> s: <from> -> <to>", with the music
// switch or the catch in brackets; the operations add their own short Russian lines.
//
// Bad scene data is refused at StartAILogic with one error line per problem (no waypoints or
// spawn points, an unset or off-mesh one, no player, no agent or partner component): the
// pursuer then stays Off and stands still.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"
#include "engine/math/vector3.h"
#include "engine/physics/debug_draw.h"

namespace lantern {
class NavMeshAgent;
class Transform;
}  // namespace lantern
class AIFieldOfView;
class AIMovementSpeed;
class AIPhrase;
class MusicManager;

/// A named group of extra waypoints, appended to the route by `AILogic::AddWayPoint`.
struct PointAddData {
    LANTERN_STRUCT(PointAddData, void)
    std::string name;
    std::vector<lantern::Ref<lantern::Transform>> wayPointsArray;
};

class AILogic : public lantern::Component, public lantern::DebugGizmos {
    LANTERN_CLASS(AILogic, lantern::Component)
public:
    /// The modes of the table above, as the overlay and the log name them.
    enum class Mode {
        Off,
        LookAround,
        Patrol,
        NoiseCheck,
        Chase,
        LostSight,
        LastPlaceSearch,
        FacingPlayer
    };
    static const char* ModeName(Mode mode);

    /// Seconds of zero agent velocity, added up over separate standstills, after which the
    /// watchdog starts a new pause.
    static constexpr float kStandstillLimit = 10;
    /// An agent that has moved for kJitterTime seconds without leaving this distance (metres)
    /// of one spot stands as well: pressed against the mesh's edge short of a goal it cannot
    /// reach (a player off the mesh), it moves a centimetre to and fro every frame.
    static constexpr float kJitterRadius = 0.15f;
    static constexpr float kJitterTime = 0.5f;
    /// Metres beyond the agent's stopping distance that still count as arrived: an agent stops
    /// right at its stopping distance along the path and stands a few centimetres above the
    /// floor on the mesh, so the straight-line distance to a target on the floor comes out a
    /// hair longer and an exact comparison would leave the pursuer standing until the watchdog.
    static constexpr float kArrivalSlack = 0.1f;

    // ---- designer fields ----
    lantern::Ref<AIMovementSpeed> scriptMovementSpeed;
    lantern::Ref<AIFieldOfView> scriptFieldOfView;
    lantern::Ref<MusicManager> scriptMusicManager;
    lantern::Ref<AIPhrase> scriptAIPhrase;
    std::vector<lantern::Ref<lantern::Transform>> wayPoints;
    std::vector<lantern::Ref<lantern::Transform>> spawnPoints;
    std::vector<PointAddData> AddWayPoints;
    lantern::Ref<lantern::NavMeshAgent> navMeshAgent;
    int currentWaypointIndex = 0;
    /// The player; when unset, the first frame takes the object tagged "Player".
    lantern::Ref<lantern::Transform> playerTarget;
    float lookAroundStopTimer = 3;
    float chaseStopTimer = 3;
    float distanceCatch = 1.3f;
    lantern::InspectorEvent eventCatch;
    /// Where the last noise came from, for every pursuer; written by AIMakeNoise.
    static lantern::Ref<lantern::Transform> _targetNoise;
    bool isStartAILogic = false;
    bool isChasingPlayer = false;
    bool isLookAround = false;
    bool isCheckNoise = false;
    bool isStopChase = false;
    bool isCheckLastPointPlayer = false;
    bool isStartSuspenseMusic = false;
    bool isCheckLooked = false;
    lantern::TemplateRef TrapPrefab;
    lantern::Ref<lantern::Transform> TrapPosition;
    float timer = 0;
    float distanceCurrentTarget = 0;
    float nextPointTimer = 0;

    // ---- moments ----
    void OnStart() override;
    void OnUpdate() override;

    // ---- public operations (scene wiring, AIMakeNoise) ----
    /// Puts the pursuer at a random spawn point and starts it with a look-around pause.
    void StartAILogic();
    /// Stops the agent and the state machine; cancels every delayed call.
    void StopAILogic();
    void LookAround();
    void SetNextWaypoint();
    /// Walks to `_targetNoise` at chasing speed (ignored while chasing or stopped).
    void CheckNoise();
    void LookAtToPlayerTarget();
    /// Appends the waypoints of the first group named `pointName`.
    void AddWayPoint(const std::string& pointName);
    /// Pauses in place, turning toward the player every frame until the pause ends.
    void CheckLooked();

    // ---- private operations, public for the delayed calls that name them ----
    void RunningPhrase();
    void SpawnTrapPrefab();

    /// The mode the flags make up.
    Mode CurrentMode() const;
    /// Where the pursuer last perceived the player (valid once `HasLastKnownPlayer`).
    const lantern::Vector3& LastKnownPlayer() const { return m_lastKnownPlayer; }
    bool HasLastKnownPlayer() const { return m_hasLastKnownPlayer; }

    void DrawGizmos(lantern::DebugDraw& draw) const override;
    void DescribeLive(std::vector<std::string>& lines) const override;

private:
    void StartChase();
    void StopChase();
    void CheckLastPointPlayer();
    void Catch();
    void SpawnTrap();

    /// One error line per problem that would make the state machine index or use what is not
    /// there; false when there is any.
    bool Validate() const;
    /// The speed set's fields, or the defaults without one.
    float WalkSpeed() const;
    float ChasingSpeed() const;
    void PlayPhrase(const char* name) const;
    /// Logs the mode change since the last call, if any, with `m_note` in brackets.
    void NoteMode();
    /// "[AILogic.<operation>] <time> s: <text>"
    void Say(const char* operation, const char* text) const;
    double GameTime() const;

    Mode m_loggedMode = Mode::Off;
    std::string m_note;
    lantern::Vector3 m_lastKnownPlayer;
    bool m_hasLastKnownPlayer = false;
    lantern::Vector3 m_standAnchor;  ///< where the pursuer stood kJitterTime ago or less
    float m_anchorAge = 0;           ///< seconds it has stayed within kJitterRadius of it
};
