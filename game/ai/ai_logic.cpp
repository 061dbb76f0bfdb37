/*
 * Runs the pursuer as a state machine made of boolean flags, which CurrentMode reads as one mode.
 * StartAILogic validates the setup and places the pursuer; from then on OnUpdate chooses between
 * chase, lost sight and arrival at a target from what the field of view reports. Each pause goes
 * through LookAround, which schedules SetNextWaypoint to resume the patrol. Those delayed calls
 * can outlive the state that scheduled them, so their targets test the flags again before acting.
 * StopAILogic cancels them and turns the machine off.
 */
#include "game/ai/ai_logic.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "game/ai/ai_field_of_view.h"
#include "game/ai/ai_gizmo_shapes.h"
#include "game/ai/ai_movement_speed.h"
#include "game/audio/music_manager.h"
#include "game/language/ai_phrase.h"

using lantern::Log;
using lantern::Quaternion;
using lantern::Vector3;

// Static, so all pursuers share one noise target. It may be empty, and its readers test for that.
lantern::Ref<lantern::Transform> AILogic::_targetNoise;

void PointAddData::Bind(lantern::TypeBuilder<PointAddData>& type) {
    type.Name("PointAddData");
    type.Field("name", &PointAddData::name);
    type.Field("wayPointsArray", &PointAddData::wayPointsArray);
}

// SetNextWaypoint, RunningPhrase and SpawnTrapPrefab are also scheduled by these same strings
// through Invoke and InvokeRepeating, so a rename has to be made in both places.
void AILogic::Bind(lantern::TypeBuilder<AILogic>& type) {
    type.Name("AILogic");
    type.Field("scriptMovementSpeed", &AILogic::scriptMovementSpeed);
    type.Field("scriptFieldOfView", &AILogic::scriptFieldOfView);
    type.Field("scriptMusicManager", &AILogic::scriptMusicManager);
    type.Field("scriptAIPhrase", &AILogic::scriptAIPhrase);
    type.Field("wayPoints", &AILogic::wayPoints);
    type.Field("spawnPoints", &AILogic::spawnPoints);
    type.Field("AddWayPoints", &AILogic::AddWayPoints);
    type.Field("navMeshAgent", &AILogic::navMeshAgent);
    type.Field("currentWaypointIndex", &AILogic::currentWaypointIndex);
    type.Field("playerTarget", &AILogic::playerTarget);
    type.Field("lookAroundStopTimer", &AILogic::lookAroundStopTimer);
    type.Field("chaseStopTimer", &AILogic::chaseStopTimer);
    type.Field("distanceCatch", &AILogic::distanceCatch);
    type.Field("eventCatch", &AILogic::eventCatch);
    type.Field("isStartAILogic", &AILogic::isStartAILogic);
    type.Field("isChasingPlayer", &AILogic::isChasingPlayer);
    type.Field("isLookAround", &AILogic::isLookAround);
    type.Field("isCheckNoise", &AILogic::isCheckNoise);
    type.Field("isStopChase", &AILogic::isStopChase);
    type.Field("isCheckLastPointPlayer", &AILogic::isCheckLastPointPlayer);
    type.Field("isStartSuspenseMusic", &AILogic::isStartSuspenseMusic);
    type.Field("isCheckLooked", &AILogic::isCheckLooked);
    type.Field("TrapPrefab", &AILogic::TrapPrefab);
    type.Field("TrapPosition", &AILogic::TrapPosition);
    type.Field("timer", &AILogic::timer);
    type.Field("distanceCurrentTarget", &AILogic::distanceCurrentTarget);
    type.Field("nextPointTimer", &AILogic::nextPointTimer);
    type.Operation("StartAILogic", &AILogic::StartAILogic);
    type.Operation("StopAILogic", &AILogic::StopAILogic);
    type.Operation("LookAround", &AILogic::LookAround);
    type.Operation("SetNextWaypoint", &AILogic::SetNextWaypoint);
    type.Operation("CheckNoise", &AILogic::CheckNoise);
    type.Operation("LookAtToPlayerTarget", &AILogic::LookAtToPlayerTarget);
    type.Operation("AddWayPoint", &AILogic::AddWayPoint);
    type.Operation("CheckLooked", &AILogic::CheckLooked);
    type.Operation("RunningPhrase", &AILogic::RunningPhrase);
    type.Operation("SpawnTrapPrefab", &AILogic::SpawnTrapPrefab);
}

