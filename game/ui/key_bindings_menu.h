#pragma once
// The key-bindings page of the settings: one row per named button and per key direction of
// each named axis, built from the input map in force. Pressing a row's button (click, or
// Submit while it has the focus) waits for the next key or button: a keyboard key replaces the
// row's keyboard keys, a mouse button its mouse buttons, a pad button its pad buttons (for an
// axis direction, the key of that direction). Esc stops waiting without a change. Keys shared by
// two rows of one context (the game's controls, or the menu's own buttons) show as conflicts.
// Bindings go through the input system's rebinding, which keeps them in the preferences.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/input_codes.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"
#include "game/language/language_type.h"

namespace lantern {
class Button;
class InputSystem;
class RectTransform;
class StyledText;
}  // namespace lantern

class KeyBindingsMenu : public lantern::Component {
    LANTERN_CLASS(KeyBindingsMenu, lantern::Component)
public:
    /// Where the rows are built (filled from its upper-left corner, in columns).
    lantern::Ref<lantern::RectTransform> rowsParent;
    /// Buttons that belong to the menus: they conflict only with each other.
    std::vector<std::string> menuButtons{"Submit", "Cancel"};
    /// Row size and layout, in canvas units.
    float rowHeight = 46;
    float columnWidth = 760;
    float columnGap = 40;
    int rowsPerColumn = 12;
    float fontSize = 24;
    lantern::Color textColor{0.92f, 0.9f, 0.85f, 1};
    lantern::Color conflictColor{1.0f, 0.45f, 0.35f, 1};
    lantern::ColorBlock rowColors;

    /// One row: a named button (`source` -1) or one direction of an axis's key source.
    struct Row {
        std::string name;
        int source = -1;
        bool positive = true;
        bool bindable = true;
        std::string label;
        lantern::Ref<lantern::Button> button;
        lantern::Ref<lantern::StyledText> nameText;
        lantern::Ref<lantern::StyledText> keysText;
    };

    /// Every button and axis back to the input map's own keys.
    void ResetToDefaults();
    /// Starts waiting for a key for row `index` (what a row's button does).
    void StartListening(int index);
    /// Stops waiting without a change.
    void StopListening();
    /// Gives row `index` this key as its button does when the key is pressed. False for a row
    /// that cannot be bound or a key that cannot be a binding.
    bool Bind(int index, lantern::Key key);

    bool IsListening() const { return m_listening >= 0; }
    /// Waiting for a key now, or stopped waiting in this frame (its key is spent).
    bool CapturedThisFrame() const;
    const std::vector<Row>& Rows() const { return m_rows; }
    /// The other rows sharing a key with row `index`, by label.
    std::vector<std::string> ConflictsOf(int index) const;

    /// A key as the page shows it ("Pad A", "Mouse Left", "E").
    static std::string DisplayName(lantern::Key key);

    /// The pages enabled on active objects, of every world.
    static const std::vector<KeyBindingsMenu*>& Enabled();

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// The language event outlives worlds: a world torn down without moments must not leave
    /// this component on it.
    ~KeyBindingsMenu() override;

private:
    void Build();
    void Refresh();
    std::vector<lantern::Key> KeysOf(const Row& row) const;
    bool InMenuContext(const Row& row) const;
    std::string Label(const std::string& phrase, const std::string& fallback) const;
    void OnLanguage(LanguageType language);
    lantern::InputSystem* Input() const;

    std::vector<Row> m_rows;
    int m_listening = -1;
    std::uint64_t m_listenFrame = 0;
    std::uint64_t m_stoppedFrame = 0;
    bool m_built = false;
    lantern::Subscription m_languageSubscription = 0;
    bool m_subscribed = false;
};
