#pragma once
// The autoplay run (`stillhouse run --headless --autoplay`): an input source that plays a plan
// (autoplay_plan.h) as a player would. It only produces input events — the named buttons and
// axes through the keys, game-pad sticks, mouse and wheel the input map binds to them, and
// pointer gestures on the UI (clicks on buttons and drop-downs, presses and drags on the slot
// bar) — and reads the world to decide what to press: where the body (tag "Player") and the
// main camera are, the navigation mesh's path to the goal, what the player's interaction ray
// hovers, whether a door is open, which items the slot bar shows, the arc an aimed throw
// previews, the digits a sprite code draws. It never calls a component's operation.
//
// Each step that completes logs "[Autoplay] step N/M done at S s: <step>"; the run ends with
// "[Autoplay] plan complete in S s" (status 0) or "[Autoplay] stuck on step N/M ... " (status
// 1) when a step outlives its timeout or the run its time limit (game seconds).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/bounds.h"
#include "game/autoplay/autoplay_plan.h"

namespace lantern {
class World;
class GameObject;
}  // namespace lantern

namespace Ferrowin::Autoplay {

/// What the command line asks of the run.
struct AutoplayOptions {
    /// Ignore the Host: never run from him nor hide.
    bool careless = false;
    /// The difficulty to choose in the settings menu before Play (empty: leave it).
    std::string difficulty;
};

/// How a run went; kept by the caller so that it outlives the world.
struct AutoplayResult {
    enum class Outcome { Running, Complete, Stuck };
    Outcome outcome = Outcome::Running;
    /// The step under way, "step 2/4 (use \"Wardrobe Door Leaf\")", while running.
    std::string step;
};

class AutoplayInput final : public lantern::InputSource {
public:
    using Outcome = AutoplayResult::Outcome;

    /// `limit`: game seconds the whole run may take. `result` must outlive the source. When the
    /// run ends the application is asked to quit.
    /// `careless`: the Host is ignored (never run from).
    AutoplayInput(lantern::World& world, AutoplayPlan plan, double limit, AutoplayResult& result,
                  bool careless = false);

    void Poll(double realTime, std::vector<lantern::InputEvent>& queue) override;

    Outcome State() const { return m_outcome; }
    /// Ends a run that is still going as stuck; logs why.
    void GiveUp(const std::string& why);

private:
    using Queue = std::vector<lantern::InputEvent>;
    /// An input event due in a later frame (a release, the next point of a drag).
    struct Scheduled {
        lantern::InputEvent event;
        int framesLeft = 0;
    };

    void Finish(Outcome outcome, const std::string& line);
    void StepDone();
    /// Plans the first undone step of the hint variation in force (after the plan's own
    /// steps): the actions of the objects whose HintMark completes it.
    void PlanHint();
    /// Whether hint step `index` of the variation in force is done.
    bool HintDone(int index) const;
    /// Logs that a hint step got done.
    void HintStepDone(int index);
    std::string HintName(int index) const;
    void NextPhase();
    double PhaseTime() const;