const char* AILogic::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Off:
            return "off";
        case Mode::LookAround:
            return "look around";
        case Mode::Patrol:
            return "patrol";
        case Mode::NoiseCheck:
            return "noise check";
        case Mode::Chase:
            return "chase";
        case Mode::LostSight:
            return "lost sight";
        case Mode::LastPlaceSearch:
            return "last-place search";
        case Mode::FacingPlayer:
            return "facing the player";
    }
    return "?";
}

// The flags can overlap, and the order of the tests settles which one counts. StopAILogic leaves
// the other flags as they were, so the off test has to come first.
AILogic::Mode AILogic::CurrentMode() const {
    if (!isStartAILogic) return Mode::Off;
    // A chase leaves a noise check's flag set until the chase ends: the chase wins.
    if (isChasingPlayer) return isStopChase ? Mode::LostSight : Mode::Chase;
    // `isCheckLooked` only matters within a pause: it picks between standing still and turning
    // toward the player.
    if (isLookAround) return isCheckLooked ? Mode::FacingPlayer : Mode::LookAround;
    if (isCheckNoise) return Mode::NoiseCheck;
    if (isCheckLastPointPlayer) return Mode::LastPlaceSearch;
    return Mode::Patrol;
}

// ---- helpers ----

double AILogic::GameTime() const { return GetWorld().GetTime().GameTime(); }

void AILogic::Say(const char* operation, const char* text) const {
    Log::Info("[AILogic.{0}] {1:.2f} s: {2}", operation, GameTime(), text);
}

// Logs a mode change once, with the reason left in `m_note`. Callers change the flags first and
// then call this, since it compares CurrentMode with the mode last logged. A catch during a chase,
// for instance, reads "chase -> off (caught)".
void AILogic::NoteMode() {
    const Mode now = CurrentMode();
    if (now == m_loggedMode) {
        // A note without a mode change is still logged by itself, except while off, where it is
        // dropped.
        if (!m_note.empty() && now != Mode::Off) {
            Log::Info("[AILogic] {0:.2f} s: {1} ({2})", GameTime(), ModeName(now), m_note);
        }
        m_note.clear();
        return;
    }
    if (m_note.empty()) {
        Log::Info("[AILogic] {0:.2f} s: {1} -> {2}", GameTime(), ModeName(m_loggedMode),
                  ModeName(now));
    } else {
        Log::Info("[AILogic] {0:.2f} s: {1} -> {2} ({3})", GameTime(), ModeName(m_loggedMode),
                  ModeName(now), m_note);
    }
    m_loggedMode = now;
    // Cleared after use so that the reason isn't attached to the next, unrelated change.
    m_note.clear();
}

float AILogic::WalkSpeed() const {
    const AIMovementSpeed* speed = scriptMovementSpeed.Get();
    // The fallback covers a missing speed component. Validate refuses to start without one, so
    // this matters for the live text before a start or if the component goes away later.
    return speed ? speed->current_walkSpeed : 1.5f;
}

float AILogic::ChasingSpeed() const {
    const AIMovementSpeed* speed = scriptMovementSpeed.Get();
    return speed ? speed->current_chasingSpeed : 2.0f;
}

void AILogic::PlayPhrase(const char* name) const {
    if (AIPhrase* phrase = scriptAIPhrase.Get()) phrase->PlayPhrase(name);
}

