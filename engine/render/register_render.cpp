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
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, *FieldTraits<TextureRef>::Type());
    registry.AddToLibrary(lib, *FieldTraits<MeshRef>::Type());
    registry.AddToLibrary(lib, TypeOf<PrimitiveType>());
    registry.AddToLibrary(lib, TypeOf<MaterialShader>());
    registry.AddToLibrary(lib, TypeOf<MaterialFloat>());
    registry.AddToLibrary(lib, TypeOf<Material>());
    registry.AddToLibrary(lib, TypeOf<CameraClearFlags>());
    registry.AddToLibrary(lib, TypeOf<Camera>());
    registry.AddToLibrary(lib, TypeOf<Renderer>());
    registry.AddToLibrary(lib, TypeOf<MeshRenderer>());
    registry.AddToLibrary(lib, TypeOf<SpriteRenderer>());
    registry.AddToLibrary(lib, TypeOf<LineRenderer>());
    registry.AddToLibrary(lib, TypeOf<LightType>());
    registry.AddToLibrary(lib, TypeOf<LightShadows>());
    registry.AddToLibrary(lib, TypeOf<Light>());
    registry.AddToLibrary(lib, TypeOf<FogMode>());
    registry.AddToLibrary(lib, TypeOf<RenderSettings>());
    registry.AddToLibrary(lib, TypeOf<GraphicMaterial>());
}

}  // namespace lantern
