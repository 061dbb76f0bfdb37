#pragma once
// The pointer-event dispatcher: a component that takes every kind of pointer notification for
// its object and passes each to the callbacks registered for that kind, in registration order,
// and to the designer's inspector events for it. Code registers with AddListener; designers list
// {"eventKind": "PointerDown", "callback": [calls]} rows in `triggers`.
// Like any handler of drag or click, it takes those notifications for its whole subtree from
// parents further up.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/inspector_event.h"
#include "engine/ui/pointer_handlers.h"

namespace lantern {

/// The kinds of pointer notification.
enum class PointerEventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Count  ///< number of kinds; not a kind
};

/// A designer row: the inspector event raised for one kind.
struct PointerTrigger {
    LANTERN_STRUCT(PointerTrigger, void)
    PointerEventKind eventKind = PointerEventKind::PointerClick;
    InspectorEvent callback;
};

class PointerEventDispatcher final : public Component,
                                     public PointerEnterHandler,
                                     public PointerExitHandler,
                                     public PointerDownHandler,
                                     public PointerUpHandler,
                                     public PointerClickHandler,
                                     public InitializePotentialDragHandler,
                                     public BeginDragHandler,
                                     public DragHandler,
                                     public EndDragHandler,
                                     public DropHandler {
    LANTERN_CLASS(PointerEventDispatcher, Component)
public:
    std::vector<PointerTrigger> triggers;

    using Callback = std::function<void(PointerEventData&)>;
    /// Registers a callback for one kind; remove it with the returned id.
    Subscription AddListener(PointerEventKind kind, Callback callback);
    void RemoveListener(PointerEventKind kind, Subscription id);

    void OnPointerEnter(PointerEventData& e) override {
        Dispatch(PointerEventKind::PointerEnter, e);
    }
    void OnPointerExit(PointerEventData& e) override { Dispatch(PointerEventKind::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Dispatch(PointerEventKind::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Dispatch(PointerEventKind::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override {
        Dispatch(PointerEventKind::PointerClick, e);
    }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Dispatch(PointerEventKind::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Dispatch(PointerEventKind::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Dispatch(PointerEventKind::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Dispatch(PointerEventKind::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Dispatch(PointerEventKind::Drop, e); }

private:
    void Dispatch(PointerEventKind kind, PointerEventData& e);

    std::array<Event<PointerEventData&>, static_cast<std::size_t>(PointerEventKind::Count)>
        m_listeners;
};

/// The kind's name ("PointerDown").
const char* PointerEventKindName(PointerEventKind kind);
void LanternBindEnum(TypeBuilder<PointerEventKind>& type);

}  // namespace lantern
