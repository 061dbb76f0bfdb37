/*
 * Gives drawn UI components their rectangle, root canvas and final colour, each looked up through
 * the object's components and ancestors on every call, so no cached value can go stale after a
 * reparent.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace lantern {

void Graphic::Bind(TypeBuilder<Graphic>& type) {
    type.Name("Lantern.Graphic");
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

lantern::Canvas* Graphic::Canvas() const {
    lantern::Canvas* found = nullptr;
    // The walk starts at the object itself and continues past a canvas it finds, so with nested
    // canvases the topmost one wins.
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<lantern::Canvas>()) found = c;
    }
    return found;
}

Color Graphic::DrawColor() const {
    Color c = color * stateTint;
    c.a *= CanvasGroup::EffectOn(GetGameObject()).alpha;
    return c;
}

void Graphic::OnCreate() {
    if (!Rect()) {
        // Creation still succeeds without a rectangle, so callers of Rect() must handle null.
        Log::Error("[{0}] '{1}' has no RectTransform; it is neither drawn nor hit",
                   GetTypeInfo() ? std::string(GetTypeInfo()->ShortName()) : "Graphic",
                   GetGameObject().Name());
    }
}

}  // namespace lantern
