#pragma once
// A designer field holding an object template by content path ("templates/Crate"), loaded once
// through the loader; copies are made with World::Instantiate.

#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lantern {

/// An object template: its root (never active), or none.
struct TemplateRef {
    Ref<GameObject> root;
    std::string
        path;  ///< as written in the scene file (also when it names no template); empty when none

    GameObject* Get() const { return root.Get(); }
    explicit operator bool() const { return static_cast<bool>(root); }
};

/// Template fields in designer data: a template path, or null. A path that names no loadable
/// template is a load error naming the path.
template <>
struct FieldTraits<TemplateRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type() { return &TypeOf<GameObject>(); }
    static bool FromJson(TemplateRef& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(TemplateRef& dst, const TemplateRef& src, CloneContext&) { dst = src; }
    static void ToJson(const TemplateRef& f, nlohmann::json& out);
    static void* Deref(TemplateRef& f) { return f.root.Get(); }
};

}  // namespace lantern
