#pragma once
// The autoplay run (`stillhouse run --headless --autoplay`): an input source that plays a plan
// (autoplay_plan.h) as a player would. It only produces input events — the named buttons and
// axes through the keys, game-pad sticks and mouse the input map binds to them, and mouse
// clicks at a UI button's screen rectangle — and reads the world to decide what to press: where
// the body (tag "Player") and the main camera are, the navigation mesh's path to the goal, what
// the player's interaction ray hovers, whether a door is open. It never calls a component's
// operation.
//
// Each step that completes logs "[Autoplay] step N/M done at S s: <step>"; the run ends with
// "[Autoplay] plan complete in S s" (status 0) or "[Autoplay] stuck on step N/M ... " (status
// 1) when a step outlives its timeout or the run its time limit (game seconds).

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/vector3.h"
#include "game/autoplay/autoplay_plan.h"

namespace lantern {
class World;
class GameObject;
}  // namespace lantern

namespace Ferrowin::Autoplay {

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
    AutoplayInput(lantern::World& world, AutoplayPlan plan, double limit, AutoplayResult& result);

    void Poll(double realTime, std::vector<lantern::InputEvent>& queue) override;

    Outcome State() const { return m_outcome; }
    /// Ends a run that is still going as stuck; logs why.
    void GiveUp(const std::string& why);

private:
    struct Press {
        lantern::InputEvent up;
        int framesLeft = 0;
    };

    void Finish(Outcome outcome, const std::string& line);
    void StepDone();
    void Click(const AutoplayStep& step, std::vector<lantern::InputEvent>& queue);
    void Use(const AutoplayStep& step, std::vector<lantern::InputEvent>& queue);
    /// Walks along the mesh toward `goal`; true once there (or as near as the mesh allows).
    bool WalkTo(const lantern::Vector3& goal, float reach, std::vector<lantern::InputEvent>& queue);
    /// Turns the view toward `point` with the look axes; true when it is near the view centre.
    bool LookAt(const lantern::Vector3& point, std::vector<lantern::InputEvent>& queue,
                bool levelPitch = false);
    void SetMove(float forward, std::vector<lantern::InputEvent>& queue);
    void PressButton(const std::string& name, std::vector<lantern::InputEvent>& queue);

    void Report();

    lantern::World& m_world;
    AutoplayResult& m_result;
    AutoplayPlan m_plan;
    double m_limit;
    Outcome m_outcome = Outcome::Running;
    std::size_t m_step = 0;
    double m_stepStart = -1;       // game time the step began
    double m_nextAction = 0;       // real time of the next click or press allowed
    int m_presses = 0;             // presses in this step
    std::vector<Press> m_pending;  // releases due in a later frame
    float m_forward = 0;           // the move value in force
    std::vector<lantern::Vector3> m_corners;
    double m_pathTime = -1;          // real time the path was planned
    float m_degreesPerPixel = 0.2f;  // the default look sensitivity's turn per mouse pixel
};

/// Reads content/data/autoplay/<scene>.json and adds an AutoplayInput to the world's input
/// system; false with `error` when the plan is unusable or there is no input system.
bool AttachAutoplay(lantern::World& world, const std::filesystem::path& contentDir,
                    const std::string& scene, double limit, AutoplayResult& result,
                    std::string& error);

/// The line for a run that ended with `result` still running (its frames ran out first):
/// "stuck on step N/M (...): the run's frames ran out".
std::string StuckLine(const AutoplayResult& result);

}  // namespace Ferrowin::Autoplay
