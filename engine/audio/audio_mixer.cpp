/*
 * Turns named decibel parameters into linear gains for mixer groups. Names are looked up by
 * scanning in list order, so the first entry of a name wins and a later duplicate is shadowed.
 * GroupGain climbs from a group through its parents, while Problems reports the faults that the
 * climb tolerates. No gain is cached, so a value changed by Set counts from the next GroupGain
 * call.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void AudioMixerGroup::Bind(TypeBuilder<AudioMixerGroup>& type) {
    type.Name("Lantern.AudioMixerGroup");
    type.Field("name", &AudioMixerGroup::name);
    type.Field("parent", &AudioMixerGroup::parent);
}

void AudioMixerParameter::Bind(TypeBuilder<AudioMixerParameter>& type) {
    type.Name("Lantern.AudioMixerParameter");
    type.Field("name", &AudioMixerParameter::name);
    type.Field("group", &AudioMixerParameter::group);
    type.Field("value", &AudioMixerParameter::value);
    type.Field("min", &AudioMixerParameter::min);
    type.Field("max", &AudioMixerParameter::max);
}

void AudioMixer::Bind(TypeBuilder<AudioMixer>& type) {
    type.Name("Lantern.AudioMixer");
    type.Field("groups", &AudioMixer::groups);
    type.Field("parameters", &AudioMixer::parameters);
}

bool AudioMixer::Get(std::string_view name, float& value) const {
    for (const auto& p : parameters) {
        if (p.name == name) {
            value = p.value;
            return true;
        }
    }
    return false;
}

bool AudioMixer::Set(std::string_view name, float value) {
    // std::clamp would let NaN through, since every comparison with it is false, and each gain
    // summed from it would be NaN too.
    if (std::isnan(value)) return false;
    for (auto& p : parameters) {
        if (p.name == name) {
            // The bounds are put in order first because std::clamp is undefined when low exceeds
            // high; min 20 and max -80 still clamp to [-80, 20].
            p.value = std::clamp(value, std::min(p.min, p.max), std::max(p.min, p.max));
            return true;
        }
    }
    return false;
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

bool AudioMixer::HasGroup(std::string_view name) const { return FindGroup(name) != nullptr; }

std::optional<float> AudioMixer::GroupGain(std::string_view group) const {
    const AudioMixerGroup* g = FindGroup(group);
    if (!g) return std::nullopt;
    // Adding decibels equals multiplying gains: -6 on the group and -14 on its parent sum to -20,
    // and 10^(-20/20) gives 0.1.
    double decibels = 0;
    // At most one visit per group: a parent cycle in the data ends the walk.
    for (std::size_t steps = 0; g && steps < groups.size(); ++steps) {
        for (const auto& p : parameters) {
            if (p.group == g->name) decibels += p.value;
        }
        if (g->parent.empty()) break;
        g = FindGroup(g->parent);
    }
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

std::vector<std::string> AudioMixer::Problems() const {
    std::vector<std::string> out;
    const std::string where = "[AudioMixer] '" + AssetPath() + "': ";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (groups[j].name == g.name) out.push_back(where + "duplicate group '" + g.name + "'");
        }
        if (!g.parent.empty() && !FindGroup(g.parent)) {
            out.push_back(where + "group '" + g.name + "' names an unknown parent '" + g.parent +
                          "'");
        }
        const AudioMixerGroup* walk = &g;
        for (std::size_t steps = 0; walk && !walk->parent.empty(); ++steps) {
            // Without a cycle, a walk meets each group at most once and ends before this count.
            // Two groups naming each other get here at step 2, one line for each. A group that
            // merely leads into a cycle is reported as well.
            if (steps >= groups.size()) {
                out.push_back(where + "group '" + g.name + "': its parents form a cycle");
                break;
            }
            walk = FindGroup(walk->parent);
        }
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto& p = parameters[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == p.name) {
                out.push_back(where + "duplicate parameter '" + p.name + "'");
            }
        }
        if (!p.group.empty() && !FindGroup(p.group)) {
            out.push_back(where + "parameter '" + p.name + "' names an unknown group '" + p.group +
                          "'");
        }
    }
    return out;
}

}  // namespace lantern
