#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/selectable.h"
#include "game/ads/ads_custom_unit.h"
#include "game/ai/ai_logic.h"
#include "game/ai/trap.h"
#include "game/ai/trap_hold.h"
#include "game/autoplay/autoplay_note.h"
#include "game/interactions/breakable_interaction.h"
#include "game/interactions/hover_highlight.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/item.h"
#include "game/inventory/item_ui.h"
#include "game/inventory/trajectory_renderer.h"
#include "game/language/hint_manager.h"
#include "game/language/hint_mark.h"
#include "game/player/fp_controller.h"
#include "game/player/fp_cursor_controller.h"
#include "game/scripting/generate_sprite_code.h"
#include "game/ui/dropdown_translator.h"
#include "game/ui/menu_navigator.h"

namespace Ferrowin::Autoplay {
namespace {

using lantern::InputEvent;
using lantern::Vector2;
using lantern::Vector3;
using Kind = AutoplayStep::Kind;

constexpr float kCornerReached =
    0.35f;                            // metres (horizontal) at which a path corner counts as passed
constexpr float kRunTo = 2.5f;        // metres from a step's place within which the body walks
constexpr float kCornerBerth = 0.2f;  // metres a path's corner is moved out of its turn
constexpr double kStepBack = 0.8;     // real seconds of walking back from a door opened in front
constexpr float kStandReached =
    0.15f;                             // metres (horizontal) at which a walk's "standAt" is reached
constexpr float kUseReach = 1.1f;      // metres (horizontal) from the object to stop and aim
constexpr float kThrowReach = 2.2f;    // metres (horizontal) from the target to throw from
constexpr float kThrowFar = 6.0f;      // metres (horizontal) from a target in sight to throw from
constexpr double kReplanEvery = 2.0;   // real seconds between path plans
constexpr double kPressEvery = 1.0;    // real seconds between presses of one step
constexpr double kClickEvery = 0.3;    // real seconds between clicks on keypad buttons
constexpr double kOptionalWait = 1.0;  // real seconds an optional button may take to show
constexpr int kMostPresses = 6;        // presses of "UseTake" before a step is stuck
constexpr int kMostTries = 8;          // drags or throws before a step is stuck
constexpr int kFarTries = 3;           // arcs tried from afar before walking near the target
constexpr int kDragFrames = 8;         // frames a drag takes from slot to slot
constexpr float kLookGain = 0.2f;      // share of the view error turned per frame
// The Host as the run perceives him.
constexpr float kSightRange = 20.0f;     // metres within which he is made out in sight
constexpr float kHearRange = 15.0f;      // metres within which his footfalls tell where he is
constexpr float kNear = 4.0f;            // metres: nearer than this he is run from at once
constexpr float kWary = 12.0f;           // metres: nearer than this, coming this way, too
constexpr float kFacingDegrees = 60.0f;  // off his forward axis that counts as coming this way
constexpr float kRunningHost = 2.3f;     // metres per second above which he is seen running
constexpr double kHuntLongest = 45.0;    // game seconds without a sign after which a hunt is over
constexpr double kQuietLong = 30.0;      // game seconds unperceived after which a hunt is over
constexpr double kQuiet = 3.0;           // game seconds unperceived that end a flight from him
constexpr double kTracking = 3.5;        // game seconds he follows the player after losing him
constexpr float kPaceRatio = 0.6f;       // his pace to the player's running, with a margin
constexpr float kClearOfHim = 2.5f;      // metres a way to run along keeps from him
constexpr float kHoldApart = 10.0f;      // metres (along the mesh) from where he searches
constexpr float kStepClear = 6.0f;       // metres the way to a step keeps from him meanwhile
constexpr const char* kHidingPlace = "Hiding Place Bed";  // the trigger box marking it
constexpr float kCrawl = 0.9f;        // metres from the hiding place's side to crawl in from
constexpr float kHostPace = 3.0f;     // metres per second he is taken to run when unseen
constexpr float kFarEnough = 8.0f;    // metres of running below which a refuge gains little
constexpr float kDeadEnd = 40.0f;     // what a refuge with no way on past him counts less
constexpr float kKeepRefuge = 20.0f;  // what the refuge already chosen counts more (no to and fro)
constexpr float kHideLead = 4.0f;     // metres of his way left on arrival that make hiding safe
constexpr float kLadderBerth = 0.6f;  // metres a flight keeps off the ladder
constexpr double kHiddenAfter = 6.0;  // game seconds hidden on after he has given up
constexpr double kHiddenQuiet = 4.0;  // game seconds without his steps near before coming out
constexpr float kHearHidden = 9.0f;   // metres within which his steps are heard from hiding
constexpr double kHiddenLongest = 60.0;  // game seconds hidden at most
constexpr double kRefugeMemory = 15.0;   // game seconds a refuge reached is not chosen again
constexpr double kHeldUp = 0.6;  // game seconds of a flight without getting on that give up its way
// Climbing the attic ladder: the attic is a dead end, and its foot is a blind spot from above.
constexpr float kLadderWary = 12.0f;     // metres of his way to its foot that keep the run down
constexpr float kLadderClear = 9.0f;     // metres of his way to its foot that keep the run up
constexpr double kLadderMemory = 4.0;    // game seconds a perception of him near it counts
constexpr double kLadderLongest = 60.0;  // game seconds of waiting to climb at most
// The ladder, walked into, is climbed: a walk keeps the body's middle this far from its volume
// (the capsule is 0.4 m round), and a way round it goes by its corners pushed this far out.
constexpr float kLadderKeepOff = 0.45f;
constexpr float kRoundOut = 0.55f;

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

/// Where to look at an object from `eye`, the `k`-th try (they cycle): the middle of its
/// collider's side that faces the eye across the floor (a drawer's front, not its middle inside
/// the cabinet), the collider's middle (a small turned object whose box corners are empty),
/// then points lower, higher and to either side on the facing side (past an open drawer above
/// it); the object's position without a collider.
Vector3 FacingPoint(lantern::GameObject& object, const Vector3& eye, int k = 0) {
    auto* collider = object.GetComponent<lantern::Collider>();
    if (!collider) return object.GetTransform().Position();
    const lantern::Bounds b = collider->GetBounds();
    struct Try {
        float depth, up, side;
    };
    static constexpr Try kTries[] = {{0.9f, 0, 0},     {0, 0, 0},       {0.9f, -0.6f, 0},
                                     {0.9f, 0.6f, 0},  {0.9f, 0, 0.6f}, {0.9f, 0, -0.6f},
                                     {0.5f, -0.3f, 0}, {0.5f, 0.3f, 0}};
    const Try t = kTries[static_cast<std::size_t>(k) % std::size(kTries)];
    Vector3 p = b.center;
    const Vector3 d = eye - b.center;
    p.y += t.up * b.extents.y;
    if (std::abs(d.x) - b.extents.x > std::abs(d.z) - b.extents.z) {
        p.x += (d.x > 0 ? 1.0f : -1.0f) * b.extents.x * t.depth;
        p.z += t.side * b.extents.z;
    } else {
        p.z += (d.z > 0 ? 1.0f : -1.0f) * b.extents.z * t.depth;
        p.x += t.side * b.extents.x;
    }
    return p;
}

/// The middle of a UI object's rectangle on the screen.
bool ScreenMiddle(lantern::GameObject& object, Vector2& at) {
    auto* rect = object.GetComponent<lantern::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->WorldCorners();
    Vector3 centre;
    for (const Vector3& c : corners) centre = centre + c * 0.25f;
    at = lantern::RectTransformUtility::WorldToScreenPoint(centre);
    return lantern::RectTransformUtility::RectangleContainsScreenPoint(*rect, at);
}

InventorySystem::InventoryUI* Bar(lantern::World& world) {
    return world.FindObjectOfType<InventorySystem::InventoryUI>();
}

/// The slot widget that shows `item` (the first), or null.
InventorySystem::ItemUI* SlotOf(lantern::World& world, const std::string& item) {
    auto* bar = Bar(world);
    if (!bar) return nullptr;
    for (const auto& slot : bar->Items()) {
        if (slot && slot->ItemID() == item) return slot.Get();
    }
    return nullptr;
}

int CountInBar(lantern::World& world, const std::string& item) {
    auto* bar = Bar(world);
    int count = 0;
    if (bar) {
        for (const auto& slot : bar->Items()) count += slot && slot->ItemID() == item ? 1 : 0;
    }
    return count;
}

/// An item of that id lying in the level (active, so it can be seen and taken), or null.
lantern::GameObject* ItemInLevel(lantern::World& world, const std::string& item) {
    for (auto* candidate : world.FindObjectsOfType<InventorySystem::Item>()) {
        if (candidate->id == item) return &candidate->GetGameObject();
    }
    return nullptr;
}

/// A closed interactable the object lies in (a drawer holding a key), nearest first; null
/// when none. A locked one is passed over: it is no box to open but what the object is for
/// (the front door a padlock hangs on).
lantern::GameObject* ClosedContainer(lantern::GameObject& object) {
    for (lantern::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        auto* container = t->GetGameObject().GetComponent<Interactions::Interactable>();
        if (container && !container->IsOpened() && !container->IsLocked())
            return &t->GetGameObject();
    }
    return nullptr;
}

/// Whether the view meets `target` first on the way from the main camera to `point` (nothing
/// stands between them).
bool InSight(lantern::GameObject& target, const Vector3& point) {
    lantern::World& world = target.GetWorld();
    auto* physics = world.GetSystem<lantern::PhysicsWorld>();
    lantern::Camera* camera = lantern::Camera::Main(world);
    if (!physics || !camera) return false;
    const Vector3 eye = camera->GetTransform().Position();
    const auto hit =
        physics->Raycast(eye, point - eye, (point - eye).Magnitude() + 0.5f,
                         physics->DefaultRaycastLayers(), lantern::QueryTriggers::Ignore);
    if (!hit) return false;
    for (lantern::Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        if (&t->GetGameObject() == &target) return true;
    }
    return false;
}

/// The menu panel of that name when it shows (the game-over panel, not the level's object of
/// the same name), or null.
lantern::GameObject* ShownPanel(lantern::World& world, const std::string& name) {
    for (auto* panel : world.FindObjectsOfType<MenuPanel>()) {
        if (panel->GetGameObject().Name() == name) return &panel->GetGameObject();
    }
    return nullptr;
}

/// Whether a throw target is broken: gone, or its collider switched off.
bool Broken(lantern::GameObject* target) {
    if (!target || !target->ActiveInHierarchy()) return true;
    auto* collider = target->GetComponent<lantern::Collider>();
    return collider && !collider->IsEnabled();
}

}  // namespace

AutoplayInput::AutoplayInput(lantern::World& world, AutoplayPlan plan, double limit,
                             AutoplayResult& result, bool careless)
    : m_world(world),
      m_result(result),
      m_plan(std::move(plan)),
      m_limit(limit),
      m_careless(careless) {
    Report();
}

void AutoplayInput::Report() {
    m_result.outcome = m_outcome;
    if (m_step >= m_plan.steps.size()) {
        m_result.step = m_plan.followHints ? "the next hint step" : std::string();
        return;
    }
    const AutoplayStep& step = m_plan.steps[m_step];
    m_result.step =
        step.hintStep >= 0
            ? fmt::format("hint step {0} ({1})", HintName(step.hintStep), step.Describe())
            : fmt::format("step {0}/{1} ({2})", m_step + 1, m_plan.steps.size(), step.Describe());
}

std::string AutoplayInput::HintName(int index) const {
    const auto* hints = m_world.FindObjectOfType<HintManager>(true);
    const auto v = static_cast<std::size_t>(hints ? hints->variationIndex : 0);
    if (!hints || v >= hints->Variations.size()) return std::to_string(index + 1);
    const auto& steps = hints->Variations[v].steps;
    return fmt::format("{0}/{1} \"{2}\"", index + 1, steps.size(),
                       static_cast<std::size_t>(index) < steps.size()
                           ? steps[static_cast<std::size_t>(index)].hintMessage
                           : std::string());
}

bool AutoplayInput::HintDone(int index) const {
    const auto* hints = m_world.FindObjectOfType<HintManager>(true);
    if (!hints || hints->variationIndex < 0 ||
        static_cast<std::size_t>(hints->variationIndex) >= hints->Variations.size())
        return false;
    const auto& steps = hints->Variations[static_cast<std::size_t>(hints->variationIndex)].steps;
    return index >= 0 && static_cast<std::size_t>(index) < steps.size() &&
           steps[static_cast<std::size_t>(index)].isDone;
}

void AutoplayInput::HintStepDone(int index) {
    lantern::Log::Info("[Autoplay] hint step {0} done at {1:.2f} s", HintName(index),
                       m_world.GetTime().GameTime());
    // Its actions not played yet are still played (a drawer's mark may come before the key in
    // it is taken); each is over at once when what it does is done already.
    m_hintLogged = index;
    m_hintRepeats = 0;
}

void AutoplayInput::PlanHint() {
    const double now = m_world.GetTime().RealTime();
    // The step just played, done with its last action (its mark came after it): logged first.
    if (m_hintPlanned >= 0 && m_hintPlanned != m_hintLogged && HintDone(m_hintPlanned))
        HintStepDone(m_hintPlanned);
    auto* hints = m_world.FindObjectOfType<HintManager>(true);
    if (!hints || hints->variationIndex < 0 ||
        static_cast<std::size_t>(hints->variationIndex) >= hints->Variations.size()) {
        GiveUp("the level has no hint variation in force to play");
        return;
    }
    const auto v = static_cast<std::size_t>(hints->variationIndex);
    const auto& steps = hints->Variations[v].steps;
    int next = -1;
    for (std::size_t i = 0; i < steps.size() && next < 0; ++i) {
        if (!steps[i].isDone) next = static_cast<int>(i);
    }
    if (next < 0) {
        // Every hint step is done: the escape shows, or the run waits for it to time out.
        if (m_plan.escape.empty())
            Finish(Outcome::Complete,
                   fmt::format("every hint step done in {0:.2f} s", m_world.GetTime().GameTime()));
        return;
    }
    // A hint whose actions were all played: give its mark a moment, then plan it again.
    if (next == m_hintPlanned) {
        if (m_hintWait < 0) m_hintWait = now;
        if (now - m_hintWait < 2) return;
        if (++m_hintRepeats > 2) {
            GiveUp(fmt::format("played the actions of hint step {0} {1} times; it stays undone",
                               HintName(next), m_hintRepeats));
            return;
        }
    }
    m_hintWait = -1;
    // The objects that complete it: their notes, or what they are (when none has a note: a
    // note says all the step takes, the objects it names included).
    std::vector<AutoplayStep> planned, plain;
    bool waiting = false;
    for (auto* mark : m_world.FindObjectsOfType<HintMark>(true)) {
        if (mark->variations.size() <= v || mark->variations[v].idHint != next) continue;
        lantern::GameObject& object = mark->GetGameObject();
        if (!object.ActiveInHierarchy()) {
            waiting = true;  // not in the level yet (or taken)
            continue;
        }
        std::vector<AutoplayStep> actions;
        std::string error;
        if (auto* note = object.GetComponent<AutoplayNote>()) {
            if (!note->Steps(actions, error)) {
                GiveUp(error);
                return;
            }
        } else if (object.GetComponent<InventorySystem::Item>() ||
                   object.GetComponent<Interactions::Interactable>()) {
            AutoplayStep step;
            step.kind = object.GetComponent<InventorySystem::Item>() ? Kind::Take : Kind::Use;
            step.target = object.Name();
            step.object = &object;
            step.hintStep = next;
            plain.push_back(step);
        } else {
            GiveUp(
                fmt::format("hint step {0}: \"{1}\" marks it but nothing says what to do "
                            "with it (no AutoplayNote, no item, no interactable)",
                            HintName(next), object.Name()));
            return;
        }
        for (AutoplayStep& step : actions) {
            step.hintStep = next;
            planned.push_back(std::move(step));
        }
    }
    if (planned.empty()) planned = std::move(plain);
    if (planned.empty()) {
        if (m_hintWait < 0) m_hintWait = now;
        if (now - m_hintWait > 10)
            GiveUp(fmt::format("hint step {0} has no {1}HintMark in the level to play it from",
                               HintName(next), waiting ? "active " : ""));
        return;
    }
    m_hintWait = -1;
    m_hintPlanned = next;
    lantern::Log::Info("[Autoplay] hint step {0} at {1:.2f} s: {2} action{3}", HintName(next),
                       m_world.GetTime().GameTime(), planned.size(),
                       planned.size() == 1 ? "" : "s");
    for (AutoplayStep& step : planned) m_plan.steps.push_back(std::move(step));
    m_stepStart = -1;
    Report();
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
        lantern::GameObject* target =
            m_step < m_plan.steps.size() ? Target(m_plan.steps[m_step]) : nullptr;
        if (target && !target->GetComponent<lantern::RectTransform>()) {
            const Vector3 aim = AimPoint(*target);
            where += fmt::format(", {0:.2f} m from it", Horizontal(p, aim));
        }
        auto* raycaster = m_world.FindObjectOfType<Interactions::InteractionRaycaster>();
        auto* shown = raycaster ? raycaster->ShownHighlight() : nullptr;
        where +=
            shown ? ", hovering \"" + shown->GetGameObject().Name() + "\"" : ", hovering nothing";
        // What the view's middle meets, to tell a missed aim from something in the way.
        auto* physics = m_world.GetSystem<lantern::PhysicsWorld>();
        if (lantern::Camera* camera = lantern::Camera::Main(m_world); camera && physics) {
            const Vector3 eye = camera->GetTransform().Position();
            const auto hit =
                physics->Raycast(eye, camera->GetTransform().Forward(), 10,
                                 physics->DefaultRaycastLayers(), lantern::QueryTriggers::Ignore);
            where += hit ? fmt::format(", the view meets \"{0}\" at {1:.2f} m",
                                       hit->GetGameObject().Name(), hit->distance)
                         : ", the view meets nothing";
        }
        auto* input = lantern::InputSystem::Of(m_world);
        const bool locked = input && input->CursorLock() == lantern::CursorLockMode::Locked;
        where += locked ? ", the cursor locked)" : ")";
    }
    Finish(Outcome::Stuck,
           fmt::format("stuck on {0} at {1:.2f} s: {2}{3}", m_result.step, t, why, where));
}

