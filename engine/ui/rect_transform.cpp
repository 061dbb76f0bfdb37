/*
 * Computes a UI rectangle from its parent's size and its own anchors, pivot and sizeDelta, and
 * keeps the Transform's local x, y in step with it. SyncSelf is the centre: it either adopts a
 * Transform that code has moved or writes the position the layout asks for, telling them apart by
 * the values remembered from the last sync. Getters that depend on position or size sync first.
 * Layout setters sync the subtree both before and after the change.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lantern {

void RectTransform::Bind(TypeBuilder<RectTransform>& type) {
    type.Name("Lantern.RectTransform");
    type.Field("anchorMin", &RectTransform::m_anchorMin, Access::Private);
    type.Field("anchorMax", &RectTransform::m_anchorMax, Access::Private);
    type.Field("anchoredPosition", &RectTransform::m_anchoredPosition, Access::Private);
    type.Field("sizeDelta", &RectTransform::m_sizeDelta, Access::Private);
    type.Field("pivot", &RectTransform::m_pivot, Access::Private);
}

// Looks at the direct parent only. A parent without a RectTransform gives null, and the rectangle
// is then laid out like a root.
RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// Recurses up to the topmost rectangle, using layout fields only, so it needs no sync. In an 800 x
// 600 parent, anchors (0, 0.5) to (1, 0.5) with sizeDelta (-20, 50) give 780 x 50. Without a
// parent the size is sizeDelta.
Vector2 RectTransform::SizeIn(RectTransform* parent) const {
    const Vector2 parentSize = parent ? parent->SizeIn(parent->ParentRect()) : Vector2();
    return Vector2::Scale(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
}

Vector2 RectTransform::ReferencePoint(RectTransform* parent) const {
    Vector2 parentSize;
    Vector2 parentPivot;
    if (parent) {
        parentSize = parent->SizeIn(parent->ParentRect());
        parentPivot = parent->m_pivot;
    }
    // Local space of the parent has the parent's pivot at the origin.
    const Vector2 parentMin = -Vector2::Scale(parentPivot, parentSize);
    // For a parent 800 wide with pivot 0.5, the left edge is at -400. Anchors 0.25 and 0.75 then
    // lie at -200 and 200, and an own pivot of 0.5 selects 0 between them.
    const Vector2 anchorLow = parentMin + Vector2::Scale(m_anchorMin, parentSize);
    const Vector2 anchorHigh = parentMin + Vector2::Scale(m_anchorMax, parentSize);
    return anchorLow + Vector2::Scale(anchorHigh - anchorLow, m_pivot);
}

void RectTransform::Sync() {
    RectTransform* parent = ParentRect();
    if (parent) parent->Sync();
    SyncSelf(parent);
}

void RectTransform::SyncSelf(RectTransform* parent) {
    Transform& transform = GetTransform();
    const Transform* parentTransform = transform.Parent();
    const std::uint64_t parentId = parentTransform ? parentTransform->InstanceId() : 0;
    const Vector3 local = transform.LocalPosition();
    const Vector2 reference = ReferencePoint(parent);

    // The comparison is exact, so it relies on LocalPosition returning x and y just as they were
    // written. A changed parent counts as a move even with equal coordinates, because the
    // reference point belongs to the new parent. The first sync skips this branch, so the layout's
    // position wins.
    if (m_synced &&
        (local.x != m_syncedLocal.x || local.y != m_syncedLocal.y || parentId != m_syncedParent)) {
        // Code moved or re-parented the Transform directly: that is the new position.
        m_anchoredPosition = Vector2(local.x, local.y) - reference;
        m_syncedLocal = {local.x, local.y};
    } else {
        // With reference 100 and anchoredPosition 10 the local x is 110. If the parent grows and
        // the reference becomes 120, this writes 130; had code moved the Transform to 150 instead,
        // the branch above would have made anchoredPosition 50.
        const Vector2 wanted = reference + m_anchoredPosition;
        if (local.x != wanted.x || local.y != wanted.y)
            transform.SetLocalPosition({wanted.x, wanted.y, local.z});
        m_syncedLocal = wanted;
    }
    m_syncedParent = parentId;
    m_synced = true;
}

void RectTransform::SyncTree() {
    Sync();
    SyncChildren();
}

void RectTransform::SyncChildren() {
    // A child without a RectTransform ends the walk on its branch: rectangles below it have no
    // ParentRect, so this layout does not reach them.
    for (Transform* child : GetTransform().Children()) {
        if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) {
            rect->SyncSelf(this);
            rect->SyncChildren();
        }
    }
}

// Pending direct moves of this rectangle and those below it are adopted before a layout
// change, so that they keep the meaning they had when they were made.
void RectTransform::ChangeLayout() { SyncTree(); }

Vector2 RectTransform::AnchoredPosition() {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, m_anchorMax); }

void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(m_anchorMin, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Say code moved the Transform to 30 while the reference was 0, and this change makes it 50.
    // Adopting first keeps anchoredPosition 30 and moves the object to 80; adopting afterwards
    // would give -20.
    ChangeLayout();
    m_anchorMin = min;
    m_anchorMax = max;
    SyncTree();
}

void RectTransform::SetPivot(Vector2 pivot) {
    ChangeLayout();
    m_pivot = pivot;
    SyncTree();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    ChangeLayout();
    m_sizeDelta = sizeDelta;
    SyncTree();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Settles any direct Transform move first. Otherwise the second Sync would take that move as
    // the newer position and overwrite the one set here. Children need no sync, since their layout
    // depends on this rectangle's size and pivot, not its position.
    Sync();
    m_anchoredPosition = position;
    Sync();
}

// Solves size = parent size * anchor span + sizeDelta for sizeDelta. In a parent 800 wide with
// anchors 0 to 1, a width of 300 needs a delta of -500.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->Size() : Vector2();
    Vector2 delta = m_sizeDelta;
    if (axis == RectAxis::Horizontal) {
        delta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    } else {
        delta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    }
    SetSizeDelta(delta);
}

Vector2 RectTransform::Size() {
    Sync();
    return SizeIn(ParentRect());
}

// A 100 x 40 rectangle with a centred pivot gives x -50, y -20, width 100, height 40.
Rect RectTransform::Rect() {
    const Vector2 size = Size();
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::WorldCorners() {
    // Rect() also syncs, so the Transform is current before the corners go through it. The type
    // needs its namespace because the method hides its name here.
    const lantern::Rect r = Rect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

Rect RectTransform::WorldRect() {
    const auto corners = WorldCorners();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest(), not min(), which for floats is the smallest positive value and would be wrong for
    // all-negative corners.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    return lantern::Rect::MinMaxRect(minX, minY, maxX, maxY);
}

void RectTransform::OnCreate() { Sync(); }

RectTransform& CreateUiObject(World& world, std::string name, RectTransform* parent) {
    GameObject& object =
        world.CreateObject(std::move(name), parent ? parent->GetGameObject().GetScene() : nullptr);
    // Without a layer named "UI" the object keeps the layer it was created with.
    const int uiLayer = world.NameToLayer("UI");
    if (uiLayer >= 0) object.SetLayer(uiLayer);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    // Added after parenting, so the first sync already sees the final parent and does not later
    // take the parenting for a move.
    return *object.AddComponent<RectTransform>();
}

}  // namespace lantern
