#pragma once
// Materials: how a surface is drawn. A material is a data asset (content/materials/Wood.json:
// {"type": "Lantern.Material", "color": [0.5, 0.3, 0.2], "mainTexture": "textures/wood.png"}),
// shared by every renderer that names it, or written inline in a renderer's material list as an
// object of the same fields. Renderers hold them shared: changing a material (SetFloat, color)
// changes every renderer that uses it.
//
// Shaders:
//   Standard  lit by the scene's lights (diffuse + a soft highlight), fogged, shadowed
//   Unlit     color × texture, fogged, no lighting
//   Outline   drawn over an object after its other materials: the object's silhouette grown by
//             "_OutlineWidth" pixels (default 3), in `color` (the hover highlight)
//   Glow      added over an object: a veil of `color` × "_GlowPower" (default 1), brightest at
//             the silhouette, plus `emissionColor` (a hover glow)
//   Blur      for full-screen UI images: shows the scene behind, blurred by "_BlurAmount"
//             (0 sharp; the gaussian's width in pixels of a 1080-pixel-high screen), tinted by
//             `color` × the image's colour
//
// `color`'s alpha below 1 draws Standard and Unlit surfaces blended, after the opaque ones.
// "_WorldUV" 1 maps the texture by world position instead of the mesh's coordinates (projected
// along the surface's dominant axis; `textureScale` is then repeats per metre), so walls and
// floors of any size share one material and keep one texel size.

#include "engine/core/data_asset.h"
#include "engine/core/field_traits.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

/// The program a material draws with.
enum class MaterialShader { Standard, Unlit, Outline, Glow, Blur };
void LanternBindEnum(TypeBuilder<MaterialShader>& type);

/// One named float property ("_BlurAmount").
struct MaterialFloat {
    LANTERN_STRUCT(MaterialFloat, void)
    std::string name;
    float value = 0;
};

class Material final : public DataAsset {
    LANTERN_STRUCT(Material, DataAsset)
public:
    MaterialShader shader = MaterialShader::Standard;
    /// Base colour (multiplies the texture); alpha below 1 blends.
    Color color = Color::White();
    /// The picture on the surface; null: plain `color`.
    TextureRef mainTexture;
    /// Repeats of the texture across the surface (1, 1: once).
    Vector2 textureScale{1, 1};
    /// Light the surface gives off by itself, unaffected by lights and shadows.
    Color emissionColor = Color::Black();
    /// Named float properties, in the order set.
    std::vector<MaterialFloat> floats;

    /// A new inline material (not a data asset; Name() is "inline").
    static std::shared_ptr<Material> Create(MaterialShader shader = MaterialShader::Standard,
                                            Color color = Color::White());

    /// The asset path's last part ("Wood"), or "inline".
    std::string Name() const;
    /// The named float, or `fallback` when the material has none of that name.
    float GetFloat(std::string_view name, float fallback = 0) const;
    /// Sets (or adds) the named float.
    void SetFloat(std::string_view name, float value);
    /// Whether the material has a float of that name.
    bool HasFloat(std::string_view name) const;
};

/// A designer field or list element holding a material: a data asset path, or an inline object
/// of material fields. Template copies share the material.
using MaterialRef = std::shared_ptr<Material>;

template <>
struct FieldTraits<MaterialRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type() { return &TypeOf<Material>(); }
    static bool FromJson(MaterialRef& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(MaterialRef& dst, const MaterialRef& src, CloneContext&) { dst = src; }
    /// The asset path, or the inline material's fields.
    static void ToJson(const MaterialRef& f, nlohmann::json& out);
    static void* Deref(MaterialRef& f) { return f.get(); }
};

}  // namespace lantern
