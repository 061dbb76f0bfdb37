#pragma once
// Keeps a UI element exactly as wide as its picture needs at the picture element's present
// height (never wider than that element), so boxes around pictures of any shape fit them.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class Image;
class LayoutElement;
class RectTransform;
}  // namespace lantern

class AdjustWidthToImage : public lantern::Component {
    LANTERN_CLASS(AdjustWidthToImage, lantern::Component)
public:
    /// Sets the own rectangle's width (anchors kept) and the layout's preferred width to the
    /// smaller of the picture element's width and its height × the sprite's aspect ratio.
    void Fit();

    void OnStart() override;
    void OnUpdate() override;

private:
    lantern::Ref<lantern::Image> targetImage;
    lantern::Ref<lantern::RectTransform> _rectTransform;
    lantern::Ref<lantern::LayoutElement> _layoutElement;
    bool m_reported = false;
};
