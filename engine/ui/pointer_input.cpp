/*
 * Turns a frame's ordered input events into calls on the pointer handler interfaces. Process keeps
 * one Pointer record per mouse button and per finger, and each step reads what earlier ones left
 * in it: a move stores the raycast hit and updates the hovered chain, and Press and Release then
 * act on that stored hit without casting again. Positions must therefore be brought up to date
 * before a press or release. The templates at the top find a live handler on an object or its
 * parents and call it.
 */
#include "engine/ui/pointer_input.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace lantern {
namespace {

// ---- delivering to handlers ----

template <typename I>
bool HasHandler(const GameObject& object) {
    // Components that are inactive or disabled do not count, so an event passes over them to a
    // handler further up the parents.
    for (const auto& c : object.Components()) {
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

/// Calls `method` of every live handler of kind I on the object; whether there was one.
template <typename I>
bool Execute(GameObject* object, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    if (!object) return false;
    bool any = false;
    // A copy: handlers may add components.
    for (Component* c : object->GetComponents<Component>()) {
        // The handler interfaces do not derive from Component, so this casts sideways within the
        // full object. The active check runs just before each call, so a component disabled by an
        // earlier handler on the same object is skipped.
        auto* handler = dynamic_cast<I*>(c);
        if (!handler || !c->IsActiveAndEnabled()) continue;
        // Cleared per handler, so that a used mark set by one does not carry over to the next.
        data.ResetUsed();
        (handler->*method)(data);
        any = true;
    }
    return any;
}

/// The object, from `object` up its parents, that has a live handler of kind I.
template <typename I>
GameObject* FindHandler(GameObject* object) {
    // The search starts at the object itself. A null object gives null, which lets callers pass a
    // raycast that hit nothing.
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<I>(t->GetGameObject())) return &t->GetGameObject();
    }
    return nullptr;
}

// Only the nearest object with a handler is called; its parents are not, even if they have one
// too. Returns that object, or null if there is none.
template <typename I>
GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data,
                             void (I::*method)(PointerEventData&)) {
    GameObject* target = FindHandler<I>(object);
    Execute<I>(target, data, method);
    return target;
}

// Walks up from `a` and returns the first ancestor that is also on `b`'s chain, which is the
// deepest shared one; either object may itself be the result. Null when they share no root, and
// EnterExit's loops then run all the way up.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = &a->GetTransform(); ta; ta = ta->Parent()) {
        for (Transform* tb = &b->GetTransform(); tb; tb = tb->Parent()) {
            if (ta == tb) return &ta->GetGameObject();
        }
    }
    return nullptr;
}

}  // namespace

// The result points into the map. A finger's record is erased when it lifts, so do not keep the
// pointer across Process.
const PointerEventData* PointerInput::Find(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second.data;
}

// Creates the record on first use, at the current mouse position so that its first delta is zero.
PointerInput::Pointer& PointerInput::Mouse(int pointerId) {
    auto [it, added] = m_pointers.try_emplace(pointerId);
    if (added) {
        it->second.data.pointerId = pointerId;
        it->second.data.button = pointerId == kMouseRightId    ? PointerButton::Right
                                 : pointerId == kMouseMiddleId ? PointerButton::Middle
                                                               : PointerButton::Left;
        it->second.data.position = m_mousePosition;
    }
    return it->second;
}

// ======================================================================== the frame

