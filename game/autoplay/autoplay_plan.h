#pragma once
// A plan for the autoplay run: the steps a player takes through a scene, read from
// content/data/autoplay/<scene>.json:
//
//     {"steps": [
//       {"click": "Menu_Play"},                        // press a UI button with the mouse
//       {"choose": "Difficulty", "option": "Hard"},    // pick a drop-down's option by clicking
//       {"use": "Wardrobe Door"},                      // walk there, look at it, press "UseTake"
//       {"take": "Brick"},                             // the same for an item: into the bar
//       {"select": "Key"},                             // the item's slot key ("Cell1"-"Cell4")
//       {"useItem": "Key", "on": "Bottom Drawer"},     // select it, then use the object
//       {"combine": "Knife", "with": "Whetstone", "into": "SharpKnife"},  // drag slot on slot
//       {"throw": "Brick", "at": "Glass Pane"},        // drag it out of the bar at the object
//       {"code": "Wall Code", "keys": "Key {}", "ok": "Key OK", "del": "Key Del"},
//       {"climb": "Ladder", "to": "up"},               // up the ladder of that name
//       {"walk": "Spawn Pad"},                         // walk to an object (or "standAt")
//       {"view": "Sink Drain", "item": "Binoculars"}   // raise the item ("OpenItem"), look at it
//     ]}
//
// Objects are named as in the scene (the first active object of that name); items by their
// item id. "use" is done when the object's Interactable reports open, "take" when one more slot
// of the bar shows the item, "select" when its slot is the selected one, "combine" when the bar
// shows "into" (or, without it, neither of the two), "throw" when the object's collider is off
// (it broke), "code" when the digits drawn by the sprite code's renderers are typed on the
// keypad buttons ("keys" with {} for the digit) and "ok" is pressed, "climb" when the player's
// feet are up at the top of the ladder's trigger (or down at its foot when it starts above its
// middle; with "to": "up" or "down" it is done at once when the feet are on that side of the
// ladder's middle already), "view" when the object has stayed in the middle of the view for a
// second (through the item raised with "OpenItem"; the right mouse button puts it down again).
// "standAt" (optional, [x, y, z]) is where to stand; "timeout" is in seconds of game time (default
// 120). A "click" step with "optional": true is skipped when its button has not shown within a
// second (a first-start panel). A "walk" with "sameFloor": true is done at once when the body is on
// another floor than its "standAt".
//
// Two further keys: "then": "hints" goes on after the steps with the level's own hint steps
// (autoplay_note.h), and "escape": "Win" ends the run as escaped when that object shows.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector3.h"

namespace lantern {
class GameObject;
}

namespace Ferrowin::Autoplay {

/// One step of a plan.
struct AutoplayStep {
    enum class Kind {
        Click,
        Choose,
        Use,
        Take,
        Select,
        UseItem,
        Combine,
        Throw,
        Code,
        Climb,
        Walk,
        View
    };
    Kind kind = Kind::Use;
    /// The object: the button, drop-down, interactable, item, lock ("on"), throw target
    /// ("at"), sprite code, ladder or walk goal, by name.
    std::string target;
    /// The item id of select, useItem, throw, combine (its first item) and view.
    std::string item;
    /// combine: the second item id ("with"); choose: the option ("option"); code: the keypad
    /// button name pattern ("keys"); climb: "up" or "down" ("to"; empty: the other way).
    std::string other;
    /// combine: the item made ("into"); code: the button that checks the entry ("ok").
    std::string result;
    /// code: the button that deletes a digit ("del"; optional).
    std::string erase;
    std::optional<lantern::Vector3> standAt;  ///< where to stand, world metres
    double timeout = 120;                     ///< game seconds before the run counts as stuck
    /// click: a button that may not show (a first-start panel); skipped when it has not shown
    /// within a second.
    bool optional = false;
    /// walk: done at once when the body is on another floor than "standAt" (more than 1.5 m
    /// above or below it): a way across the attic that a step back down has made moot.
    bool sameFloor = false;
    /// Set by plans made from the level's hints: the object itself (its name may repeat), and
    /// the step of the hint variation it completes (-1 for a plan file's step).
    lantern::GameObject* object = nullptr;
    int hintStep = -1;

    /// "click \"Menu_Play\"", "use \"Wardrobe Door\"", "throw Brick at \"Glass Pane\"".
    std::string Describe() const;
};

struct AutoplayPlan {
    std::vector<AutoplayStep> steps;
    /// "then": "hints": after the steps, the level's own hints: the first undone step of the
    /// hint variation in force, played from the HintMark objects that complete it (their
    /// AutoplayNote, or what they are: an item is taken, an interactable opened), and again.
    bool followHints = false;
    /// "escape": the object (by name) whose showing ends the run as escaped (the win panel).
    std::string escape;

    /// Reads a plan file; false with `error` ("FILE: what is wrong") when it is unusable.
    static bool Load(const std::filesystem::path& file, AutoplayPlan& out, std::string& error);
    /// Reads a plan from JSON text; `name` stands for the file in errors.
    static bool Parse(const std::string& text, const std::string& name, AutoplayPlan& out,
                      std::string& error);
    /// Reads one step from its JSON object (`what` names it in errors: "plan.json: step 2").
    static bool ParseStep(const nlohmann::json& json, const std::string& what, AutoplayStep& out,
                          std::string& error);
};

}  // namespace Ferrowin::Autoplay
