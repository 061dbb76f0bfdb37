#pragma once
// The audio mixer: named groups that sources play through, and exposed parameters in decibels
// that set the groups' volumes. A data asset (the game's is content/audio_mixer.json):
//
//   {"type": "Lantern.AudioMixer",
//    "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, ...],
//    "parameters": [{"name": "Music", "group": "Music", "value": 0}, ...]}
//
// A source's loudness is its own volume times the gain of its group and of every ancestor
// group, each the product of 10^(dB/20) over the parameters naming that group. Parameters that
// name no group are values kept for the game (they drive nothing). The asset is shared: every
// field referring to "audio_mixer" and the audio system see the same values for the whole run.

#include "engine/core/data_asset.h"
#include "engine/core/type_of.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

/// One mixer group.
struct AudioMixerGroup {
    LANTERN_STRUCT(AudioMixerGroup, void)
    std::string name;    ///< what sources write in `outputGroup`
    std::string parent;  ///< the group it feeds; empty = the mixer's output
};

/// One exposed parameter.
struct AudioMixerParameter {
    LANTERN_STRUCT(AudioMixerParameter, void)
    std::string name;   ///< the exposed name ("Music")
    std::string group;  ///< the group whose volume it sets; empty = drives nothing
    float value = 0;    ///< the present value; in decibels for volumes
    float min = -80;    ///< values set are clamped to [min, max]
    float max = 20;
};

class AudioMixer : public DataAsset {
    LANTERN_STRUCT(AudioMixer, DataAsset)
public:
    std::vector<AudioMixerGroup> groups;
    std::vector<AudioMixerParameter> parameters;

    /// The present value of an exposed parameter into `value`; false (value untouched) when the
    /// mixer exposes no parameter of that name.
    bool Get(std::string_view name, float& value) const;
    /// Sets an exposed parameter, clamped to its range (so -infinity dB, a volume of 0, reads
    /// back as the range's floor). False, changing nothing, for an unknown name or NaN.
    bool Set(std::string_view name, float value);

    /// Whether a group of that name exists.
    bool HasGroup(std::string_view name) const;
    /// The linear gain of a group and its ancestors (1 at 0 dB); none for an unknown group. An
    /// unknown parent or a parent cycle ends the walk (Problems names them).
    std::optional<float> GroupGain(std::string_view group) const;

    /// Faults of the data, one line each: duplicate names, unknown parents, parent cycles,
    /// parameters naming an unknown group. The audio system logs them when it takes the mixer.
    std::vector<std::string> Problems() const;

private:
    const AudioMixerGroup* FindGroup(std::string_view name) const;
};

}  // namespace lantern