void AutoplayInput::StepDone() {
    const double t = m_world.GetTime().GameTime();
    const AutoplayStep& step = m_plan.steps[m_step];
    if (step.hintStep >= 0)
        lantern::Log::Info("[Autoplay] hint step {0}: done at {1:.2f} s: {2}",
                           HintName(step.hintStep), t, step.Describe());
    else
        lantern::Log::Info("[Autoplay] step {0}/{1} done at {2:.2f} s: {3}", m_step + 1,
                           m_plan.steps.size(), t, step.Describe());
    ++m_step;
    m_stepStart = -1;
    Report();
    if (m_step == m_plan.steps.size() && !m_plan.followHints && m_plan.escape.empty())
        Finish(Outcome::Complete, fmt::format("plan complete in {0:.2f} s", t));
}

void AutoplayInput::NextPhase() {
    ++m_phase;
    m_phaseStart = m_world.GetTime().RealTime();
}

double AutoplayInput::PhaseTime() const { return m_world.GetTime().RealTime() - m_phaseStart; }

void AutoplayInput::Later(int frames, const InputEvent& event) {
    m_later.push_back({event, frames});
}

void AutoplayInput::Poll(double realTime, Queue& queue) {
    // Events due now come first (a release lasts exactly its frames, a drag point lands in its
    // frame), in the order they were planned.
    for (auto it = m_later.begin(); it != m_later.end();) {
        if (--it->framesLeft <= 0) {
            queue.push_back(it->event);
            it = m_later.erase(it);
        } else {
            ++it;
        }
    }
    if (m_outcome != Outcome::Running) {
        SetMove(0, queue);
        LetCursorGo(queue);
        return;
    }
    if (m_gameOver && !ShownPanel(m_world, "Game Over")) m_gameOver = false;
    if (m_world.GetTime().GameTime() > m_limit) {
        GiveUp(fmt::format("the time limit of {0} s of game time ran out", m_limit));
        SetMove(0, queue);
        return;
    }
    if (!m_plan.escape.empty()) {
        // The escape's panel (a menu panel of that name, else any object) showing.
        lantern::GameObject* shown = ShownPanel(m_world, m_plan.escape);
        if (!shown && !m_world.FindObjectOfType<MenuPanel>(true))
            shown = m_world.Find(m_plan.escape);
        // (Once the plan's own steps are played: the level's last hint step may still be
        // walking on when the panel stops the game.)
        const bool hinting = m_step >= m_plan.steps.size() || m_plan.steps[m_step].hintStep >= 0;
        if (shown && shown->ActiveInHierarchy() && hinting) {
            SetMove(0, queue);
            if (m_hintPlanned >= 0 && m_hintPlanned != m_hintLogged && HintDone(m_hintPlanned))
                HintStepDone(m_hintPlanned);
            Finish(Outcome::Complete,
                   fmt::format("escaped in {0:.2f} s", m_world.GetTime().GameTime()));
            return;
        }
    }
    if (!m_gameOver) Respawned(queue);
    if (CloseAd(queue)) {
        // The step's clock stands still while an ad covers the game.
        if (m_stepStart >= 0) m_stepStart += m_world.GetTime().UnscaledDeltaTime();
        return;
    }
    if (GameOver(queue)) return;
    if (Trapped(queue)) {
        if (m_stepStart >= 0) m_stepStart += m_world.GetTime().UnscaledDeltaTime();
        return;
    }
    if (!m_careless) Perceive();
    if (!m_careless && Flee(queue)) {
        if (m_stepStart >= 0) m_stepStart += m_world.GetTime().UnscaledDeltaTime();
        return;
    }
    if (m_step >= m_plan.steps.size()) {
        SetMove(0, queue);
        if (m_plan.followHints) PlanHint();
        return;
    }
    const int hint = m_plan.steps[m_step].hintStep;
    if (hint >= 0 && hint != m_hintLogged && HintDone(hint)) HintStepDone(hint);
    const AutoplayStep& step = m_plan.steps[m_step];
    if (m_stepStart < 0) {
        m_stepStart = realTime;
        m_phase = 0;
        m_phaseStart = realTime;
        m_tries = 0;
        m_presses = 0;
        m_corners.clear();
        m_pathTime = -1;
        m_straight = false;
        m_liftDegrees = 0;
        m_yawDegrees = 0;
        m_aimTry = 0;
        m_standTry = 0;
        m_wayTries = 0;
        m_backUntil = 0;
        m_exitSide = 0;
        m_climbWait = -1;
        m_dragging = false;
        m_code.clear();
        m_typed = 0;
        m_count = step.kind == Kind::Take ? -1 : 0;
    }
    if (realTime - m_stepStart > step.timeout) {
        GiveUp(fmt::format("not done after {0} s", step.timeout));
        SetMove(0, queue);
        return;
    }
    switch (step.kind) {
        case Kind::Click:
            Click(step, queue);
            break;
        case Kind::Choose:
            Choose(step, queue);
            break;
        case Kind::Use:
            Use(step, queue);
            break;
        case Kind::Take:
            Take(step, queue);
            break;
        case Kind::Select:
            Select(step, queue);
            break;
        case Kind::UseItem:
            UseItem(step, queue);
            break;
        case Kind::Combine:
            Combine(step, queue);
            break;
        case Kind::Throw:
            Throw(step, queue);
            break;
        case Kind::Code:
            Code(step, queue);
            break;
        case Kind::Climb:
            Climb(step, queue);
            break;
        case Kind::Walk:
            Walk(step, queue);
            break;
        case Kind::View:
            View(step, queue);
            break;
    }
}

bool AutoplayInput::CloseAd(Queue& queue) {
    AdsCustomUnit* shown = nullptr;
    for (auto* ad : m_world.FindObjectsOfType<AdsCustomUnit>()) shown = ad;
    if (!shown) {
        if (m_adClosed && m_later.empty()) {
            LetCursorGo(queue);
            m_adClosed = false;
        }
        return false;
    }
    SetMove(0, queue);
    const double now = m_world.GetTime().RealTime();
    lantern::Button* close = shown->buttonClose.Get();
    if (close && close->IsInteractable() && close->GetGameObject().ActiveInHierarchy() &&
        now >= m_nextAction && FreeCursor(queue)) {
        lantern::Log::Info("[Autoplay] closing the ad \"{0}\" at {1:.2f} s",
                           shown->GetGameObject().Name(), m_world.GetTime().GameTime());
        ClickObject(close->GetGameObject(), queue);
        m_nextAction = now + kPressEvery;
        m_adClosed = true;
    }
    return true;
}

bool AutoplayInput::Trapped(Queue& queue) {
    bool held = false;
    for (const auto* hold : m_world.FindObjectsOfType<TrapHold>()) held = held || hold->Holding();
    auto* input = lantern::InputSystem::Of(m_world);
    const lantern::ButtonBinding* use = input ? input->Map().FindButton("UseTake") : nullptr;
    if (!use || use->keys.empty()) return false;
    if (held != m_prying) {
        // Caught in a trap: "UseTake" held pries its jaws open; let go once free.
        m_prying = held;
        queue.push_back(held ? InputEvent::KeyDown(use->keys.front())
                             : InputEvent::KeyUp(use->keys.front()));
        lantern::Log::Info("[Autoplay] {0} at {1:.2f} s",
                           held ? "caught in a trap: prying it open" : "out of the trap",
                           m_world.GetTime().GameTime());
        m_corners.clear();
        m_pathTime = -1;
    }
    if (held) SetMove(0, queue);
    return held;
}

bool AutoplayInput::Respawned(Queue& queue) {
    lantern::GameObject* body = m_world.FindWithTag("Player");
    if (!body) return false;
    const Vector3 at = body->GetTransform().Position();
    const bool jumped = m_bodyKnown && (at - m_lastBody).Magnitude() > 2.5f;
    m_lastBody = at;
    m_bodyKnown = true;
    if (jumped && (m_fleeing || m_hide > 0)) {
        // Caught: whatever flight or hiding was under way is over.
        m_fleeing = false;
        m_refugeSet = false;
        m_hunted = false;
        m_hide = 0;
        SetMove(0, queue);
        PressButtonHeld("Run", false, queue);
        if (auto* motor = m_world.FindObjectOfType<PlayerControls::FP_Controller>();
            motor && motor->IsCrouching())
            PressButton("Crouch", queue);
    }
    if (!jumped || m_step >= m_plan.steps.size() || m_plan.steps[m_step].hintStep < 0) return false;
    // Caught and put back in the bedroom: whatever was held is let go, and the hint step under
    // way starts again from its first action (it may need the ladder climbed again).
    const int hint = m_plan.steps[m_step].hintStep;
    lantern::Log::Info("[Autoplay] back at the start at {0:.2f} s: hint step {1} again",
                       m_world.GetTime().GameTime(), HintName(hint));
    // An item dragged on the bar goes back over its own place (let go elsewhere it would be
    // thrown).
    m_later.clear();
    if (m_dragging) queue.push_back(InputEvent::MousePosition(m_dragFrom));
    Later(m_dragging ? 2 : 0, InputEvent::KeyUp(lantern::MouseButtonKey(0)));
    m_dragging = false;
    SetMove(0, queue);
    LetCursorGo(queue);
    PressButtonHeld("Run", false, queue);
    m_stepStart = -1;
    m_corners.clear();
    m_pathTime = -1;
    // A step whose mark is done already (the safe open) keeps its actions still to play (the
    // shovel head in it to take): the next step needs them.
    if (HintDone(hint)) {
        Report();
        return true;
    }
    m_plan.steps.erase(
        std::remove_if(m_plan.steps.begin() + static_cast<std::ptrdiff_t>(m_step),
                       m_plan.steps.end(), [](const AutoplayStep& s) { return s.hintStep >= 0; }),
        m_plan.steps.end());
    m_step = m_plan.steps.size();
    m_hintPlanned = -1;
    m_hintRepeats = 0;
    m_hintWait = -1;
    m_corners.clear();
    m_pathTime = -1;
    Report();
    return true;
}

bool AutoplayInput::GameOver(Queue& queue) {
    lantern::GameObject* panel = ShownPanel(m_world, "Game Over");
    if (!panel) return false;
    const auto play = std::find_if(m_plan.steps.begin(), m_plan.steps.end(), [](const auto& s) {
        return s.kind == Kind::Click && s.target == "Menu_Play" && s.hintStep < 0;
    });
    // (Only in play: a plan without Play has no new game, and the panels show for a moment
    // while the menu starts.)
    if (play == m_plan.steps.end() ||
        (!m_gameOver && m_step <= static_cast<std::size_t>(play - m_plan.steps.begin())))
        return false;
    if (!m_gameOver) {
        // No lives left: the level's steps start again with a new game from the main menu.
        m_gameOver = true;
        ++m_gameOvers;
        lantern::Log::Info("[Autoplay] game over at {0:.2f} s (the {1}. time): a new game",
                           m_world.GetTime().GameTime(), m_gameOvers);
        SetMove(0, queue);
        PressButtonHeld("Run", false, queue);
        m_fleeing = false;
        m_refugeSet = false;
        m_hunted = false;
        m_hide = 0;
        m_plan.steps.erase(std::remove_if(m_plan.steps.begin(), m_plan.steps.end(),
                                          [](const AutoplayStep& s) { return s.hintStep >= 0; }),
                           m_plan.steps.end());
        m_step = static_cast<std::size_t>(std::find_if(m_plan.steps.begin(), m_plan.steps.end(),
                                                       [](const auto& s) {
                                                           return s.kind == Kind::Click &&
                                                                  s.target == "Menu_Play";
                                                       }) -
                                          m_plan.steps.begin());
        m_stepStart = -1;
        m_hintPlanned = -1;
        m_hintLogged = -1;
        m_hintRepeats = 0;
        Report();
    }
    // Its button back to the main menu (the scene loads again; Play is the next step).
    const double now = m_world.GetTime().RealTime();
    lantern::GameObject* back = nullptr;
    for (lantern::Transform* t : panel->GetTransform().Children()) {
        if (t->GetGameObject().Name() == "Menu_MainMenu") back = &t->GetGameObject();
    }
    if (back && back->ActiveInHierarchy() && now >= m_nextAction && FreeCursor(queue)) {
        ClickObject(*back, queue);
        m_nextAction = now + kPressEvery;
    }
    return true;
}

