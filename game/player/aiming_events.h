#pragma once
// The aimed-throw gesture as the look pad hears it. The inventory bar derives from AimingEvents
// (so its OnBeginAiming, OnAiming and OnEndAiming are these events) and makes itself the current
// source; the look pad treats the three as its own pointer down, drag and up, so an aiming drag
// also turns the view. This keeps the player's module free of the inventory's.

#include "engine/core/event.h"

namespace lantern {
struct PointerEventData;
}

namespace Ferrowin::PlayerControls {

class AimingEvents {
public:
    using PointerEvent = lantern::Event<lantern::PointerEventData&>;

    /// An aimed throw began, with the pointer record.
    PointerEvent OnBeginAiming;
    /// The pointer moved during the aimed throw.
    PointerEvent OnAiming;
    /// The aimed throw ended.
    PointerEvent OnEndAiming;

    /// The source the look pads subscribe to at their first frame, or null.
    static AimingEvents* Current();
    /// Makes `source` current (the bar calls SetCurrent(this) at its creation). A source stops
    /// being current when it is destroyed.
    static void SetCurrent(AimingEvents* source);
    /// Whether `source` still exists (look pads unsubscribe only from live sources).
    static bool IsLive(const AimingEvents* source);

protected:
    AimingEvents();
    ~AimingEvents();
    AimingEvents(const AimingEvents&) = delete;
    AimingEvents& operator=(const AimingEvents&) = delete;
};

}  // namespace Ferrowin::PlayerControls
