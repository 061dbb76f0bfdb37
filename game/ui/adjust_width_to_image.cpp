/*
 * Fits the element's width to the sprite shown by another image. OnStart looks up the element's
 * own rectangle and layout element once, and Fit runs again on every update, so a changed sprite
 * or picture size is followed without any notification.
 */
#include "game/ui/adjust_width_to_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

void AdjustWidthToImage::Bind(lantern::TypeBuilder<AdjustWidthToImage>& type) {
    using lantern::Access;
    type.Name("AdjustWidthToImage");
    type.Field("targetImage", &AdjustWidthToImage::targetImage, Access::Private);
    type.Field("_rectTransform", &AdjustWidthToImage::_rectTransform, Access::Private);
    type.Field("_layoutElement", &AdjustWidthToImage::_layoutElement, Access::Private);
    type.Operation("Fit", &AdjustWidthToImage::Fit);
}

void AdjustWidthToImage::OnStart() {
    _rectTransform = GetComponent<lantern::RectTransform>();
    _layoutElement = GetComponent<lantern::LayoutElement>();
    if (targetImage) Fit();
}

void AdjustWidthToImage::OnUpdate() { Fit(); }

void AdjustWidthToImage::Fit() {
    lantern::Image* image = targetImage.Get();
    lantern::RectTransform* pictureRect = image ? image->Rect() : nullptr;
    const lantern::Vector2 spriteSize = image ? image->sprite.Size() : lantern::Vector2{};
    // Both sides must be above zero because the height is divided by below. Without an image
    // spriteSize stays at its default and pictureRect is null, so that case ends here too.
    if (!pictureRect || !(spriteSize.x > 0 && spriteSize.y > 0)) {
        // A scene error: said once, then the element keeps its size.
        if (!m_reported) {
            lantern::Log::Error("[AdjustWidthToImage] '{0}' needs a target image with a sprite",
                                GetGameObject().Name());
            // The flag is not cleared again, so a picture that is set and later lost is not
            // reported a second time.
            m_reported = true;
        }
        return;
    }
    const lantern::Vector2 size = pictureRect->Size();
    // For a picture element of 400 by 200, a 100 by 100 sprite gives 200 × 1 = 200. A 300 by 100
    // sprite would need 200 × 3 = 600 and is held to the element's 400.
    const float width = std::min(size.x, size.y * (spriteSize.x / spriteSize.y));
    if (lantern::RectTransform* own = _rectTransform.Get()) {
        own->SetSizeWithCurrentAnchors(lantern::RectAxis::Horizontal, width);
    }
    // The rectangle and the layout element are each optional, and whichever exists gets the same
    // width.
    if (lantern::LayoutElement* layout = _layoutElement.Get()) layout->preferredWidth = width;
}