namespace {

/// The least distance from the way along `path` to `point`, its first `skip` metres left out
/// (the body may stand right by him), sampled every half metre.
float Clearance(const lantern::NavMeshPath& path, const Vector3& point, float skip = 0) {
    float least = 1e9f, walked = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const float length = (b - a).Magnitude();
        for (float s = 0; s <= length + 0.25f; s += 0.5f) {
            const float t = length > 0 ? std::min(s / length, 1.0f) : 0.0f;
            if (walked + s >= skip) least = std::min(least, (a + (b - a) * t - point).Magnitude());
        }
        walked += length;
    }
    return least;
}

/// Whether a body walks from `a` to `b` across the floor at `feet`: nothing solid meets a
/// sphere of `radius` swept at `height` above it.
bool FreeWay(lantern::World& world, const Vector3& a, const Vector3& b, float feet, float height,
             float radius) {
    auto* physics = world.GetSystem<lantern::PhysicsWorld>();
    if (!physics) return true;
    const Vector3 from{a.x, feet + height, a.z}, to{b.x, feet + height, b.z};
    const float length = (to - from).Magnitude();
    return length < 0.01f ||
           !physics->SphereCast(from, radius, (to - from) * (1.0f / length), length,
                                lantern::LayerMask::FromNames(world, {"Default"}),
                                lantern::QueryTriggers::Ignore);
}

/// Whether the eye at `from` sees the point `to` (nothing solid between).
bool Clear(lantern::World& world, const Vector3& from, const Vector3& to) {
    auto* physics = world.GetSystem<lantern::PhysicsWorld>();
    if (!physics) return false;
    const Vector3 d = to - from;
    return !physics->Raycast(from, d, d.Magnitude(),
                             lantern::LayerMask::FromNames(world, {"Default"}),
                             lantern::QueryTriggers::Ignore);
}

}  // namespace

void AutoplayInput::Perceive() {
    auto* host = m_world.FindObjectOfType<AILogic>();
    lantern::GameObject* body = m_world.FindWithTag("Player");
    m_huntBegan = false;
    m_hostSeenNow = false;
    if (!host || !body) return;
    const double now = m_world.GetTime().GameTime();
    const Vector3 at = body->GetTransform().Position();
    const Vector3 him = host->GetTransform().Position();
    // In sight: his body or head first met from the eye (any way the player looks: he glances
    // round), not too far to make out in the dark house.
    const float distance = (him - at).Magnitude();
    const bool seen =
        distance < kSightRange && (InSight(host->GetGameObject(), him + Vector3{0, 1.2f, 0}) ||
                                   InSight(host->GetGameObject(), him + Vector3{0, 1.75f, 0}));
    // Heard: a footfall of his starting close by (through walls too).
    bool stepped = false;
    for (const auto* source :
         host->GetGameObject().GetComponentsInChildren<lantern::AudioSource>()) {
        for (const lantern::AudioVoice& voice : source->Voices()) {
            if (voice.id > m_stepHeard) {
                m_stepHeard = voice.id;
                stepped = true;
            }
        }
    }
    const bool heard = stepped && distance < kHearRange;
    if (stepped) {
        m_stepHeardTime = now;
        m_stepHeardAt = him;
    }
    if (seen || heard) {
        if (now - m_hostPerceived > 1.0) {
            m_hostTrackFrom = him;
            m_hostTrackTime = now;
            m_hostSpeed = 0;
        } else if (now - m_hostTrackTime >= 0.5) {
            m_hostSpeed =
                Horizontal(him, m_hostTrackFrom) / static_cast<float>(now - m_hostTrackTime);
            m_hostTrackFrom = him;
            m_hostTrackTime = now;
        }
        m_hostPerceived = now;
        m_hostAt = him;
        const Vector3 f = host->GetTransform().Forward();
        m_hostFacing = Vector3{f.x, 0, f.z}.Normalized();
        m_hostSeenNow = seen;
    }
    const auto hunt = [&](const char* why) {
        if (!m_hunted)
            lantern::Log::Info("[Autoplay] the Host hunts the player at {0:.2f} s ({1})", now, why);
        m_hunted = true;
        m_huntBegan = true;
        m_huntedSince = now;
    };
    const auto calm = [&](const char* why) {
        if (m_hunted)
            lantern::Log::Info("[Autoplay] the Host has given up at {0:.2f} s ({1})", now, why);
        m_hunted = false;
    };
    // The chase music: its start means a hunt; its fading, that he gave up.
    bool suspense = false;
    float volume = 0;
    for (const auto* source : m_world.FindObjectsOfType<lantern::AudioSource>()) {
        if (source->clip && source->clip->Name() == "suspense" && source->IsPlaying()) {
            suspense = true;
            volume = std::max(volume, source->volume);
        }
    }
    if (suspense && !m_suspense) hunt("the chase music");
    else if (m_suspense && (!suspense || volume < m_suspenseVolume - 1e-4f))
        calm("the chase music fades");
    m_suspense = suspense;
    m_suspenseVolume = volume;
    // His voice lines: "seen you" and "given up" (the name of the line's recording).
    if (auto* voice = m_world.Find("Host Voice")) {
        if (auto* source = voice->GetComponent<lantern::AudioSource>()) {
            for (const lantern::AudioVoice& line : source->Voices()) {
                if (line.id <= m_voiceHeard || !line.clip) continue;
                m_voiceHeard = line.id;
                const std::string& name = line.clip->Name();
                if (name.rfind("detect", 0) == 0) hunt("his voice");
                else if (name.rfind("stopchase", 0) == 0) calm("his voice");
            }
        }
    }
    // Seen running: after the player, or after a noise; either way best kept away from.
    if (seen && m_hostSpeed > kRunningHost && now - m_hostTrackTime < 0.1) hunt("seen running");
    // Out of sight and quiet for long: he has gone back to his rounds. So he has, too, when no
    // sign of a hunt came for long and he is not seen running (the chase music may play on
    // through his rounds, and his steps pass the hiding place on them).
    if (m_hunted && now - m_hostPerceived > kQuietLong && now - m_huntedSince > kQuietLong)
        calm("quiet for long");
    else if (m_hunted && now - m_huntedSince > kHuntLongest && m_hostSpeed < kRunningHost)
        calm("no sign of a hunt for long");
}

bool AutoplayInput::Flee(Queue& queue) {
    lantern::GameObject* body = m_world.FindWithTag("Player");
    if (!m_world.FindObjectOfType<AILogic>() || !body) return false;
    const double now = m_world.GetTime().GameTime();
    const Vector3 at = body->GetTransform().Position();
    const bool perceived = m_hostPerceived >= now - 1e-6;
    const float distance = (m_hostAt - at).Magnitude();
    Vector3 toMe{at.x - m_hostAt.x, 0, at.z - m_hostAt.z};
    const bool facing =
        toMe.Magnitude() > 0.01f && lantern::Vector3::Angle(toMe, m_hostFacing) < kFacingDegrees;
    // Near, coming this way, or hunting: away before he sees the player (or catches him).
    const bool danger =
        m_huntBegan ||
        (perceived && (distance < kNear || (m_hostSeenNow && facing && distance < kWary) ||
                       (m_hunted && distance < kSightRange)));
    if (!m_fleeing) {
        if (!danger) return false;
        m_fleeing = true;
        m_fleeStart = now;
        m_passedRefuges.clear();
        m_searchKnown = false;
        m_refugeSet = false;
        m_holding = false;
        // What the step held is let go (an item dragged on the bar over its own place: let go
        // elsewhere it would be thrown); the step starts over once the flight is done.
        m_later.clear();
        if (m_dragging) queue.push_back(InputEvent::MousePosition(m_dragFrom));
        Later(m_dragging ? 2 : 0, InputEvent::KeyUp(lantern::MouseButtonKey(0)));
        m_dragging = false;
        LetCursorGo(queue);
        lantern::Log::Info("[Autoplay] the Host is {0} at {1:.2f} s ({2:.1f} m): running",
                           m_hunted ? "after the player" : "near", now, distance);
    }
    if (m_hide > 0) return Hide(queue);
    // A keypad's panel open (the body cannot move meanwhile): shut first.
    if (m_step < m_plan.steps.size() && m_plan.steps[m_step].kind == Kind::Code) {
        const std::string& keys = m_plan.steps[m_step].other;
        const std::size_t gap = keys.find("{}");
        lantern::GameObject* close =
            gap == std::string::npos
                ? nullptr
                : m_world.Find(keys.substr(0, gap) + "Close" + keys.substr(gap + 2));
        if (close && close->ActiveInHierarchy()) {
            SetMove(0, queue);
            const double real = m_world.GetTime().RealTime();
            if (real >= m_nextAction && FreeCursor(queue)) {
                ClickObject(*close, queue);
                m_nextAction = real + kClickEvery;
                m_typed = 0;
                // (Once the flight is done, the keypad is used again to open its panel.)
                if (m_step > 0 && m_plan.steps[m_step - 1].kind == Kind::Use) --m_step;
            }
            return true;
        }
        LetCursorGo(queue);
    }
    const double quiet = now - m_hostPerceived;
    if (perceived && m_searchKnown) {
        m_searchKnown = false;
        m_refugeSet = false;
        m_holding = false;
    }
    // He follows where the player really is for a few seconds after losing him, then looks
    // where the player was at that moment.
    if (!perceived && m_hunted && !m_searchKnown && quiet >= kTracking) {
        m_searchKnown = true;
        m_searchSpot = at;
        m_refugeSet = false;
    }
    if (!m_hunted && quiet > kQuiet) {
        StopFleeing("the Host is away", queue);
        return false;
    }
    if (m_hunted && m_searchKnown && quiet > kTracking + 1 &&
        StepAwayFrom(at, m_searchSpot, m_hostAt)) {
        StopFleeing("the step lies away from where the Host searches", queue);
        return false;
    }
    const bool arrived = m_refugeSet && Horizontal(at, m_refuge) < 1.0f;
    if (m_holding && arrived) {
        // Waiting out his search, looking the way he would come.
        SetMove(0, queue);
        PressButtonHeld("Run", false, queue);
        LookAt({m_searchSpot.x, at.y + 0.6f, m_searchSpot.z}, queue, true);
        return true;
    }
    // Held up on the way (a door, a corner): another refuge than this one. (The time a trap
    // held the body, or anything else kept the flight from running, does not count.)
    bool held = false;
    if (now - m_fleeSeen > 0.1 || !m_refugeSet || m_holding) {
        m_fleeMovedTime = now;
        m_fleeMovedFrom = at;
    } else if (now - m_fleeMovedTime > kHeldUp) {
        // (Not by the refuge itself, where it turns about; and a new way gets a while.)
        held = Horizontal(at, m_fleeMovedFrom) < 0.3f && Horizontal(at, m_refuge) > 1.5f &&
               now - m_heldUpTime > 2.0;
        if (held) m_heldUpTime = now;
        m_fleeMovedTime = now;
        m_fleeMovedFrom = at;
    }
    m_fleeSeen = now;
    if (!m_refugeSet || held || (!m_holding && (arrived || now - m_refugeTime > 1.0))) {
        // (Not one reached or given up lately: no to and fro between two rooms.)
        if ((arrived || held) && m_refugeSet) m_passedRefuges.push_back({m_refuge, now});
        if (held)
            lantern::Log::Info("[Autoplay] held up at ({0:.2f}, {1:.2f}) at {2:.2f} s: another way",
                               at.x, at.z, now);
        auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
        const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
        // Where he is likely now: out of sight on a hunt, he comes after the player along the
        // mesh at his running pace.
        Vector3 him = m_hostAt;
        if (!perceived && m_hunted && mesh) {
            const lantern::NavMeshPath after = mesh->CalculatePath(m_hostAt, at, 1.0f);
            float left = std::max(m_hostSpeed, kHostPace) * static_cast<float>(quiet);
            for (std::size_t i = 1; i < after.corners.size() && left > 0; ++i) {
                const Vector3 a = after.corners[i - 1], b = after.corners[i];
                const float length = (b - a).Magnitude();
                him = length > left ? a + (b - a) * (left / length) : b;
                left -= length;
            }
        }
        // Hunted and well ahead of him on the way to the hiding place: in there.
        Vector3 from;
        lantern::Bounds box;
        if (m_hunted && !m_searchKnown && mesh && HideFrom(kHidingPlace, from, box)) {
            const lantern::NavMeshPath mine = mesh->CalculatePath(at, from, 0.6f);
            const lantern::NavMeshPath his = mesh->CalculatePath(him, from, 0.6f);
            const float hisLength =
                his.status == lantern::NavPathStatus::Complete ? his.Length() : 100.0f;
            if (mine.status == lantern::NavPathStatus::Complete && mine.links.empty() &&
                hisLength - kPaceRatio * mine.Length() > kHideLead &&
                Clearance(mine, him, 0.5f) >= kClearOfHim) {
                m_hide = 1;
                m_hideTime = now;
                m_hideFrom = from;
                m_hideBox = box;
                m_calmSince = -1;
                m_pathTime = -1;
                lantern::Log::Info("[Autoplay] hiding in \"{0}\" at {1:.2f} s", kHidingPlace, now);
                return Hide(queue);
            }
        }
        Vector3 to;
        const bool found =
            m_searchKnown ? Hold(at, m_searchSpot, m_hostAt, to) : Refuge(at, him, to);
        if (found) {
            if (!m_refugeSet || Horizontal(to, m_refuge) > 0.5f) m_pathTime = -1;
            m_refuge = to;
            m_refugeSet = true;
            m_holding = m_searchKnown;
        }
        m_refugeTime = now;
    }
    PressButtonHeld("Run", true, queue);
    if (m_refugeSet) WalkTo(m_refuge, kCornerReached, queue, true);
    return true;
}