    /// Clicks the close button of a cross-promotion panel that shows (once it takes clicks);
    /// true while one shows.
    bool CloseAd(Queue& queue);
    /// While a trap holds the body: "UseTake" held down to pry it open; true while it holds.
    bool Trapped(Queue& queue);
    /// No nearer the next path corner for seconds: the shut door in front opened, else a
    /// corner put first on the free side nearest the way wanted.
    void Unblock(const lantern::Vector3& at, Queue& queue);
    /// The planned way's corners moved a little out of their turns (the body is as wide as the
    /// mesh's walker and catches on door jambs).
    void WidenCorners(const lantern::Vector3& at, float feet);
    /// A trap lying on the way to the next path corner: a corner beside it put first.
    void AvoidTraps(const lantern::Vector3& at, float feet);
    /// Off a step's climb, the way keeps off the ladder on the body's floor (walked into, it
    /// is climbed): across the way to the next path corner, the shortest way round by its
    /// corners is put first.
    void KeepOff(const lantern::Vector3& at, float feet);
    /// When the body was put back at the start (a catch): the held input let go and the hint
    /// step under way planned again from its first action; true when it was.
    bool Respawned(Queue& queue);
    /// When the game-over panel shows: the planned hint steps dropped, its button back to the
    /// main menu clicked, and the plan's Play click next (a new game); true while it shows.
    bool GameOver(Queue& queue);
    /// What a player perceives of the Host this frame: him in line of sight from the eye, his
    /// footfalls close by, his voice lines and the chase music (never his state flags). Keeps
    /// where he was last perceived, how fast he moved, and whether he hunts the player (the
    /// chase music began, his "seen you" line, or seen running; until his "given up" line, the
    /// chase music fading, or a long quiet).
    void Perceive();
    /// Runs from the Host while he is near or hunts the player: to a place the player reaches
    /// well before him by a way that keeps clear of him, on until he has lost the player and
    /// then away from the spot where he will search; back to the step once he has given up,
    /// or once the step's place lies well away from him. True while it runs (or waits).
    bool Flee(Queue& queue);
    /// Of the Host's waypoints, where to run from him at `him`: the most lead on him on
    /// arrival by a way that keeps clear of him; false when there is none.
    bool Refuge(const lantern::Vector3& at, const lantern::Vector3& him, lantern::Vector3& refuge);
    /// How far the Host has to go along the mesh to `place` from where he was last perceived,
    /// when that was within `memory` game seconds; a long way (1e9) otherwise.
    float HostWay(const lantern::Vector3& place, double memory) const;
    /// Before a climb, while the Host is near the ladder's foot `foot` (or, up it, hunts the
    /// player): the body stays put, looking `yaw`/`pitch`, and the step's clock stands still;
    /// true while it waits.
    bool WaitToClimb(bool up, const lantern::Vector3& foot, float yaw, float pitch, Queue& queue);
    /// Whether the way passes by the ladder (walked into, it is climbed).
    bool PastLadder(const lantern::NavMeshPath& path) const;
    /// Where to wait while he searches `spot`: the nearest waypoint far from it along the
    /// mesh and out of its sight, reached by a way clear of it and of `him`.
    bool Hold(const lantern::Vector3& at, const lantern::Vector3& spot, const lantern::Vector3& him,
              lantern::Vector3& hold) const;
    /// Whether the step under way can go on while the Host searches `spot`: its place (the
    /// body's own for a step on the bar) lies far from it and from `him`, and the way there
    /// keeps clear of both.
    bool StepAwayFrom(const lantern::Vector3& at, const lantern::Vector3& spot,
                      const lantern::Vector3& him) const;
    /// Where to crawl into the hiding place of that name (a trigger box marking it) from: the
    /// side at its floor, on the mesh, from which a crawling body's way in is free; false
    /// when there is none.
    bool HideFrom(const std::string& place, lantern::Vector3& from, lantern::Bounds& box) const;
    /// In a flight: to the hiding place, crouched and in; waits there until the Host has given
    /// up and gone, then out again. True while it hides.
    bool Hide(Queue& queue);
    /// Ends a flight: the run key let go, the step's walk planned again.
    void StopFleeing(const char* why, Queue& queue);
    void Click(const AutoplayStep& step, Queue& queue);
    void Choose(const AutoplayStep& step, Queue& queue);
    void Use(const AutoplayStep& step, Queue& queue);
    void Take(const AutoplayStep& step, Queue& queue);
    void Select(const AutoplayStep& step, Queue& queue);
    void UseItem(const AutoplayStep& step, Queue& queue);
    void Combine(const AutoplayStep& step, Queue& queue);
    void Throw(const AutoplayStep& step, Queue& queue);
    void Code(const AutoplayStep& step, Queue& queue);
    void Climb(const AutoplayStep& step, Queue& queue);
    void Walk(const AutoplayStep& step, Queue& queue);
    void View(const AutoplayStep& step, Queue& queue);

