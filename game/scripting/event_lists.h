#pragma once
// Inspector events chosen when fired: by a stored index (EventList), by a row name
// (EventMaganger) or at random from the world's seeded source (RandomEvent).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

/// One row of EventList.
struct EventListData {
    LANTERN_STRUCT(EventListData, void)
    lantern::InspectorEvent events;
};

/// StartEvent fires the row `selectEvent`; an index outside the rows does nothing.
class EventList : public lantern::Component {
    LANTERN_CLASS(EventList, lantern::Component)
public:
    std::vector<EventListData> EventsArray;

    /// Fires the events of row `selectEvent`, if there is such a row.
    void StartEvent();
    /// Stores `index` as the row to fire, unchecked.
    void ChangeSelectEvent(int index);
    int SelectEvent() const { return selectEvent; }

private:
    int selectEvent = 0;
};

/// One named row of EventMaganger.
struct EventsArrayEventsManager {
    LANTERN_STRUCT(EventsArrayEventsManager, void)
    std::string nameList;
    lantern::InspectorEvent events;
};

/// StartEvents(name) fires every row whose `nameList` equals the name exactly (case-sensitive),
/// in array order; an unknown name does nothing.
class EventMaganger : public lantern::Component {
    LANTERN_CLASS(EventMaganger, lantern::Component)
public:
    std::vector<EventsArrayEventsManager> EventsArray;

    void StartEvents(std::string name);
};

/// InvokeRandomEvent fires one of `ListEvents`, chosen uniformly by the world's random source.
class RandomEvent : public lantern::Component {
    LANTERN_CLASS(RandomEvent, lantern::Component)
public:
    std::vector<lantern::InspectorEvent> ListEvents;

    /// Fires one event; with an empty list, one error line and nothing else.
    void InvokeRandomEvent();
};