bool AutoplayInput::HideFrom(const std::string& place, Vector3& from, lantern::Bounds& box) const {
    lantern::GameObject* marker = m_world.Find(place);
    auto* collider = marker ? marker->GetComponent<lantern::Collider>() : nullptr;
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    auto* physics = m_world.GetSystem<lantern::PhysicsWorld>();
    if (!collider || !mesh || !physics) return false;
    box = collider->GetBounds();
    const float floor = box.Min().y;
    // Each side in turn: a place on the floor a step off it, from which a crawling body's way
    // in is free (not through a valance, a wall or a door).
    for (const Vector3 side :
         {Vector3{0, 0, -1}, Vector3{0, 0, 1}, Vector3{-1, 0, 0}, Vector3{1, 0, 0}}) {
        const float extent = std::abs(side.x) * box.extents.x + std::abs(side.z) * box.extents.z;
        // Along the side from its middle out, the first place with room for the standing body.
        const Vector3 along{side.z, 0, side.x};
        const float length = std::abs(side.z) * box.extents.x + std::abs(side.x) * box.extents.z;
        for (float k = 0; k <= length; k = k > 0 ? -k : -k + 0.15f) {
            const Vector3 p{box.center.x + side.x * (extent + kCrawl) + along.x * k, floor,
                            box.center.z + side.z * (extent + kCrawl) + along.z * k};
            const auto onMesh = mesh->SamplePosition(p, 0.4f);
            if (!onMesh || std::abs(onMesh->y - floor) > 0.3f || Horizontal(*onMesh, p) > 0.3f)
                continue;
            const lantern::LayerMask solid = lantern::LayerMask::FromNames(m_world, {"Default"});
            const Vector3 low{p.x, floor + 0.5f, p.z}, high{p.x, floor + 1.4f, p.z};
            if (!physics->OverlapCapsule(low, high, 0.42f, solid, lantern::QueryTriggers::Ignore)
                     .empty())
                continue;
            if (physics->SphereCast(Vector3{p.x, floor + 0.45f, p.z}, 0.3f, side * -1.0f, kCrawl,
                                    solid, lantern::QueryTriggers::Ignore))
                continue;
            from = p;
            return true;
        }
    }
    return false;
}

bool AutoplayInput::Hide(Queue& queue) {
    const double now = m_world.GetTime().GameTime();
    auto* motor = m_world.FindObjectOfType<PlayerControls::FP_Controller>();
    lantern::GameObject* body = m_world.FindWithTag("Player");
    auto* capsule = body ? body->GetComponent<lantern::CharacterController>() : nullptr;
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!motor || !capsule || !camera) {
        m_hide = 0;
        return false;
    }
    const bool in = m_hideBox.Contains(capsule->WorldCenter());
    // The way in: from where it is crawled into toward the box's middle (fixed: near the middle
    // the way to it turns round).
    const Vector3 to = m_hideBox.center - m_hideFrom;
    const auto next = [&](int phase) {
        m_hide = phase;
        m_hideTime = now;
    };
    switch (m_hide) {
        case 1:  // there, and turned to it
            if (!WalkTo(m_hideFrom, kStandReached, queue, true)) {
                PressButtonHeld("Run", true, queue);
                if (now - m_hideTime > 20) next(0);
                return true;
            }
            SetMove(0, queue);
            PressButtonHeld("Run", false, queue);
            if (!LookTo(Yaw(to), 0, queue)) return true;
            if (!motor->IsCrouching()) PressButton("Crouch", queue);
            next(2);
            return true;
        case 2:  // crouched
            LookTo(Yaw(to), 0, queue);
            if (now - m_hideTime > 0.6) next(3);
            return true;
        case 3:  // crawling in
            LookTo(Yaw(to), 0, queue);
            // (On a little once in: the whole body under the bed.)
            if (!in) m_calmSince = now;
            SetMove(in && now - m_calmSince > 0.3 ? 0.0f : 1.0f, queue);
            if (in && now - m_calmSince > 0.3) {
                m_calmSince = -1;
                next(4);
                lantern::Log::Info("[Autoplay] hidden at {0:.2f} s", now);
            } else if (now - m_hideTime > 3) {
                lantern::Log::Info("[Autoplay] could not crawl in at {0:.2f} s", now);
                if (motor->IsCrouching()) PressButton("Crouch", queue);
                next(5);
            }
            return true;
        case 4: {  // in, until he has given up and his steps are gone
            SetMove(0, queue);
            if (m_hunted) m_calmSince = -1;
            else if (m_calmSince < 0) m_calmSince = now;
            // (Listening hard: his steps are heard farther off than on the move.)
            if (m_stepHeardTime > now - 1e-6 &&
                (m_stepHeardAt - m_hideBox.center).Magnitude() < kHearHidden)
                m_hostPerceived = now;
            const bool gone = m_calmSince >= 0 && now - m_calmSince > kHiddenAfter &&
                              now - m_hostPerceived > kHiddenQuiet;
            if (gone || now - m_hideTime > kHiddenLongest) {
                lantern::Log::Info("[Autoplay] out of hiding at {0:.2f} s", now);
                if (motor->IsCrouching()) PressButton("Crouch", queue);
                next(5);
            }
            return true;
        }
        default:  // out again backwards, standing up once there is headroom
        {
            LookTo(Yaw(to), 0, queue);
            const bool low = capsule->Height() < motor->StandingHeight() - 0.05f;
            SetMove(in || low ? -1.0f : 0.0f, queue);
            if ((!in && !low) || now - m_hideTime > 4) {
                m_hide = 0;
                StopFleeing("out of the hiding place", queue);
                return false;
            }
            return true;
        }
    }
}

void AutoplayInput::StopFleeing(const char* why, Queue& queue) {
    m_fleeing = false;
    m_refugeSet = false;
    m_holding = false;
    SetMove(0, queue);
    PressButtonHeld("Run", false, queue);
    m_corners.clear();
    m_pathTime = -1;
    m_stepStart = -1;
    lantern::Log::Info("[Autoplay] {0} at {1:.2f} s; back to {2}", why,
                       m_world.GetTime().GameTime(), m_result.step);
}

bool AutoplayInput::PastLadder(const lantern::NavMeshPath& path) const {
    // (Walked into, a ladder is climbed: a flight keeps off it.)
    lantern::GameObject* ladder = m_world.FindWithTag("Ladder");
    auto* collider =
        ladder && ladder->ActiveInHierarchy() ? ladder->GetComponent<lantern::Collider>() : nullptr;
    if (!collider || !collider->IsEnabled()) return false;
    const lantern::Bounds volume = collider->GetBounds();
    lantern::Bounds near = volume;
    near.extents = near.extents + Vector3{kLadderBerth, 0.5f, kLadderBerth};
    // (Up at its top only the opening it leads down through counts: the floor beside it is
    // walked like any other.)
    lantern::Bounds opening = volume;
    opening.extents = opening.extents + Vector3{0.1f, 0.5f, 0.1f};
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const float length = (b - a).Magnitude();
        for (float t = 0; t <= length; t += 0.25f) {
            const Vector3 p = a + (b - a) * (length > 0 ? t / length : 0.0f) + Vector3{0, 0.5f, 0};
            if ((p.y > volume.Max().y ? opening : near).Contains(p)) return true;
        }
    }
    return false;
}

bool AutoplayInput::Refuge(const Vector3& at, const Vector3& him, Vector3& refuge) {
    auto* host = m_world.FindObjectOfType<AILogic>();
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (!host || !mesh) return false;
    const Vector3 eye{0, 1.6f, 0};
    const double now = m_world.GetTime().GameTime();
    // The ways between his waypoints (the same while the house stands), kept.
    std::vector<Vector3> points;
    for (const auto& point : host->wayPoints) {
        if (point) points.push_back(point->Position());
    }
    if (points != m_wayPoints) {
        m_wayPoints = points;
        m_ways.assign(points.size() * points.size(), {});
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = 0; j < points.size(); ++j) {
                if (i != j)
                    m_ways[i * points.size() + j] = mesh->CalculatePath(points[i], points[j], 0.6f);
            }
        }
    }
    const std::size_t n = points.size();
    // His way to each point.
    std::vector<float> his(n, 100.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const lantern::NavMeshPath path = mesh->CalculatePath(him, points[i], 0.6f);
        if (path.status == lantern::NavPathStatus::Complete) his[i] = path.Length();
    }
    const auto usable = [](const lantern::NavMeshPath& path) {
        return path.status == lantern::NavPathStatus::Complete && path.links.empty();
    };
    float bestScore = -1e9f;
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        // (Not where it just was: no to and fro between two rooms.)
        if (Horizontal(p, at) < 2.0f) continue;
        bool passed = false;
        for (const auto& [place, when] : m_passedRefuges)
            passed = passed || (now - when < kRefugeMemory && Horizontal(p, place) < 0.5f);
        if (passed) continue;
        const lantern::NavMeshPath mine = mesh->CalculatePath(at, p, 0.6f);
        // (A way up the attic ladder is a climb, no walk.)
        if (!usable(mine) || PastLadder(mine)) continue;
        // Hunting, his way left when the player is there (he runs at well under the player's
        // pace): the most lead, and from there a way on that keeps clear of him (no dead end).
        // Else the nearest place out of his view. Either way by a way clear of him.
        const float lead = his[i] - kPaceRatio * mine.Length();
        const float clear = Clearance(mine, him, 0.5f);
        const bool inView = Clear(m_world, him + eye, p + eye);
        float score = m_hunted ? lead + std::min(clear, 6.0f) * 0.5f - (inView ? 6.0f : 0.0f)
                               : -mine.Length() - (inView ? 20.0f : 0.0f) + std::min(lead, 6.0f);
        if (clear < kClearOfHim) score -= 40;
        if (m_hunted) {
            // A few steps only win no ground.
            if (mine.Length() < kFarEnough) score -= 2 * (kFarEnough - mine.Length());
            int onward = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const lantern::NavMeshPath& way = m_ways[i * n + j];
                if (j == i || !usable(way) || way.Length() < 4.0f) continue;
                if (his[j] - kPaceRatio * (mine.Length() + way.Length()) > 0 &&
                    Clearance(way, him) >= kClearOfHim)
                    ++onward;
            }
            if (onward == 0) score -= kDeadEnd;
        }
        // The place already chosen, unless another is plainly better (no to and fro).
        if (m_refugeSet && !m_holding && Horizontal(p, m_refuge) < 0.5f) score += kKeepRefuge;
        if (score > bestScore) {
            bestScore = score;
            refuge = p;
            found = true;
        }
    }
    return found;
}

bool AutoplayInput::Hold(const Vector3& at, const Vector3& spot, const Vector3& him,
                         Vector3& hold) const {
    auto* host = m_world.FindObjectOfType<AILogic>();
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (!host || !mesh) return false;
    const Vector3 eye{0, 1.6f, 0};
    float bestScore = -1e9f;
    bool found = false;
    for (const auto& point : host->wayPoints) {
        if (!point) continue;
        const Vector3 p = point->Position();
        const lantern::NavMeshPath mine = mesh->CalculatePath(at, p, 0.6f);
        if (mine.status != lantern::NavPathStatus::Complete || !mine.links.empty() ||
            PastLadder(mine))
            continue;
        const lantern::NavMeshPath from = mesh->CalculatePath(spot, p, 0.6f);
        const float apart =
            from.status == lantern::NavPathStatus::Complete ? from.Length() : 100.0f;
        // Far from the spot along the mesh and out of its sight, by a way clear of him.
        float score = -mine.Length();
        if (apart < kHoldApart) score -= 100 + 5 * (kHoldApart - apart);
        if (Clear(m_world, spot + eye, p + eye)) score -= 30;
        if (std::min(Clearance(mine, spot, 1.0f), Clearance(mine, him, 0.5f)) < kClearOfHim)
            score -= 50;
        if (score > bestScore) {
            bestScore = score;
            hold = p;
            found = true;
        }
    }
    return found;
}

bool AutoplayInput::StepAwayFrom(const Vector3& at, const Vector3& spot, const Vector3& him) const {
    Vector3 place = at;
    if (m_step < m_plan.steps.size()) {
        const AutoplayStep& step = m_plan.steps[m_step];
        lantern::GameObject* target = step.kind == Kind::Climb && step.target.empty()
                                          ? m_world.FindWithTag("Ladder")
                                          : Target(step);
        const bool onBar = step.kind == Kind::Select || step.kind == Kind::Combine ||
                           step.kind == Kind::Click || step.kind == Kind::Choose;
        if (step.standAt) place = *step.standAt;
        else if (target && !onBar && !target->GetComponent<lantern::RectTransform>())
            place = AimPoint(*target);
    }
    if ((place - spot).Magnitude() < kHoldApart || (place - him).Magnitude() < kHoldApart)
        return false;
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (!mesh || Horizontal(place, at) < 0.5f) return true;
    const lantern::NavMeshPath path = mesh->CalculatePath(at, place, 1.5f);
    if (path.status == lantern::NavPathStatus::Invalid) return false;
    return std::min(Clearance(path, spot), Clearance(path, him)) >= kStepClear;
}

lantern::GameObject* AutoplayInput::Target(const AutoplayStep& step) const {
    if (step.object) return step.object->ActiveInHierarchy() ? step.object : nullptr;
    return step.target.empty() ? nullptr : m_world.Find(step.target);
}

// ---- the UI: buttons, drop-downs ----

void AutoplayInput::ClickAt(Vector2 at, Queue& queue) {
    // As "pointer down -1 X Y" / "pointer up -1 X Y" of a script: the mouse moves there and
    // the left button goes down, and up in the next frame.
    queue.push_back(InputEvent::MousePosition(at));
    queue.push_back(InputEvent::KeyDown(lantern::MouseButtonKey(0)));
    Later(1, InputEvent::KeyUp(lantern::MouseButtonKey(0)));
}

bool AutoplayInput::ClickObject(lantern::GameObject& object, Queue& queue) {
    Vector2 at;
    if (!object.GetComponent<lantern::RectTransform>()) {
        GiveUp("\"" + object.Name() + "\" has no screen rectangle");
        return false;
    }
    if (!ScreenMiddle(object, at)) {
        GiveUp(fmt::format("the middle ({0}, {1}) of \"{2}\" is not on its rectangle", at.x, at.y,
                           object.Name()));
        return false;
    }
    ClickAt(at, queue);
    return true;
}

