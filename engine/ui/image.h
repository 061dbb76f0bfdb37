#pragma once
// Images: a sprite (or a plain colour when none is set) drawn over the object's rectangle.

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace lantern {

/// How the sprite covers the rectangle.
enum class ImageType {
    Simple,  ///< stretched over the rectangle
    Sliced,  ///< nine-sliced
    Tiled,   ///< repeated
    Filled,  ///< partly drawn, by `FillAmount()`
};

/// How a Filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
    LANTERN_CLASS(Image, Graphic)
public:
    Sprite sprite;
    /// How the sprite covers the rectangle ("imageType" in scene files: "type" names the
    /// component).
    ImageType imageType = ImageType::Simple;
    /// Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts: for Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    /// radial fills 0..3 bottom, right, top, left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// Part shown by a Filled image, 0..1.
    float FillAmount() const;
    /// Sets the fill, limited to 0..1.
    void SetFillAmount(float amount);

    /// The sprite's pixel size (zero without a sprite): the image's preferred size.
    float PreferredWidth() const { return sprite.Size().x; }
    float PreferredHeight() const { return sprite.Size().y; }
    /// Makes the rectangle as large as the sprite's pixels (keeping the anchors).
    void SetNativeSize();

private:
    float m_fillAmount = 1;
};

void LanternBindEnum(TypeBuilder<ImageType>& type);
void LanternBindEnum(TypeBuilder<FillMethod>& type);

}  // namespace lantern
