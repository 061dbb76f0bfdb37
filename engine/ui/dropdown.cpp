/*
 * Lets the player choose one of several options from a list that is built when opened and
 * destroyed when closed. Show creates a blocker over the whole canvas and a list with one item per
 * option. An item's click comes back through ChooseItem to the value, while a click on the blocker
 * just closes the list. Changes of value go through Set, which keeps the index within the options,
 * and RefreshShownValue copies the chosen option to the caption.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"

namespace lantern {

void DropdownOption::Bind(TypeBuilder<DropdownOption>& type) {
    type.Name("Lantern.DropdownOption");
    type.Field("text", &DropdownOption::text);
    type.Field("image", &DropdownOption::image);
}

void Dropdown::Bind(TypeBuilder<Dropdown>& type) {
    type.Name("Lantern.Dropdown");
    type.Implements<PointerClickHandler>();
    type.Field("captionText", &Dropdown::captionText);
    type.Field("captionImage", &Dropdown::captionImage);
    type.Field("options", &Dropdown::options);
    type.Field("itemHeight", &Dropdown::itemHeight);
    type.Field("value", &Dropdown::m_value, Access::Private);
    type.Field("onValueChanged", &Dropdown::onValueChanged);
    type.Operation("SetValue", &Dropdown::SetValue);
    type.Operation("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
    type.Operation("Show", &Dropdown::Show);
    type.Operation("Hide", &Dropdown::Hide);
    type.Operation("RefreshShownValue", &Dropdown::RefreshShownValue);
}

void DropdownItem::Bind(TypeBuilder<DropdownItem>& type) {
    type.Name("Lantern.DropdownItem");
    type.Implements<PointerClickHandler>();
    type.Field("owner", &DropdownItem::owner);
    type.Field("index", &DropdownItem::index);
    type.Field("isCurrent", &DropdownItem::isCurrent);
}

void DropdownBlocker::Bind(TypeBuilder<DropdownBlocker>& type) {
    type.Name("Lantern.DropdownBlocker");
    type.Implements<PointerClickHandler>();
    type.Field("owner", &DropdownBlocker::owner);
}

// ---- value ----

void Dropdown::Set(int index, bool notify) {
    // Without options no index is valid, and the clamp below would have an upper bound of -1,
    // under its lower bound, which std::clamp does not allow.
    if (options.empty()) return;
    const int limited = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    // The comparison is made after limiting: with three options and a value of 2, asking for 7
    // gives 2 again and raises no event.
    if (limited == m_value) return;
    m_value = limited;
    // The caption is updated before the event, so listeners find it in step with the new value.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(Arg{m_value});
}

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    // The value is unchanged, but what it points at may not be: after ClearOptions it is 0 with a
    // blank caption, and the first option added now shows. No event is raised.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // `options` is public and can change without the value following, so an index outside it is
    // treated as no choice: the caption is emptied and its image turned off.
    const DropdownOption* chosen = m_value >= 0 && m_value < static_cast<int>(options.size())
                                       ? &options[static_cast<std::size_t>(m_value)]
                                       : nullptr;
    if (TextGraphic* caption = captionText.Get())
        caption->text = chosen ? chosen->text : std::string();
    if (Image* image = captionImage.Get()) {
        image->sprite = chosen ? chosen->image : Sprite{};
        image->SetEnabled(image->sprite.IsSet());
    }
}

// ---- the list ----

void Dropdown::Show() {
    // A second list would overwrite the references to the first, and Hide could then no longer
    // remove it.
    if (m_list || options.empty() || !IsInteractable()) return;
    Canvas* canvas = nullptr;
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        // There is no break on purpose: the last canvas found is the outermost, so the blocker
        // spans the whole root canvas and not just a nested one.
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) canvas = c;
    }
    RectTransform* canvasRect = canvas ? canvas->Rect() : nullptr;
    RectTransform* own = GetComponent<RectTransform>();
    if (!canvasRect || !own) {
        Log::Error("[Dropdown.Show] '{0}' needs a RectTransform and a canvas above it",
                   GetGameObject().Name());
        return;
    }
    World& world = GetWorld();

    // The blocker is made before the list under the same parent. The list has to end up in front,
    // or clicks meant for its items would land on the blocker.
    RectTransform& blocker = CreateUiObject(world, "Blocker", canvasRect);
    blocker.SetAnchors({0, 0}, {1, 1});
    blocker.SetSizeDelta({0, 0});
    blocker.SetAnchoredPosition({0, 0});
    // The image is fully transparent: it gives the pointer something to hit without hiding the UI
    // behind it.
    blocker.GetGameObject().AddComponent<Image>()->color = Color::Clear();
    blocker.GetGameObject().AddComponent<DropdownBlocker>()->owner = this;
    m_blocker = &blocker.GetGameObject();

    // The list hangs from the drop-down's lower edge, or stands on its upper edge when the
    // canvas has no room below.
    const Vector2 ownSize = own->Size();
    // An item height of 0 or less means items as tall as the drop-down itself.
    const float itemSize = itemHeight > 0 ? itemHeight : ownSize.y;
    const float listHeight = itemSize * static_cast<float>(options.size());
    const auto corners = own->WorldCorners();
    // Corners 0 and 1 are the lower and upper left ones. They are brought from world space into
    // the canvas's own units, the units of the list height they are compared with.
    const Vector3 bottomLeft = canvasRect->GetTransform().InverseTransformPoint(corners[0]);
    const Vector3 topLeft = canvasRect->GetTransform().InverseTransformPoint(corners[1]);
    const lantern::Rect canvasLocal = canvasRect->Rect();
    // On a canvas reaching down to -540 with the drop-down's lower edge at -400, four items of 30
    // end at -520 and fit below. Five would end at -550, so the list goes above.
    const bool below = bottomLeft.y - listHeight >= canvasLocal.YMin();

    RectTransform& list = CreateUiObject(world, "Dropdown List", canvasRect);
    list.SetAnchors({0, 0}, {0, 0});
    // The pivot is the corner that touches the drop-down: the list's top left when it hangs below,
    // its bottom left when it stands above.
    list.SetPivot(below ? Vector2(0, 1) : Vector2(0, 0));
    list.SetSizeDelta({ownSize.x, listHeight});
    const Vector3 edge = below ? bottomLeft : topLeft;
    // Both anchors are at the canvas's lower left corner, so the position is measured from there:
    // an edge at x -100 on a canvas starting at -960 becomes 860.
    list.SetAnchoredPosition({edge.x - canvasLocal.XMin(), edge.y - canvasLocal.YMin()});
    list.GetGameObject().AddComponent<Image>();
    m_list = &list.GetGameObject();

    // Labels use the same kind of text as the caption. Without a caption the cast gives null, so
    // they are plain Text at size 14.
    const bool styled = dynamic_cast<StyledText*>(captionText.Get()) != nullptr;
    const float fontSize = captionText ? captionText->fontSize : 14.0f;
    for (std::size_t i = 0; i < options.size(); ++i) {
        RectTransform& item =
            CreateUiObject(world, "Item " + std::to_string(i) + ": " + options[i].text, &list);
        item.SetAnchors({0, 1}, {1, 1});
        item.SetPivot({0.5f, 1});
        item.SetSizeDelta({0, itemSize});
        // Items are anchored to the list's top edge and go down from it: at a height of 30, item 2
        // sits at -60.
        item.SetAnchoredPosition({0, -itemSize * static_cast<float>(i)});
        item.GetGameObject().AddComponent<Image>();
        auto* entry = item.GetGameObject().AddComponent<DropdownItem>();
        entry->owner = this;
        entry->index = static_cast<int>(i);
        entry->isCurrent = static_cast<int>(i) == m_value;

        RectTransform& label = CreateUiObject(world, "Item Label", &item);
        label.SetAnchors({0, 0}, {1, 1});
        // The label stretches with its item but stays 20 units narrower, which leaves a margin
        // beside the text.
        label.SetSizeDelta({-20, 0});
        label.SetAnchoredPosition({0, 0});
        TextGraphic* text =
            styled ? static_cast<TextGraphic*>(label.GetGameObject().AddComponent<StyledText>())
                   : static_cast<TextGraphic*>(label.GetGameObject().AddComponent<Text>());
        text->text = options[i].text;
        text->fontSize = fontSize;
        text->alignment = TextAlignment::MiddleLeft;
        text->color = Color(0.196f, 0.196f, 0.196f, 1);
        // Keeps the label from taking the click that the item beneath it should get.
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    // Inactive at once (no longer hit in this frame), destroyed at the frame's end.
    for (Ref<GameObject>* part : {&m_list, &m_blocker}) {
        // Either part may be absent, so Hide can be called with the list already closed, as
        // OnDisable may do.
        if (GameObject* object = part->Get()) {
            object->SetActive(false);
            GetWorld().Destroy(object);
        }
        // Clearing the reference now, not when the object is destroyed, lets Show open a new list
        // within the same frame.
        part->Reset();
    }
}

void Dropdown::ChooseItem(int index) {
    // Closing first means listeners of the value event run with the list already gone. The item
    // whose click led here is part of that list, but it lasts until the frame's end, so its
    // handler can still return. Select then makes the drop-down the selected control.
    Hide();
    SetValue(index);
    Select();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnSelectedInput(InputSystem& input) {
    // Submit only opens the list; while it is open, this handler does nothing.
    if (!IsExpanded() && SubmitWentDown(input)) Show();
}

// Designer data may hold an index outside the options: it is limited once, without the event.
void Dropdown::OnCreate() {
    m_value = options.empty() ? 0 : std::clamp(m_value, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list and the blocker are children of the canvas, not of the drop-down, so they would
    // stay on screen if they were not removed here.
    Hide();
    Selectable::OnDisable();
}

void DropdownItem::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // The item hangs under the canvas and not under its drop-down, so the owner is looked up at
    // each click and may be gone.
    if (Dropdown* dropdown = owner.Get()) dropdown->ChooseItem(index);
}

// Unlike the other click handlers here, this one does not look at the button: any click outside
// the list closes it and leaves the value alone.
void DropdownBlocker::OnPointerClick(PointerEventData&) {
    if (Dropdown* dropdown = owner.Get()) dropdown->Hide();
}

}  // namespace lantern