bool AutoplayInput::FreeCursor(Queue& queue) {
    auto* input = lantern::InputSystem::Of(m_world);
    if (!input) return false;
    // In play Space is held for every press on the UI: the cursor controller frees the cursor
    // while it is held, and the interaction ray leaves the world alone (the left button is
    // "UseTake" too, and a click on an ad's close button would open the door behind it).
    if (!m_spaceHeld && m_world.FindObjectOfType<PlayerControls::FP_CursorController>()) {
        queue.push_back(InputEvent::KeyDown(lantern::Key::Space));
        m_spaceHeld = true;
        m_lockedFrames = 0;
        return false;
    }
    if (input->CursorLock() != lantern::CursorLockMode::Locked) return true;
    // Held since before the controller was there to see it go down: pressed again.
    if (m_spaceHeld && ++m_lockedFrames > 3) LetCursorGo(queue);
    return false;
}

void AutoplayInput::LetCursorGo(Queue& queue) {
    if (!m_spaceHeld) return;
    queue.push_back(InputEvent::KeyUp(lantern::Key::Space));
    m_spaceHeld = false;
}

void AutoplayInput::Click(const AutoplayStep& step, Queue& queue) {
    const double now = m_world.GetTime().RealTime();
    lantern::GameObject* button = Target(step);
    auto* selectable = button ? button->GetComponent<lantern::Selectable>() : nullptr;
    // Once clicked, the step is done when the button went away or stopped taking clicks.
    if (!button || !button->ActiveInHierarchy() || (selectable && !selectable->IsInteractable())) {
        if (m_presses > 0) {
            LetCursorGo(queue);
            StepDone();
        } else if (step.optional && now - m_stepStart > kOptionalWait) {
            lantern::Log::Info("[Autoplay] step {0}/{1} skipped at {2:.2f} s: {3} (not shown)",
                               m_step + 1, m_plan.steps.size(), m_world.GetTime().GameTime(),
                               step.Describe());
            ++m_step;
            m_stepStart = -1;
            Report();
        }
        return;
    }
    if (now < m_nextAction || !FreeCursor(queue)) return;
    if (m_presses >= kMostPresses) {
        GiveUp(fmt::format("clicked it {0} times; it stays", m_presses));
        return;
    }
    if (!ClickObject(*button, queue)) return;
    ++m_presses;
    m_nextAction = now + kPressEvery;
}

void AutoplayInput::Choose(const AutoplayStep& step, Queue& queue) {
    const double now = m_world.GetTime().RealTime();
    lantern::GameObject* object = Target(step);
    auto* dropdown = object ? object->GetComponent<lantern::Dropdown>() : nullptr;
    if (!object) return;
    if (!dropdown) {
        GiveUp("it is no drop-down");
        return;
    }
    // The option by its phrase key ("Difficulty_Hard", what the scene wrote, in any language),
    // the key's text after its last '_', or the label the list shows; case does not matter
    // (for ASCII letters).
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::vector<std::string>* phrases = nullptr;
    for (const auto* translator : m_world.FindObjectsOfType<DropdownTranslator>(true)) {
        if (translator->dropdown.Get() == dropdown) phrases = &translator->Phrases();
    }
    const auto matches = [&](const std::string& shown) {
        const std::string text = lower(shown);
        const auto bar = text.rfind('_');
        return text == lower(step.other) ||
               (bar != std::string::npos && text.substr(bar + 1) == lower(step.other));
    };
    int index = -1;
    for (std::size_t i = 0; i < dropdown->options.size() && index < 0; ++i) {
        const bool byKey = phrases && i < phrases->size() && matches((*phrases)[i]);
        if (byKey || matches(dropdown->options[i].text)) index = static_cast<int>(i);
    }
    if (index < 0) {
        std::string names;
        for (const auto& o : dropdown->options) names += (names.empty() ? "" : ", ") + o.text;
        GiveUp("it has no option \"" + step.other + "\" (it has " + names + ")");
        return;
    }
    if (dropdown->Value() == index && !dropdown->IsExpanded()) {
        LetCursorGo(queue);
        StepDone();
        return;
    }
    if (now < m_nextAction || !FreeCursor(queue)) return;
    if (m_presses >= kMostPresses) {
        GiveUp(fmt::format("clicked it {0} times; option {1} is still not chosen", m_presses,
                           step.other));
        return;
    }
    if (!dropdown->IsExpanded()) {
        if (!ClickObject(*object, queue)) return;
    } else {
        lantern::GameObject* item = nullptr;
        auto* list = dropdown->List();
        for (auto* candidate : list ? list->GetComponentsInChildren<lantern::DropdownItem>()
                                    : std::vector<lantern::DropdownItem*>{}) {
            if (candidate->index == index) item = &candidate->GetGameObject();
        }
        if (!item) {
            GiveUp("its open list shows no item for option " + step.other);
            return;
        }
        if (!ClickObject(*item, queue)) return;
    }
    ++m_presses;
    m_nextAction = now + kClickEvery;
}

// ---- the world: using, taking ----

void AutoplayInput::Operate(lantern::GameObject& object, const AutoplayStep& step, Queue& queue) {
    // A key in a closed drawer: the drawer first.
    if (lantern::GameObject* container = ClosedContainer(object)) {
        Operate(*container, step, queue);
        return;
    }
    const double now = m_world.GetTime().RealTime();
    auto* interactable = object.GetComponent<Interactions::Interactable>();
    if (!interactable) {
        GiveUp("\"" + object.Name() + "\" has no Interactable");
        return;
    }
    const Vector3 aim = AimPoint(object);
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    // Far enough that the view need not tilt past 55 degrees (a key low in a drawer, a hatch
    // overhead): a step back when nearer, for a moment (something may stand behind).
    const Vector3 eye = camera ? camera->GetTransform().Position() : aim;
    const float steep = std::abs(eye.y - aim.y) * 0.7f;  // 55 degrees
    const bool placed = step.standAt || m_standTry > 0;
    if (!placed && Horizontal(eye, aim) < steep - 0.1f && Horizontal(eye, aim) < kUseReach + 0.6f &&
        now - m_stepStart < 3) {
        LookAt(aim, queue, true);
        SetMove(-0.6f, queue);
        m_aimSince = now;
        return;
    }
    const float reach = std::max(kUseReach, steep + 0.1f);
    const Vector3 standAt = m_standTry > 0 ? m_standPoint : step.standAt.value_or(aim);
    if (!WalkTo(standAt, placed ? kCornerReached : reach, queue, placed)) {
        m_aimSince = now;
        return;
    }
    SetMove(0, queue);
    LookAt(camera ? FacingPoint(object, camera->GetTransform().Position(), m_aimTry) : aim, queue);

    auto* raycaster = m_world.FindObjectOfType<Interactions::InteractionRaycaster>();
    const Interactions::IInteractable* hovered =
        raycaster ? raycaster->HoveredInteractable() : nullptr;
    if (hovered != static_cast<const Interactions::IInteractable*>(interactable)) {
        // Another point of it every half second while the ray meets something else; when every
        // point meets a door or drawer in the way, that is closed (open) or opened (closed).
        if (now - m_aimSince > 0.5) {
            ++m_aimTry;
            m_aimSince = now;
            auto* inTheWay = dynamic_cast<const Interactions::Interactable*>(hovered);
            // Seen past from here by no point, and no closed door before it: the next place
            // around it to look from (the open door of a safe before its shelf).
            if (m_aimTry >= 8 && !step.standAt && !(inTheWay && !inTheWay->IsOpened()) &&
                NextStandPoint(aim)) {
                m_aimTry = 0;
                return;
            }
            // An open drawer over it is closed, a closed cupboard door before it opened (one
            // locked by a condition opens when tried once that is met: tried a few times).
            if (inTheWay && (!inTheWay->IsLocked() || m_wayTries < 3) && m_aimTry >= 8 &&
                now >= m_nextAction) {
                m_wayTries += inTheWay->IsLocked() ? 1 : 0;
                if (!inTheWay->IsOpened()) m_backUntil = now + kStepBack;
                PressButton("UseTake", queue);
                m_nextAction = now + kPressEvery;
                m_aimTry = 0;
            }
        }
        return;
    }
    m_aimSince = now;
    if (now < m_nextAction) return;
    if (m_presses >= kMostPresses) {
        GiveUp(fmt::format("pressed UseTake {0} times on \"{1}\"; it stays {2}", m_presses,
                           object.Name(), interactable->IsLocked() ? "locked" : "closed"));
        return;
    }
    PressButton("UseTake", queue);
    ++m_presses;
    m_nextAction = now + kPressEvery;
}

bool AutoplayInput::NextStandPoint(const Vector3& aim) {
    lantern::GameObject* body = m_world.FindWithTag("Player");
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    auto* capsule = body ? body->GetComponent<lantern::CharacterController>() : nullptr;
    if (!mesh || !capsule) return false;
    const Vector3 at = body->GetTransform().Position();
    const float feet = capsule->GetBounds().Min().y;
    // Around the object at arm's length, starting from the way the body came: beside that
    // first, the far side last.
    static constexpr float kTurns[] = {45, -45, 90, -90, 135, -135, 180, 0};
    if (m_standTry == 0) m_standBase = std::atan2(at.z - aim.z, at.x - aim.x);
    while (m_standTry < static_cast<int>(std::size(kTurns))) {
        const float a = m_standBase + kTurns[m_standTry++] * lantern::Mathf::kDeg2Rad;
        const Vector3 p{aim.x + 0.8f * std::cos(a), feet, aim.z + 0.8f * std::sin(a)};
        const auto floor = mesh->SamplePosition(p, 0.3f);
        if (!floor || std::abs(floor->y - feet) > 0.5f || Horizontal(*floor, p) > 0.3f) continue;
        // Room for the body there (a door standing open is not in the mesh).
        auto* physics = m_world.GetSystem<lantern::PhysicsWorld>();
        const Vector3 low = *floor + Vector3{0, 0.5f, 0}, high = *floor + Vector3{0, 1.4f, 0};
        if (physics && !physics
                            ->OverlapCapsule(low, high, 0.4f,
                                             lantern::LayerMask::FromNames(m_world, {"Default"}),
                                             lantern::QueryTriggers::Ignore)
                            .empty())
            continue;
        m_standPoint = *floor;
        m_pathTime = -1;
        lantern::Log::Info(
            "[Autoplay] \"{0}\" not in view from ({1:.2f}, {2:.2f}): trying "
            "from ({3:.2f}, {4:.2f})",
            m_result.step, at.x, at.z, floor->x, floor->z);
        return true;
    }
    // Every place tried: round again after what is in the way has been moved.
    m_standTry = 0;
    return false;
}

void AutoplayInput::Use(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* object = Target(step);
    if (!object) return;  // not there (or not active) yet
    auto* interactable = object->GetComponent<Interactions::Interactable>();
    if (interactable && interactable->IsOpened()) {
        SetMove(0, queue);
        StepDone();
        return;
    }
    Operate(*object, step, queue);
}

void AutoplayInput::Take(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* object = Target(step);
    auto* item = object ? object->GetComponent<InventorySystem::Item>() : nullptr;
    if (m_count < 0) {
        if (!object) return;  // not in the level yet
        if (!item) {
            GiveUp("it is no item");
            return;
        }
        m_itemId = item->id;  // kept: the object leaves the level when taken
        m_count = CountInBar(m_world, m_itemId);
    }
    if (CountInBar(m_world, m_itemId) > m_count) {
        SetMove(0, queue);
        StepDone();
        return;
    }
    if (object) Operate(*object, step, queue);
}

bool AutoplayInput::SelectItem(const std::string& item, Queue& queue, bool& missing) {
    auto* bar = Bar(m_world);
    InventorySystem::ItemUI* slot = SlotOf(m_world, item);
    missing = !slot;
    if (!bar || !slot) return false;
    if (bar->SelectedSlot() == slot->InventorySlotIndex()) return true;
    const double now = m_world.GetTime().RealTime();
    if (now < m_nextAction) return false;
    m_nextAction = now + 0.2;
    const int index = slot->InventorySlotIndex();
    auto* input = lantern::InputSystem::Of(m_world);
    const std::string key = "Cell" + std::to_string(index + 1);
    const lantern::ButtonBinding* button = input ? input->Map().FindButton(key) : nullptr;
    if (index < 4 && button && !button->keys.empty()) {
        PressButton(key, queue);
    } else {
        // The wheel: one notch toward the slot (down is the next slot).
        queue.push_back(InputEvent::MouseWheel({0, index > bar->SelectedSlot() ? -1.0f : 1.0f}));
    }
    return false;
}

void AutoplayInput::Select(const AutoplayStep& step, Queue& queue) {
    bool missing = false;
    if (SelectItem(step.item, queue, missing)) {
        StepDone();
    } else if (missing) {
        GiveUp("the bar does not show " + step.item);
    }
}

void AutoplayInput::UseItem(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* object = Target(step);
    auto* interactable = object ? object->GetComponent<Interactions::Interactable>() : nullptr;
    if (interactable && interactable->IsOpened()) {
        SetMove(0, queue);
        StepDone();
        return;
    }
    bool missing = false;
    if (!SelectItem(step.item, queue, missing)) {
        if (missing && m_presses == 0) GiveUp("the bar does not show " + step.item);
        // Used up on an earlier press: the lock opens in a moment, or the step times out.
        return;
    }
    if (object) Operate(*object, step, queue);
}

// ---- the slot bar: combining, throwing ----

void AutoplayInput::Combine(const AutoplayStep& step, Queue& queue) {
    const bool made = step.result.empty()
                          ? !SlotOf(m_world, step.item) && !SlotOf(m_world, step.other)
                          : SlotOf(m_world, step.result) != nullptr;
    if (m_later.empty() && made) {
        LetCursorGo(queue);
        StepDone();
        return;
    }
    switch (m_phase) {
        case 0: {  // both shown, the cursor free
            SetMove(0, queue);
            if (!SlotOf(m_world, step.item) || !SlotOf(m_world, step.other)) {
                GiveUp(
                    fmt::format("the bar does not show both {0} and {1}", step.item, step.other));
                return;
            }
            if (FreeCursor(queue)) NextPhase();
            return;
        }
        case 1: {  // press the first slot and drag it onto the second over a few frames
            Vector2 from, to;
            if (!ScreenMiddle(SlotOf(m_world, step.item)->GetGameObject(), from) ||
                !ScreenMiddle(SlotOf(m_world, step.other)->GetGameObject(), to)) {
                GiveUp("a slot's middle is off its rectangle");
                return;
            }
            m_dragFrom = from;
            m_dragging = true;
            queue.push_back(InputEvent::MousePosition(from));
            queue.push_back(InputEvent::KeyDown(lantern::MouseButtonKey(0)));
            for (int f = 1; f <= kDragFrames; ++f)
                Later(f, InputEvent::MousePosition(
                             Vector2::Lerp(from, to, static_cast<float>(f) / kDragFrames)));
            Later(kDragFrames + 2, InputEvent::KeyUp(lantern::MouseButtonKey(0)));
            ++m_tries;
            NextPhase();
            return;
        }
        default:  // released: the bar shows the new item in a moment, or the drag is tried
                  // again
            if (!m_later.empty() || PhaseTime() < 0.5) return;
            m_dragging = false;
            if (m_tries >= kMostTries) {
                GiveUp(fmt::format("dragged {0} onto {1} {2} times; nothing was made", step.item,
                                   step.other, m_tries));
                return;
            }
            m_phase = 1;
    }
}

