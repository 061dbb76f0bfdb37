/*
 * Turns keys, pad and stick into at most one direction a frame and spends it on the most recently
 * opened panel of the navigator's own world. OnUpdate offers the direction first to an expanded
 * drop-down, then to bringing the focus into the panel, then to a focused slider, and last to a
 * move between controls. Panels enter and leave one list shared by all worlds as they are enabled,
 * disabled or destroyed. Cancel is split: OnUpdate closes a list, OnLateUpdate invokes the panel's
 * event, and m_cancelTakenFrame keeps one press from doing both.
 */
#include "game/ui/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/ui/key_bindings_menu.h"

namespace {

std::uint64_t g_openings = 0;  // orders panel openings across the run

// Tints of the list item the keyboard points at and of the others.
constexpr lantern::Color kMarkedItem{0.85f, 0.72f, 0.45f, 1};
constexpr lantern::Color kPlainItem = lantern::Color::White();

// A control without a RectTransform counts as lying at (0, 0), and Move still scores it from
// there.
lantern::Vector2 CentreOf(lantern::Selectable& selectable) {
    lantern::RectTransform* rect = selectable.GetComponent<lantern::RectTransform>();
    return rect ? rect->WorldRect().Center() : lantern::Vector2{};
}

// The fixed keys are read only when the input map has no such button; once it is mapped, the
// mapping alone decides.
bool CancelWentDown(const lantern::InputSystem& input) {
    return input.HasButton(MenuNavigator::kCancelButton)
               ? input.GetButtonDown(MenuNavigator::kCancelButton)
               : input.GetKeyDown(lantern::Key::Escape) ||
                     input.GetKeyDown(lantern::Key::JoystickButton1);
}

}  // namespace

void MenuPanel::Bind(lantern::TypeBuilder<MenuPanel>& type) {
    type.Name("MenuPanel");
    type.Field("firstSelected", &MenuPanel::firstSelected);
    type.Field("onCancel", &MenuPanel::onCancel);
}

namespace {

std::vector<MenuPanel*>& OpenPanels() {
    static std::vector<MenuPanel*> open;
    return open;
}

// Removing a panel that is not listed changes nothing, so OnDisable and the destructor can both
// call this.
void Forget(MenuPanel* panel) {
    auto& open = OpenPanels();
    open.erase(std::remove(open.begin(), open.end(), panel), open.end());
}

}  // namespace

const std::vector<MenuPanel*>& MenuPanel::Open() { return OpenPanels(); }

MenuPanel::~MenuPanel() { Forget(this); }

void MenuPanel::OnDisable() { Forget(this); }

void MenuPanel::OnEnable() {
    // Dropping any earlier entry keeps a panel in the list at most once.
    Forget(this);
    OpenPanels().push_back(this);
    m_openedFrame = GetWorld().GetTime().FrameCount();
    m_openedOrder = ++g_openings;
    if (lantern::Selectable* first = firstSelected.Get()) first->Select();
}

void MenuNavigator::Bind(lantern::TypeBuilder<MenuNavigator>& type) {
    type.Name("MenuNavigator");
    type.Field("repeatDelay", &MenuNavigator::repeatDelay);
    type.Field("repeatInterval", &MenuNavigator::repeatInterval);
    type.Field("sliderSteps", &MenuNavigator::sliderSteps);
    type.Field("stickThreshold", &MenuNavigator::stickThreshold);
}

// Ranks by opening order, not by place in the list: with orders 3 and 5 open, 5 is on top, and
// closing it hands the focus back to 3.
MenuPanel* MenuNavigator::TopPanel() const {
    MenuPanel* top = nullptr;
    for (MenuPanel* panel : MenuPanel::Open()) {
        if (&panel->GetWorld() != &GetWorld()) continue;
        if (!top || panel->OpenedOrder() > top->OpenedOrder()) top = panel;
    }
    return top;
}

// True in a frame where an enabled key bindings page of this world captured a key. Both update
// steps then stop, so the key being bound does not also move the focus or cancel the panel.
bool MenuNavigator::CaptureActive(const lantern::World& world) {
    for (const KeyBindingsMenu* page : KeyBindingsMenu::Enabled()) {
        if (&page->GetWorld() == &world && page->CapturedThisFrame()) return true;
    }
    return false;
}

lantern::Selectable* MenuNavigator::FocusedSelectable() const {
    const lantern::UiSystem* ui = lantern::UiSystem::Of(GetWorld());
    lantern::GameObject* selected = ui ? ui->Selected() : nullptr;
    return selected ? selected->GetComponent<lantern::Selectable>() : nullptr;
}

