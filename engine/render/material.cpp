/*
 * Binds material data, keeps the list of named floats and converts material references to and from
 * JSON. A reference is written as a path when the material is an asset and as an object of fields
 * otherwise, and reading takes both forms. Named floats are found by a linear search in which the
 * first match wins.
 */
#include "engine/render/material.h"

#include "engine/core/type_builder.h"

#include <nlohmann/json.hpp>

namespace lantern {

void LanternBindEnum(TypeBuilder<MaterialShader>& type) {
    type.Name("Lantern.MaterialShader")
        .Value("Standard", MaterialShader::Standard)
        .Value("Unlit", MaterialShader::Unlit)
        .Value("Outline", MaterialShader::Outline)
        .Value("Glow", MaterialShader::Glow)
        .Value("Blur", MaterialShader::Blur);
}

void MaterialFloat::Bind(TypeBuilder<MaterialFloat>& type) {
    type.Name("Lantern.MaterialFloat");
    type.Field("name", &MaterialFloat::name);
    type.Field("value", &MaterialFloat::value);
}

void Material::Bind(TypeBuilder<Material>& type) {
    type.Name("Lantern.Material");
    type.Field("shader", &Material::shader);
    type.Field("color", &Material::color);
    type.Field("mainTexture", &Material::mainTexture);
    type.Field("textureScale", &Material::textureScale);
    type.Field("emissionColor", &Material::emissionColor);
    type.Field("floats", &Material::floats);
}

std::shared_ptr<Material> Material::Create(MaterialShader shader, Color color) {
    auto material = std::make_shared<Material>();
    material->shader = shader;
    material->color = color;
    return material;
}

std::string Material::Name() const {
    const std::string& path = AssetPath();
    if (path.empty()) return "inline";
    // Only the part after the last slash is kept, so "materials/Wood" gives "Wood".
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& f : floats) {
        if (f.name == name) return f.value;
    }
    return fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    // Updating in place keeps the order and adds no second entry of a name. A loaded list may
    // still hold a name twice; then the first one is both read and written.
    for (auto& f : floats) {
        if (f.name == name) {
            f.value = value;
            return;
        }
    }
    floats.push_back({std::string(name), value});
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& f : floats) {
        if (f.name == name) return true;
    }
    return false;
}

bool FieldTraits<MaterialRef>::FromJson(MaterialRef& f, const nlohmann::json& v, LoadContext& ctx,
                                        std::string& error) {
    if (v.is_null()) {
        f.reset();
        return true;
    }
    if (v.is_string()) {
        // The cast turns down an asset of another type. A message the loader has already given is
        // kept, since it says more than the general one below.
        auto asset = std::dynamic_pointer_cast<Material>(
            ctx.LoadAsset(v.get<std::string>(), TypeOf<Material>(), error));
        if (!asset) {
            if (error.empty()) error = "asset " + v.dump() + " is not a Lantern.Material";
            return false;
        }
        f = std::move(asset);
        return true;
    }
    if (v.is_object()) {
        // The fields go into a fresh material that replaces the reference only on success, so a
        // failed read leaves the old one in place.
        auto material = std::make_shared<Material>();
        if (!detail::FieldsFromJson(TypeOf<Material>(), material.get(), v, ctx, error, {"type"}))
            return false;
        f = std::move(material);
        return true;
    }
    error = std::string("expected a material path or an object of material fields, found ") +
            detail::JsonKindName(v);
    return false;
}

void FieldTraits<MaterialRef>::ToJson(const MaterialRef& f, nlohmann::json& out) {
    if (!f) {
        out = nullptr;
    } else if (!f->AssetPath().empty()) {
        // Only the path is written, so values changed in memory on a shared asset are not part of
        // the output.
        out = f->AssetPath();
    } else {
        detail::FieldsToJson(TypeOf<Material>(), f.get(), out);
    }
}

}  // namespace lantern
