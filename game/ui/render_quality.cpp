/*
 * Turns a drop-down index into a render scale, remembers it and hands it to the world's render
 * target when there is one.
 */
#include "game/ui/render_quality.h"

#include <cmath>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_target.h"

void RenderQuality::Bind(lantern::TypeBuilder<RenderQuality>& type) {
    type.Name("RenderQuality");
    type.Operation("SetQualityChoice", &RenderQuality::SetQualityChoice);
}

void RenderQuality::SetQualityChoice(int choice) {
    // The upper bound follows kScales, so a scale added there is accepted without a change here.
    if (choice < 0 || choice >= static_cast<int>(std::size(kScales))) {
        lantern::Log::Info("[RenderQuality] Invalid choice {0}", choice);
        return;
    }
    m_scale = kScales[choice];
    if (auto* target = GetWorld().GetSystem<lantern::RenderTarget>())
        target->SetRenderScale(m_scale);
    // Rounded to a whole percentage: 0.75 logs as 75.
    lantern::Log::Info("[RenderQuality] the 3D view at {0} %", std::lround(m_scale * 100));
}
