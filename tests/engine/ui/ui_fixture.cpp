#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/register_core.h"
#include "engine/input/register_input.h"
#include "engine/ui/register_ui.h"

namespace lantern::test {

std::vector<std::string>& Received() {
    static std::vector<std::string> received;
    return received;
}

void PointerRecorder::Bind(TypeBuilder<PointerRecorder>& type) {
    type.Name("Test.PointerRecorder");
    type.Implements<PointerEnterHandler>();
    type.Implements<PointerExitHandler>();
    type.Implements<PointerDownHandler>();
    type.Implements<PointerUpHandler>();
    type.Implements<PointerClickHandler>();
    type.Implements<BeginDragHandler>();
    type.Implements<DragHandler>();
    type.Implements<EndDragHandler>();
    type.Implements<DropHandler>();
}

void PointerRecorder::Record(const char* kind, const PointerEventData& e) {
    Received().push_back(GetGameObject().Name() + "." + kind + "(" + std::to_string(e.pointerId) +
                         ")");
}

UiTest::UiTest() {
    RegisterEngineCore();
    RegisterEngineInput();
    RegisterEngineUi();
    Received().clear();
    world.SetBuildList({"Main"});
    world.SetSceneSource([](World&, Scene&) { return true; });
    world.LoadSceneNow("Main");
    input = world.AddSystem(std::make_unique<InputSystem>());
    input->SetScreenSize({800, 600});
    ui = world.AddSystem(std::make_unique<UiSystem>(world));

    GameObject& root = world.CreateObject("Canvas");
    canvasRect = root.AddComponent<RectTransform>();
    canvas = root.AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    ui->Refresh();
}

RectTransform& UiTest::MakeImage(const std::string& name, Vector2 position, Vector2 size,
                                 RectTransform* parent) {
    RectTransform& rect = CreateUiObject(world, name, parent ? parent : canvasRect);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    rect.GetGameObject().AddComponent<Image>();
    return rect;
}

RectTransform& UiTest::MakeRecorded(const std::string& name, Vector2 position, Vector2 size,
                                    RectTransform* parent) {
    RectTransform& rect = MakeImage(name, position, size, parent);
    rect.GetGameObject().AddComponent<PointerRecorder>();
    return rect;
}

void UiTest::Frame(std::initializer_list<InputEvent> events) {
    for (const auto& e : events) input->Push(e);
    world.Step(0.1f);
}

void UiTest::ClickAt(Vector2 position) {
    MouseTo(position);
    MouseDown();
    MouseUp();
}

std::vector<std::string> UiTest::TakeReceived() {
    std::vector<std::string> out;
    out.swap(Received());
    return out;
}

}  // namespace lantern::test