void PointerInput::Process(World& world, InputSystem& input, UiSystem& ui) {
    m_now = world.GetTime().RealTime();
    const bool locked = input.CursorLock() == CursorLockMode::Locked;
    // A locked cursor is off the UI: no point of the screen is under it.
    auto uiPosition = [&](Vector2 p) { return locked ? Vector2(-1, -1) : p; };
    // Where the mouse was when the frame's events began (the cursor may have been locked or
    // freed since).
    if (!m_mouseKnown) {
        // On the first call there is no previous position, so the current one stands in for it.
        m_rawMouse = input.MousePosition();
        m_mouseKnown = true;
    }
    m_mousePosition = uiPosition(m_rawMouse);
    // Refreshed before the events are walked, so handlers called this frame see the current hold
    // time. Press and Release set it back to 0.
    for (auto& [id, pointer] : m_pointers) {
        if (pointer.data.pressed)
            pointer.data.heldTime = static_cast<float>(m_now - pointer.pressTime);
    }

    for (const FrameInputEvent& frameEvent : input.FrameEvents()) {
        const InputEvent& e = frameEvent.event;
        switch (e.type) {
            case InputEventType::MouseMove:
            case InputEventType::MousePosition:
                m_mousePosition = uiPosition(frameEvent.mousePosition);
                break;
            case InputEventType::KeyDown:
            case InputEventType::KeyUp: {
                const int button = MouseButtonOf(e.key);
                // Only buttons 0 to 2 have a pointer; other keys are passed over. Below, -1 -
                // button maps 0, 1, 2 to the ids -1, -2, -3.
                if (button < 0 || button > 2) break;
                m_mousePosition = uiPosition(frameEvent.mousePosition);
                // Press and Release use the stored raycast, so hover and hit must first be moved
                // to where this button event happened.
                MouseMove(ui);
                Pointer& pointer = Mouse(-1 - button);
                // A down while already pressed, or an up without a press, is ignored, which keeps
                // down and up paired.
                if (e.type == InputEventType::KeyDown && !pointer.data.pressed) {
                    Press(pointer, ui);
                } else if (e.type == InputEventType::KeyUp && pointer.data.pressed) {
                    Release(pointer);
                }
                break;
            }
            case InputEventType::FingerDown: {
                // A new touch under an id that is still pressed ends the old one first, so its
                // handlers get their up and exit before the record is overwritten.
                auto existing = m_pointers.find(e.pointerId);
                if (existing != m_pointers.end() && existing->second.data.pressed) {
                    Release(existing->second);
                    EnterExit(existing->second.data, nullptr);
                }
                Pointer& finger = m_pointers[e.pointerId];
                finger = Pointer{};
                finger.touch = true;
                finger.data.pointerId = e.pointerId;
                finger.data.position = e.value;
                finger.data.pointerCurrentRaycast = ui.Raycast(e.value);
                Press(finger, ui);
                break;
            }
            case InputEventType::FingerMove: {
                auto it = m_pointers.find(e.pointerId);
                if (it == m_pointers.end() || !it->second.touch) break;
                // Only the newest position is kept. Moves from x = 10 to 12, 15 and 20 become one
                // FingerMove with a delta of 10.
                it->second.movePending = true;
                it->second.pendingPosition = e.value;
                break;
            }
            case InputEventType::FingerUp: {
                auto it = m_pointers.find(e.pointerId);
                if (it == m_pointers.end() || !it->second.touch) break;
                Pointer& finger = it->second;
                // Marks a move as pending even if none was, because FingerMove returns early
                // otherwise and the release would use an older position.
                finger.movePending = true;
                finger.pendingPosition = e.value;
                FingerMove(finger, ui);
                Release(finger);
                EnterExit(finger.data, nullptr);
                // Must come last: `finger` refers into this entry.
                m_pointers.erase(it);
                break;
            }
            default:
                break;
        }
    }

    // The mouse hovers every frame, moved or not (the UI may have moved under it).
    MouseMove(ui);
    // Stored without the lock adjustment, because the next frame applies its own lock state.
    m_rawMouse = input.MousePosition();
    Mouse(kMouseLeftId).data.scrollDelta = input.MouseScrollDelta();
    for (auto& [id, pointer] : m_pointers) {
        if (pointer.touch && pointer.movePending) FingerMove(pointer, ui);
    }
}

// ======================================================================== moves

void PointerInput::MouseMove(UiSystem& ui) {
    // This reference stays valid while Mouse() adds the other records, since inserting into a
    // std::map does not move existing elements.
    Pointer& left = Mouse(kMouseLeftId);
    for (int id : {kMouseLeftId, kMouseRightId, kMouseMiddleId}) {
        PointerEventData& d = Mouse(id).data;
        d.delta = m_mousePosition - d.position;
        d.position = m_mousePosition;
    }
    left.data.pointerCurrentRaycast = ui.Raycast(m_mousePosition);
    EnterExit(left.data, left.data.pointerCurrentRaycast.gameObject.Get());
    // The other buttons copy the left pointer's hover instead of running EnterExit, so each enter
    // and exit is sent once and not three times.
    for (int id : {kMouseRightId, kMouseMiddleId}) {
        PointerEventData& d = Mouse(id).data;
        d.pointerCurrentRaycast = left.data.pointerCurrentRaycast;
        d.pointerEnter = left.data.pointerEnter;
        d.hovered = left.data.hovered;
    }
    // Dragging starts only after all three records agree on position, hit and hover.
    for (int id : {kMouseLeftId, kMouseRightId, kMouseMiddleId}) Drag(Mouse(id), ui);
}

void PointerInput::FingerMove(Pointer& finger, UiSystem& ui) {
    if (!finger.movePending) return;
    finger.movePending = false;
    PointerEventData& d = finger.data;
    d.delta = finger.pendingPosition - d.position;
    d.position = finger.pendingPosition;
    d.pointerCurrentRaycast = ui.Raycast(d.position);
    EnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
    Drag(finger, ui);
}

