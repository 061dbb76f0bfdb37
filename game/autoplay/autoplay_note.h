#pragma once
// What the autoplay run does for a hint step that a puzzle object's HintMark alone does not say:
// a small note on the object with the actions, in order. The level's script writes them
// (scripts/make-level, its autoplay section); the game itself never reads them.
//
//     {"type": "Ferrowin.Autoplay.AutoplayNote", "actions": [
//       {"action": "throw", "item": "Brick", "target": "cabinetGlass"},
//       {"action": "combine", "item": "Knife", "with": "Whetstone", "into": "SharpKnife"}]}
//
// "action" is a plan step's kind (autoplay_plan.h): use, take, select, useItem, combine, throw,
// code, climb, walk, click, choose. "target" is the object acted on (the note's own object when
// unset): the lock of useItem, what a throw aims at, the sprite code of code, the ladder, the
// walk's goal. The other texts are the step's own ("item", "with", "into", "option", "keys",
// "ok", "del", "to"); "standAt" is where to stand (with "useStandAt"; "sameFloor" as a step's),
// "timeout" in seconds (0: the default).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/autoplay/autoplay_plan.h"

namespace lantern {
class GameObject;
}

namespace Ferrowin::Autoplay {

/// One action of a note: a plan step with its object given by reference.
struct AutoplayAction {
    LANTERN_STRUCT(AutoplayAction, void)
    std::string action;
    lantern::Ref<lantern::GameObject> target;
    std::string item;
    std::string with;
    std::string into;
    std::string option;
    std::string keys;
    std::string ok;
    std::string del;
    std::string to;
    lantern::Vector3 standAt;
    bool useStandAt = false;
    bool sameFloor = false;
    float timeout = 0;
};

class AutoplayNote : public lantern::Component {
    LANTERN_CLASS(AutoplayNote, lantern::Component)
public:
    std::vector<AutoplayAction> actions;

    /// The actions as plan steps acting on their objects (this object where none is given);
    /// false with `error` ("\"Glass Pane\": action 1: ...") for an action no step can be.
    bool Steps(std::vector<AutoplayStep>& out, std::string& error) const;
};

}  // namespace Ferrowin::Autoplay
