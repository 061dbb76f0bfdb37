#pragma once
// The former name of register_render.h, kept so that code written before the rename still builds.
// New code includes "engine/render/register_render.h" and calls lantern::RegisterEngineRender().

#include "engine/render/register_render.h"

namespace lantern {
inline void RegisterRenderTypes() { RegisterEngineRender(); }
}  // namespace lantern