// Moves the hover to `target`, telling only the objects that differ between the two chains. With A
// the parent of B and D, and C inside B, going from C to D exits C then B and enters D; A stays
// hovered and hears nothing.
void PointerInput::EnterExit(PointerEventData& d, GameObject* target) {
    // Nothing entered (or the entered object is gone): leave everything still hovered.
    if (!target || !d.pointerEnter) {
        // Iterates over a copy, because handlers receive `d` by reference and could change its
        // list.
        const auto hovered = d.hovered;
        for (const auto& object : hovered) {
            Execute<PointerExitHandler>(object.Get(), d, &PointerExitHandler::OnPointerExit);
        }
        d.hovered.clear();
        if (!target) {
            d.pointerEnter.Reset();
            return;
        }
    }
    // When the entered object was destroyed, this does not match; the common root is then null and
    // the whole chain of `target` is entered afresh.
    if (d.pointerEnter.Get() == target) return;

    GameObject* common = CommonRoot(d.pointerEnter.Get(), target);
    if (GameObject* left = d.pointerEnter.Get()) {
        for (Transform* t = &left->GetTransform(); t; t = t->Parent()) {
            GameObject* object = &t->GetGameObject();
            if (object == common) break;
            Execute<PointerExitHandler>(object, d, &PointerExitHandler::OnPointerExit);
            std::erase_if(d.hovered,
                          [&](const Ref<GameObject>& h) { return !h || h.Get() == object; });
        }
    }
    d.pointerEnter = target;
    for (Transform* t = &target->GetTransform(); t; t = t->Parent()) {
        GameObject* object = &t->GetGameObject();
        if (object == common) break;
        Execute<PointerEnterHandler>(object, d, &PointerEnterHandler::OnPointerEnter);
        d.hovered.emplace_back(object);
    }
}

// Needs a pressed, moving pointer whose press found a drag handler. The first qualifying call
// sends begin drag and the first drag together.
void PointerInput::Drag(Pointer& pointer, UiSystem& ui) {
    PointerEventData& d = pointer.data;
    if (!d.pressed || !d.IsPointerMoving() || !d.pointerDrag) return;
    if (!d.dragging) {
        // Measured from the press position, so slow movement adds up over frames. Squares avoid a
        // root: with a threshold of 10, an offset of (6, 7) gives 85 < 100 and waits, while (6, 8)
        // gives 100 and starts the drag.
        const float threshold = ui.dragThreshold;
        if (d.useDragThreshold &&
            (d.position - d.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        Execute<BeginDragHandler>(d.pointerDrag.Get(), d, &BeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    // A press taken by another object than the drag ends here: that object will not be clicked.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        // Clearing pointerPress afterwards keeps Release from sending a second up. If one object
        // took both press and drag, this block is skipped and it can still be clicked.
        Execute<PointerUpHandler>(d.pointerPress.Get(), d, &PointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    Execute<DragHandler>(d.pointerDrag.Get(), d, &DragHandler::OnDrag);
}

// ======================================================================== press and release

void PointerInput::Press(Pointer& pointer, UiSystem& ui) {
    PointerEventData& d = pointer.data;
    d.pressed = true;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Set before any handler runs, so a handler of this press, such as OnInitializePotentialDrag,
    // can turn the threshold off for this press alone.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.heldTime = 0;
    pointer.pressTime = m_now;

    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    // Pressing anywhere but on the focused control drops the focus.
    if (GameObject* selected = ui.Selected();
        selected && FindHandler<Selectable>(hit) != selected) {
        ui.SetSelected(nullptr);
    }
    if (pointer.touch) EnterExit(d, hit);

    GameObject* pressed =
        ExecuteHierarchy<PointerDownHandler>(hit, d, &PointerDownHandler::OnPointerDown);
    // An object with only a click handler still becomes the pressed one. If a child takes the down
    // and only its parent handles clicks, Release finds two different objects and sends no click.
    if (!pressed) pressed = FindHandler<PointerClickHandler>(hit);
    // Compares with the previous press, not the first: with a multiClickTime of 0.3, presses at
    // 1.0, 1.2 and 1.4 on one object count 1, 2, 3. clickTime may be overwritten only after this
    // test.
    if (pressed && pressed == d.lastPress.Get() && m_now - d.clickTime < ui.multiClickTime) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = m_now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    d.pointerDrag = FindHandler<DragHandler>(hit);
    Execute<InitializePotentialDragHandler>(
        d.pointerDrag.Get(), d, &InitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends up, click, drop and end drag in that order. `pressed` is cleared last, so all of these
// handlers still see it set.
void PointerInput::Release(Pointer& pointer) {
    PointerEventData& d = pointer.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    Execute<PointerUpHandler>(d.pointerPress.Get(), d, &PointerUpHandler::OnPointerUp);
    GameObject* clickHandler = FindHandler<PointerClickHandler>(over);
    // The first test matters when nothing was pressed and nothing here handles clicks, since two
    // nulls would compare equal.
    if (d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick) {
        Execute<PointerClickHandler>(clickHandler, d, &PointerClickHandler::OnPointerClick);
    }
    // Drop comes before pointerDrag is reset, so the receiver can see what was dragged. A press
    // that never passed the threshold gets neither drop nor end drag.
    if (d.pointerDrag && d.dragging) ExecuteHierarchy<DropHandler>(over, d, &DropHandler::OnDrop);
    d.eligibleForClick = false;
    // Saved before the reset, for the click count of the next press.
    d.lastPress = d.pointerPress;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    if (d.pointerDrag && d.dragging)
        Execute<EndDragHandler>(d.pointerDrag.Get(), d, &EndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag.Reset();
    d.pressed = false;
    d.heldTime = 0;
}

}  // namespace lantern
