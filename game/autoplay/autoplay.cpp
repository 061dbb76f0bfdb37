#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/selectable.h"
#include "game/interactions/hover_highlight.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_raycaster.h"

namespace Ferrowin::Autoplay {
namespace {

using lantern::InputEvent;
using lantern::Vector3;

constexpr float kCornerReached =
    0.35f;                            // metres (horizontal) at which a path corner counts as passed
constexpr float kUseReach = 1.1f;     // metres (horizontal) from the object to stop and aim
constexpr double kReplanEvery = 2.0;  // real seconds between path plans
constexpr double kPressEvery = 1.0;   // real seconds between presses of one step
constexpr int kMostPresses = 6;       // presses of "UseTake" before a step is stuck
constexpr float kLookGain = 0.2f;     // share of the view error turned per frame

float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * lantern::Mathf::kRad2Deg; }

float Pitch(const Vector3& v) {
    return std::atan2(v.y, std::hypot(v.x, v.z)) * lantern::Mathf::kRad2Deg;
}

/// Where to look at an object: the middle of its collider, else its position.
Vector3 AimPoint(lantern::GameObject& object) {
    if (auto* collider = object.GetComponent<lantern::Collider>())
        return collider->GetBounds().center;
    return object.GetTransform().Position();
}

/// Where to look at an object from `eye`: the middle of its collider's side that faces the eye
/// across the floor (a drawer's front, not its middle inside the cabinet), else its position.
Vector3 FacingPoint(lantern::GameObject& object, const Vector3& eye) {
    auto* collider = object.GetComponent<lantern::Collider>();
    if (!collider) return object.GetTransform().Position();
    const lantern::Bounds b = collider->GetBounds();
    Vector3 p = b.center;
    const Vector3 d = eye - b.center;
    if (std::abs(d.x) - b.extents.x > std::abs(d.z) - b.extents.z)
        p.x += (d.x > 0 ? 1.0f : -1.0f) * b.extents.x * 0.9f;
    else p.z += (d.z > 0 ? 1.0f : -1.0f) * b.extents.z * 0.9f;
    return p;
}

}  // namespace

AutoplayInput::AutoplayInput(lantern::World& world, AutoplayPlan plan, double limit,
                             AutoplayResult& result)
    : m_world(world), m_result(result), m_plan(std::move(plan)), m_limit(limit) {
    Report();
}

void AutoplayInput::Report() {
    m_result.outcome = m_outcome;
    m_result.step = m_step < m_plan.steps.size()
                        ? fmt::format("step {0}/{1} ({2})", m_step + 1, m_plan.steps.size(),
                                      m_plan.steps[m_step].Describe())
                        : std::string();
}

void AutoplayInput::Finish(Outcome outcome, const std::string& line) {
    if (m_outcome != Outcome::Running) return;
    m_outcome = outcome;
    Report();
    if (outcome == Outcome::Complete) lantern::Log::Info("[Autoplay] {0}", line);
    else lantern::Log::Error("[Autoplay] {0}", line);
    if (auto* services = lantern::AppServices::Of(m_world)) services->App().Quit();
}

void AutoplayInput::GiveUp(const std::string& why) {
    if (m_outcome != Outcome::Running) return;
    const double t = m_world.GetTime().GameTime();
    // Where the player stood, to tell a wrong plan from a level that cannot be walked.
    std::string where;
    if (lantern::GameObject* body = m_world.FindWithTag("Player")) {
        const Vector3 p = body->GetTransform().Position();
        where = fmt::format(" (the player at {0:.2f}, {1:.2f}, {2:.2f}", p.x, p.y, p.z);
        const AutoplayStep& step = m_plan.steps[m_step];
        if (lantern::GameObject* target = m_world.Find(step.target)) {
            const Vector3 aim = AimPoint(*target);
            where += fmt::format(", {0:.2f} m from it", Horizontal(p, aim));
        }
        auto* raycaster = m_world.FindObjectOfType<Interactions::InteractionRaycaster>();
        auto* shown = raycaster ? raycaster->ShownHighlight() : nullptr;
        where +=
            shown ? ", hovering \"" + shown->GetGameObject().Name() + "\")" : ", hovering nothing)";
    }
    Finish(Outcome::Stuck,
           fmt::format("stuck on {0} at {1:.2f} s: {2}{3}", m_result.step, t, why, where));
}

void AutoplayInput::StepDone() {
    const double t = m_world.GetTime().GameTime();
    lantern::Log::Info("[Autoplay] step {0}/{1} done at {2:.2f} s: {3}", m_step + 1,
                       m_plan.steps.size(), t, m_plan.steps[m_step].Describe());
    ++m_step;
    m_stepStart = -1;
    Report();
    if (m_step == m_plan.steps.size())
        Finish(Outcome::Complete, fmt::format("plan complete in {0:.2f} s", t));
}