// Goes through all the requirements instead of stopping at the first, so one failed start logs
// everything there is to repair. StartAILogic relies on a true result when it uses the agent and
// the spawn points without null checks.
bool AILogic::Validate() const {
    const std::string& who = GetGameObject().Name();
    bool ok = true;
    auto problem = [&](const std::string& what) {
        Log::Error("[AILogic.StartAILogic] '{0}' {1}: the pursuer stands still", who, what);
        ok = false;
    };
    if (!navMeshAgent) problem("has no NavMeshAgent");
    if (!scriptFieldOfView) problem("has no scriptFieldOfView");
    if (!scriptMovementSpeed) problem("has no scriptMovementSpeed");
    if (!playerTarget) problem("has no playerTarget and no object is tagged \"Player\"");
    const auto* nav = GetWorld().GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = nav ? nav->Mesh() : nullptr;
    if (!mesh) problem("finds no navigation mesh in the scene");
    auto points = [&](const std::vector<lantern::Ref<lantern::Transform>>& list,
                      const char* field) {
        if (list.empty()) {
            problem(fmt::format("has no {0}", field));
            // Returns from the lambda only, so the other list is still checked.
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const lantern::Transform* point = list[i].Get();
            if (!point) {
                problem(fmt::format("has {0}[{1}] not set", field, i));
                continue;
            }
            const Vector3 p = point->Position();
            // Without a mesh the points are not tested, as the missing mesh has already been
            // logged. Otherwise a point must find the mesh within a search distance of 1.
            if (mesh && !mesh->SamplePosition(p, 1.0f)) {
                problem(fmt::format(
                    "has {0}[{1}] '{2}' at ({3:.2f}, {4:.2f}, {5:.2f}) off the navigation mesh",
                    field, i, point->GetGameObject().Name(), p.x, p.y, p.z));
            }
        }
    };
    points(wayPoints, "wayPoints");
    points(spawnPoints, "spawnPoints");
    return ok;
}

// ---- moments ----

void AILogic::OnStart() {
    currentWaypointIndex = 0;
    // Validate needs this field, so a StartAILogic call made before OnStart is refused unless the
    // field was filled beforehand.
    navMeshAgent = GetComponent<lantern::NavMeshAgent>();
    // A target set beforehand is kept, and the tag search only fills an empty one.
    if (!playerTarget) {
        if (lantern::GameObject* player = GetWorld().FindWithTag("Player"))
            playerTarget = &player->GetTransform();
    }
}

