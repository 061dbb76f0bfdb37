/*
 * Reads and writes a template reference as JSON. Only the path is stored; FromJson loads the root
 * object from it again through the load context.
 */
#include "game/audio/template_ref.h"

#include <nlohmann/json.hpp>

namespace lantern {

bool FieldTraits<Ferrowin::Audio::TemplateRef>::FromJson(Ferrowin::Audio::TemplateRef& f,
                                                         const nlohmann::json& v, LoadContext& ctx,
                                                         std::string& error) {
    // Null clears both root and path, and is what ToJson writes for an empty path, so an unset
    // reference survives saving and loading.
    if (v.is_null()) {
        f = {};
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected a template path, found ") + detail::JsonKindName(v);
        return false;
    }
    GameObject* root = ctx.LoadTemplate(v.get<std::string>(), error);
    // The reference is changed only after the template has loaded, so a failure leaves its former
    // root and path in place.
    if (!root) return false;
    f.root.Reset(root);
    f.path = v.get<std::string>();
    return true;
}

void FieldTraits<Ferrowin::Audio::TemplateRef>::ToJson(const Ferrowin::Audio::TemplateRef& f,
                                                       nlohmann::json& out) {
    out = f.path.empty() ? nlohmann::json(nullptr) : nlohmann::json(f.path);
}

}  // namespace lantern