void AutoplayInput::Poll(double realTime, std::vector<InputEvent>& queue) {
    // Releases of earlier presses come first, so a press lasts exactly its frames.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (--it->framesLeft <= 0) {
            queue.push_back(it->up);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    if (m_outcome != Outcome::Running) {
        SetMove(0, queue);
        return;
    }
    if (m_world.GetTime().GameTime() > m_limit) {
        GiveUp(fmt::format("the time limit of {0} s of game time ran out", m_limit));
        SetMove(0, queue);
        return;
    }
    const AutoplayStep& step = m_plan.steps[m_step];
    if (m_stepStart < 0) {
        m_stepStart = realTime;
        m_presses = 0;
        m_corners.clear();
        m_pathTime = -1;
    }
    if (realTime - m_stepStart > step.timeout) {
        GiveUp(fmt::format("not done after {0} s", step.timeout));
        SetMove(0, queue);
        return;
    }
    if (step.kind == AutoplayStep::Kind::Click) Click(step, queue);
    else Use(step, queue);
}

void AutoplayInput::Click(const AutoplayStep& step, std::vector<InputEvent>& queue) {
    const double now = m_world.GetTime().RealTime();
    lantern::GameObject* button = m_world.Find(step.target);
    auto* selectable = button ? button->GetComponent<lantern::Selectable>() : nullptr;
    // Once clicked, the step is done when the button went away or stopped taking clicks.
    if (!button || !button->ActiveInHierarchy() || (selectable && !selectable->IsInteractable())) {
        if (m_presses > 0) StepDone();
        return;
    }
    if (now < m_nextAction) return;
    if (m_presses >= kMostPresses) {
        GiveUp(fmt::format("clicked it {0} times; it stays", m_presses));
        return;
    }
    auto* rect = button->GetComponent<lantern::RectTransform>();
    if (!rect) {
        GiveUp("it has no screen rectangle");
        return;
    }
    const auto corners = rect->WorldCorners();
    Vector3 centre;
    for (const Vector3& c : corners) centre = centre + c * 0.25f;
    const lantern::Vector2 at = lantern::RectTransformUtility::WorldToScreenPoint(centre);
    if (!lantern::RectTransformUtility::RectangleContainsScreenPoint(*rect, at)) {
        GiveUp(fmt::format("its middle ({0}, {1}) is not on its rectangle", at.x, at.y));
        return;
    }
    // As "pointer down -1 X Y" / "pointer up -1 X Y" of a script: the mouse moves there and
    // the left button goes down, and up in the next frame.
    queue.push_back(InputEvent::MousePosition(at));
    queue.push_back(InputEvent::KeyDown(lantern::MouseButtonKey(0)));
    m_pending.push_back({InputEvent::KeyUp(lantern::MouseButtonKey(0)), 1});
    ++m_presses;
    m_nextAction = now + kPressEvery;
}

void AutoplayInput::Use(const AutoplayStep& step, std::vector<InputEvent>& queue) {
    const double now = m_world.GetTime().RealTime();
    lantern::GameObject* object = m_world.Find(step.target);
    if (!object) return;  // not there (or not active) yet
    auto* interactable = object->GetComponent<Interactions::Interactable>();
    if (!interactable) {
        GiveUp("the object has no Interactable");
        return;
    }
    if (interactable->IsOpened()) {
        SetMove(0, queue);
        StepDone();
        return;
    }
    const Vector3 aim = AimPoint(*object);
    if (!WalkTo(step.standAt.value_or(aim), step.standAt ? kCornerReached : kUseReach, queue))
        return;
    SetMove(0, queue);
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    LookAt(camera ? FacingPoint(*object, camera->GetTransform().Position()) : aim, queue);

    auto* raycaster = m_world.FindObjectOfType<Interactions::InteractionRaycaster>();
    const Interactions::IInteractable* hovered =
        raycaster ? raycaster->HoveredInteractable() : nullptr;
    if (hovered != static_cast<const Interactions::IInteractable*>(interactable) ||
        now < m_nextAction)
        return;
    if (m_presses >= kMostPresses) {
        GiveUp(fmt::format("pressed UseTake {0} times on it; it stays {1}", m_presses,
                           interactable->IsLocked() ? "locked" : "closed"));
        return;
    }
    PressButton("UseTake", queue);
    ++m_presses;
    m_nextAction = now + kPressEvery;
}