    /// The step's object: the one a hint plan gave, else the first active one of its name.
    lantern::GameObject* Target(const AutoplayStep& step) const;
    /// Walks to `object`, turns to it and presses "UseTake" while the interaction ray hovers
    /// it (first opening a closed container it lies in); the caller says when it is done.
    void Operate(lantern::GameObject& object, const AutoplayStep& step, Queue& queue);
    /// The next place around `aim` (at arm's length, on the mesh, on the body's floor) to use
    /// an object from that no point of it was hovered from; false when all were tried.
    bool NextStandPoint(const lantern::Vector3& aim);
    /// Presses the item's slot key (or turns the wheel) until its slot is the selected one;
    /// true once it is. False also when the bar does not show the item (`missing` set).
    bool SelectItem(const std::string& item, Queue& queue, bool& missing);
    /// Walks along the mesh toward `goal`; true once there (or as near as the mesh allows).
    /// `onFloor`: the goal is a point on a floor (a place to stand), not an object above one.
    bool WalkTo(const lantern::Vector3& goal, float reach, Queue& queue, bool onFloor = false);
    /// Turns the view toward `point` with the look axes; true when it is near the view centre.
    bool LookAt(const lantern::Vector3& point, Queue& queue, bool levelPitch = false);
    /// Turns the view to a yaw and pitch (degrees); true when there.
    bool LookTo(float yaw, float pitch, Queue& queue);
    /// The "Vertical" axis (forward is positive); at 0 the side step stops too.
    void SetMove(float forward, Queue& queue);
    /// Holds axis `name` at `value` through its game-pad stick (or its keys); `held` is the
    /// value in force.
    void SetAxis(const std::string& name, float value, float& held, Queue& queue);
    void PressButton(const std::string& name, Queue& queue);
    /// Holds the "Run" button's first key down (or lets it go).
    void PressButtonHeld(const std::string& name, bool down, Queue& queue);
    /// Holds Space in play, so that the pointer reaches the UI (the desktop game frees the
    /// cursor while it is held); true once the cursor is free.
    bool FreeCursor(Queue& queue);
    void LetCursorGo(Queue& queue);
    /// Moves the mouse to `at` and clicks the left button (down now, up next frame).
    void ClickAt(lantern::Vector2 at, Queue& queue);
    /// Clicks the middle of a UI object's rectangle; false (with the step given up) when it
    /// has none or the middle is not on it.
    bool ClickObject(lantern::GameObject& object, Queue& queue);
    void Later(int frames, const lantern::InputEvent& event);

    void Report();

    lantern::World& m_world;
    AutoplayResult& m_result;
    AutoplayPlan m_plan;
    double m_limit;
    Outcome m_outcome = Outcome::Running;
    std::size_t m_step = 0;
    int m_hintPlanned = -1;          // the hint step last planned
    int m_hintRepeats = 0;           // times it was planned again, still undone after its actions
    int m_hintLogged = -1;           // the hint step last logged as done
    double m_hintWait = -1;          // real time the run began waiting for a hint's mark
    double m_stepStart = -1;         // real time the step began
    int m_phase = 0;                 // where a step of several parts is
    double m_phaseStart = 0;         // real time the phase began
    int m_tries = 0;                 // attempts of the step's gesture (a throw, a drag)
    double m_nextAction = 0;         // real time of the next click or press allowed
    double m_aimSince = 0;           // real time the view began turning to the object's point
    int m_aimTry = 0;                // which point of the object the view turns to
    int m_presses = 0;               // presses in this step
    float m_exitSide = 0;            // climb: the side step off a ladder's foot (+1 right)
    double m_climbWait = -1;         // climb: game time it began waiting for the Host to go
    bool m_detourSet = false;        // a way round the ladder is under way
    lantern::Vector3 m_detourEnd;    // its last corner
    double m_backUntil = 0;          // real time until which the body walks back (a door swings)
    int m_wayTries = 0;              // presses on a locked thing standing in the way
    int m_standTry = 0;              // places around the object tried to use it from
    float m_standBase = 0;           // radians: the way to the body when the first was chosen
    lantern::Vector3 m_standPoint;   // the place tried now
    std::vector<Scheduled> m_later;  // events due in later frames
    float m_forward = 0;             // the move value in force
    float m_strafe = 0;              // the side step value in force
    float m_strafeSide = 1;          // the way the last side step went
    double m_strafeUntil = 0;        // real time the side step ends
    bool m_spaceHeld = false;        // Space held to free the cursor
    int m_lockedFrames = 0;          // frames the cursor stayed locked with Space held
    bool m_careless = false;         // the Host is ignored
    bool m_gameOver = false;         // the game-over panel shows
    int m_gameOvers = 0;             // games lost
    bool m_runHeld = false;          // "Run" held down
    bool m_prying = false;           // "UseTake" held to open a trap
    bool m_bodyKnown = false;        // m_lastBody holds where the body stood
    lantern::Vector3 m_lastBody;     // where the body stood in the last frame
    // What the run knows of the Host (game times).
    double m_hostPerceived = -1e9;     // he was last seen or heard close by then
    bool m_hostSeenNow = false;        // in sight in this frame
    lantern::Vector3 m_hostAt;         // where he was then
    lantern::Vector3 m_hostFacing;     // the way he faced then (across the floor)
    lantern::Vector3 m_hostTrackFrom;  // where he was seen at m_hostTrackTime
    double m_hostTrackTime = -1e9;
    float m_hostSpeed = 0;     // metres per second between sightings
    bool m_hunted = false;     // he hunts the player
    bool m_huntBegan = false;  // the hunt's sign came in this frame
    double m_huntedSince = -1e9;
    bool m_suspense = false;         // the chase music plays
    float m_suspenseVolume = 0;      // its volume in the last frame
    std::uint64_t m_voiceHeard = 0;  // the last of his voice lines heard
    std::uint64_t m_stepHeard = 0;   // the last of his footfalls heard
    double m_stepHeardTime = -1e9;   // game time of it
    lantern::Vector3 m_stepHeardAt;  // where he was then
    // The flight.
    bool m_fleeing = false;                     // running from the Host (or waiting out his search)
    double m_fleeStart = 0;                     // game time it began
    bool m_searchKnown = false;                 // m_searchSpot holds where he will search
    lantern::Vector3 m_searchSpot;              // where the body was when he stopped tracking it
    bool m_refugeSet = false;                   // m_refuge holds where to run
    bool m_holding = false;                     // the refuge is a place to wait at
    lantern::Vector3 m_refuge;                  // where to
    std::vector<lantern::Vector3> m_wayPoints;  // the Host's waypoints m_ways was made for
    std::vector<lantern::NavMeshPath> m_ways;   // the mesh paths between them, row by row
    // The refuges reached (or given up) in this flight, and when.
    std::vector<std::pair<lantern::Vector3, double>> m_passedRefuges;
    lantern::Vector3 m_fleeMovedFrom;  // where the body was at m_fleeMovedTime
    double m_fleeMovedTime = 0;
    double m_fleeSeen = -1e9;    // game time the flight last ran
    double m_heldUpTime = -1e9;  // game time a flight last took another way, held up

