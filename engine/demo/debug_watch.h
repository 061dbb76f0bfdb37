#pragma once
// A scene helper for trying things out headless: logs what chosen labels show and how loud
// chosen audio sources are, as it changes.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {

class AudioSource;
class TextGraphic;

/// Logs "[DebugWatch] <game time> s <object>: "<text>"" each time a watched label's text
/// changes or it is shown, "... <object> hidden" when it is hidden; and, every `volumeInterval`
/// seconds of game time, "... <object> 0.13, <object> 0.20 (stopped)" for the watched sources
/// when any of them changed since the last such line.
class DebugWatch final : public lantern::Component {
    LANTERN_CLASS(DebugWatch, lantern::Component)
public:
    std::vector<lantern::Ref<lantern::TextGraphic>> labels;
    std::vector<lantern::Ref<lantern::AudioSource>> sources;
    /// Seconds of game time between volume lines; 0 or less: every frame.
    float volumeInterval = 0.5f;

    void OnLateUpdate() override;

private:
    struct LabelState {
        bool shown = false;
        std::string text;
        bool known = false;
    };
    std::vector<LabelState> m_labels;
    std::string m_lastVolumes;
    double m_nextVolumeTime = 0;
};

}  // namespace lantern
