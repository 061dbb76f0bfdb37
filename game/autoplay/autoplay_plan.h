#pragma once
// A plan for the autoplay run: the steps a player takes through a scene, read from
// content/data/autoplay/<scene>.json:
//
//     {"steps": [
//       {"click": "Menu_Play"},                       // press a UI button with the mouse
//       {"use": "Wardrobe Door Leaf"},                // walk there, look at it, press "UseTake"
//       {"use": "Bedroom Door Leaf", "standAt": [-2.6, 3, -2.3], "timeout": 90}
//     ]}
//
// Objects are named as in the scene (the first active object of that name). A "click" step is
// done when the button is hidden or no longer interactable, a "use" step when the object's
// Interactable reports open. "standAt" (optional) is where to stand to use it (the nearest
// point of the navigation mesh to the object otherwise); "timeout" is in seconds of game time
// (default 120).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace Ferrowin::Autoplay {

/// One step of a plan.
struct AutoplayStep {
    enum class Kind { Click, Use };
    Kind kind = Kind::Use;
    std::string target;                       ///< the object's name
    std::optional<lantern::Vector3> standAt;  ///< where to stand, world metres
    double timeout = 120;                     ///< game seconds before the run counts as stuck

    /// "click \"Menu_Play\"", "use \"Wardrobe Door Leaf\"".
    std::string Describe() const;
};

struct AutoplayPlan {
    std::vector<AutoplayStep> steps;

    /// Reads a plan file; false with `error` ("FILE: what is wrong") when it is unusable.
    static bool Load(const std::filesystem::path& file, AutoplayPlan& out, std::string& error);
    /// Reads a plan from JSON text; `name` stands for the file in errors.
    static bool Parse(const std::string& text, const std::string& name, AutoplayPlan& out,
                      std::string& error);
};

}  // namespace Ferrowin::Autoplay