    double m_refugeTime = -1;  // game time it was chosen
    // Hiding (from a hunt): 0 not, 1 on the way, 2 crouching, 3 crawling in, 4 in, 5 out again.
    int m_hide = 0;
    double m_hideTime = 0;        // game time the phase began
    double m_calmSince = -1;      // game time the hunt was seen to end while hidden
    lantern::Vector3 m_hideFrom;  // where to crawl in from
    lantern::Bounds m_hideBox;    // the hiding place's box
    bool m_adClosed = false;      // an ad's close button was clicked (Space to let go)
    std::vector<lantern::Vector3> m_corners;
    double m_pathTime = -1;          // real time the path was planned
    bool m_straight = false;         // walking straight on past the mesh's end
    bool m_floorKnown = false;       // m_floor is the floor below m_floorFor
    lantern::Vector3 m_floorFor;     // the last walk goal
    lantern::Vector3 m_floor;        // the mesh point below it
    double m_movedTime = 0;          // real time of the last check that the body moves
    lantern::Vector3 m_movedFrom;    // where it stood then
    float m_progressBest = 1e9f;     // the nearest the body came to the next corner lately
    double m_progressTime = 0;       // real time it came nearer last
    float m_degreesPerPixel = 0.2f;  // the default look sensitivity's turn per mouse pixel
    int m_count = 0;                 // take: slots with the item when the step began
    std::string m_itemId;            // take: the item's id
    float m_liftDegrees = 0;         // throw: how far above the target the view aims
    float m_yawDegrees = 0;          // throw: how far beside it
    lantern::Vector3 m_lastArcEnd;   // throw: the previewed arc's end in the last frame
    lantern::Vector2 m_dragFrom;     // throw, combine: where the drag began (the slot's place)
    bool m_dragging = false;         // the left button holds an item dragged from the bar
    std::string m_code;              // code: the digits read
    std::size_t m_typed = 0;         // code: buttons clicked
};

/// Reads content/data/autoplay/<scene>.json and adds an AutoplayInput to the world's input
/// system; false with `error` when the plan is unusable or there is no input system.
/// With `options.difficulty` the plan first opens the settings, chooses it in the
/// "Difficulty" drop-down and goes back, before its "Menu_Play" click.
bool AttachAutoplay(lantern::World& world, const std::filesystem::path& contentDir,
                    const std::string& scene, double limit, const AutoplayOptions& options,
                    AutoplayResult& result, std::string& error);

/// The line for a run that ended with `result` still running (its frames ran out first):
/// "stuck on step N/M (...): the run's frames ran out".
std::string StuckLine(const AutoplayResult& result);

}  // namespace Ferrowin::Autoplay