// Works in a fixed order: react to the senses, advance the lost-sight timer, watch for a
// standstill, turn toward the player, and log the mode last, so that a frame with several flag
// changes gives one line for its final state.
void AILogic::OnUpdate() {
    const float dt = GetWorld().GetTime().DeltaTime();
    lantern::NavMeshAgent* agent = navMeshAgent.Get();
    if (isStartAILogic) {
        const AIFieldOfView* sight = scriptFieldOfView.Get();
        const AIMovementSpeed* speed = scriptMovementSpeed.Get();
        const bool detect = sight && sight->detect;
        // Under the ghost speed set a detected player is ignored, so no chase begins and no catch
        // can happen. A chase already running falls into StopChase.
        const bool ghost = speed && speed->current_name == AIMovementSpeed::kGhost;
        if (detect && !ghost) {
            // Called on every frame of detection, which is what keeps the destination on a moving
            // player. The parts meant to happen once are guarded inside.
            StartChase();
            const lantern::Transform* player = playerTarget.Get();
            // A catch takes nearness and the close sense together. `obstacles` is false only when
            // the close ray reaches the player, so being within `distanceCatch` on the other side
            // of a wall is not enough.
            if (player && isStartAILogic &&
                Vector3::Distance(GetTransform().Position(), player->Position()) <= distanceCatch &&
                !sight->obstacles) {
                Catch();
            }
        } else if (isChasingPlayer) {
            // Repeats every frame until the timer below ends the chase, so the pursuer keeps
            // heading for the player's current position for a while after losing sight.
            StopChase();
        } else if (!isLookAround) {
            // During a noise check the noise replaces the waypoint as the target. An index outside
            // the list gives no target, and then arrival isn't tested in this frame.
            const lantern::Transform* target =
                isCheckNoise
                    ? _targetNoise.Get()
                    : (currentWaypointIndex >= 0 &&
                               currentWaypointIndex < static_cast<int>(wayPoints.size())
                           ? wayPoints[static_cast<std::size_t>(currentWaypointIndex)].Get()
                           : nullptr);
            if (target && agent) {
                distanceCurrentTarget =
                    Vector3::Distance(GetTransform().Position(), target->Position());
                // The agent halts up to its stopping distance short of the point, so that distance
                // counts as arrived, with some slack on top. LookAround then sets `isLookAround`,
                // which keeps this branch from running again during the pause.
                if (distanceCurrentTarget <= agent->StoppingDistance() + kArrivalSlack)
                    LookAround();
            }
        }
        // Counts only unbroken loss of sight. With a `chaseStopTimer` of 3, a player lost for 2
        // seconds and then detected again sets it back to 0, and the next loss gets the full 3
        // seconds.
        if (!detect && isStopChase) {
            timer += dt;
            if (timer >= chaseStopTimer) CheckLastPointPlayer();
        } else {
            timer = 0;
        }
    }
    // Standing: no velocity, or moving for a while without leaving one spot (see
    // kJitterRadius; the time counts from the last real standstill, so that setting off is
    // no standing).
    const Vector3 here = GetTransform().Position();
    const bool still = agent && agent->Velocity().Magnitude() == 0.0f;
    // Going farther than the radius from the anchor moves the anchor and restarts the age, so
    // normal walking never grows old. Only small movements around one spot let the age reach
    // kJitterTime.
    if (still || Vector3::Distance(here, m_standAnchor) > kJitterRadius) {
        m_standAnchor = here;
        m_anchorAge = 0;
    } else {
        m_anchorAge += dt;
    }
    if (agent && (still || m_anchorAge >= kJitterTime)) {
        Log::Info("Object is not moving");
        nextPointTimer += dt;
        // A way out for a pursuer that has stopped getting anywhere: a new pause leads to a new
        // waypoint. It also ends a last-place search, since the pursuer comes to rest at the place
        // it was sent to. The time adds up over separate standstills, because moving doesn't clear
        // it.
        if (nextPointTimer >= kStandstillLimit) {
            isLookAround = false;
            isCheckNoise = false;
            LookAround();
            nextPointTimer = 0;
        }
    }
    // Runs each frame because a single call makes only part of the turn.
    if (isCheckLooked) LookAtToPlayerTarget();
    NoteMode();
}

// ---- chase ----

void AILogic::StartChase() {
    // The repeated phrase is scheduled only on entering a chase. Since this method runs on each
    // frame of detection, scheduling it outside the test would pile up repeats.
    if (!isChasingPlayer) {
        // This flag outlasts a lost sight and the last-place search, so finding the player again
        // during either doesn't replay the phrase or restart the music. LookAround clears it when
        // the search is given up.
        if (!isStartSuspenseMusic) {
            PlayPhrase("Detect");
            isStartSuspenseMusic = true;
            if (MusicManager* music = scriptMusicManager.Get()) {
                music->StartSuspenseMusic();
                music->FadeOutAmbinetMusic();
            }
            m_note = "suspense music";
        }
        InvokeRepeating("RunningPhrase", 4, 10);
    }
    // `isLookAround` and `isCheckNoise` are left alone here: CurrentMode ranks the chase above
    // both, and CheckLastPointPlayer clears them when the chase ends.
    isCheckLooked = false;
    isChasingPlayer = true;
    isStopChase = false;
    isCheckLastPointPlayer = false;
    if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetIsStopped(false);
        agent->SetSpeed(ChasingSpeed());
        if (const lantern::Transform* player = playerTarget.Get()) {
            agent->SetDestination(player->Position());
            // Kept for the overlay and the live text. The movement itself uses the player's
            // current position.
            m_lastKnownPlayer = player->Position();
            m_hasLastKnownPlayer = true;
        }
    }
    Say("StartChase", "вижу игрока, догоняю");
}

