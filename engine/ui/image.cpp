/*
 * Registers the image's designer fields and enum names, keeps its fill amount within 0..1 and
 * resizes its rectangle to the sprite's pixels.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<ImageType>& type) {
    type.Name("Lantern.ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Sliced", ImageType::Sliced)
        .Value("Tiled", ImageType::Tiled)
        .Value("Filled", ImageType::Filled);
}

void LanternBindEnum(TypeBuilder<FillMethod>& type) {
    type.Name("Lantern.FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial90", FillMethod::Radial90)
        .Value("Radial180", FillMethod::Radial180)
        .Value("Radial360", FillMethod::Radial360);
}

void Image::Bind(TypeBuilder<Image>& type) {
    type.Name("Lantern.Image");
    type.Field("sprite", &Image::sprite);
    type.Field("imageType", &Image::imageType);
    type.Field("preserveAspect", &Image::preserveAspect);
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillClockwise", &Image::fillClockwise);
    type.Field("fillAmount", &Image::m_fillAmount, Access::Private);
    type.Operation("SetFillAmount", &Image::SetFillAmount);
    type.Operation("SetNativeSize", &Image::SetNativeSize);
}

// Clamped on reading as well, because the field is bound directly and can receive a value that
// never went through SetFillAmount.
float Image::FillAmount() const { return std::clamp(m_fillAmount, 0.0f, 1.0f); }

// NaN (0 / 0 from a caller's ratio) reads as empty.
void Image::SetFillAmount(float amount) {
    // NaN fails the comparison and so takes the 0 branch together with negatives, while 1.5
    // becomes 1. Written as `amount < 0 ? 0 : ...`, the test would let NaN through.
    m_fillAmount = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rect = Rect();
    // Without a sprite the preferred size is zero, which would collapse the rectangle, so it keeps
    // its current size.
    if (!rect || !sprite.IsSet()) return;
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, sprite.Size().x);
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, sprite.Size().y);
}

}  // namespace lantern
