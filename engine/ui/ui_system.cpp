/*
 * Ties the canvases, pointer input, focus and immediate-mode drawing of one world together.
 * Canvases register themselves in a list, and RootCanvases sorts the usable ones back to front;
 * ForEachGraphic walks their trees in that order, and both hit testing and the draw list are built
 * on the walk, so what is drawn last is hit first. In a frame, OnInputFrame refreshes the layout,
 * dispatches pointers and then feeds the focused control, while EndFrame runs the immediate-mode
 * handlers.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/selectable.h"

namespace lantern {

UiSystem::UiSystem(World& world) : m_world(world), m_pointers(std::make_unique<PointerInput>()) {}

// Defaulted here, where PointerInput is a complete type, as std::unique_ptr needs in order to
// delete it.
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Of(const World& world) { return world.GetSystem<UiSystem>(); }

Vector2 UiSystem::ScreenSize() const {
    const InputSystem* input = InputSystem::Of(m_world);
    return input ? input->ScreenSize() : InputSystem::kDefaultScreenSize;
}

// ======================================================================== canvases

void UiSystem::AddCanvas(Canvas& canvas) {
    // Empty references are dropped first, and a canvas already listed is not added again; a
    // duplicate would have its graphics drawn and hit twice.
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& c : m_canvases) {
        if (c.Get() == &canvas) return;
    }
    m_canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& ref : m_canvases) {
        Canvas* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas() && c->Rect()) roots.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were added, and
    // their stacking does not change between calls.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void UiSystem::Refresh() {
    for (Canvas* canvas : RootCanvases()) {
        canvas->Refresh();
        canvas->Rect()->SyncTree();
    }
}

// ======================================================================== traversal

namespace {

// Visits an object's own graphics before its children's, so children lie in front of their parent.
// An inactive object ends the walk for its whole subtree. The effect is passed by value: a group
// changes it for its object and everything below, but not for siblings.
void VisitTree(GameObject& object, CanvasGroup::Effect effect, int sortingOrder,
               const std::function<void(Graphic&, const CanvasGroup::Effect&, int)>& visit) {
    if (!object.ActiveInHierarchy()) return;
    // Walked for every pointer in every frame: the components are looked at in place.
    for (const auto& component : object.Components()) {
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            group && group->IsEnabled())
            effect = group->Apply(effect);
    }
    // By index: a visitor may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(object.Components()[i].get());
        if (graphic && graphic->IsEnabled() && graphic->Rect())
            visit(*graphic, effect, sortingOrder);
    }
    // Copied: a visitor may change the tree.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        VisitTree(child->GetGameObject(), effect, sortingOrder, visit);
}

}  // namespace

void UiSystem::ForEachGraphic(const std::function<void(Graphic&, const CanvasGroup::Effect&,
                                                       int sortingOrder)>& visit) const {
    for (Canvas* canvas : RootCanvases()) {
        GameObject& root = canvas->GetGameObject();
        const Transform* parent = root.GetTransform().Parent();
        // The walk starts at the canvas's own object, so groups higher up must be gathered
        // beforehand. Starting from the parent leaves the root's own group to VisitTree.
        const CanvasGroup::Effect above =
            parent ? CanvasGroup::EffectOn(parent->GetGameObject()) : CanvasGroup::Effect{};
        VisitTree(root, above, canvas->sortingOrder, visit);
    }
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    int depth = 0;
    int lastOrder = 0;
    bool first = true;
    ForEachGraphic([&](Graphic& graphic, const CanvasGroup::Effect& effect, int sortingOrder) {
        // The depth runs on across canvases that share a sortingOrder and restarts when the order
        // changes. Three canvases of orders 0, 0 and 5 with 2, 3 and 1 graphics get depths 0 to 1,
        // 2 to 4, and 0.
        if (first || sortingOrder != lastOrder) depth = 0;
        first = false;
        lastOrder = sortingOrder;
        // Taken before the filters below, so graphics that cannot be hit still use up a depth.
        const int own = depth++;
        if (!graphic.raycastTarget || !effect.blocksRaycasts) return;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*graphic.Rect(), screenPoint))
            return;
        RaycastResult hit;
        hit.gameObject = &graphic.GetGameObject();
        hit.graphic = &graphic;
        hit.sortingOrder = sortingOrder;
        hit.depth = own;
        hit.screenPosition = screenPoint;
        hits.push_back(std::move(hit));
    });
    // Collected back to front; reversing puts the topmost hit first, which Raycast relies on.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

RaycastResult UiSystem::Raycast(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

std::vector<UiDrawItem> UiSystem::CollectDrawList() const {
    std::vector<UiDrawItem> items;
    ForEachGraphic([&](Graphic& graphic, const CanvasGroup::Effect& effect, int sortingOrder) {
        UiDrawItem item;
        item.graphic = &graphic;
        item.corners = graphic.Rect()->WorldCorners();
        item.screenRect = graphic.Rect()->WorldRect();
        item.color = graphic.color * graphic.stateTint;
        // The group fades only the alpha: a tinted alpha of 0.5 under a group alpha of 0.5 ends at
        // 0.25.
        item.color.a *= effect.alpha;
        item.sortingOrder = sortingOrder;
        items.push_back(std::move(item));
    });
    return items;
}

// ======================================================================== focus

void UiSystem::SetSelected(GameObject* object) {
    // OnDeselect and OnSelect run inside this method, so a call from one of them would start a
    // second change before the first is complete. Such a call is logged and dropped.
    if (m_selecting) {
        Log::Error("[UiSystem.SetSelected] The focus cannot move while it is moving");
        return;
    }
    GameObject* old = m_selected.Get();
    if (old == object) return;
    m_selecting = true;
    if (old) {
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    }
    // During OnDeselect m_selected still holds the old object; by the time OnSelect runs it holds
    // the new one.
    m_selected = object;
    if (object) {
        for (Selectable* s : object->GetComponents<Selectable>()) s->OnSelect();
    }
    m_selecting = false;
}

// ======================================================================== frame

const PointerEventData* UiSystem::Pointer(int pointerId) const {
    return m_pointers->Find(pointerId);
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* data = Pointer(pointerId);
    // An unknown pointer id counts as not over the UI.
    return data && data->pointerCurrentRaycast.IsValid();
}

void UiSystem::OnInputFrame(World& world, InputSystem& input) {
    // Pointers are tested against rectangles, so the layout is brought up to date first.
    Refresh();
    m_pointers->Process(world, input, *this);
    // Read after pointer dispatch, so a control pressed in this frame already receives this
    // frame's keyboard input.
    if (GameObject* selected = Selected()) {
        for (Selectable* s : selected->GetComponents<Selectable>()) {
            // Only the active and enabled state is checked here; a control that a canvas group
            // makes non-interactable is still called and has to check for itself.
            if (s->IsActiveAndEnabled()) s->OnSelectedInput(input);
        }
    }
}

void UiSystem::EndFrame(World& world) {
    m_gui.Begin(ScreenSize());
    // By index: a handler may make another one.
    const std::vector<ImmediateGuiHandler*>& handlers = ImmediateGuiHandler::All();
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        ImmediateGuiHandler* handler = handlers[i];
        // The handler interface is not itself a component, so the cast crosses over to the
        // object's Component side. The list is not tied to one world, hence the comparison below.
        auto* component = dynamic_cast<Component*>(handler);
        if (component && component->IsActiveAndEnabled() && &component->GetWorld() == &world)
            handler->OnGui(m_gui);
    }
}

}  // namespace lantern