// Keeps `isChasingPlayer` set, so this is still a chase in its lost-sight phase, at chase speed.
// Only the flag and the log line are limited to the first call; the destination is renewed on each
// one.
void AILogic::StopChase() {
    if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetIsStopped(false);
        agent->SetSpeed(ChasingSpeed());
        if (const lantern::Transform* player = playerTarget.Get())
            agent->SetDestination(player->Position());
    }
    if (!isStopChase) {
        isStopChase = true;
        Say("StopChase", "потерял игрока из виду, иду следом");
    }
}

// Ends the chase and sends the pursuer once to where the player is at this moment. The destination
// isn't renewed afterwards, so the player can slip away from it. The search finishes in
// LookAround, which recognises it by `isCheckLastPointPlayer`.
void AILogic::CheckLastPointPlayer() {
    if (isCheckLastPointPlayer) return;
    // StartChase schedules the phrase anew if the player is found again, so the running repeat has
    // to be cancelled here or two would overlap.
    CancelInvoke("RunningPhrase");
    isChasingPlayer = false;
    isLookAround = false;
    isCheckNoise = false;
    isStopChase = false;
    isCheckLastPointPlayer = true;
    if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetIsStopped(false);
        agent->SetSpeed(ChasingSpeed());
        if (const lantern::Transform* player = playerTarget.Get())
            agent->SetDestination(player->Position());
    }
    Say("CheckLastPointPlayer", "ищу там, где видел игрока");
}

void AILogic::Catch() {
    if (const lantern::Transform* player = playerTarget.Get()) {
        // The target point takes the pursuer's own height, so it turns about the vertical axis and
        // doesn't tilt toward a higher or lower player.
        const Vector3 p = player->Position();
        GetTransform().LookAt(Vector3(p.x, GetTransform().Position().y, p.z));
    }
    m_note = "caught";
    // Listeners run while the logic is still on, and the stop comes after them, so the pursuer
    // ends up off whatever they did to its state.
    eventCatch.Invoke();
    StopAILogic();
    Log::Info("Catch!");
}

void AILogic::RunningPhrase() { PlayPhrase("Running"); }

// ---- pauses and patrol ----

void AILogic::LookAround() {
    // Reached by arrival, a standstill, CheckLooked and the start. Nothing may be scheduled while
    // off, because StopAILogic has already cancelled the pending calls.
    if (!isStartAILogic) return;
    // Has to be read before the flag is cleared below: only a pause that ends a last-place search
    // says the giving-up phrase and brings back the calm music. Pauses on patrol leave the music
    // alone.
    if (isCheckLastPointPlayer) {
        PlayPhrase("StopChase");
        isStartSuspenseMusic = false;
        if (MusicManager* music = scriptMusicManager.Get()) {
            music->FadeOutSuspenseMusic();
            music->FadeInAmbinetMusic();
        }
        m_note = "gave up, calm music";
    }
    CancelInvoke("RunningPhrase");
    if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(true);
    isCheckLastPointPlayer = false;
    isChasingPlayer = false;
    isLookAround = true;
    isCheckNoise = false;
    isStopChase = false;
    // The pause ends when this call fires. An earlier pending call isn't cancelled here; whichever
    // fires first clears `isLookAround`, and the other is then turned away unless a new pause has
    // begun.
    Invoke("SetNextWaypoint", lookAroundStopTimer);
    Say("LookAround", "осматриваюсь");
    NoteMode();
}

