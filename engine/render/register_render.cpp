/*
 * Puts the render module's components, enums and shared resource classes into the "Lantern"
 * library of the process-wide type registry.
 */
#include "engine/render/register_render.h"

#include "engine/render/camera.h"
#include "engine/render/graphic_material.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace lantern {

void RegisterEngineRender() {
    auto& registry = TypeRegistry::Instance();
    // The texture and mesh classes under the names their references give them.
    CodeLibrary& lib = registry.OpenLibrary("Lantern");
    // Calling Type() first matters: for textures it renames the class record to "Lantern.Texture"
    // before the library receives it.
    registry.AddToLibrary(lib, *FieldTraits<TextureRef>::Type());
    registry.AddToLibrary(lib, *FieldTraits<MeshRef>::Type());
    // A render type left out of this list is not added to the library by this function.
    registry.AddTypes<PrimitiveType, MaterialShader, MaterialFloat, Material, CameraClearFlags,
                      Camera, Renderer, MeshRenderer, SpriteRenderer, LineRenderer, LightType,
                      LightShadows, Light, FogMode, RenderSettings, GraphicMaterial>("Lantern");
}

}  // namespace lantern