// False for no focus, a disabled control or one outside the panel; OnUpdate then spends the
// direction on bringing the focus in.
bool MenuNavigator::OwnsFocus(const MenuPanel& panel, const lantern::Selectable* selectable) const {
    return selectable && selectable->IsInteractable() &&
           selectable->GetTransform().IsChildOf(panel.GetTransform());
}

// Fresh presses come first, then held keys, then the stick. With the default timings, a key held
// from 10.0 s reports at once, again in the first frame at or after 10.4 s, then no sooner than
// 0.12 s after each repeat.
MenuNavigator::Direction MenuNavigator::ReadDirection(const lantern::InputSystem& input) {
    using lantern::Key;
    struct Way {
        Direction direction;
        Key arrow;
        Key pad;
    };
    static constexpr Way kWays[] = {{Direction::Up, Key::UpArrow, Key::JoystickButton11},
                                    {Direction::Down, Key::DownArrow, Key::JoystickButton12},
                                    {Direction::Left, Key::LeftArrow, Key::JoystickButton13},
                                    {Direction::Right, Key::RightArrow, Key::JoystickButton14}};
    const double realTime = GetWorld().GetTime().RealTime();
    // A key that went down this frame is a press even when another press of it ended in the
    // same frame (slow frames).
    for (const Way& way : kWays) {
        if (input.GetKeyDown(way.arrow) || input.GetKeyDown(way.pad)) {
            m_held = way.direction;
            m_nextRepeat = realTime + repeatDelay;
            return way.direction;
        }
    }
    const float stickX = input.GetGamepadAxis(lantern::GamepadAxis::LeftStickX);
    const float stickY = input.GetGamepadAxis(lantern::GamepadAxis::LeftStickY);
    Direction now = Direction::None;
    for (const Way& way : kWays) {
        if (input.GetKey(way.arrow) || input.GetKey(way.pad)) {
            now = way.direction;
            break;
        }
    }
    // The stick counts only while no direction key is held. Vertical is tested first, so a lean of
    // (0.8, 0.7) with the threshold at 0.6 reads as Up.
    if (now == Direction::None) {
        if (stickY > stickThreshold) now = Direction::Up;
        else if (stickY < -stickThreshold) now = Direction::Down;
        else if (stickX < -stickThreshold) now = Direction::Left;
        else if (stickX > stickThreshold) now = Direction::Right;
    }
    if (now == Direction::None) {
        // Once released, the same direction counts as a new press and does not wait for the repeat
        // time.
        m_held = Direction::None;
        return Direction::None;
    }
    if (now != m_held) {
        m_held = now;
        m_nextRepeat = realTime + repeatDelay;
        return now;
    }
    if (realTime >= m_nextRepeat) {
        // Counted from this frame, not from the time the repeat was due, so a slow frame gives one
        // step and no burst afterwards.
        m_nextRepeat = realTime + repeatInterval;
        return now;
    }
    return Direction::None;
}

void MenuNavigator::OnUpdate() {
    lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    MenuPanel* panel = TopPanel();
    if (!input || !panel) {
        m_held = Direction::None;
        return;
    }
    if (CaptureActive(GetWorld())) return;
    const Direction direction = ReadDirection(*input);
    const std::uint64_t frame = GetWorld().GetTime().FrameCount();
    lantern::Selectable* focused = FocusedSelectable();

    // A drop-down's open list: the directions walk it, Submit chooses, Cancel closes it.
    auto* dropdown = dynamic_cast<lantern::Dropdown*>(focused);
    if (dropdown && dropdown->IsExpanded()) {
        // First frame this list is seen open: the mark starts on the drop-down's current value.
        if (m_openList.Get() != dropdown) {
            m_openList = dropdown;
            m_listOpenedFrame = frame;
            m_listIndex = dropdown->Value();
            MarkListItem(*dropdown);
        }
        if (direction != Direction::None) WalkList(*dropdown, direction);
        // The Submit that opened the list can still read as down in this frame, so choosing waits
        // for a later one.
        if (frame != m_listOpenedFrame && lantern::SubmitWentDown(*input)) {
            dropdown->ChooseItem(m_listIndex);
            m_openList.Reset();
        } else if (CancelWentDown(*input)) {
            dropdown->Hide();
            m_openList.Reset();
            // Keeps OnLateUpdate from closing the panel with the same press.
            m_cancelTakenFrame = frame;
        }
        return;
    }
    m_openList.Reset();
    if (direction == Direction::None) return;

    if (!OwnsFocus(*panel, focused)) {
        // The first key press lands on the panel's first control.
        if (lantern::Selectable* first = panel->firstSelected.Get();
            first && first->IsInteractable()) {
            first->Select();
        } else {
            // With no usable first control, a null start makes Move pick the upper-left one.
            Move(*panel, nullptr, direction);
        }
        return;
    }
    if (auto* slider = dynamic_cast<lantern::Slider*>(focused);
        slider && (direction == Direction::Left || direction == Direction::Right)) {
        const float range = slider->MaxValue() - slider->MinValue();
        // A range of 0..1 in 20 steps moves by 0.05. A count of zero or less falls back to 20,
        // which avoids dividing by zero.
        float step = range / static_cast<float>(sliderSteps > 0 ? sliderSteps : 20);
        // Whole-number sliders need at least 1: a range of 0..5 gives 0.25, which rounds to 0 and
        // would never move.
        if (slider->WholeNumbers()) step = std::max(1.0f, std::round(step));
        slider->SetValue(slider->Value() + (direction == Direction::Right ? step : -step));
        return;
    }
    Move(*panel, focused, direction);
}

