/*
 * Reads a JSON plan into typed steps and puts a step back into words for messages. Load reads the
 * file and passes its text to Parse, which checks the top-level keys and calls ParseStep for each
 * entry; AutoplayNote::Steps calls ParseStep directly. One table of kinds drives the parsing: it
 * says where the first key's text goes, which further texts are allowed and which must be there.
 * Parse and ParseStep build their result in a local and move it to the caller only on success.
 */
#include "game/autoplay/autoplay_plan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/json_file.h"

namespace Ferrowin::Autoplay {
namespace {

using Kind = AutoplayStep::Kind;

/// What a step's first key says it is, and the other texts it takes: the field each fills.
struct KindRow {
    const char* key;
    Kind kind;
    bool targetIsItem;  // the first key names an item (its id), not an object
    /// Further text fields: "on", "at", "with", "option", ... with the member they fill.
    std::vector<std::pair<const char*, std::string AutoplayStep::*>> texts;
    // Each key here must also be listed in texts, because that is where its value is checked and
    // stored.
    std::vector<const char*> required;
};

const std::vector<KindRow>& Kinds() {
    // The text members are shared, so their meaning depends on the kind: other holds the option of
    // choose, the second item of combine, the key pattern of code and the direction of climb. A
    // new kind needs a row here and a case in Describe.
    static const std::vector<KindRow> rows = {
        {"click", Kind::Click, false, {}, {}},
        {"choose", Kind::Choose, false, {{"option", &AutoplayStep::other}}, {"option"}},
        {"use", Kind::Use, false, {}, {}},
        {"take", Kind::Take, false, {}, {}},
        {"select", Kind::Select, true, {}, {}},
        {"useItem", Kind::UseItem, true, {{"on", &AutoplayStep::target}}, {"on"}},
        {"combine",
         Kind::Combine,
         true,
         {{"with", &AutoplayStep::other}, {"into", &AutoplayStep::result}},
         {"with"}},
        {"throw", Kind::Throw, true, {{"at", &AutoplayStep::target}}, {"at"}},
        {"code",
         Kind::Code,
         false,
         {{"keys", &AutoplayStep::other},
          {"ok", &AutoplayStep::result},
          {"del", &AutoplayStep::erase}},
         {"keys", "ok"}},
        {"climb", Kind::Climb, false, {{"to", &AutoplayStep::other}}, {}},
        {"walk", Kind::Walk, false, {}, {}},
        {"view", Kind::View, false, {{"item", &AutoplayStep::item}}, {}},
    };
    return rows;
}

std::string KindNames() {
    std::string names;
    for (const KindRow& row : Kinds()) names += std::string(names.empty() ? "" : ", ") + row.key;
    return names;
}

}  // namespace

// Object names are quoted and item ids are not, as in: use Knife on "Rope".
std::string AutoplayStep::Describe() const {
    const std::string quoted = "\"" + target + "\"";
    switch (kind) {
        case Kind::Click:
            return "click " + quoted;
        case Kind::Choose:
            return "choose \"" + other + "\" in " + quoted;
        case Kind::Use:
            return "use " + quoted;
        case Kind::Take:
            return "take " + quoted;
        case Kind::Select:
            return "select " + item;
        case Kind::UseItem:
            return "use " + item + " on " + quoted;
        case Kind::Combine:
            return "combine " + item + " with " + other + (result.empty() ? "" : " into " + result);
        case Kind::Throw:
            return "throw " + item + " at " + quoted;
        case Kind::Code:
            return "type the code of " + quoted;
        case Kind::Climb:
            return "climb " + quoted + (other.empty() ? "" : " " + other);
        case Kind::Walk:
            // A walk given only by standAt has an empty target, so there is no name to show.
            return "walk to " + (target.empty() ? std::string("a point") : quoted);
        case Kind::View:
            return "look at " + quoted + (item.empty() ? "" : " through " + item);
    }
    return quoted;
}

bool AutoplayPlan::Load(const std::filesystem::path& file, AutoplayPlan& out, std::string& error) {
    std::string text;
    if (!lantern::ReadWholeFile(file, text)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return Parse(text, file.string(), out, error);
}

// The name is used only as the prefix of error messages; Load passes the file's path.
bool AutoplayPlan::Parse(const std::string& text, const std::string& name, AutoplayPlan& out,
                         std::string& error) {
    nlohmann::json json;
    if (!lantern::ParseJsonText(text, name, json, error)) return false;
    // The order matters: the [] lookup comes last because on a non-const object it would insert a
    // missing key.
    if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array()) {
        error = name + ": expected {\"steps\": [...]}";
        return false;
    }
    AutoplayPlan plan;
    // Unlisted keys are refused, so a misspelt one fails the load instead of being ignored. A
    // "then" with a value other than "hints" ends in the same error.
    for (const auto& [key, value] : json.items()) {
        if (key == "steps") continue;
        if (key == "then" && value == "hints") {
            plan.followHints = true;
        } else if (key == "escape" && value.is_string() && !value.get<std::string>().empty()) {
            plan.escape = value.get<std::string>();
        } else {
            error = name + ": unknown or wrong \"" + key +
                    "\" (\"then\": \"hints\" and \"escape\": a name are known)";
            return false;
        }
    }
    const auto& steps = json["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        AutoplayStep step;
        if (!ParseStep(steps[i], name + ": step " + std::to_string(i + 1), step, error))
            return false;
        plan.steps.push_back(std::move(step));
    }
    // An empty step list is accepted only when the plan goes on to follow the hints.
    if (plan.steps.empty() && !plan.followHints) {
        error = name + ": the plan has no steps";
        return false;
    }
    out = std::move(plan);
    return true;
}

bool AutoplayPlan::ParseStep(const nlohmann::json& s, const std::string& what, AutoplayStep& out,
                             std::string& error) {
    auto fail = [&](const std::string& why) {
        error = what + ": " + why;
        return false;
    };
    if (!s.is_object()) return fail("expected an object");
    const KindRow* kind = nullptr;
    // The kind is found by counting matching keys, not by their order: {"use": "Door", "click":
    // "Door"} counts 2 and fails, and a step with no known kind counts 0.
    int kinds = 0;
    for (const KindRow& row : Kinds()) {
        if (s.contains(row.key)) {
            kind = &row;
            ++kinds;
        }
    }
    if (kinds != 1) return fail("expected exactly one of " + KindNames());
    AutoplayStep step;
    step.kind = kind->kind;
    // s is const, so [] needs a key that exists; the count of 1 guarantees it here, and contains
    // guards the later lookups.
    const auto& first = s[kind->key];
    // "walk" may give only where to stand.
    const bool optional = kind->kind == Kind::Walk && s.contains("standAt");
    // {"walk": "", "standAt": [1, 0, 2]} passes with an empty target. The "walk" key must still be
    // there as a string, since it is what names the kind.
    if (!first.is_string() || (first.get<std::string>().empty() && !optional))
        return fail(kind->targetIsItem ? "expected an item id" : "expected an object name");
    (kind->targetIsItem ? step.item : step.target) = first.get<std::string>();
    // For {"throw": "Brick", "at": "Glass Pane"} the first key has filled item, and this loop
    // stores Glass Pane in target through the row's member pointer.
    for (const auto& [key, member] : kind->texts) {
        if (!s.contains(key)) continue;
        if (!s[key].is_string() || s[key].get<std::string>().empty())
            return fail("\"" + std::string(key) + "\" must be a text");
        step.*member = s[key].get<std::string>();
    }
    // Presence is enough to test, as the loop above has already refused empty or non-string
    // values.
    for (const char* key : kind->required) {
        if (!s.contains(key)) return fail("\"" + std::string(key) + "\" is missing");
    }
    if (s.contains("standAt")) {
        const auto& p = s["standAt"];
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
            !p[2].is_number()) {
            return fail("\"standAt\" must be [x, y, z]");
        }
        step.standAt = lantern::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    if (s.contains("timeout")) {
        // Written as not above 0, so that zero, negative values and NaN are all refused.
        if (!s["timeout"].is_number() || !(s["timeout"].get<double>() > 0))
            return fail("\"timeout\" must be a number of seconds above 0");
        step.timeout = s["timeout"].get<double>();
    }
    // Giving the key on another kind is an error even when its value is false.
    if (s.contains("optional")) {
        if (!s["optional"].is_boolean() || step.kind != Kind::Click)
            return fail("\"optional\" is true or false, on a click");
        step.optional = s["optional"].get<bool>();
    }
    if (s.contains("sameFloor")) {
        // This reads step.standAt, so it has to come after the block that fills it.
        if (!s["sameFloor"].is_boolean() || step.kind != Kind::Walk || !step.standAt)
            return fail("\"sameFloor\" is true or false, on a walk with \"standAt\"");
        step.sameFloor = s["sameFloor"].get<bool>();
    }
    // What is allowed depends on the kind: {"take": "Key", "at": "Desk"} fails on "at", because
    // take lists no texts.
    for (const auto& [key, value] : s.items()) {
        const bool known =
            key == kind->key || key == "standAt" || key == "timeout" || key == "optional" ||
            key == "sameFloor" ||
            std::any_of(kind->texts.begin(), kind->texts.end(),
                        [&key = key](const auto& field) { return key == field.first; });
        if (!known) return fail("unknown field \"" + key + "\"");
    }
    // An absent direction is fine and leaves other empty.
    if (step.kind == Kind::Climb && !step.other.empty() && step.other != "up" &&
        step.other != "down")
        return fail("\"to\" is \"up\" or \"down\"");
    // A pattern without the placeholder would name the same key for every digit.
    if (step.kind == Kind::Code && step.other.find("{}") == std::string::npos)
        return fail("\"keys\" must hold {} where the digit goes");
    out = std::move(step);
    return true;
}

}  // namespace Ferrowin::Autoplay
