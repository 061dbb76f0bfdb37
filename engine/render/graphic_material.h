#pragma once
// A material for the UI graphic (image) on the same object: the image is drawn with it instead
// of its plain sprite. The use today is the menu blur: a full-screen image with a Blur material
// whose "_BlurAmount" code ramps up and down (see material.h).
//
//   {"type": "Lantern.Image", "color": [1, 1, 1, 1]},
//   {"type": "Lantern.GraphicMaterial", "material": "materials/MenuBlur"}

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace lantern {

class GameObject;

class GraphicMaterial final : public Component {
    LANTERN_CLASS(GraphicMaterial, Component)
public:
    MaterialRef material;

    /// The material of the graphic on `object`: its GraphicMaterial's, or null.
    static MaterialRef Of(const GameObject& object);
};

}  // namespace lantern
