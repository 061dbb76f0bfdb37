#pragma once
// The input system: keyboard, mouse, game pad and fingers as this frame sees them, named
// buttons and axes from the input map, the cursor state and the screen size.
//
// Install one per world, before the objects that read it:
//     auto* input = world.AddSystem(std::make_unique<InputSystem>(&preferences));
//     input->LoadInputMap(contentRoot / "input_map.json", error);
//
// Devices push device-independent events (input_event.h) into the queue at any time. At the
// start of every frame (BeginFrame) the system asks its sources (scripted input) for the events
// due, applies the queue in order to the state of this frame, updates the named axes, and then
// hands over to the UI's pointer dispatch (the world's InputFrameHandler). "Went down" and
// "went up" hold for exactly the frame whose queue carried the change; a press and a release
// in one frame report both, and the key reads as not held.
//
// Rebinding: a player's own keys for a named button or key axis are kept in the preferences
// store under "Input.Button.<name>" ("E Mouse0") and "Input.Axis.<name>.<source>" ("D A":
// positive, then negative; source counted from 1) and override the map whenever it is set.

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/input/input_codes.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/input/input_source.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

namespace lantern {

class Preferences;
class World;

/// One event applied this frame, with the mouse position right after it.
struct FrameInputEvent {
    InputEvent event;
    Vector2 mousePosition;
};

class InputSystem final : public System {
public:
    /// The screen size until a device or a test sets one.
    static constexpr Vector2 kDefaultScreenSize{1920, 1080};

    /// `preferences` (optional; it must outlive the system) keeps the player's rebindings.
    explicit InputSystem(Preferences* preferences = nullptr);
    ~InputSystem() override;

    /// The input system of a world, or null.
    static InputSystem* Of(const World& world);

    // ---- configuration ----
    /// Reads an input map file and makes it the map (stored rebindings applied). False with
    /// `error` (file and entry named) when the file is unusable; the map stays as it was.
    bool LoadInputMap(const std::filesystem::path& file, std::string& error);
    /// Makes `map` the map (stored rebindings applied); named axes restart at 0.
    void SetInputMap(InputMap map);
    /// The map in force (rebindings included).
    const InputMap& Map() const { return m_map; }
    /// Switches the preferences store (null: none) and applies its rebindings.
    void SetPreferences(Preferences* preferences);

    // ---- events ----
    /// Queues an event for the next frame.
    void Push(InputEvent event);
    /// Adds a source asked for events at the start of every frame (after earlier sources).
    void AddSource(std::unique_ptr<InputSource> source);
    /// Adds a listener told about every frame's applied events; it must outlive the system or be
    /// removed first.
    void AddListener(InputListener* listener);
    void RemoveListener(InputListener* listener);
    /// Events applied this frame, in order.
    const std::vector<FrameInputEvent>& FrameEvents() const { return m_frameEvents; }

    // ---- keys (mouse and game-pad buttons included) ----
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// Whether any key or button is held / went down this frame.
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // ---- mouse ----
    /// Button 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }
    /// Screen pixels, origin bottom-left; the screen centre while the cursor is locked. Starts at
    /// the centre.
    Vector2 MousePosition() const { return m_mousePosition; }
    /// Pixels moved this frame (also while locked).
    Vector2 MouseDelta() const { return m_mouseDelta; }
    /// Wheel notches this frame; y is positive away from the user.
    Vector2 MouseScrollDelta() const { return m_mouseWheel; }

    // ---- game pad ----
    /// The last value the pad reported, -1..1 (triggers 0..1).
    float GetGamepadAxis(GamepadAxis axis) const;

    // ---- fingers ----
    /// Fingers on the screen this frame (those that left it this frame included, phase Ended),
    /// in the order they touched down.
    const std::vector<Touch>& Touches() const { return m_touches; }
    int TouchCount() const { return static_cast<int>(m_touches.size()); }

    // ---- text ----
    /// Characters typed this frame (UTF-8).
    const std::string& InputString() const { return m_inputString; }

    // ---- named buttons and axes ----
    /// Whether the map has this button / axis (exact names).
    bool HasButton(std::string_view name) const;
    bool HasAxis(std::string_view name) const;
    /// Held / went down this frame / went up this frame. An unknown name reads false, with one
    /// error line per name.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// The axis value (keys smoothed); an unknown name reads 0, with one error line per name.
    float GetAxis(std::string_view name) const;
    /// The axis value without key smoothing (keys give -1, 0 or 1).
    float GetAxisRaw(std::string_view name) const;

    // ---- rebinding (kept in the preferences store when there is one) ----
    /// Gives a named button these keys. False (with an error line) if the map has no such button.
    bool RebindButton(std::string_view name, std::vector<Key> keys);
    /// Gives a key source of a named axis (0-based index) new keys. False (with an error line)
    /// if there is no such axis or source, or the source is not a key source.
    bool RebindAxis(std::string_view name, std::size_t source, Key positive, Key negative);
    /// Restores the map's own binding of a button or axis and forgets the stored one.
    void ResetBinding(std::string_view name);

    // ---- cursor (state only; the window applies it) ----
    bool CursorVisible() const { return m_cursorVisible; }
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }
    CursorLockMode CursorLock() const { return m_cursorLock; }
    void SetCursorLock(CursorLockMode mode);

    // ---- screen ----
    /// Screen (window) size in pixels.
    Vector2 ScreenSize() const { return m_screenSize; }
    /// Sets the size now (headless runs and tests; devices push a ScreenSize event instead).
    void SetScreenSize(Vector2 size);

    /// Step 1 of the frame: sources, queue, axes, then the UI's pointer dispatch.
    void BeginFrame(World& world) override;

private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void Apply(const InputEvent& event);
    void ApplyStoredBindings();
    void UpdateAxes(float dt);
    const ButtonBinding* Button(std::string_view name) const;
    int AxisIndexOrReport(std::string_view name) const;
    float RawValue(const AxisSource& source) const;
    void ClampMouse();

    Preferences* m_preferences = nullptr;
    InputMap m_defaults;  // the map as loaded, before rebindings
    InputMap m_map;
    std::vector<std::vector<float>> m_axisValues;  // per axis, per source: smoothed value

    std::vector<InputEvent> m_queue;
    std::vector<std::unique_ptr<InputSource>> m_sources;
    std::vector<FrameInputEvent> m_frameEvents;
    std::vector<InputListener*> m_listeners;

    std::array<KeyState, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::vector<Key> m_changedKeys;  // keys whose down/up flags are set this frame
    Vector2 m_screenSize = kDefaultScreenSize;
    Vector2 m_mousePosition = kDefaultScreenSize * 0.5f;
    Vector2 m_mouseDelta;
    Vector2 m_mouseWheel;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> m_gamepad{};
    std::vector<Touch> m_touches;
    std::string m_inputString;
    bool m_cursorVisible = true;
    CursorLockMode m_cursorLock = CursorLockMode::None;
    mutable std::set<std::string, std::less<>> m_reportedNames;
};

}  // namespace lantern
