/*
 * Registers the note component and its action struct with the engine's type builder, and turns a
 * note's actions into plan steps. Each action is first rebuilt as the JSON object a plan file
 * would hold, then handed to AutoplayPlan::ParseStep, so the rules for kinds, required texts and
 * value ranges live there alone. The object's name in that JSON serves the parser; the object
 * itself is attached to the finished step.
 */
#include "game/autoplay/autoplay_note.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "game/services/register_services.h"

namespace Ferrowin::Autoplay {

// The bound names are the keys that note data uses, so renaming one breaks notes already written.
void AutoplayAction::Bind(lantern::TypeBuilder<AutoplayAction>& type) {
    type.Name("Ferrowin.Autoplay.AutoplayAction");
    type.Field("action", &AutoplayAction::action);
    type.Field("target", &AutoplayAction::target);
    type.Field("item", &AutoplayAction::item);
    type.Field("with", &AutoplayAction::with);
    type.Field("into", &AutoplayAction::into);
    type.Field("option", &AutoplayAction::option);
    type.Field("keys", &AutoplayAction::keys);
    type.Field("ok", &AutoplayAction::ok);
    type.Field("del", &AutoplayAction::del);
    type.Field("to", &AutoplayAction::to);
    type.Field("standAt", &AutoplayAction::standAt);
    type.Field("useStandAt", &AutoplayAction::useStandAt);
    type.Field("sameFloor", &AutoplayAction::sameFloor);
    type.Field("timeout", &AutoplayAction::timeout);
}

void AutoplayNote::Bind(lantern::TypeBuilder<AutoplayNote>& type) {
    type.Name("Ferrowin.Autoplay.AutoplayNote");
    type.Field("actions", &AutoplayNote::actions);
}

bool AutoplayNote::Steps(std::vector<AutoplayStep>& out, std::string& error) const {
    std::vector<AutoplayStep> steps;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const AutoplayAction& a = actions[i];
        lantern::GameObject* object = a.target ? a.target.Get() : &GetGameObject();
        // The same step a plan file would hold, read by the same rules.
        nlohmann::json json;
        // These kinds put the item in the first key and the object elsewhere: throw with item
        // Brick on an object named Glass Pane gives {"throw": "Brick", "at": "Glass Pane"}.
        const bool onItem = a.action == "select" || a.action == "useItem" || a.action == "throw" ||
                            a.action == "combine";
        if (!a.action.empty()) json[a.action] = onItem ? a.item : object->Name();
        if (a.action == "useItem") json["on"] = object->Name();
        if (a.action == "throw") json["at"] = object->Name();
        const std::pair<const char*, const std::string*> texts[] = {
            {"with", &a.with}, {"into", &a.into}, {"option", &a.option}, {"item", &a.item},
            {"keys", &a.keys}, {"ok", &a.ok},     {"del", &a.del},       {"to", &a.to}};
        for (const auto& [key, value] : texts) {
            // An item-first step names its item in its first key.
            if (!value->empty() && !(onItem && value == &a.item)) json[key] = *value;
        }
        if (a.useStandAt) json["standAt"] = {a.standAt.x, a.standAt.y, a.standAt.z};
        if (a.sameFloor) json["sameFloor"] = true;
        // ParseStep refuses a timeout of 0, so 0 and below are left out and the step keeps its
        // default.
        if (a.timeout > 0) json["timeout"] = a.timeout;
        AutoplayStep step;
        const std::string what =
            "\"" + GetGameObject().Name() + "\": action " + std::to_string(i + 1);
        if (!AutoplayPlan::ParseStep(json, what, step, error)) return false;
        // select and combine work on items alone, so their steps get no object.
        if (a.action != "select" && a.action != "combine") step.object = object;
        steps.push_back(std::move(step));
    }
    // Reached only once every action has parsed, so a failure leaves out untouched.
    out = std::move(steps);
    return true;
}

}  // namespace Ferrowin::Autoplay
