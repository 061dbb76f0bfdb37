#pragma once
// Rectangles of the user interface: where a UI object sits inside its parent's rectangle.
//
// A RectTransform sits beside the object's Transform. Its anchors are fractions of the parent
// rectangle (0,0 bottom-left, 1,1 top-right); the object's size is the span between its anchors
// plus `sizeDelta`; its pivot (fractions of its own size) lies `anchoredPosition` away from the
// anchor reference point (the point between the anchors that the pivot's fractions select).
// Sizes and positions are in the canvas's units; the root canvas scales them to screen pixels,
// and world space on a canvas is screen pixels (origin bottom-left, +Y up).
//
// The Transform stays the object's pose: the rectangle keeps the Transform's local x, y equal to
// reference point + anchoredPosition, and adopts a Transform moved (or re-parented) by code as a
// new anchoredPosition. Reading any value of a rectangle brings it (and its ancestors) up to date.
// At creation the rectangle's anchoredPosition wins over the Transform's "pos".
//
// Children are drawn in child order: later siblings on top.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace lantern {

class GameObject;
class World;

/// Horizontal (x) or vertical (y).
enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
    LANTERN_CLASS(RectTransform, Component)
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    /// The pivot's offset from the anchor reference point (adopts direct Transform moves first).
    Vector2 AnchoredPosition();

    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    /// Sets both anchors.
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);
    /// Makes the size along one axis `size`, keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// The rectangle in its own local space: the pivot at the origin.
    lantern::Rect Rect();
    /// Width and height in canvas units.
    Vector2 Size();
    /// The four corners in world space (screen pixels on a canvas): bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners();
    /// The axis-aligned bounds of the world corners.
    lantern::Rect WorldRect();

    /// The RectTransform of the parent object, or null (a root, or a parent without one).
    RectTransform* ParentRect() const;

    /// Brings this rectangle up to date (ancestors first): adopts a moved Transform, writes the
    /// Transform's local x, y.
    void Sync();
    /// Sync of this rectangle and every rectangle below it.
    void SyncTree();

    void OnCreate() override;

private:
    void SyncSelf(RectTransform* parent);
    void SyncChildren();
    Vector2 ReferencePoint(RectTransform* parent) const;
    Vector2 SizeIn(RectTransform* parent) const;
    void ChangeLayout();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100, 100};
    Vector2 m_pivot{0.5f, 0.5f};

    // The Transform's local x, y and parent as this rectangle last wrote or adopted them.
    bool m_synced = false;
    Vector2 m_syncedLocal;
    std::uint64_t m_syncedParent = 0;
};

/// A new active UI object with a RectTransform, under `parent` (null: a root of the active
/// scene). The rectangle keeps its defaults (100 x 100 at the parent's centre).
RectTransform& CreateUiObject(World& world, std::string name, RectTransform* parent);

}  // namespace lantern
