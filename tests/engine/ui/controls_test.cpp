// The controls: buttons, sliders, drop-downs, text input fields, the input focus, and the
// small data components (image fill, layout sizes, the immediate-mode pass).

#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/slider.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Controls = UiTest;

/// Every argument an inspector event is raised with, as text.
template <typename T>
std::vector<T>& Listen(InspectorEvent& event, std::vector<T>& into) {
    event.AddListener([&into](const Arg& a) {
        if (auto* v = std::get_if<T>(&a)) into.push_back(*v);
    });
    return into;
}

TEST_F(Controls, ASliderRaisesItsChangeEventOnANewValueAndNotOnTheSameValue) {
    RectTransform& rect = MakeImage("Volume", {100, 100}, {200, 20});
    auto* slider = rect.GetGameObject().AddComponent<Slider>();
    std::vector<float> changes;
    Listen(slider->onValueChanged, changes);
    slider->SetValue(0.7f);
    slider->SetValue(0.7f);
    slider->SetValue(3);  // limited to the range's 1
    slider->SetValue(1);
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_THAT(changes, ElementsAre(0.7f, 1.0f));
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);  // 0.2 rounds to 0: a change
    slider->SetValue(4.4f);
    slider->SetValue(3.6f);  // rounds to 4 again: no change
    EXPECT_THAT(changes, ElementsAre(0.7f, 1.0f, 0.0f, 4.0f));
}

TEST_F(Controls, ASliderFollowsThePointerAlongItsSpanAndMovesItsFill) {
    RectTransform& rect = MakeImage("Slider", {100, 100}, {200, 20});
    auto* slider = rect.GetGameObject().AddComponent<Slider>();
    RectTransform& area = CreateUiObject(world, "Fill Area", &rect);
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    RectTransform& fill = CreateUiObject(world, "Fill", &area);
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    slider->fillRect = &fill;
    slider->SetMinValue(0);
    slider->SetMaxValue(4);
    std::vector<float> changes;
    Listen(slider->onValueChanged, changes);

    MouseTo({150, 110});  // a quarter of the way along
    MouseDown();
    Frame({InputEvent::MousePosition({152, 110})});  // a drag starts at once: no threshold
    Frame({InputEvent::MousePosition({350, 110})});  // past the end
    MouseUp();
    EXPECT_THAT(changes, ElementsAre(1.0f, 1.04f, 4.0f));
    EXPECT_EQ(fill.AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(fill.WorldRect(), Rect(100, 100, 200, 20));
    slider->SetValue(2);
    EXPECT_EQ(fill.WorldRect(), Rect(100, 100, 100, 20));

    slider->interactable = false;
    ClickAt({120, 110});
    EXPECT_FLOAT_EQ(slider->Value(), 2);
}

TEST_F(Controls, AButtonClicksOnlyWhileItAndItsGroupsAreInteractable) {
    RectTransform& rect = MakeImage("Play", {100, 100}, {100, 50});
    auto* button = rect.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ClickAt({150, 120});
    button->interactable = false;
    ClickAt({150, 120});
    button->interactable = true;
    auto* group = rect.GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    ClickAt({150, 120});
    group->interactable = true;
    ClickAt({150, 120});
    MouseDown();
    MouseTo({600, 500});  // released off the button: no click
    MouseUp();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, TheFocusGoesToThePressedControlAndSubmitPressesTheFocusedButton) {
    auto* play = MakeImage("Play", {100, 100}, {100, 50}).GetGameObject().AddComponent<Button>();
    auto* quit = MakeImage("Quit", {100, 300}, {100, 50}).GetGameObject().AddComponent<Button>();
    int plays = 0;
    play->onClick.AddListener([&] { ++plays; });
    quit->Select();
    EXPECT_EQ(ui->Selected(), &quit->GetGameObject());
    ClickAt({150, 120});
    EXPECT_EQ(ui->Selected(), &play->GetGameObject());
    Frame({InputEvent::KeyDown(Key::Return)});
    EXPECT_EQ(plays, 2);  // the click and the Submit
    ClickAt({600, 500});  // empty space drops the focus
    EXPECT_EQ(ui->Selected(), nullptr);
}

TEST_F(Controls, ADropdownOpensAListWhoseItemsChooseAndItRaisesOnlyOnANewIndex) {
    RectTransform& rect = MakeImage("Difficulty", {100, 400}, {200, 40});
    auto* dropdown = rect.GetGameObject().AddComponent<Dropdown>();
    RectTransform& label = CreateUiObject(world, "Label", &rect);
    auto* caption = label.GetGameObject().AddComponent<StyledText>();
    dropdown->captionText = caption;
    dropdown->AddOptions({"Easy", "Medium", "Hard"});
    std::vector<int> changes;
    Listen(dropdown->onValueChanged, changes);
    EXPECT_EQ(caption->text, "Easy");

    ClickAt({200, 420});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->List()->GetTransform().ChildCount(), 3u);
    // The list hangs below: items of the drop-down's height from y 400 down.
    auto* hard =
        dropdown->List()->GetTransform().GetChild(2)->GetGameObject().GetComponent<RectTransform>();
    EXPECT_EQ(hard->WorldRect(), Rect(100, 280, 200, 40));
    EXPECT_EQ(hard->GetTransform().GetChild(0)->GetGameObject().GetComponent<StyledText>()->text,
              "Hard");
    ClickAt({200, 300});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "Hard");

    ClickAt({200, 420});
    ClickAt({200, 300});  // Hard again: no change
    ClickAt({200, 420});
    ClickAt({700, 50});  // outside the list: it closes, nothing chosen
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetValue(1);
    dropdown->SetValue(7);  // limited to 2
    EXPECT_THAT(changes, ElementsAre(2, 1, 2));
}