// Acts only if the pause that scheduled it still holds. A noise or a chase that came in between
// owns the agent's destination, and a late call must not send the pursuer back on patrol.
void AILogic::SetNextWaypoint() {
    if (!isStartAILogic || isCheckNoise || isChasingPlayer || !isLookAround) return;
    if (wayPoints.empty()) {
        Log::Error("[AILogic.SetNextWaypoint] '{0}' has no wayPoints: the pursuer stands still",
                   GetGameObject().Name());
        return;
    }
    PlayPhrase("NextPoint");
    // Drawn from the whole list, so the same point can come up twice in a row, and a list of one
    // always gives 0.
    currentWaypointIndex = GetWorld().GetRandom().Range(0, static_cast<int>(wayPoints.size()));
    const lantern::Transform* point =
        wayPoints[static_cast<std::size_t>(currentWaypointIndex)].Get();
    // Validate checked the list at the start, but AddWayPoint can add entries later and a point
    // can disappear during play.
    if (!point) {
        Log::Error(
            "[AILogic.SetNextWaypoint] '{0}' has wayPoints[{1}] not set: the pursuer stands still",
            GetGameObject().Name(), currentWaypointIndex);
        return;
    }
    lantern::NavMeshAgent* agent = navMeshAgent.Get();
    if (agent) {
        agent->SetDestination(point->Position());
        agent->SetSpeed(WalkSpeed());
    }
    isLookAround = false;
    // Lifts the stop that LookAround put on the agent. Without this the pursuer would have a
    // destination and a speed but go on standing.
    if (agent) agent->SetIsStopped(false);
    SpawnTrap();
    isCheckLooked = false;
    Log::Info("[AILogic.SetNextWaypoint] {0:.2f} s: иду к точке {1}", GameTime(),
              currentWaypointIndex);
    NoteMode();
}

void AILogic::SpawnTrap() {
    lantern::Random& random = GetWorld().GetRandom();
    // The draw gives 0 to 99, and 0 to 30 pass, so 31 of 100 values schedule a trap. The delay of
    // 0.5 to 2 lets the pursuer walk on before it drops.
    if (random.Range(0, 100) <= 30) Invoke("SpawnTrapPrefab", random.Range(0.5f, 2.0f));
}

void AILogic::SpawnTrapPrefab() {
    // A chase may have started during the delay, and then the trap is skipped rather than
    // postponed.
    if (isChasingPlayer) return;
    const lantern::GameObject* trap = TrapPrefab.Get();
    const lantern::Transform* place = TrapPosition.Get();
    if (!trap || !place) return;
    const Vector3 p = place->Position();
    GetWorld().Instantiate(*trap, p, place->Rotation());
    Log::Info("[AILogic] {0:.2f} s: trap dropped at ({1:.2f}, {2:.2f}, {3:.2f})", GameTime(), p.x,
              p.y, p.z);
}

// Ignored while chasing, so a noise can't draw the pursuer off the player. Clearing `isLookAround`
// cuts a pause short and also disarms the SetNextWaypoint call still pending from it.
void AILogic::CheckNoise() {
    if (!isStartAILogic || isChasingPlayer) return;
    PlayPhrase("Noise");
    isLookAround = false;
    isCheckNoise = true;
    isCheckLooked = false;
    if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetSpeed(ChasingSpeed());
        agent->SetIsStopped(false);
        // With no noise target the old destination stays, and OnUpdate then has no target to
        // arrive at, which leaves the standstill limit to end the check.
        if (const lantern::Transform* noise = _targetNoise.Get())
            agent->SetDestination(noise->Position());
    }
    Say("CheckNoise", "слышу шум, иду проверить");
    NoteMode();
}

// A pause spent facing the player. The flag is set before LookAround because that call logs the
// mode, which would otherwise read as a plain look around. SetNextWaypoint clears it when the
// patrol resumes.
void AILogic::CheckLooked() {
    isCheckLooked = true;
    isLookAround = true;
    isCheckNoise = false;
    LookAround();
    NoteMode();
}

