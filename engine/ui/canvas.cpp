/*
 * Fits a root canvas to the screen so that the UI below it can be laid out in canvas units.
 * Refresh divides the screen size by the scale factor to size the rectangle, then puts that factor
 * on the transform, so the two together cover the screen in pixels. Enabling a canvas refreshes it
 * and adds it to the UI system; disabling removes it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<CanvasScaleMode>& type) {
    type.Name("Lantern.CanvasScaleMode")
        .Value("ConstantPixelSize", CanvasScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize);
}

void Canvas::Bind(TypeBuilder<Canvas>& type) {
    type.Name("Lantern.Canvas");
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("scaleMode", &Canvas::scaleMode);
    type.Field("scaleFactor", &Canvas::scaleFactor);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

Vector2 Canvas::ScreenSize() const {
    const InputSystem* input = InputSystem::Of(GetWorld());
    return input ? input->ScreenSize() : InputSystem::kDefaultScreenSize;
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    const Vector2 screen = ScreenSize();
    // Written so that zero, negative and NaN sizes all fall back to one pixel per unit instead of
    // reaching the division and the logarithm.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    // Blending the logarithms keeps a halved width and a doubled height balanced at 0.5.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 960 x 2160 screen against 1920 x 1080 gives logarithms of -1 and 1. A match of 0 yields
    // 0.5, a match of 1 yields 2, and 0.5 yields 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
    // The climb starts at the parent, so the canvas does not find itself.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

RectTransform* Canvas::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

void Canvas::Refresh() {
    RectTransform* rect = Rect();
    // A nested canvas is left as it is; only the outermost one is fitted to the screen.
    if (!rect || !IsRootCanvas()) return;
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    // With the default reference, a 3840 x 2160 screen has a scale of 2 and a canvas of 1920 x
    // 1080 units.
    const Vector2 size = screen / scale;
    // With both anchors at the same point the size delta is the whole size, which the line setting
    // it below relies on.
    if (rect->AnchorMin() != Vector2() || rect->AnchorMax() != Vector2()) rect->SetAnchors({}, {});
    if (rect->Pivot() != Vector2(0.5f, 0.5f)) rect->SetPivot({0.5f, 0.5f});
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    Transform& t = GetTransform();
    const Vector3 scale3(scale, scale, scale);
    if (t.LocalScale() != scale3) t.SetLocalScale(scale3);
    // Written only when they differ: every pose write counts as a change for the physics.
    if (t.Rotation() != Quaternion::Identity()) t.SetRotation(Quaternion::Identity());
    // The pivot is the middle of the rectangle, so the canvas is positioned by the middle of the
    // screen.
    const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
    // Offsets up to 0.0001 pixels are ignored, so that rounding alone does not cause a write.
    if ((t.Position() - centre).SqrMagnitude() > 1e-8f) t.SetPosition(centre);
    rect->Sync();
}

void Canvas::OnCreate() {
    if (!Rect()) {
        Log::Error("[Canvas] '{0}' has no RectTransform; its UI is neither drawn nor hit",
                   GetGameObject().Name());
    }
}

void Canvas::OnEnable() {
    // Comes first so that the UI system is given a canvas already fitted to the screen.
    Refresh();
    if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->RemoveCanvas(*this);
}

}  // namespace lantern
