#pragma once
// Drop-downs: a list of options with one chosen (`Value()`), shown in a caption. Clicking the
// drop-down (or Submit while it has the focus) opens its list: UI objects made for the moment
// as the last children of the root canvas (drawn over the rest), a full-canvas "Blocker" that
// closes the list when clicked, and a "Dropdown List" below the drop-down (above it when there
// is no room below) with one item per option. Clicking an item chooses it and closes the list.
// `onValueChanged` (with the new index) is raised only when the index changes.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"

namespace lantern {

class GameObject;
class Image;
class TextGraphic;

/// One option: its text and an optional picture.
struct DropdownOption {
    LANTERN_STRUCT(DropdownOption, void)
    std::string text;
    Sprite image;
};

class Dropdown final : public Selectable, public PointerClickHandler {
    LANTERN_CLASS(Dropdown, Selectable)
public:
    /// Shows the chosen option's text (either kind of label).
    Ref<TextGraphic> captionText;
    /// Shows the chosen option's picture.
    Ref<Image> captionImage;
    std::vector<DropdownOption> options;
    /// Height of one item of the open list in canvas units; 0: the drop-down's own height.
    float itemHeight = 0;
    /// Raised with the new index (an int argument) when it changes.
    InspectorEvent onValueChanged;

    /// The chosen index (0 with no options).
    int Value() const { return m_value; }
    /// Chooses an option (the index is limited to the options); raises onValueChanged if the
    /// index changes. Nothing happens without options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Appends options with these texts.
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// Writes the chosen option into the caption.
    void RefreshShownValue();

    /// Opens the list (needs options, interactable, and a canvas above).
    void Show();
    /// Closes the list.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }
    /// The open list's object ("Dropdown List", its children the items), or null.
    GameObject* List() const { return m_list.Get(); }

    /// An item of the open list was clicked.
    void ChooseItem(int index);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelectedInput(InputSystem& input) override;
    void OnCreate() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);

    int m_value = 0;
    Ref<GameObject> m_list;
    Ref<GameObject> m_blocker;
};

/// One item of an open drop-down list; clicking it chooses its option.
class DropdownItem final : public Component, public PointerClickHandler {
    LANTERN_CLASS(DropdownItem, Component)
public:
    Ref<Dropdown> owner;
    int index = 0;
    /// Whether it is the chosen option.
    bool isCurrent = false;

    void OnPointerClick(PointerEventData& eventData) override;
};

/// The full-canvas area behind an open drop-down list; clicking it closes the list.
class DropdownBlocker final : public Component, public PointerClickHandler {
    LANTERN_CLASS(DropdownBlocker, Component)
public:
    Ref<Dropdown> owner;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace lantern
