#include "engine/core/template_ref.h"

#include "engine/core/load_context.h"

#include <nlohmann/json.hpp>

namespace lantern {

bool FieldTraits<TemplateRef>::FromJson(TemplateRef& f, const nlohmann::json& v, LoadContext& ctx,
                                        std::string& error) {
    if (v.is_null()) {
        f = {};
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected a template path, found ") + detail::JsonKindName(v);
        return false;
    }
    // The path is kept even when it names no template, so that checks can tell a missing
    // template (reported here) from none at all.
    f.root.Reset();
    f.path = v.get<std::string>();
    GameObject* root = ctx.LoadTemplate(f.path, error);
    if (!root) return false;
    f.root.Reset(root);
    return true;
}

void FieldTraits<TemplateRef>::ToJson(const TemplateRef& f, nlohmann::json& out) {
    out = f.path.empty() ? nlohmann::json(nullptr) : nlohmann::json(f.path);
}

}  // namespace lantern
