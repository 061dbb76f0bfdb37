/*
 * Routes pointer notifications to callbacks chosen by kind. The handler overrides all funnel into
 * Dispatch, which uses the kind as an index into the listener array and then scans the designer
 * rows for the same kind. The enum's order therefore ties together the listener slots and the name
 * table, which also supplies the names registered for the enum.
 */
#include "engine/ui/pointer_event_dispatcher.h"

namespace lantern {
namespace {

// Indexed by the enum's value, so the names must stay in the enum's order.
constexpr const char* kKindNames[] = {
    "PointerEnter", "PointerExit",  "PointerDown",
    "PointerUp",    "PointerClick", "InitializePotentialDrag",
    "BeginDrag",    "Drag",         "EndDrag",
    "Drop",
};
// Catches a kind added or removed on one side alone; it compares counts, so two swapped names
// would still compile.
static_assert(std::size(kKindNames) == static_cast<std::size_t>(PointerEventKind::Count));

}  // namespace

const char* PointerEventKindName(PointerEventKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    // Count and values outside the enum yield "?" instead of reading past the table.
    return i < std::size(kKindNames) ? kKindNames[i] : "?";
}

void LanternBindEnum(TypeBuilder<PointerEventKind>& type) {
    type.Name("Lantern.PointerEventKind");
    for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
        type.Value(kKindNames[i], static_cast<PointerEventKind>(i));
    }
}

void PointerTrigger::Bind(TypeBuilder<PointerTrigger>& type) {
    type.Name("Lantern.PointerTrigger");
    type.Field("eventKind", &PointerTrigger::eventKind);
    type.Field("callback", &PointerTrigger::callback);
}

void PointerEventDispatcher::Bind(TypeBuilder<PointerEventDispatcher>& type) {
    type.Name("Lantern.PointerEventDispatcher");
    type.Implements<PointerEnterHandler>();
    type.Implements<PointerExitHandler>();
    type.Implements<PointerDownHandler>();
    type.Implements<PointerUpHandler>();
    type.Implements<PointerClickHandler>();
    type.Implements<InitializePotentialDragHandler>();
    type.Implements<BeginDragHandler>();
    type.Implements<DragHandler>();
    type.Implements<EndDragHandler>();
    type.Implements<DropHandler>();
    type.Field("triggers", &PointerEventDispatcher::triggers);
}

Subscription PointerEventDispatcher::AddListener(PointerEventKind kind, Callback callback) {
    // The kind comes from the caller, so at() is used: passing Count throws std::out_of_range.
    return m_listeners.at(static_cast<std::size_t>(kind)).Add(std::move(callback));
}

void PointerEventDispatcher::RemoveListener(PointerEventKind kind, Subscription id) {
    m_listeners.at(static_cast<std::size_t>(kind)).Remove(id);
}

void PointerEventDispatcher::Dispatch(PointerEventKind kind, PointerEventData& e) {
    // Code listeners run before designer rows. They receive the event record and may change it,
    // whereas a row's callback is invoked without arguments.
    m_listeners[static_cast<std::size_t>(kind)].Raise(e);
    for (PointerTrigger& trigger : triggers) {
        if (trigger.eventKind == kind) trigger.callback.Invoke();
    }
}

}  // namespace lantern
