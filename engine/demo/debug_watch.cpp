/*
 * Polls labels and audio sources late in each frame and logs only differences from what it
 * remembers. Labels are compared one by one with a stored state, with no time limit. Sources are
 * joined into a single line, built at most once per volumeInterval and compared as a whole with
 * the last line logged.
 */
#include "engine/demo/debug_watch.h"

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text_graphic.h"

namespace lantern {

void DebugWatch::Bind(lantern::TypeBuilder<DebugWatch>& type) {
    // The name scene files store (the class began in the game's language module).
    type.Name("Ferrowin.Language.DebugWatch");
    type.Field("labels", &DebugWatch::labels);
    type.Field("sources", &DebugWatch::sources);
    type.Field("volumeInterval", &DebugWatch::volumeInterval);
}

void DebugWatch::OnLateUpdate() {
    const double now = GetWorld().GetTime().GameTime();
    // States pair with labels by index. Resizing keeps the existing ones and gives new slots known
    // = false.
    m_labels.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        lantern::TextGraphic* label = labels[i].Get();
        if (!label) continue;
        LabelState& state = m_labels[i];
        const bool shown = label->GetGameObject().ActiveInHierarchy();
        // Text changes on a hidden label are ignored; its current text is logged once it is shown
        // again.
        if (state.known && shown == state.shown && (!shown || label->text == state.text)) continue;
        if (shown) {
            lantern::Log::Info("[DebugWatch] {0:.2f} s {1}: \"{2}\"", now,
                               label->GetGameObject().Name(), label->text);
        } else if (state.known) {
            lantern::Log::Info("[DebugWatch] {0:.2f} s {1} hidden", now,
                               label->GetGameObject().Name());
        }
        state = {shown, label->text, true};
    }

    if (sources.empty() || now < m_nextVolumeTime) return;
    m_nextVolumeTime = now + volumeInterval;
    std::string line;
    for (const auto& ref : sources) {
        const lantern::AudioSource* source = ref.Get();
        if (!source) continue;
        if (!line.empty()) line += ", ";
        line += fmt::format("{0} {1:.2f}{2}", source->GetGameObject().Name(), source->volume,
                            source->IsPlaying() ? "" : " (stopped)");
    }
    // The comparison sees rounded volumes: 0.501 and 0.504 both print as 0.50, so that change logs
    // nothing.
    if (line == m_lastVolumes) return;
    m_lastVolumes = line;
    lantern::Log::Info("[DebugWatch] {0:.2f} s {1}", now, line);
}

}  // namespace lantern