void AutoplayInput::Throw(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* target = Target(step);
    // Something that does not break (a wall to throw at): done once the item has flown.
    const bool breaks = target && target->GetComponent<Interactions::BreakableInteraction>();
    if (target && !breaks && m_phase >= 5 && PhaseTime() > 1.5) {
        LetCursorGo(queue);
        StepDone();
        return;
    }
    if (Broken(target) && m_later.empty()) {
        LetCursorGo(queue);
        StepDone();
        return;
    }
    if (!target) return;
    auto* bar = Bar(m_world);
    auto* inventory = m_world.FindObjectOfType<InventorySystem::Inventory>();
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!bar || !inventory || !camera) {
        GiveUp("there is no slot bar, inventory or camera to throw with");
        return;
    }
    const Vector3 aim = AimPoint(*target);
    auto* trajectory = m_world.FindObjectOfType<Utility::TrajectoryRenderer>(true);
    lantern::LineRenderer* arc = trajectory ? trajectory->Line() : nullptr;
    switch (m_phase) {
        case 0: {  // the item in the bar (taken again after a throw that missed), selected
            if (m_tries >= kMostTries) {
                GiveUp(fmt::format("threw {0} {1} times; it stays whole", step.item, m_tries));
                return;
            }
            if (!SlotOf(m_world, step.item)) {
                lantern::GameObject* lying = ItemInLevel(m_world, step.item);
                if (!lying) return;  // still flying, or not found yet
                AutoplayStep take = step;
                take.standAt.reset();
                Operate(*lying, take, queue);
                return;
            }
            m_presses = 0;
            bool missing = false;
            if (SelectItem(step.item, queue, missing)) NextPhase();
            return;
        }
        case 1: {  // near enough (or in sight, not too far), turned to the target (above it by
                   // the lift found so far); back to taking it if it left the bar
            if (!SlotOf(m_world, step.item)) {
                m_phase = 0;
                return;
            }
            if (m_tries >= kMostTries) {
                GiveUp(fmt::format("aimed {0} {1} times; no arc ends on the target", step.item,
                                   m_tries));
                return;
            }
            const Vector3 eye = camera->GetTransform().Position();
            // (From where it stands when the target is in sight, not too far; after a few
            // arcs that miss, from near by.)
            const bool fromHere = m_tries < kFarTries && !step.standAt &&
                                  Horizontal(eye, aim) < kThrowFar && InSight(*target, aim);
            const Vector3 standAt = step.standAt.value_or(aim);
            if (!fromHere && !WalkTo(standAt, step.standAt ? kCornerReached : kThrowReach, queue,
                                     step.standAt.has_value()))
                return;
            SetMove(0, queue);
            const Vector3 to = aim - camera->GetTransform().Position();
            if (LookTo(Yaw(to) + m_yawDegrees, Pitch(to) + m_liftDegrees, queue) &&
                PhaseTime() > 0.3)
                NextPhase();
            return;
        }
        case 2: {  // the cursor free; press the slot and drag it up out of the bar
            if (!FreeCursor(queue)) return;
            InventorySystem::ItemUI* slot = SlotOf(m_world, step.item);
            Vector2 from;
            if (!slot || !ScreenMiddle(slot->GetGameObject(), from)) {
                std::string shown;
                for (const auto& s : bar->Items()) shown += (s ? s->ItemID() : "?") + " ";
                GiveUp(
                    fmt::format("the slot of {0} is not on the screen (its middle at {1:.0f}, "
                                "{2:.0f}; the bar shows {3})",
                                step.item, from.x, from.y, shown));
                return;
            }
            auto* input = lantern::InputSystem::Of(m_world);
            const Vector2 screen = input ? input->ScreenSize() : Vector2{1920, 1080};
            const Vector2 out{from.x, std::min(screen.y * 0.6f, from.y + screen.y * 0.35f)};
            m_dragFrom = from;
            m_dragging = true;
            queue.push_back(InputEvent::MousePosition(from));
            queue.push_back(InputEvent::KeyDown(lantern::MouseButtonKey(0)));
            for (int f = 1; f <= kDragFrames; ++f)
                Later(f, InputEvent::MousePosition(
                             Vector2::Lerp(from, out, static_cast<float>(f) / kDragFrames)));
            ++m_tries;
            m_lastArcEnd = Vector3{1e9f, 1e9f, 1e9f};
            NextPhase();
            return;
        }
        case 3: {  // out of the bar: without a preview let go at once (a plain throw); with
                   // one, hold until the arc shows and settles, and let go if it ends on the
                   // target, else put the item back and aim again
            if (!m_later.empty()) return;
            const bool preview = arc && arc->IsEnabled() && arc->PositionCount() > 1;
            if (!arc && PhaseTime() > 0.05) {
                queue.push_back(InputEvent::KeyUp(lantern::MouseButtonKey(0)));
                m_phase = 5;
                m_phaseStart = m_world.GetTime().RealTime();
                return;
            }
            if (!preview) {
                // No arc (the drag was cut short: a catch, a panel): let go over the item's
                // cell and start the gesture again.
                if (PhaseTime() > bar->ThrowTimer() + 2) {
                    lantern::Log::Info(
                        "[Autoplay] holding {0} out of the bar shows no arc at "
                        "{1:.2f} s: dragged again",
                        step.item, m_world.GetTime().GameTime());
                    queue.push_back(InputEvent::MousePosition(m_dragFrom));
                    Later(1, InputEvent::KeyUp(lantern::MouseButtonKey(0)));
                    NextPhase();
                }
                return;
            }
            const Vector3 end = arc->WorldPositions().back();
            const bool settled = (end - m_lastArcEnd).Magnitude() < 0.01f;
            m_lastArcEnd = end;
            auto* motor = m_world.FindObjectOfType<PlayerControls::FP_Controller>();
            if (!settled || (motor && !motor->IsGrounded())) return;
            lantern::Bounds b{aim, {0.1f, 0.1f, 0.1f}};
            if (auto* collider = target->GetComponent<lantern::Collider>())
                b = collider->GetBounds();
            b.extents = b.extents + Vector3{0.08f, 0.08f, 0.08f};
            // On the target: the arc ends in its box, or passes through it (a pane the preview
            // flies through to the cabinet's back).
            bool through = b.Contains(end);
            const auto arcPoints = arc->WorldPositions();
            for (std::size_t i = 1; i < arcPoints.size() && !through; ++i) {
                const Vector3 from = arcPoints[i - 1], to = arcPoints[i];
                const int samples = 1 + static_cast<int>((to - from).Magnitude() / 0.02f);
                for (int k = 0; k <= samples && !through; ++k)
                    through = b.Contains(from + (to - from) * (static_cast<float>(k) / samples));
            }
            if (through) {
                queue.push_back(InputEvent::KeyUp(lantern::MouseButtonKey(0)));
                m_phase = 5;
                m_phaseStart = m_world.GetTime().RealTime();
                return;
            }
            // Aim again by the angle between where the arc ends and the target.
            const Vector3 eye = camera->GetTransform().Position();
            m_liftDegrees += std::clamp(Pitch(aim - eye) - Pitch(end - eye), -12.0f, 12.0f);
            m_yawDegrees +=
                std::clamp(lantern::Mathf::DeltaAngle(Yaw(end - eye), Yaw(aim - eye)), -8.0f, 8.0f);
            // Back over its own place in the bar (the slot itself follows the pointer while it
            // is dragged: its cell stays).
            InventorySystem::ItemUI* slot = SlotOf(m_world, step.item);
            Vector2 back = m_dragFrom;
            if (slot && slot->GetTransform().Parent())
                ScreenMiddle(slot->GetTransform().Parent()->GetGameObject(), back);
            for (int f = 1; f <= kDragFrames; ++f) Later(f, InputEvent::MousePosition(back));
            Later(kDragFrames + 1, InputEvent::KeyUp(lantern::MouseButtonKey(0)));
            NextPhase();
            return;
        }
        case 4: {  // the item put back: let the cursor go and aim again
            if (!m_later.empty()) return;
            m_dragging = false;
            LetCursorGo(queue);
            m_phase = 1;
            m_phaseStart = m_world.GetTime().RealTime();
            return;
        }
        default: {  // thrown: the target breaks, or the item is taken again to throw higher
            m_dragging = false;
            LetCursorGo(queue);
            if (PhaseTime() < 3) return;
            if (!arc) m_liftDegrees += 4;
            m_phase = 0;
            m_phaseStart = m_world.GetTime().RealTime();
        }
    }
}

// ---- keypads, ladders, walking ----

void AutoplayInput::Code(const AutoplayStep& step, Queue& queue) {
    const double now = m_world.GetTime().RealTime();
    lantern::GameObject* object = Target(step);
    if (!object) return;
    if (m_phase == 0) {
        // Read the digits the sprite code draws: each renderer's picture is one of its digit
        // pictures, the one at index d showing the digit d. The plan has looked at them before
        // (a view step: through the binoculars for a far one).
        auto* code = object->GetComponent<GenerateSpriteCode>();
        if (!code) {
            GiveUp("it draws no sprite code");
            return;
        }
        std::string digits;
        for (const auto& renderer : code->renderArray) {
            const auto& sprites = code->spriteArray;
            const auto at = renderer ? std::find(sprites.begin(), sprites.end(), renderer->sprite)
                                     : sprites.end();
            if (at == sprites.end()) {
                GiveUp("a picture of the code shows no digit");
                return;
            }
            digits += std::to_string(at - sprites.begin());
        }
        m_code = digits;
        lantern::Log::Info("[Autoplay] the code reads {0}", digits);
        NextPhase();
        return;
    }
    if (now < m_nextAction || !FreeCursor(queue)) return;
    // Clear what an earlier try left (as many deletes as the code is long), then the digits,
    // then the check button.
    const std::size_t clears = step.erase.empty() ? 0 : m_code.size();
    std::string name;
    if (m_typed < clears) name = step.erase;
    else if (m_typed < clears + m_code.size())
        name = step.other.substr(0, step.other.find("{}")) + m_code[m_typed - clears] +
               step.other.substr(step.other.find("{}") + 2);
    else name = step.result;
    lantern::GameObject* button = m_world.Find(name);
    if (!button) {
        if (PhaseTime() > 5) GiveUp("there is no button \"" + name + "\" to click");
        return;
    }
    if (!ClickObject(*button, queue)) return;
    m_nextAction = now + kClickEvery;
    if (++m_typed > clears + m_code.size()) {
        LetCursorGo(queue);
        StepDone();
    }
}

void AutoplayInput::Climb(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* ladder =
        step.target.empty() ? m_world.FindWithTag("Ladder") : Target(step);
    lantern::GameObject* body = m_world.FindWithTag("Player");
    auto* collider = ladder ? ladder->GetComponent<lantern::Collider>() : nullptr;
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!ladder || !body || !camera) return;
    if (!collider) {
        GiveUp("the ladder has no collider to climb in");
        return;
    }
    const lantern::Bounds b = collider->GetBounds();
    auto* capsule = body->GetComponent<lantern::CharacterController>();
    const float feet =
        capsule ? capsule->GetBounds().Min().y : body->GetTransform().Position().y - 1.0f;
    // Up from below its middle, down from above it (into the opening at its top); a climb "to"
    // the side the feet are on already is done.
    if (m_phase == 0 && m_tries == 0) {
        const bool below = feet < b.center.y;
        if ((step.other == "up" && !below) || (step.other == "down" && below)) {
            SetMove(0, queue);
            StepDone();
            return;
        }
        m_tries = below ? 1 : -1;
    }
    const bool up = m_tries > 0;
    const Vector3 foot{b.center.x, up ? b.Min().y : b.Max().y, b.center.z};
    const Vector3 to = b.center - camera->GetTransform().Position();
    const Vector3 bottom{b.center.x, b.Min().y, b.center.z};
    switch (m_phase) {
        case 0:  // to the foot of the ladder (or to the opening it leads down through); up
                 // from where the step says to stand, when it says (clear of a hatch hanging
                 // down beside it)
            // (Not up into the dead end above while he is about.)
            if (up && WaitToClimb(true, bottom, Yaw(m_hostAt - camera->GetTransform().Position()),
                                  0, queue))
                return;
            if (up && step.standAt
                    ? WalkTo(*step.standAt, kStandReached, queue, true)
                    : WalkTo(foot, (up ? 0.5f : 0.2f) + std::min(b.extents.x, b.extents.z), queue))
                NextPhase();
            return;
        case 1:  // facing it, the view up the ladder (or down it); down only once he is not
                 // at its foot nor near it (looking down the opening meanwhile)
            SetMove(0, queue);
            if (!up && WaitToClimb(false, bottom, Yaw(to), -45.0f, queue)) return;
            if (LookTo(Yaw(to), up ? 45.0f : -45.0f, queue)) NextPhase();
            return;
        case 2:  // forward until the feet are at its top (its foot)
            LookTo(Yaw(to), up ? 45.0f : -45.0f, queue);
            SetMove(1, queue);
            if (up ? feet >= b.Max().y - 0.15f : feet <= b.Min().y + 0.3f) NextPhase();
            return;
        default: {  // over the top and off it (or off its foot)
            LookTo(Yaw(to), 0, queue);
            if (up) {
                SetMove(1.0f, queue);
                if (PhaseTime() > 0.6) {
                    SetMove(0, queue);
                    StepDone();
                }
                return;
            }
            // Down: sideways out of its volume, the way with more room (a step forward inside
            // it climbs again; behind may hang the hatch).
            const lantern::Bounds c = capsule ? capsule->GetBounds() : lantern::Bounds{};
            const bool out = c.Max().x < b.Min().x - 0.05f || c.Min().x > b.Max().x + 0.05f ||
                             c.Max().z < b.Min().z - 0.05f || c.Min().z > b.Max().z + 0.05f;
            if (out || PhaseTime() > 6) {
                SetMove(0, queue);
                StepDone();
                return;
            }
            const Vector3 f = camera->GetTransform().Forward();
            const Vector3 right = Vector3{f.z, 0, -f.x}.Normalized();
            if (m_exitSide == 0) {
                auto* physics = m_world.GetSystem<lantern::PhysicsWorld>();
                const auto room = [&](const Vector3& d) {
                    const auto hit = physics
                                         ? physics->SphereCast(
                                               body->GetTransform().Position(), 0.35f, d, 2,
                                               lantern::LayerMask::FromNames(m_world, {"Default"}),
                                               lantern::QueryTriggers::Ignore)
                                         : std::nullopt;
                    return hit ? hit->distance : 2.0f;
                };
                m_exitSide = room(right) >= room(right * -1.0f) ? 1.0f : -1.0f;
            }
            SetAxis("Vertical", 0, m_forward, queue);
            // The other way after a while (something stood there after all).
            SetAxis("Horizontal", PhaseTime() < 3 ? m_exitSide : -m_exitSide, m_strafe, queue);
        }
    }
}

