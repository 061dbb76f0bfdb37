/*
 * Builds the world that the UI tests share and turns mouse input and log lines into short helpers.
 * The constructor registers the component types, loads an empty scene, adds the input and UI
 * systems and lays out one root canvas. Tests then create objects under that canvas, push events
 * through Frame, which steps the world, and read the resulting notifications back with
 * TakeReceived.
 */
#include "ui_fixture.h"

#include <regex>

#include "engine/core/game_object.h"
#include "engine/core/register_core.h"
#include "engine/demo/pointer_event_log.h"
#include "engine/demo/register_demo.h"
#include "engine/input/register_input.h"
#include "engine/ui/register_ui.h"

namespace lantern::test {

UiTest::UiTest() {
    RegisterEngineCore();
    RegisterEngineInput();
    RegisterEngineUi();
    RegisterEngineDemo();  // the pointer event log
    world.SetBuildList({"Main"});
    // Reports success without creating anything, so Main loads as an empty scene and needs no
    // files.
    world.SetSceneSource([](World&, Scene&) { return true; });
    world.LoadSceneNow("Main");
    // The world owns both systems; the fixture keeps plain pointers to them.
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
    // With anchors and pivot at zero, the anchored position is simply the corner's offset from the
    // parent's corner.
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
    rect.GetGameObject().AddComponent<PointerEventLog>()->logDrag = true;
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
    // "[PointerEventLog] Slot1: PointerDown id -1 at (400, 300)"
    static const std::regex kLine(R"(^\[PointerEventLog\] (.*): (\w+) id (-?\d+) at \()");
    std::vector<std::string> out;
    for (const LogCapture::Line& line : log.Lines()) {
        std::smatch m;
        // Lines in another form are skipped. The example above becomes "Slot1.PointerDown(-1)".
        if (std::regex_search(line.text, m, kLine)) {
            out.push_back(m[1].str() + "." + m[2].str() + "(" + m[3].str() + ")");
        }
    }
    log.Clear();
    return out;
}

}  // namespace lantern::test
