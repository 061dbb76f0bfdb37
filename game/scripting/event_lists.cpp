/*
 * Runs designer-wired events when one of the operations registered in the Bind functions is
 * called. EventList splits choosing from firing: ChangeSelectEvent leaves an index behind and a
 * later StartEvent uses it, so the order of the two calls matters. EventMaganger and RandomEvent
 * choose and fire within one call and keep no selection between calls.
 */
#include "game/scripting/event_lists.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

void EventListData::Bind(lantern::TypeBuilder<EventListData>& type) {
    type.Name("EventListData");
    type.Field("events", &EventListData::events);
}

void EventList::Bind(lantern::TypeBuilder<EventList>& type) {
    using lantern::Access;
    type.Name("EventList");
    type.Field("selectEvent", &EventList::selectEvent, Access::Private);
    type.Field("EventsArray", &EventList::EventsArray);
    type.Operation("StartEvent", &EventList::StartEvent);
    type.Operation("ChangeSelectEvent", &EventList::ChangeSelectEvent);
}

void EventList::StartEvent() {
    // The index is tested here because it is stored unchecked and the public rows may have changed
    // since. With 3 rows, 0 to 2 fire, while -1 and 3 return silently. Without the sign test, the
    // cast below would turn -1 into a huge index.
    if (selectEvent < 0 || selectEvent >= static_cast<int>(EventsArray.size())) return;
    EventsArray[static_cast<std::size_t>(selectEvent)].events.Invoke();
}

void EventList::ChangeSelectEvent(int index) { selectEvent = index; }

void EventsArrayEventsManager::Bind(lantern::TypeBuilder<EventsArrayEventsManager>& type) {
    type.Name("EventsArrayEventsManager");
    type.Field("nameList", &EventsArrayEventsManager::nameList);
    type.Field("events", &EventsArrayEventsManager::events);
}

void EventMaganger::Bind(lantern::TypeBuilder<EventMaganger>& type) {
    type.Name("EventMaganger");
    type.Field("EventsArray", &EventMaganger::EventsArray);
    type.Operation("StartEvents", &EventMaganger::StartEvents);
}

void EventMaganger::StartEvents(std::string name) {
    // By index: a row's events may not add rows, but they may read this list.
    for (std::size_t i = 0; i < EventsArray.size(); ++i) {
        // The search goes on after a match, so with rows a, b, a the name "a" fires rows 0 and 2.
        if (EventsArray[i].nameList == name) EventsArray[i].events.Invoke();
    }
}

void RandomEvent::Bind(lantern::TypeBuilder<RandomEvent>& type) {
    type.Name("RandomEvent");
    type.Field("ListEvents", &RandomEvent::ListEvents);
    type.Operation("InvokeRandomEvent", &RandomEvent::InvokeRandomEvent);
}

void RandomEvent::InvokeRandomEvent() {
    if (ListEvents.empty()) {
        lantern::Log::Error("[RandomEvent.InvokeRandomEvent] '{0}' has no events to choose from",
                            GetGameObject().Name());
        return;
    }
    // The upper bound counts as exclusive: 4 events give an index from 0 to 3. The empty case has
    // to return earlier, as it has no valid index.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(ListEvents.size()));
    ListEvents[static_cast<std::size_t>(index)].Invoke();
}