void AILogic::LookAtToPlayerTarget() {
    const lantern::Transform* player = playerTarget.Get();
    if (!player) return;
    lantern::Transform& self = GetTransform();
    const Vector3 direction = (player->Position() - self.Position()).Normalized();
    const Quaternion goal = Quaternion::LookRotation(direction, Vector3::Up());
    // Covers a share of the remaining turn each frame, so the turn is quick at first and slows
    // near the end. At 0.02 s per frame the share is 0.08; from 0.25 s up the clamp makes it a
    // full turn instead of an overshoot.
    const float t = std::clamp(GetWorld().GetTime().DeltaTime() * 4.0f, 0.0f, 1.0f);
    self.SetRotation(Quaternion::Lerp(self.Rotation(), goal, t));
}

// Appends the first group with this name and ignores an unknown one. Nothing filters duplicates,
// so adding a group twice makes its points twice as likely to be drawn. They can come up from the
// next SetNextWaypoint on.
void AILogic::AddWayPoint(const std::string& pointName) {
    for (const PointAddData& group : AddWayPoints) {
        if (group.name != pointName) continue;
        wayPoints.insert(wayPoints.end(), group.wayPointsArray.begin(), group.wayPointsArray.end());
        return;
    }
}

// ---- start and stop ----

void AILogic::StartAILogic() {
    Say("StartAILogic", "начинаю охоту");
    if (!Validate()) {
        // A failed start also switches off a pursuer that was already running.
        isStartAILogic = false;
        if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(true);
        NoteMode();
        return;
    }
    // Clears what an earlier run left behind, since StopAILogic keeps these flags. A stale
    // `isStartSuspenseMusic`, for example, would silence the music of the next chase.
    isStopChase = false;
    isCheckLastPointPlayer = false;
    isStartSuspenseMusic = false;
    isCheckLooked = false;
    isChasingPlayer = false;
    isLookAround = false;
    isCheckNoise = false;
    lantern::NavMeshAgent* agent = navMeshAgent.Get();
    // The transform is moved while the agent is disabled, so that the agent takes up its work at
    // the spawn point and not at the old place. The move has to stay between the two calls.
    agent->SetEnabled(false);
    const int spawn = GetWorld().GetRandom().Range(0, static_cast<int>(spawnPoints.size()));
    GetTransform().SetPosition(spawnPoints[static_cast<std::size_t>(spawn)]->Position());
    agent->SetEnabled(true);
    // Must precede LookAround, which returns at once while this is false and would then schedule
    // no first waypoint.
    isStartAILogic = true;
    LookAround();
    agent->SetIsStopped(false);
    NoteMode();
}

