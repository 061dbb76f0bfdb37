#pragma once
// A designer field holding an object template by content path ("templates/Speaker"), loaded
// once through the content's Resources; copies are made with World::Instantiate.

#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Ferrowin::Audio {

/// An object template: its root (never active), or none.
struct TemplateRef {
    lantern::Ref<lantern::GameObject> root;
    std::string path;  ///< as written in the scene file; empty when none

    lantern::GameObject* Get() const { return root.Get(); }
    explicit operator bool() const { return static_cast<bool>(root); }
};

}  // namespace Ferrowin::Audio

namespace lantern {

/// Template fields in designer data: a template path, or null.
template <>
struct FieldTraits<Ferrowin::Audio::TemplateRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type() { return &TypeOf<GameObject>(); }
    static bool FromJson(Ferrowin::Audio::TemplateRef& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(Ferrowin::Audio::TemplateRef& dst, const Ferrowin::Audio::TemplateRef& src,
                     CloneContext&) {
        dst = src;
    }
    static void ToJson(const Ferrowin::Audio::TemplateRef& f, nlohmann::json& out);
    static void* Deref(Ferrowin::Audio::TemplateRef& f) { return f.root.Get(); }
};

}  // namespace lantern
