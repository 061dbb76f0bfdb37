#pragma once
// Layout sizes: the minimum, preferred and flexible width and height a UI object asks of a
// layout. Values below 0 mean "not set". No layout groups exist yet; the values are data for
// code that sizes elements (fitting a box to a picture, for one).

#include "engine/core/component.h"

namespace lantern {

class GameObject;

class LayoutElement final : public Component {
    LANTERN_CLASS(LayoutElement, Component)
public:
    /// Leave the object out of layouts.
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    /// Preferred width of an object: the largest preferred width set on its enabled layout
    /// elements, else the largest of its images' (an image prefers its sprite's pixel size);
    /// 0 when neither says.
    static float PreferredWidthOf(const GameObject& object);
    static float PreferredHeightOf(const GameObject& object);
    /// Minimum width / height: the largest set minimum of its enabled layout elements; 0 if none.
    static float MinWidthOf(const GameObject& object);
    static float MinHeightOf(const GameObject& object);
};

}  // namespace lantern