void AILogic::StopAILogic() {
    // Without a name this covers all scheduled calls: the next waypoint, the running phrase and a
    // trap still waiting to drop.
    CancelInvoke();
    isStartAILogic = false;
    if (lantern::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(true);
    Say("StopAILogic", "остановлен");
    NoteMode();
}

// ---- overlay ----

void AILogic::DrawGizmos(lantern::DebugDraw& draw) const {
    const lantern::Color route(0.5f, 0.8f, 0.5f, 0.8f);
    for (std::size_t i = 0; i < wayPoints.size(); ++i) {
        const lantern::Transform* point = wayPoints[i].Get();
        if (!point) continue;
        // During a noise check no waypoint is highlighted, because the pursuer is heading for the
        // noise instead.
        const bool current = static_cast<int>(i) == currentWaypointIndex && !isCheckNoise;
        draw.Point(point->Position() + Vector3(0, 0.1f, 0), current ? 0.8f : 0.3f,
                   current ? lantern::Color(0.2f, 1.0f, 0.3f) : route);
        if (current) ai_gizmos::Circle(draw, point->Position() + Vector3(0, 0.05f, 0), 0.4f, route);
    }
    if (isCheckNoise) {
        if (const lantern::Transform* noise = _targetNoise.Get())
            draw.Point(noise->Position() + Vector3(0, 0.1f, 0), 0.8f,
                       lantern::Color(0.3f, 0.7f, 1.0f));
    }
    if (const lantern::Transform* player = playerTarget.Get()) {
        const lantern::Color target(0.3f, 0.55f, 1.0f);
        draw.Point(player->Position(), 0.5f, target);
        ai_gizmos::Circle(draw, player->Position(), 0.45f, target);
    }
    // Not drawn before the first chase, when the position holds nothing meaningful.
    if (m_hasLastKnownPlayer) {
        const lantern::Color last(1.0f, 0.3f, 0.9f);
        draw.Point(m_lastKnownPlayer, 0.6f, last);
        ai_gizmos::Circle(draw, m_lastKnownPlayer, 0.3f, last);
    }
    const lantern::NavMeshAgent* agent = navMeshAgent.Get();
    const auto* nav = GetWorld().GetSystem<lantern::NavMeshSystem>();
    if (agent && nav && nav->Mesh() && agent->HasPath() && isStartAILogic) {
        // The route is computed again for display from the current position to the agent's
        // destination, and has no effect on the movement. It is red while chasing or searching the
        // last place, and blue otherwise.
        const lantern::NavMeshPath path =
            nav->Mesh()->CalculatePath(GetTransform().Position(), agent->Destination());
        const lantern::Color line = isChasingPlayer || isCheckLastPointPlayer
                                        ? lantern::Color(1.0f, 0.35f, 0.2f)
                                        : lantern::Color(0.3f, 0.9f, 1.0f);
        // Starts at 1 to join each corner to the one before it, so a path with fewer than two
        // corners draws nothing.
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            draw.Line(path.corners[i - 1] + Vector3(0, 0.08f, 0),
                      path.corners[i] + Vector3(0, 0.08f, 0), line);
    }
}

void AILogic::DescribeLive(std::vector<std::string>& lines) const {
    lines.push_back(fmt::format("state: {0}", ModeName(CurrentMode())));
    const AIFieldOfView* sight = scriptFieldOfView.Get();
    // Sight and close sense come from the stored flags of the field of view, and a missing
    // component reads as "no" for both.
    lines.push_back(fmt::format(
        "sees {0}, senses {1}, heard a noise {2}", sight && sight->lookAtDetected ? "yes" : "no",
        sight && !sight->obstacles ? "yes" : "no", isCheckNoise ? "yes" : "no"));
    const AIMovementSpeed* speed = scriptMovementSpeed.Get();
    lines.push_back(
        fmt::format("speed set {0} (walk {1:.1f}, chase {2:.1f}), lost-sight timer {3:.1f} s",
                    speed && !speed->current_name.empty() ? speed->current_name : "(none)",
                    WalkSpeed(), ChasingSpeed(), timer));
    // The index is checked against the list, and the point for null, so the line is left out when
    // there is no waypoint to name. The distance is the one OnUpdate last measured, which during a
    // noise check is the distance to the noise.
    if (currentWaypointIndex >= 0 && currentWaypointIndex < static_cast<int>(wayPoints.size())) {
        if (const lantern::Transform* point =
                wayPoints[static_cast<std::size_t>(currentWaypointIndex)].Get()) {
            lines.push_back(fmt::format("waypoint {0} '{1}', {2:.1f} m", currentWaypointIndex,
                                        point->GetGameObject().Name(), distanceCurrentTarget));
        }
    }
    if (m_hasLastKnownPlayer) {
        lines.push_back(fmt::format("last known player position ({0:.1f}, {1:.1f}, {2:.1f})",
                                    m_lastKnownPlayer.x, m_lastKnownPlayer.y, m_lastKnownPlayer.z));
    }
}