TEST_F(Controls, AnInputFieldTakesTypingUpToItsLimitWhileFocused) {
    RectTransform& rect = MakeImage("Code", {100, 100}, {200, 40});
    auto* field = rect.GetGameObject().AddComponent<InputField>();
    RectTransform& label = CreateUiObject(world, "Text", &rect);
    auto* shown = label.GetGameObject().AddComponent<Text>();
    RectTransform& hintRect = CreateUiObject(world, "Placeholder", &rect);
    auto* hint = hintRect.GetGameObject().AddComponent<Text>();
    field->textComponent = shown;
    field->placeholder = hint;
    field->SetCharacterLimit(4);
    std::vector<std::string> changes, ends;
    Listen(field->onValueChanged, changes);
    Listen(field->onEndEdit, ends);

    Frame({InputEvent::Typed("12")});  // not focused yet
    ClickAt({150, 120});
    ASSERT_TRUE(field->IsFocused());
    Frame({InputEvent::Typed("12"), InputEvent::Typed("3")});
    Frame({InputEvent::KeyDown(Key::Backspace), InputEvent::KeyUp(Key::Backspace),
           InputEvent::Typed("789")});
    EXPECT_EQ(field->Text(), "1278");
    EXPECT_EQ(shown->text, "1278");
    EXPECT_FALSE(hint->IsEnabled());
    Frame({InputEvent::KeyDown(Key::Return)});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(changes, ElementsAre("12", "123", "12", "1278"));
    EXPECT_THAT(ends, ElementsAre("1278"));

    field->SetText("Привет");  // four characters of two bytes each kept
    EXPECT_EQ(field->Text(), "Прив");
    field->SetText("");
    EXPECT_TRUE(hint->IsEnabled());
}

TEST_F(Controls, EscapeRestoresTheTextAFieldHadWhenItGotTheFocus) {
    auto* field =
        MakeImage("Name", {100, 100}, {200, 40}).GetGameObject().AddComponent<InputField>();
    field->SetText("Ann");
    field->Select();
    Frame({InputEvent::Typed("ie")});
    EXPECT_EQ(field->Text(), "Annie");
    Frame({InputEvent::KeyDown(Key::Escape)});
    EXPECT_EQ(field->Text(), "Ann");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(Controls, AnImagesFillStaysWithinZeroAndOne) {
    auto* image = MakeImage("Bar", {0, 0}, {10, 10}).GetGameObject().GetComponent<Image>();
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {2, 1}, {-1, 0}, {std::nanf(""), 0}}) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->FillAmount(), out) << in;
    }
}

TEST_F(Controls, ALayoutElementsPreferredSizeOutranksTheImagesOwn) {
    GameObject& box = MakeImage("Box", {0, 0}, {300, 100}).GetGameObject();
    auto* image = box.GetComponent<Image>();
    image->sprite.texture = "textures/wide.png";
    image->sprite.rect = {0, 0, 64, 32};
    EXPECT_EQ(LayoutElement::PreferredWidthOf(box), 64);
    auto* layout = box.AddComponent<LayoutElement>();
    EXPECT_EQ(LayoutElement::PreferredWidthOf(box), 64);  // -1: not set
    layout->preferredWidth = 200;
    EXPECT_EQ(LayoutElement::PreferredWidthOf(box), 200);
    EXPECT_EQ(LayoutElement::PreferredHeightOf(box), 32);
}

class FpsLabel : public Component, public ImmediateGuiHandler {
public:
    void OnGui(ImmediateGui& gui) override {
        const int h = static_cast<int>(gui.ScreenSize().y);
        gui.Label({0, 0, gui.ScreenSize().x, float(2 * h / 100)}, "FPS 60",
                  {TextAlignment::UpperLeft, 2 * h / 120, Color::Grey()});
    }
};

TEST_F(Controls, TheImmediatePassCollectsLabelsOfEnabledHandlersEachFrame) {
    GameObject& object = world.CreateObject("Fps");
    auto* label = object.AddComponent<FpsLabel>();
    Frame();
    ASSERT_EQ(ui->Gui().Labels().size(), 1u);
    EXPECT_EQ(ui->Gui().Labels()[0].text, "FPS 60");
    EXPECT_EQ(ui->Gui().Labels()[0].style.fontSize, 10);
    EXPECT_EQ(ui->Gui().Labels()[0].rect, Rect(0, 0, 800, 12));
    label->SetEnabled(false);
    Frame();
    EXPECT_THAT(ui->Gui().Labels(), IsEmpty());
}

}  // namespace
}  // namespace lantern::test