void MenuNavigator::OnLateUpdate() {
    lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    // Looked up again because the top panel may have changed since OnUpdate.
    MenuPanel* panel = TopPanel();
    if (!input || !panel || !CancelWentDown(*input)) return;
    const std::uint64_t frame = GetWorld().GetTime().FrameCount();
    if (m_cancelTakenFrame == frame || panel->OpenedFrame() == frame) return;
    if (CaptureActive(GetWorld())) return;
    m_cancelTakenFrame = frame;
    panel->onCancel.Invoke();
}

// The nearest control whose centre lies that way, favouring those straight ahead; with no
// control focused, the panel's upper-left control.
void MenuNavigator::Move(MenuPanel& panel, lantern::Selectable* from, Direction direction) {
    lantern::Vector2 axis;
    switch (direction) {
        case Direction::Up:
            axis = {0, 1};
            break;
        case Direction::Down:
            axis = {0, -1};
            break;
        case Direction::Left:
            axis = {-1, 0};
            break;
        case Direction::Right:
            axis = {1, 0};
            break;
        case Direction::None:
            return;
    }
    const lantern::Vector2 origin = from ? CentreOf(*from) : lantern::Vector2{};
    lantern::Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (lantern::Selectable* candidate :
         panel.GetGameObject().GetComponentsInChildren<lantern::Selectable>()) {
        if (candidate == from || !candidate->IsInteractable()) continue;
        const lantern::Vector2 centre = CentreOf(*candidate);
        float score = 0;
        if (from) {
            const lantern::Vector2 offset = centre - origin;
            const float along = offset.x * axis.x + offset.y * axis.y;
            // Skips controls behind, level with or less than about one unit ahead of the start.
            if (along <= 1.0f) continue;
            const float across = std::fabs(offset.x * axis.y - offset.y * axis.x);
            // Sideways distance costs double. Going Down, an offset of (0, -100) scores 100 and
            // (40, -50) scores 50 + 2 * 40 = 130, so the control straight below wins though it is
            // farther down.
            score = along + 2.0f * across;
        } else {
            // Lowest score wins and height weighs four times: (0, 100) scores -400 and beats
            // (-200, 0) at -200.
            score = centre.x - 4.0f * centre.y;  // upper-left first
        }
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    // With nothing that way the focus stays put; it does not wrap round.
    if (best) best->Select();
}

// Stops at both ends of the list. Left and Right leave the index alone, and an empty list returns
// early because clamping to count - 1 would give -1.
void MenuNavigator::WalkList(lantern::Dropdown& dropdown, Direction direction) {
    const int count = static_cast<int>(dropdown.options.size());
    if (count == 0) return;
    if (direction == Direction::Up) m_listIndex = std::max(0, m_listIndex - 1);
    if (direction == Direction::Down) m_listIndex = std::min(count - 1, m_listIndex + 1);
    MarkListItem(dropdown);
}

// Repaints every item that has an image, so the previous mark is cleared in the same pass.
void MenuNavigator::MarkListItem(lantern::Dropdown& dropdown) {
    lantern::GameObject* list = dropdown.List();
    if (!list) return;
    for (lantern::DropdownItem* item : list->GetComponentsInChildren<lantern::DropdownItem>()) {
        if (auto* image = item->GetComponent<lantern::Image>()) {
            image->color = item->index == m_listIndex ? kMarkedItem : kPlainItem;
        }
    }
}