float AutoplayInput::HostWay(const Vector3& place, double memory) const {
    const double now = m_world.GetTime().GameTime();
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (now - m_hostPerceived > memory) return 1e9f;
    if (!mesh) return (m_hostAt - place).Magnitude();
    const lantern::NavMeshPath path = mesh->CalculatePath(m_hostAt, place, 1.0f);
    return path.status == lantern::NavPathStatus::Complete ? path.Length()
                                                           : (m_hostAt - place).Magnitude();
}

bool AutoplayInput::WaitToClimb(bool up, const Vector3& foot, float yaw, float pitch,
                                Queue& queue) {
    const double now = m_world.GetTime().GameTime();
    const float way = HostWay(foot, kLadderMemory);
    const bool wait = up ? m_hunted || way < kLadderWary : way < kLadderClear;
    // (Waited long already in this step: -2.)
    if (!wait || m_climbWait < -1.5) return false;
    if (m_climbWait >= 0 && now - m_climbWait > kLadderLongest) {
        lantern::Log::Info(
            "[Autoplay] waited {0:.0f} s to climb at {1:.2f} s: climbing all the same",
            kLadderLongest, now);
        m_climbWait = -2;
        return false;
    }
    if (m_climbWait < 0) {
        m_climbWait = now;
        lantern::Log::Info(
            "[Autoplay] waiting to climb {0} at {1:.2f} s: the Host {2} ({3:.1f} m from the "
            "ladder's foot)",
            up ? "up" : "down", now, m_hunted ? "hunts the player" : "is near",
            std::min(way, 99.0f));
    }
    SetMove(0, queue);
    PressButtonHeld("Run", false, queue);
    LookTo(yaw, pitch, queue);
    // (The step's clock stands still meanwhile.)
    if (m_stepStart >= 0) m_stepStart += m_world.GetTime().UnscaledDeltaTime();
    return true;
}

void AutoplayInput::View(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* object = Target(step);
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!object || !camera) return;
    const Vector3 aim = object->GetTransform().Position();
    switch (m_phase) {
        case 0: {  // the item selected, where to look from
            bool missing = false;
            if (!step.item.empty() && !SelectItem(step.item, queue, missing)) {
                if (missing) GiveUp("the bar does not show " + step.item);
                return;
            }
            if (!WalkTo(step.standAt.value_or(aim), step.standAt ? kCornerReached : kUseReach,
                        queue, step.standAt.has_value()))
                return;
            SetMove(0, queue);
            if (!step.item.empty()) PressButton("OpenItem", queue);
            NextPhase();
            return;
        }
        case 1:  // looking at it until it has stayed in the middle a second
            if (!LookAt(aim, queue)) m_phaseStart = m_world.GetTime().RealTime();
            if (PhaseTime() < 1.0) return;
            NextPhase();
            return;
        default:  // the item put down again (the right mouse button, off the bar)
            if (!step.item.empty()) {
                queue.push_back(InputEvent::KeyDown(lantern::MouseButtonKey(1)));
                Later(1, InputEvent::KeyUp(lantern::MouseButtonKey(1)));
            }
            StepDone();
    }
}

void AutoplayInput::Walk(const AutoplayStep& step, Queue& queue) {
    lantern::GameObject* object = Target(step);
    if (!step.standAt && !object) return;
    const Vector3 goal = step.standAt ? *step.standAt : object->GetTransform().Position();
    lantern::GameObject* body = m_world.FindWithTag("Player");
    auto* capsule = body ? body->GetComponent<lantern::CharacterController>() : nullptr;
    if (step.sameFloor && capsule && std::abs(capsule->GetBounds().Min().y - goal.y) > 1.5f) {
        SetMove(0, queue);
        StepDone();
        return;
    }
    // A point to stand on is walked to closely (the end of a board laid across a gap).
    if (WalkTo(goal, step.standAt ? kStandReached : kCornerReached, queue,
               step.standAt.has_value())) {
        SetMove(0, queue);
        StepDone();
    }
}

// ---- moving and looking ----

bool AutoplayInput::WalkTo(const Vector3& goal, float reach, Queue& queue, bool onFloor) {
    lantern::GameObject* body = m_world.FindWithTag("Player");
    if (!body) return false;
    const Vector3 at = body->GetTransform().Position();
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    // The floor the goal stands on: the mesh below it, not a floor above (the corridor over a
    // closet, the attic over the hatch it opens).
    if (!m_floorKnown || (m_floorFor - goal).Magnitude() > 0.01f) {
        m_floorFor = goal;
        m_floor = goal;
        m_floorKnown = true;
        bool found = false;
        for (float drop = 0; mesh && drop <= 3 && !found; drop += 1) {
            for (float radius : {0.6f, 1.5f}) {
                const auto p = mesh->SamplePosition(goal - Vector3{0, drop, 0}, radius);
                // (The mesh lies up to some centimetres above the floor it covers.)
                if (p && p->y <= goal.y + (onFloor ? 0.3f : 0.05f)) {
                    m_floor = *p;
                    found = true;
                    break;
                }
            }
        }
    }
    // A door just opened in front swings toward the body: out of its way first.
    if (m_world.GetTime().RealTime() < m_backUntil) {
        SetAxis("Horizontal", 0, m_strafe, queue);
        SetAxis("Vertical", -1, m_forward, queue);
        m_pathTime = -1;
        return false;
    }
    auto* capsule = body->GetComponent<lantern::CharacterController>();
    const float feet = capsule ? capsule->GetBounds().Min().y : at.y - 1.0f;
    const bool sameFloor = std::abs(feet - m_floor.y) < 1.2f || m_floor.y > goal.y - 0.01f;
    if (Horizontal(at, goal) <= reach && sameFloor) {
        m_straight = false;
        if (!m_fleeing && m_hide == 0) PressButtonHeld("Run", false, queue);
        return true;
    }
    // At a run to where a step is done (less time in his way), walking the last metres.
    if (!m_fleeing && m_hide == 0 && !m_careless)
        PressButtonHeld("Run", Horizontal(at, goal) > kRunTo || !sameFloor, queue);

    const double now = m_world.GetTime().RealTime();
    if (m_pathTime < 0 || (now - m_pathTime > kReplanEvery && !m_straight)) {
        m_pathTime = now;
        m_corners.clear();
        if (mesh) {
            const lantern::NavMeshPath path = mesh->CalculatePath(at, m_floor, 0.6f);
            if (path.status != lantern::NavPathStatus::Invalid) m_corners = path.corners;
        }
        if (m_corners.empty()) m_corners = {goal};  // no mesh: straight at it
        WidenCorners(at, feet);
    }
    // The last corner (the goal itself, or the mesh's end) passed only within the reach.
    while (!m_corners.empty() &&
           Horizontal(at, m_corners.front()) <
               (m_corners.size() == 1 ? std::min(reach, kCornerReached) : kCornerReached))
        m_corners.erase(m_corners.begin());
    if (m_corners.empty()) {
        // As near as the mesh goes; once, straight on from there (over a board laid across a
        // gap after the mesh was made).
        if (m_straight || Horizontal(at, goal) <= reach + 0.3f) return true;
        m_straight = true;
        m_corners = {goal};
    }
    AvoidTraps(at, capsule ? capsule->GetBounds().Min().y : at.y - 1.0f);
    // (A flight keeps off the ladder by the ways it chooses.)
    if (!m_fleeing && m_hide == 0)
        KeepOff(at, capsule ? capsule->GetBounds().Min().y : at.y - 1.0f);
    // Held up (a closed door across the way): the door in front is opened, or a new path tried.
    if (m_forward > 0.5f && now - m_movedTime > 1.0) {
        if ((at - m_movedFrom).Magnitude() < 0.15f) {
            auto* raycaster = m_world.FindObjectOfType<Interactions::InteractionRaycaster>();
            auto* hovered = raycaster ? dynamic_cast<const Interactions::Interactable*>(
                                            raycaster->HoveredInteractable())
                                      : nullptr;
            if (hovered && !hovered->IsOpened()) {
                PressButton("UseTake", queue);
                m_backUntil = now + kStepBack;
            } else {
                // Caught on a corner (the body is wider than the mesh's walker): a side step,
                // the other way each time.
                m_strafeSide = m_strafeSide > 0 ? -1.0f : 1.0f;
                m_strafeUntil = now + 0.5;
            }
            m_pathTime = -1;
        }
        m_movedTime = now;
        m_movedFrom = at;
    } else if (m_forward <= 0.5f) {
        m_movedTime = now;
        m_movedFrom = at;
    }
    // No nearer the next corner for a while (side steps back and forth along a door left open
    // across the way, the corner of a table): a shut door in front is opened, else the body
    // walks off to the free side first.
    const float toNext = Horizontal(at, m_corners.front());
    if (toNext < m_progressBest - 0.3f || m_forward <= 0.5f) {
        m_progressBest = toNext;
        m_progressTime = now;
    } else if (now - m_progressTime > 2.0) {
        m_progressBest = toNext;
        m_progressTime = now;
        Unblock(at, queue);
    }

    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!camera) return false;
    const Vector3 next = m_corners.front();
    const Vector3 eye = camera->GetTransform().Position();
    LookAt({next.x, eye.y, next.z}, queue, true);
    const float error = std::abs(
        lantern::Mathf::DeltaAngle(Yaw(camera->GetTransform().Forward()), Yaw(next - eye)));
    SetMove(error < 20 ? 1.0f : error < 50 ? 0.3f : 0.0f, queue);
    SetAxis("Horizontal", now < m_strafeUntil ? m_strafeSide : 0.0f, m_strafe, queue);
    return false;
}

void AutoplayInput::Unblock(const Vector3& at, Queue& queue) {
    auto* raycaster = m_world.FindObjectOfType<Interactions::InteractionRaycaster>();
    auto* hovered =
        raycaster
            ? dynamic_cast<const Interactions::Interactable*>(raycaster->HoveredInteractable())
            : nullptr;
    lantern::GameObject* target =
        m_step < m_plan.steps.size() ? Target(m_plan.steps[m_step]) : nullptr;
    // A shut door is opened; round an open one (shut, the way to what lies behind it would
    // open it again).
    if (hovered && !hovered->IsLocked() && !hovered->IsOpened() &&
        !(target && &hovered->GetGameObject() == target)) {
        lantern::Log::Info("[Autoplay] \"{0}\" stands shut in the way at {1:.2f} s: opened",
                           hovered->GetGameObject().Name(), m_world.GetTime().GameTime());
        PressButton("UseTake", queue);
        m_backUntil = m_world.GetTime().RealTime() + kStepBack;
        m_pathTime = -1;
        return;
    }
    auto* physics = m_world.GetSystem<lantern::PhysicsWorld>();
    if (!physics || m_corners.empty()) return;
    const Vector3 next = m_corners.front();
    const float wanted = std::atan2(next.z - at.z, next.x - at.x);
    const lantern::LayerMask solid = lantern::LayerMask::FromNames(m_world, {"Default"});
    const auto room = [&](const Vector3& from, const Vector3& d, float most) {
        const auto hit =
            physics->SphereCast(from, 0.4f, d, most, solid, lantern::QueryTriggers::Ignore);
        return hit ? hit->distance : most;
    };
    // Along what blocks the way, to either side, as far as needed for the way on to be free:
    // straight to the corner, else ahead for a metre (past the end of a door standing open
    // across it, then a step on past it).
    const Vector3 ahead{std::cos(wanted), 0, std::sin(wanted)};
    const auto clear = [&](const Vector3& p, bool toCorner) {
        if (!toCorner) return room(p, ahead, 1.2f) >= 1.2f;
        Vector3 to{next.x - p.x, 0, next.z - p.z};
        const float length = to.Magnitude();
        return length < 0.05f || room(p, to * (1.0f / length), length) >= length - 0.05f;
    };
    for (const bool toCorner : {true, false}) {
        float bestAlong = 1e9f;
        Vector3 along;
        for (const float side : {1.0f, -1.0f}) {
            const Vector3 d{-ahead.z * side, 0, ahead.x * side};
            const float free = room(at, d, 2.5f);
            for (float k = 0.3f; k <= free - 0.1f && k < bestAlong; k += 0.2f) {
                if (clear(at + d * k, toCorner)) {
                    bestAlong = k;
                    along = at + d * k;
                    break;
                }
            }
        }
        if (bestAlong > 1e8f) continue;
        std::vector<Vector3> round{Vector3{along.x, next.y, along.z}};
        if (!toCorner) round.push_back(Vector3{along.x + ahead.x, next.y, along.z + ahead.z});
        lantern::Log::Info(
            "[Autoplay] held up at ({0:.2f}, {1:.2f}) at {2:.2f} s: round by "
            "({3:.2f}, {4:.2f}) {5}",
            at.x, at.z, m_world.GetTime().GameTime(), along.x, along.z,
            toCorner ? "to the corner" : "and on");
        m_corners.insert(m_corners.begin(), round.begin(), round.end());
        m_pathTime = m_world.GetTime().RealTime();
        return;
    }
    // No way round an open door in front (it closes a corner off): it is shut. (Not in a
    // flight: the door swinging shut holds the body up while he comes; another way is taken.)
    if (!m_fleeing && hovered && !hovered->IsLocked() &&
        !(target && &hovered->GetGameObject() == target)) {
        lantern::Log::Info("[Autoplay] \"{0}\" stands open in the way at {1:.2f} s: shut",
                           hovered->GetGameObject().Name(), m_world.GetTime().GameTime());
        PressButton("UseTake", queue);
        m_pathTime = -1;
        return;
    }
    // Else the free way nearest to the wanted one, but not it (it is blocked).
    float bestScore = -2;
    Vector3 best;
    for (int k = 1; k < 12; ++k) {
        const float a = wanted + static_cast<float>(k) * lantern::Mathf::kPi / 6;
        const Vector3 d{std::cos(a), 0, std::sin(a)};
        const float free = room(at, d, 1.5f);
        const float score = std::cos(a - wanted);
        if (free >= 1.0f && score > bestScore) {
            bestScore = score;
            best = at + d * (free - 0.2f);
        }
    }
    if (bestScore < -1) return;
    lantern::Log::Info(
        "[Autoplay] held up at ({0:.2f}, {1:.2f}) at {2:.2f} s: round by "
        "({3:.2f}, {4:.2f})",
        at.x, at.z, m_world.GetTime().GameTime(), best.x, best.z);
    m_corners.insert(m_corners.begin(), Vector3{best.x, next.y, best.z});
    m_pathTime = m_world.GetTime().RealTime();
}

