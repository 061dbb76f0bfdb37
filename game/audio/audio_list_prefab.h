#pragma once
// Sounds picked from a list by inspector events, each played on a fresh copy of an object
// template that carries an audio source (the copy's removal is the template's own business).

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/template_ref.h"

/// One sound of the list.
struct AudioListPrefabData {
    LANTERN_STRUCT(AudioListPrefabData, void)
    lantern::AudioClipRef clip;
    float volume = 1;
};

class AudioListPrefab : public lantern::Component {
    LANTERN_CLASS(AudioListPrefab, lantern::Component)
public:
    /// Copies the template (at its own pose) and plays row `index` on the copy's source;
    /// nothing for an index outside the rows.
    void PlayAudio(int index);

private:
    lantern::TemplateRef audioPrefab;
    std::vector<AudioListPrefabData> audioData;
};
