#include "game/autoplay/autoplay_plan.h"

#include <nlohmann/json.hpp>

#include "engine/data/json_file.h"

namespace Ferrowin::Autoplay {

std::string AutoplayStep::Describe() const {
    return std::string(kind == Kind::Click ? "click" : "use") + " \"" + target + "\"";
}

bool AutoplayPlan::Load(const std::filesystem::path& file, AutoplayPlan& out, std::string& error) {
    std::string text;
    if (!lantern::ReadWholeFile(file, text)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return Parse(text, file.string(), out, error);
}

bool AutoplayPlan::Parse(const std::string& text, const std::string& name, AutoplayPlan& out,
                         std::string& error) {
    nlohmann::json json;
    if (!lantern::ParseJsonText(text, name, json, error)) return false;
    auto fail = [&](std::size_t index, const std::string& what) {
        error = name + ": step " + std::to_string(index + 1) + ": " + what;
        return false;
    };
    if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array()) {
        error = name + ": expected {\"steps\": [...]}";
        return false;
    }
    AutoplayPlan plan;
    const auto& steps = json["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        if (!s.is_object()) return fail(i, "expected an object");
        AutoplayStep step;
        const bool click = s.contains("click");
        const bool use = s.contains("use");
        if (click == use) return fail(i, "expected exactly one of \"click\" or \"use\"");
        step.kind = click ? AutoplayStep::Kind::Click : AutoplayStep::Kind::Use;
        const auto& target = s[click ? "click" : "use"];
        if (!target.is_string() || target.get<std::string>().empty())
            return fail(i, "expected an object name");
        step.target = target.get<std::string>();
        if (s.contains("standAt")) {
            const auto& p = s["standAt"];
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                !p[2].is_number()) {
                return fail(i, "\"standAt\" must be [x, y, z]");
            }
            step.standAt =
                lantern::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
        if (s.contains("timeout")) {
            if (!s["timeout"].is_number() || !(s["timeout"].get<double>() > 0))
                return fail(i, "\"timeout\" must be a number of seconds above 0");
            step.timeout = s["timeout"].get<double>();
        }
        for (const auto& [key, value] : s.items()) {
            if (key != "click" && key != "use" && key != "standAt" && key != "timeout")
                return fail(i, "unknown field \"" + key + "\"");
        }
        plan.steps.push_back(std::move(step));
    }
    if (plan.steps.empty()) {
        error = name + ": the plan has no steps";
        return false;
    }
    out = std::move(plan);
    return true;
}

}  // namespace Ferrowin::Autoplay