bool AutoplayInput::WalkTo(const Vector3& goal, float reach, std::vector<InputEvent>& queue) {
    lantern::GameObject* body = m_world.FindWithTag("Player");
    if (!body) return false;
    const Vector3 at = body->GetTransform().Position();
    if (Horizontal(at, goal) <= reach) return true;

    const double now = m_world.GetTime().RealTime();
    if (m_pathTime < 0 || now - m_pathTime > kReplanEvery) {
        m_pathTime = now;
        m_corners.clear();
        auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
        const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
        if (mesh) {
            const lantern::NavMeshPath path = mesh->CalculatePath(at, goal);
            if (path.status != lantern::NavPathStatus::Invalid) m_corners = path.corners;
        }
        if (m_corners.empty()) m_corners = {goal};  // no mesh: straight at it
    }
    while (!m_corners.empty() && Horizontal(at, m_corners.front()) < kCornerReached)
        m_corners.erase(m_corners.begin());
    if (m_corners.empty()) return true;  // as near as the mesh goes

    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!camera) return false;
    const Vector3 next = m_corners.front();
    const Vector3 eye = camera->GetTransform().Position();
    LookAt({next.x, eye.y, next.z}, queue, true);
    const float error = std::abs(
        lantern::Mathf::DeltaAngle(Yaw(camera->GetTransform().Forward()), Yaw(next - eye)));
    SetMove(error < 20 ? 1.0f : error < 50 ? 0.3f : 0.0f, queue);
    return false;
}

bool AutoplayInput::LookAt(const Vector3& point, std::vector<InputEvent>& queue, bool levelPitch) {
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    auto* input = lantern::InputSystem::Of(m_world);
    if (!camera || !input) return false;
    const lantern::Transform& view = camera->GetTransform();
    const Vector3 forward = view.Forward();
    const Vector3 to = point - view.Position();
    const float yawError = lantern::Mathf::DeltaAngle(Yaw(forward), Yaw(to));
    const float pitchError = (levelPitch ? 0.0f : Pitch(to)) - Pitch(forward);
    const float dx = std::clamp(yawError * kLookGain / m_degreesPerPixel, -150.0f, 150.0f);
    const float dy = std::clamp(pitchError * kLookGain / m_degreesPerPixel, -150.0f, 150.0f);
    const bool centred = std::abs(yawError) < 1.5f && std::abs(pitchError) < 2.5f;
    if (!centred && (std::abs(dx) >= 0.5f || std::abs(dy) >= 0.5f) &&
        input->Map().FindAxis("Mouse X"))
        queue.push_back(InputEvent::MouseMove({std::round(dx), std::round(dy)}));
    return centred;
}

void AutoplayInput::SetMove(float forward, std::vector<InputEvent>& queue) {
    if (forward == m_forward) return;
    auto* input = lantern::InputSystem::Of(m_world);
    const lantern::AxisBinding* axis = input ? input->Map().FindAxis("Vertical") : nullptr;
    if (!axis) return;
    // The game pad's stick where the axis has one (it holds any value), else the keys.
    for (const lantern::AxisSource& source : axis->sources) {
        if (source.kind == lantern::AxisSourceKind::Gamepad) {
            queue.push_back(InputEvent::Gamepad(source.gamepadAxis, forward));
            m_forward = forward;
            return;
        }
    }
    for (const lantern::AxisSource& source : axis->sources) {
        if (source.kind == lantern::AxisSourceKind::Keys && source.positive != lantern::Key::None) {
            if (forward > 0.5f && m_forward <= 0.5f)
                queue.push_back(InputEvent::KeyDown(source.positive));
            if (forward <= 0.5f && m_forward > 0.5f)
                queue.push_back(InputEvent::KeyUp(source.positive));
            m_forward = forward;
            return;
        }
    }
}

void AutoplayInput::PressButton(const std::string& name, std::vector<InputEvent>& queue) {
    auto* input = lantern::InputSystem::Of(m_world);
    const lantern::ButtonBinding* button = input ? input->Map().FindButton(name) : nullptr;
    if (!button || button->keys.empty()) {
        GiveUp("the input map has no keys for \"" + name + "\"");
        return;
    }
    const lantern::Key key = button->keys.front();
    queue.push_back(InputEvent::KeyDown(key));
    m_pending.push_back({InputEvent::KeyUp(key), 1});
}

bool AttachAutoplay(lantern::World& world, const std::filesystem::path& contentDir,
                    const std::string& scene, double limit, AutoplayResult& result,
                    std::string& error) {
    auto* input = lantern::InputSystem::Of(world);
    if (!input) {
        error = "there is no input system to play through";
        return false;
    }
    const auto file = contentDir / "data" / "autoplay" / (scene + ".json");
    AutoplayPlan plan;
    if (!AutoplayPlan::Load(file, plan, error)) return false;
    lantern::Log::Info("[Autoplay] Playing the {0} steps of {1} (time limit {2} s)",
                       plan.steps.size(), file.string(), limit);
    input->AddSource(std::make_unique<AutoplayInput>(world, std::move(plan), limit, result));
    return true;
}

std::string StuckLine(const AutoplayResult& result) {
    return fmt::format("stuck on {0}: the run's frames ran out", result.step);
}

}  // namespace Ferrowin::Autoplay
