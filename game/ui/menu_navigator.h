#pragma once
// Menus with the keyboard and the game pad. The topmost open menu panel (the MenuPanel opened
// last) owns the focus: the arrow keys, the pad's D-pad and its left stick move the focus to the
// nearest control in that direction; left and right move a focused slider by a step; Submit
// ("Submit": Enter, the pad's A) presses buttons and opens drop-downs, whose open list the
// up and down directions walk and Submit chooses from; Cancel ("Cancel": Esc, the pad's B)
// closes an open list, else invokes the panel's `onCancel` (back, resume). Held directions
// repeat on real time, so the menus work while the game is paused.
//
// A panel opened in this frame does not take this frame's Cancel: the key that opened the pause
// menu does not close it again. Cancel is read after every OnUpdate for the same reason.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class Dropdown;
class InputSystem;
class Selectable;
}  // namespace lantern

/// An open menu the keyboard and the game pad can walk.
class MenuPanel : public lantern::Component {
    LANTERN_CLASS(MenuPanel, lantern::Component)
public:
    /// Focused when the panel opens (when set).
    lantern::Ref<lantern::Selectable> firstSelected;
    /// Cancel while this panel is on top: back to the previous menu, or resume.
    lantern::InspectorEvent onCancel;

    /// The frame it last opened in, and the order of openings (later is on top).
    std::uint64_t OpenedFrame() const { return m_openedFrame; }
    std::uint64_t OpenedOrder() const { return m_openedOrder; }

    void OnEnable() override;
    void OnDisable() override;
    /// A world torn down without its moments must not leave the panel among the open ones.
    ~MenuPanel() override;

    /// The panels enabled on active objects, of every world (the navigator looks at its
    /// world's, every frame, without walking the scene).
    static const std::vector<MenuPanel*>& Open();

private:
    std::uint64_t m_openedFrame = 0;
    std::uint64_t m_openedOrder = 0;
};

class MenuNavigator : public lantern::Component {
    LANTERN_CLASS(MenuNavigator, lantern::Component)
public:
    /// The named buttons read (each falls back to fixed keys when the input map lacks it).
    static constexpr const char* kCancelButton = "Cancel";

    /// Real seconds a direction is held before it repeats, and between repeats.
    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    /// Steps across a slider's whole range per direction press.
    int sliderSteps = 20;
    /// How far the left stick must lean to count as a direction.
    float stickThreshold = 0.6f;

    /// The panel on top, or null when no menu is open.
    MenuPanel* TopPanel() const;

    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    enum class Direction { None, Up, Down, Left, Right };

    Direction ReadDirection(const lantern::InputSystem& input);
    void Move(MenuPanel& panel, lantern::Selectable* from, Direction direction);
    void WalkList(lantern::Dropdown& dropdown, Direction direction);
    void MarkListItem(lantern::Dropdown& dropdown);
    bool OwnsFocus(const MenuPanel& panel, const lantern::Selectable* selectable) const;
    lantern::Selectable* FocusedSelectable() const;
    static bool CaptureActive(const lantern::World& world);

    Direction m_held = Direction::None;
    double m_nextRepeat = 0;
    lantern::Ref<lantern::Dropdown> m_openList;  // a drop-down whose list we walk
    std::uint64_t m_listOpenedFrame = 0;
    int m_listIndex = 0;
    std::uint64_t m_cancelTakenFrame = 0;  // a Cancel already used this frame
};