void AutoplayInput::WidenCorners(const Vector3& at, float feet) {
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (!mesh || !m_world.GetSystem<lantern::PhysicsWorld>()) return;
    const auto flat = [](const Vector3& v) {
        const Vector3 f{v.x, 0, v.z};
        const float length = f.Magnitude();
        return length > 1e-4f ? f * (1.0f / length) : Vector3{};
    };
    const auto open = [&](const Vector3& a, const Vector3& b) {
        return FreeWay(m_world, a, b, feet, 0.6f, 0.3f);
    };
    // A path's corners hug what it turns round (a door jamb, a table's corner) as closely as
    // the mesh lets its walker, and the body is no narrower: each is moved a little out of the
    // turn, where the floor there is free, so that the body does not catch on it.
    for (std::size_t i = 0; i + 1 < m_corners.size(); ++i) {
        const Vector3 prev = i == 0 ? at : m_corners[i - 1];
        const Vector3 corner = m_corners[i], next = m_corners[i + 1];
        if (std::abs(corner.y - feet) > 0.6f) continue;  // (stairs, another floor)
        const Vector3 in = flat(corner - prev), on = flat(next - corner);
        const Vector3 inside = flat(on - in);
        if (inside.Magnitude() < 0.5f || std::abs(in.x * on.z - in.z * on.x) < 0.17f) continue;
        const auto moved = mesh->SamplePosition(corner - inside * kCornerBerth, 0.15f);
        if (!moved || std::abs(moved->y - corner.y) > 0.2f) continue;
        if (open(prev, *moved) && open(*moved, next)) m_corners[i] = *moved;
    }
}

void AutoplayInput::AvoidTraps(const Vector3& at, float feet) {
    if (m_corners.empty()) return;
    const Vector3 next = m_corners.front();
    Vector3 way{next.x - at.x, 0, next.z - at.z};
    const float length = way.Magnitude();
    if (length < 0.05f) return;
    way = way * (1.0f / length);
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    for (const auto* trap : m_world.FindObjectsOfType<Trap>()) {
        // A trap lying open on the way ahead (its jaws 0.7 m, the body 0.8 m across): round it
        // by a point beside it, on the side the way passes it.
        const Vector3 p = trap->GetTransform().Position();
        if (std::abs(p.y - feet) > 0.6f || Horizontal(p, next) < 1.05f) continue;
        const Vector3 to{p.x - at.x, 0, p.z - at.z};
        const float ahead = to.x * way.x + to.z * way.z;
        const float beside = to.x * way.z - to.z * way.x;
        if (ahead < 0.2f || ahead > std::min(length, 3.0f) + 0.5f || std::abs(beside) > 0.9f)
            continue;
        const Vector3 side{way.z, 0, -way.x};  // the side "beside" is measured toward
        for (const float s : {beside > 0 ? -1.0f : 1.0f, beside > 0 ? 1.0f : -1.0f}) {
            const Vector3 round = p + side * (s * 1.0f);
            const auto floor = mesh ? mesh->SamplePosition(round, 0.3f) : std::optional<Vector3>();
            if (!floor || std::abs(floor->y - feet) > 0.5f) continue;
            lantern::Log::Info(
                "[Autoplay] a trap at ({0:.2f}, {1:.2f}) on the way: round it by "
                "({2:.2f}, {3:.2f})",
                p.x, p.z, floor->x, floor->z);
            m_corners.insert(m_corners.begin(), *floor);
            return;
        }
    }
}

namespace {

/// How far across the floor `p` lies from the box (0 over it).
float FloorDistance(const lantern::Bounds& box, const Vector3& p) {
    return std::hypot(std::max(std::abs(p.x - box.center.x) - box.extents.x, 0.0f),
                      std::max(std::abs(p.z - box.center.z) - box.extents.z, 0.0f));
}

/// The least distance across the floor from the way from `a` to `b` to the box.
float FloorDistance(const lantern::Bounds& box, const Vector3& a, const Vector3& b) {
    const float length = Horizontal(a, b);
    float least = FloorDistance(box, b);
    for (float s = 0; s < length; s += 0.1f)
        least = std::min(least, FloorDistance(box, a + (b - a) * (s / length)));
    return least;
}

/// A box the way keeps off, and how far.
struct KeptOff {
    lantern::Bounds box;
    float berth = 0;
};

/// Whether the way from `a` to `b` keeps off every box (no nearer one than its ends are).
bool KeepsOff(const std::vector<KeptOff>& boxes, const Vector3& a, const Vector3& b) {
    for (const KeptOff& k : boxes) {
        const float need =
            std::min({k.berth, FloorDistance(k.box, a) - 0.05f, FloorDistance(k.box, b) - 0.05f});
        if (FloorDistance(k.box, a, b) < need) return false;
    }
    return true;
}

}  // namespace

void AutoplayInput::KeepOff(const Vector3& at, float feet) {
    if (m_corners.empty()) return;
    // A way round under way: on along it, and off its end without looking again (the end is
    // passed within a reach, a little nearer the box).
    if (m_detourSet) {
        for (const Vector3& c : m_corners) {
            if ((c - m_detourEnd).Magnitude() < 0.01f) return;
        }
        if (Horizontal(at, m_detourEnd) < 1.0f) return;
        m_detourSet = false;
    }
    const Vector3 next = m_corners.front();
    auto* navigation = m_world.GetSystem<lantern::NavMeshSystem>();
    const lantern::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (!mesh) return;
    // (A list: the ladder's volume today.)
    std::vector<KeptOff> boxes;
    const auto here = [&](const lantern::Bounds& box) {
        return feet > box.Min().y - 0.6f && feet < box.Max().y;
    };
    const bool climbing = m_step < m_plan.steps.size() && m_plan.steps[m_step].kind == Kind::Climb;
    lantern::GameObject* ladder = climbing ? nullptr : m_world.FindWithTag("Ladder");
    auto* ladderCollider =
        ladder && ladder->ActiveInHierarchy() ? ladder->GetComponent<lantern::Collider>() : nullptr;
    if (ladderCollider && ladderCollider->IsEnabled() && here(ladderCollider->GetBounds()))
        boxes.push_back({ladderCollider->GetBounds(), kLadderKeepOff});
    if (boxes.empty() || KeepsOff(boxes, at, next)) return;
    // The boxes' corners pushed out, on the mesh on this floor and off every box.
    std::vector<Vector3> corners;
    for (const KeptOff& k : boxes) {
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const Vector3 c{k.box.center.x + sx * (k.box.extents.x + kRoundOut), feet,
                                k.box.center.z + sz * (k.box.extents.z + kRoundOut)};
                const auto floor = mesh->SamplePosition(c, 0.3f);
                if (!floor || std::abs(floor->y - feet) > 0.5f || Horizontal(*floor, c) > 0.2f ||
                    Horizontal(at, *floor) < 2 * kCornerReached)
                    continue;
                bool off = true;
                for (const KeptOff& o : boxes)
                    off = off && FloorDistance(o.box, *floor) >= o.berth + 0.04f;
                if (off) corners.push_back(*floor);
            }
        }
    }
    // The shortest way round by one, two or three of them, each leg off the boxes and clear
    // of walls (the ladder's far corners may lie in the room behind one).
    std::vector<Vector3> nodes = corners;
    nodes.push_back(at);
    nodes.push_back(next);
    const std::size_t n = corners.size(), m = nodes.size();
    std::vector<float> leg(m * m, -1.0f);  // the leg's length, or -1 when it is not walked
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = i + 1; j < m; ++j) {
            const Vector3 a = nodes[i], b = nodes[j];
            if (FreeWay(m_world, a, b, feet, 0.5f, 0.3f) && KeepsOff(boxes, a, b))
                leg[i * m + j] = leg[j * m + i] = Horizontal(a, b);
        }
    }
    const auto walk = [&](std::size_t i, std::size_t j) { return leg[i * m + j]; };
    const std::size_t from = n, to = n + 1;
    float best = 1e9f;
    std::vector<Vector3> way;
    for (std::size_t i = 0; i < n; ++i) {
        if (walk(from, i) < 0) continue;
        const float a = walk(from, i);
        if (walk(i, to) >= 0 && a + walk(i, to) < best) {
            best = a + walk(i, to);
            way = {corners[i]};
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || walk(i, j) < 0) continue;
            const float b = a + walk(i, j);
            if (walk(j, to) >= 0 && b + walk(j, to) < best) {
                best = b + walk(j, to);
                way = {corners[i], corners[j]};
            }
            for (std::size_t k = 0; k < n; ++k) {
                if (k == i || k == j || walk(j, k) < 0) continue;
                const float c = b + walk(j, k);
                if (walk(k, to) >= 0 && c + walk(k, to) < best) {
                    best = c + walk(k, to);
                    way = {corners[i], corners[j], corners[k]};
                }
            }
        }
    }
    if (way.empty()) return;
    lantern::Log::Info("[Autoplay] round the ladder by {0} corner{1} at {2:.2f} s", way.size(),
                       way.size() == 1 ? "" : "s", m_world.GetTime().GameTime());
    m_corners.insert(m_corners.begin(), way.begin(), way.end());
    m_detourEnd = way.back();
    m_detourSet = true;
}

bool AutoplayInput::LookAt(const Vector3& point, Queue& queue, bool levelPitch) {
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    if (!camera) return false;
    const Vector3 to = point - camera->GetTransform().Position();
    return LookTo(Yaw(to), levelPitch ? 0.0f : Pitch(to), queue);
}

bool AutoplayInput::LookTo(float yaw, float pitch, Queue& queue) {
    lantern::Camera* camera = lantern::Camera::Main(m_world);
    auto* input = lantern::InputSystem::Of(m_world);
    if (!camera || !input) return false;
    const Vector3 forward = camera->GetTransform().Forward();
    const float yawError = lantern::Mathf::DeltaAngle(Yaw(forward), yaw);
    const float pitchError = pitch - Pitch(forward);
    const float dx = std::clamp(yawError * kLookGain / m_degreesPerPixel, -150.0f, 150.0f);
    const float dy = std::clamp(pitchError * kLookGain / m_degreesPerPixel, -150.0f, 150.0f);
    const bool centred = std::abs(yawError) < 1.5f && std::abs(pitchError) < 2.5f;
    if (!centred && !m_spaceHeld && (std::abs(dx) >= 0.5f || std::abs(dy) >= 0.5f) &&
        input->Map().FindAxis("Mouse X"))
        queue.push_back(InputEvent::MouseMove({std::round(dx), std::round(dy)}));
    return centred;
}

void AutoplayInput::SetMove(float forward, Queue& queue) {
    SetAxis("Vertical", forward, m_forward, queue);
    if (forward == 0) SetAxis("Horizontal", 0, m_strafe, queue);
}

void AutoplayInput::SetAxis(const std::string& name, float value, float& held, Queue& queue) {
    if (value == held) return;
    auto* input = lantern::InputSystem::Of(m_world);
    const lantern::AxisBinding* axis = input ? input->Map().FindAxis(name) : nullptr;
    if (!axis) return;
    // The game pad's stick where the axis has one (it holds any value), else the keys.
    for (const lantern::AxisSource& source : axis->sources) {
        if (source.kind == lantern::AxisSourceKind::Gamepad) {
            queue.push_back(InputEvent::Gamepad(source.gamepadAxis, value));
            held = value;
            return;
        }
    }
    for (const lantern::AxisSource& source : axis->sources) {
        if (source.kind == lantern::AxisSourceKind::Keys && source.positive != lantern::Key::None) {
            if (value > 0.5f && held <= 0.5f) queue.push_back(InputEvent::KeyDown(source.positive));
            if (value <= 0.5f && held > 0.5f) queue.push_back(InputEvent::KeyUp(source.positive));
            held = value;
            return;
        }
    }
}

void AutoplayInput::PressButtonHeld(const std::string& name, bool down, Queue& queue) {
    auto* input = lantern::InputSystem::Of(m_world);
    const lantern::ButtonBinding* button = input ? input->Map().FindButton(name) : nullptr;
    if (!button || button->keys.empty() || down == m_runHeld) return;
    m_runHeld = down;
    const lantern::Key key = button->keys.front();
    queue.push_back(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
}

void AutoplayInput::PressButton(const std::string& name, Queue& queue) {
    auto* input = lantern::InputSystem::Of(m_world);
    const lantern::ButtonBinding* button = input ? input->Map().FindButton(name) : nullptr;
    if (!button || button->keys.empty()) {
        GiveUp("the input map has no keys for \"" + name + "\"");
        return;
    }
    const lantern::Key key = button->keys.front();
    queue.push_back(InputEvent::KeyDown(key));
    Later(1, InputEvent::KeyUp(key));
}

bool AttachAutoplay(lantern::World& world, const std::filesystem::path& contentDir,
                    const std::string& scene, double limit, const AutoplayOptions& options,
                    AutoplayResult& result, std::string& error) {
    auto* input = lantern::InputSystem::Of(world);
    if (!input) {
        error = "there is no input system to play through";
        return false;
    }
    const auto file = contentDir / "data" / "autoplay" / (scene + ".json");
    AutoplayPlan plan;
    if (!AutoplayPlan::Load(file, plan, error)) return false;
    if (!options.difficulty.empty()) {
        // As a player: the settings, the drop-down's option, back; then Play.
        const auto play = std::find_if(plan.steps.begin(), plan.steps.end(), [](const auto& s) {
            return s.kind == Kind::Click && s.target == "Menu_Play";
        });
        if (play == plan.steps.end()) {
            error = file.string() + ": no \"Menu_Play\" click to choose the difficulty before";
            return false;
        }
        AutoplayStep settings, choose, back;
        settings.kind = back.kind = Kind::Click;
        settings.target = "Menu_Settings";
        back.target = "Menu_Back";
        choose.kind = Kind::Choose;
        choose.target = "Difficulty";
        choose.other = options.difficulty;
        plan.steps.insert(play, {settings, choose, back});
    }
    lantern::Log::Info("[Autoplay] Playing the {0} steps of {1} (time limit {2} s)",
                       plan.steps.size(), file.string(), limit);
    input->AddSource(
        std::make_unique<AutoplayInput>(world, std::move(plan), limit, result, options.careless));
    return true;
}

std::string StuckLine(const AutoplayResult& result) {
    return fmt::format("stuck on {0}: the run's frames ran out", result.step);
}

}  // namespace Ferrowin::Autoplay
