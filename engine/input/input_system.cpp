/*
 * Collects queued events once per frame and turns them into state that stays readable until the
 * next frame. BeginFrame clears the previous frame's changes, polls the sources, applies the queue
 * through Apply, smooths the key axes, and then calls the listeners and the frame handler. Named
 * queries look up the map in force and read the key, mouse and pad state through it. Two maps are
 * kept, the loaded one and a copy with the player's keys; rebinding changes only keys, so both
 * have the same buttons, axes and sources. Code that finds a name in one relies on finding it in
 * the other.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/preferences.h"

namespace lantern {
namespace {

std::string ButtonPreferenceKey(std::string_view name) {
    return "Input.Button." + std::string(name);
}

// Index 0 of an axis "Move" is stored as "Input.Axis.Move.1". Changing this text or the button
// key's would cut players off from bindings already stored.
std::string AxisPreferenceKey(std::string_view name, std::size_t source) {
    return "Input.Axis." + std::string(name) + "." + std::to_string(source + 1);
}

// Steps by at most maxDelta and lands exactly on the target once it is that close, so it cannot
// overshoot: from 0.9 towards 1 with 0.3 gives 1. maxDelta must not be negative, or the value
// moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

InputSystem::InputSystem(Preferences* preferences) : m_preferences(preferences) {}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Of(const World& world) { return world.GetSystem<InputSystem>(); }

// ======================================================================== configuration

bool InputSystem::LoadInputMap(const std::filesystem::path& file, std::string& error) {
    // Loading goes into a local map, so a failed load leaves the current one untouched.
    InputMap map;
    if (!InputMap::Load(file, map, error)) return false;
    SetInputMap(std::move(map));
    return true;
}

void InputSystem::SetInputMap(InputMap map) {
    m_defaults = std::move(map);
    ApplyStoredBindings();
}

void InputSystem::SetPreferences(Preferences* preferences) {
    m_preferences = preferences;
    ApplyStoredBindings();
}

void InputSystem::ApplyStoredBindings() {
    // Starting again from the loaded map drops overrides that came from an earlier store; without
    // this, switching stores would mix two players' keys.
    m_map = m_defaults;
    if (m_preferences) {
        for (const ButtonBinding& button : m_defaults.Buttons()) {
            const std::string key = ButtonPreferenceKey(button.name);
            if (!m_preferences->HasKey(key)) continue;
            std::vector<Key> keys;
            std::string error;
            if (!ParseKeyList(m_preferences->GetString(key), keys, error)) {
                Log::Error("[Input] Ignoring the stored keys of button \"{0}\": {1}", button.name,
                           error);
                continue;
            }
            // The lookup needs no null test, since m_map was just copied from m_defaults. Bad
            // stored text leaves the loaded keys in place.
            m_map.FindButton(button.name)->keys = std::move(keys);
        }
        for (const AxisBinding& axis : m_defaults.Axes()) {
            for (std::size_t i = 0; i < axis.sources.size(); ++i) {
                if (axis.sources[i].kind != AxisSourceKind::Keys) continue;
                // The index counts every source, not just key sources: if a pad source comes first
                // and a key source second, the key source is stored under 2.
                const std::string key = AxisPreferenceKey(axis.name, i);
                if (!m_preferences->HasKey(key)) continue;
                std::vector<Key> keys;
                std::string error;
                if (!ParseKeyList(m_preferences->GetString(key), keys, error) || keys.size() != 2) {
                    // The text may parse and still hold the wrong number of keys; error is then
                    // empty and needs its own message.
                    if (error.empty()) error = "expected a positive and a negative key";
                    Log::Error("[Input] Ignoring the stored keys of axis \"{0}\" source {1}: {2}",
                               axis.name, i + 1, error);
                    continue;
                }
                AxisSource& source = m_map.FindAxis(axis.name)->sources[i];
                source.positive = keys[0];
                source.negative = keys[1];
            }
        }
    }
    // Gives the smoothed values the same shape as m_map, all at 0. UpdateAxes and GetAxis index
    // this table without bounds checks, so any code that changes the number of axes or sources has
    // to resize it as well.
    m_axisValues.assign(m_map.Axes().size(), {});
    for (std::size_t i = 0; i < m_map.Axes().size(); ++i) {
        m_axisValues[i].assign(m_map.Axes()[i].sources.size(), 0.0f);
    }
}

// Takes effect at once, because buttons hold no state of their own: if a new key is already held,
// GetButton reads true straight away.
bool InputSystem::RebindButton(std::string_view name, std::vector<Key> keys) {
    if (!m_defaults.FindButton(name)) {
        Log::Error("[Input.RebindButton] Input button \"{0}\" is not set up in the input map",
                   name);
        return false;
    }
    // The text must be made before the next line moves keys away.
    if (m_preferences) m_preferences->SetString(ButtonPreferenceKey(name), KeyListText(keys));
    m_map.FindButton(name)->keys = std::move(keys);
    return true;
}

bool InputSystem::RebindAxis(std::string_view name, std::size_t source, Key positive,
                             Key negative) {
    const AxisBinding* axis = m_defaults.FindAxis(name);
    if (!axis || source >= axis->sources.size() ||
        axis->sources[source].kind != AxisSourceKind::Keys) {
        Log::Error("[Input.RebindAxis] Input axis \"{0}\" has no key source {1}", name, source + 1);
        return false;
    }
    if (m_preferences) {
        m_preferences->SetString(AxisPreferenceKey(name, source),
                                 KeyListText({positive, negative}));
    }
    // The smoothed value is left alone, so the axis eases from where it stands towards what the
    // new keys ask for.
    AxisSource& s = m_map.FindAxis(name)->sources[source];
    s.positive = positive;
    s.negative = negative;
    return true;
}

// A name shared by a button and an axis resets both, and an unknown name does nothing, without an
// error line. For an axis, each source is copied back whole; those that are not key sources were
// never changed.
void InputSystem::ResetBinding(std::string_view name) {
    if (const ButtonBinding* button = m_defaults.FindButton(name)) {
        if (m_preferences) m_preferences->DeleteKey(ButtonPreferenceKey(name));
        m_map.FindButton(name)->keys = button->keys;
    }
    if (const AxisBinding* axis = m_defaults.FindAxis(name)) {
        for (std::size_t i = 0; i < axis->sources.size(); ++i) {
            if (m_preferences) m_preferences->DeleteKey(AxisPreferenceKey(name, i));
            m_map.FindAxis(name)->sources[i] = axis->sources[i];
        }
    }
}

// ======================================================================== events

void InputSystem::Push(InputEvent event) { m_queue.push_back(std::move(event)); }

void InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    if (source) m_sources.push_back(std::move(source));
}

// Null and repeated listeners are ignored, so a listener is told once per frame however often it
// was added.
void InputSystem::AddListener(InputListener* listener) {
    if (listener &&
        std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void InputSystem::RemoveListener(InputListener* listener) { std::erase(m_listeners, listener); }

void InputSystem::BeginFrame(World& world) {
    const Time& time = world.GetTime();

    // Per-frame state of the previous frame ends here.
    for (Key k : m_changedKeys) {
        // A key pressed and released in one frame is listed twice, which does no harm here. held
        // is kept, since it lasts across frames.
        auto& state = m_keys[static_cast<std::size_t>(k)];
        state.down = state.up = false;
    }
    m_changedKeys.clear();
    m_mouseDelta = {};
    m_mouseWheel = {};
    m_inputString.clear();
    // Ended touches must go before the loop below, which would otherwise turn them into Stationary
    // ones that stay on the list.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    m_frameEvents.clear();

    // Sources append to the same queue the devices push into, so their events are applied after
    // those already waiting.
    for (auto& source : m_sources) source->Poll(time.RealTime(), m_queue);
    // Events pushed while this frame's are applied (by a handler) wait for the next frame.
    std::vector<InputEvent> queue;
    queue.swap(m_queue);
    for (const InputEvent& e : queue) {
        Apply(e);
        // Each event keeps its own mouse position: with move, press, move in one frame, the press
        // still carries the place where it happened. Events that Apply ignores, such as key
        // repeats, are listed too.
        m_frameEvents.push_back({e, m_mousePosition});
    }
    // Runs after the events, so a key pressed this frame already moves its axis this frame.
    UpdateAxes(time.UnscaledDeltaTime());
    // The list is walked directly, so a listener must not add or remove listeners from inside this
    // call.
    for (InputListener* listener : m_listeners) listener->OnInputApplied(time.RealTime(), *this);

    if (auto* handler = world.GetSystem<InputFrameHandler>()) handler->OnInputFrame(world, *this);
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            // Keeps the index below inside m_keys.
            if (e.key == Key::None || e.key >= Key::Count) return;
            auto& state = m_keys[static_cast<std::size_t>(e.key)];
            const bool down = e.type == InputEventType::KeyDown;
            if (state.held == down) return;  // key repeat, or a release without a press
            state.held = down;
            (down ? state.down : state.up) = true;
            m_changedKeys.push_back(e.key);
            return;
        }
        case InputEventType::MouseMove:
            // The delta takes the full movement even when the position is stopped at an edge: on a
            // 1920 wide screen, a pointer at x 1910 moved by 30 ends at 1920 with a delta of 30.
            m_mouseDelta += e.value;
            m_mousePosition += e.value;
            ClampMouse();
            return;
        case InputEventType::MousePosition:
            // Must come before the position is overwritten. While the cursor is locked the
            // position returns to the centre after each event, so the delta is measured from
            // there: x 970 on a 1920 wide screen gives 970 - 960 = 10.
            m_mouseDelta += e.value - m_mousePosition;
            m_mousePosition = e.value;
            ClampMouse();
            return;
        case InputEventType::MouseWheel:
            m_mouseWheel += e.value;
            return;
        case InputEventType::FingerDown: {
            // Keeps finger ids unique in the list, which the lookup for moves and releases relies
            // on. A finger lifted and put down again within one frame therefore shows only as
            // Began.
            std::erase_if(m_touches, [&](const Touch& t) { return t.fingerId == e.pointerId; });
            m_touches.push_back({e.pointerId, e.value, {}, e.value, TouchPhase::Began});
            return;
        }
        case InputEventType::FingerMove:
        case InputEventType::FingerUp: {
            auto it = std::find_if(m_touches.begin(), m_touches.end(),
                                   [&](const Touch& t) { return t.fingerId == e.pointerId; });
            if (it == m_touches.end() || it->phase == TouchPhase::Ended) return;
            // Adds up over several moves in one frame, and has to be read before position changes.
            // A release also counts as a move to its final place.
            it->deltaPosition += e.value - it->position;
            it->position = e.value;
            if (e.type == InputEventType::FingerUp) {
                it->phase = TouchPhase::Ended;
            } else if (it->phase != TouchPhase::Began) {
                it->phase = TouchPhase::Moved;
            }
            return;
        }
        case InputEventType::GamepadAxis:
            if (e.axis < GamepadAxis::Count) {
                // Not cleared by BeginFrame: a stick held still sends nothing new, and its last
                // value has to keep counting.
                m_gamepad[static_cast<std::size_t>(e.axis)] = std::clamp(e.value.x, -1.0f, 1.0f);
            }
            return;
        case InputEventType::Text:
            m_inputString += e.text;
            return;
        case InputEventType::ScreenSize:
            SetScreenSize(e.value);
            return;
    }
}

// Must run after each change to the position, the screen size or the lock. The upper bounds are
// valid because SetScreenSize refuses sizes below 1.
void InputSystem::ClampMouse() {
    if (m_cursorLock == CursorLockMode::Locked) {
        m_mousePosition = m_screenSize * 0.5f;
        return;
    }
    m_mousePosition.x = std::clamp(m_mousePosition.x, 0.0f, m_screenSize.x);
    m_mousePosition.y = std::clamp(m_mousePosition.y, 0.0f, m_screenSize.y);
}

// Locking moves the position to the centre without adding to the mouse delta. Unlocking leaves it
// there until the next mouse event.
void InputSystem::SetCursorLock(CursorLockMode mode) {
    m_cursorLock = mode;
    ClampMouse();
}

void InputSystem::SetScreenSize(Vector2 size) {
    // Written as negated comparisons so that NaN is refused as well, since every comparison with
    // it is false.
    if (!(size.x >= 1) || !(size.y >= 1)) {
        Log::Error("[Input] Ignoring a screen size of {0} x {1} pixels", size.x, size.y);
        return;
    }
    m_screenSize = size;
    // A smaller screen pulls the pointer in: (1900, 1000) becomes (1280, 720) at 1280 x 720, or
    // the new centre (640, 360) while locked.
    ClampMouse();
}

// Eases each key source towards -1, 0 or 1, at sensitivity per second while a direction is held
// and at gravity per second on the way back. With a sensitivity of 3 and dt 0.1, a held key gives
// 0.3, 0.6, 0.9, then 1.
void InputSystem::UpdateAxes(float dt) {
    for (std::size_t a = 0; a < m_map.Axes().size(); ++a) {
        const auto& sources = m_map.Axes()[a].sources;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            const AxisSource& source = sources[s];
            if (source.kind != AxisSourceKind::Keys) continue;
            float& value = m_axisValues[a][s];
            float target =
                (GetKey(source.positive) ? 1.0f : 0.0f) - (GetKey(source.negative) ? 1.0f : 0.0f);
            if (source.invert) target = -target;
            // Holding both keys gives a target of 0, so the axis falls back as if neither were
            // held.
            if (target != 0) {
                // With snap, a value of 0.8 and a target of -1 restarts from 0 and moves to the
                // negative side this frame; without it, the value first has to travel down through
                // 0.
                if (source.snap && value * target < 0) value = 0;
                value = MoveTowards(value, target, source.sensitivity * dt);
            } else {
                value = MoveTowards(value, 0, source.gravity * dt);
            }
        }
    }
}

// ======================================================================== queries

bool InputSystem::GetKey(Key key) const {
    // Key::None fails the range test and reads as not held, so an axis side bound to it adds
    // nothing.
    return key > Key::None && key < Key::Count && m_keys[static_cast<std::size_t>(key)].held;
}

bool InputSystem::GetKeyDown(Key key) const {
    return key > Key::None && key < Key::Count && m_keys[static_cast<std::size_t>(key)].down;
}

bool InputSystem::GetKeyUp(Key key) const {
    return key > Key::None && key < Key::Count && m_keys[static_cast<std::size_t>(key)].up;
}

bool InputSystem::AnyKey() const {
    return std::any_of(m_keys.begin(), m_keys.end(), [](const KeyState& k) { return k.held; });
}

bool InputSystem::AnyKeyDown() const {
    return std::any_of(m_keys.begin(), m_keys.end(), [](const KeyState& k) { return k.down; });
}

float InputSystem::GetGamepadAxis(GamepadAxis axis) const {
    return axis < GamepadAxis::Count ? m_gamepad[static_cast<std::size_t>(axis)] : 0.0f;
}

bool InputSystem::HasButton(std::string_view name) const {
    return m_map.FindButton(name) != nullptr;
}

bool InputSystem::HasAxis(std::string_view name) const { return m_map.FindAxis(name) != nullptr; }

const ButtonBinding* InputSystem::Button(std::string_view name) const {
    const ButtonBinding* button = m_map.FindButton(name);
    // insert reports whether the name is new, which limits the log to one line although queries
    // may run every frame. The set is shared with the axes and is not cleared when the map
    // changes.
    if (!button && m_reportedNames.insert(std::string(name)).second) {
        Log::Error("[Input] Input button \"{0}\" is not set up in the input map", name);
    }
    return button;
}

bool InputSystem::GetButton(std::string_view name) const {
    const ButtonBinding* button = Button(name);
    return button &&
           std::any_of(button->keys.begin(), button->keys.end(), [&](Key k) { return GetKey(k); });
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    const ButtonBinding* button = Button(name);
    // Each key counts by itself: with E and Mouse0 on one button, pressing Mouse0 while E is held
    // reports another press. GetButtonUp works the same way for releases.
    return button && std::any_of(button->keys.begin(), button->keys.end(),
                                 [&](Key k) { return GetKeyDown(k); });
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    const ButtonBinding* button = Button(name);
    return button && std::any_of(button->keys.begin(), button->keys.end(),
                                 [&](Key k) { return GetKeyUp(k); });
}

// Returns a negative index for an unknown axis, which callers must test before indexing.
int InputSystem::AxisIndexOrReport(std::string_view name) const {
    const int index = m_map.AxisIndex(name);
    if (index < 0 && m_reportedNames.insert(std::string(name)).second) {
        Log::Error("[Input] Input axis \"{0}\" is not set up in the input map", name);
    }
    return index;
}

float InputSystem::RawValue(const AxisSource& source) const {
    float value = 0;
    switch (source.kind) {
        case AxisSourceKind::Keys:
            value =
                (GetKey(source.positive) ? 1.0f : 0.0f) - (GetKey(source.negative) ? 1.0f : 0.0f);
            break;
        case AxisSourceKind::Mouse: {
            // Mouse movement is already an amount per frame, so it is not multiplied by the frame
            // time. Any mouse axis other than X and Y reads the vertical wheel.
            const float raw = source.mouseAxis == MouseAxis::X   ? m_mouseDelta.x
                              : source.mouseAxis == MouseAxis::Y ? m_mouseDelta.y
                                                                 : m_mouseWheel.y;
            value = raw * source.sensitivity;
            break;
        }
        case AxisSourceKind::Gamepad: {
            const float raw = GetGamepadAxis(source.gamepadAxis);
            // Values outside the dead zone are not rescaled: with a dead zone of 0.2 and a
            // sensitivity of 1, 0.19 gives 0 and 0.25 gives 0.25.
            value = std::fabs(raw) < source.deadZone ? 0.0f : raw * source.sensitivity;
            break;
        }
    }
    return source.invert ? -value : value;
}

float InputSystem::GetAxis(std::string_view name) const {
    const int index = AxisIndexOrReport(name);
    if (index < 0) return 0;
    const auto& sources = m_map.Axes()[static_cast<std::size_t>(index)].sources;
    float best = 0;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        // Key sources are smoothed every frame (inversion included); the others are immediate.
        const float value = sources[s].kind == AxisSourceKind::Keys
                                ? m_axisValues[static_cast<std::size_t>(index)][s]
                                : RawValue(sources[s]);
        if (std::fabs(value) > std::fabs(best)) best = value;
    }
    return best;
}

// Picks the winner as GetAxis does, but takes keys from their current held state. Mouse and pad
// sources still get their sensitivity, dead zone and inversion.
float InputSystem::GetAxisRaw(std::string_view name) const {
    const int index = AxisIndexOrReport(name);
    if (index < 0) return 0;
    float best = 0;
    for (const AxisSource& source : m_map.Axes()[static_cast<std::size_t>(index)].sources) {
        const float value = RawValue(source);
        if (std::fabs(value) > std::fabs(best)) best = value;
    }
    return best;
}

}  // namespace lantern
