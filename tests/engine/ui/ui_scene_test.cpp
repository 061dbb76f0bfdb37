// UI from scene files: the registered names and fields designers write, sprites read from
// image files, and inspector events wiring controls together.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/demo/register_demo.h"
#include "engine/input/input_system.h"
#include "engine/input/register_input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/slider.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace lantern {
namespace {

using ::testing::HasSubstr;

// A width x height 24-bit BMP, which the image reader knows as well as PNG.
void WriteBmp(const std::filesystem::path& file, int width, int height) {
    // Each BMP row is padded to a multiple of 4 bytes: 6 pixels take 18 bytes and are stored in
    // 20.
    const int row = (width * 3 + 3) / 4 * 4;
    // The two headers take 14 + 40 = 54 bytes, so a 6 x 3 image makes a file of 54 + 3 * 20 = 114
    // bytes.
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
    // Zero fill supplies black pixels, the row padding and the header fields not set below, among
    // them the compression field, where 0 means uncompressed.
    std::vector<unsigned char> bytes(size, 0);
    // BMP numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    // Where the pixels start, right after both headers. The next field is the size of the second
    // header alone.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;   // planes
    bytes[28] = 24;  // bits per pixel
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
}

// Loads scenes through the real resource system from a temporary project folder. A test writes
// scenes/Menu.json first and then calls LoadSceneNow("Menu").
class UiSceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name components by their registered names, so registration has to come
        // before a scene is loaded.
        RegisterEngineCore();
        RegisterEngineInput();
        RegisterEngineUi();
        RegisterEngineDemo();  // the pointer event log
        // The project file and the texture are written before Resources is created and installed
        // on the folder.
        Write("project.json", R"({"scenes": ["Menu"], "layers": {"0": "Default", "5": "UI"}})");
        WriteBmp(dir / "textures" / "key.bmp", 6, 3);
        resources = world.AddSystem(std::make_unique<Resources>(world, dir.Path()));
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs on a
        // project that failed to install.
        ASSERT_TRUE(resources->Install());
        input = world.AddSystem(std::make_unique<InputSystem>());
        input->SetScreenSize({800, 600});
        world.AddSystem(std::make_unique<UiSystem>(world));
    }

    void Write(const std::string& relative, const std::string& text) {
        auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Returns the first component of this type whose object has the name, or null when there is
    // none. Names should be unique per component type within a scene, or the result depends on the
    // search order.
    template <typename T>
    T* Find(const std::string& name) {
        for (auto* c : world.FindObjectsOfType<T>(true)) {
            if (c->GetGameObject().Name() == name) return c;
        }
        return nullptr;
    }

    // Declared before the world, so it is destroyed after it and the folder outlives the systems
    // that read from it.
    test::TempDir dir;
    World world;
    Resources* resources = nullptr;
    InputSystem* input = nullptr;
};

TEST_F(UiSceneFiles, AMenuFromAFileIsLaidOutWiredAndClickable) {
    // The scene mixes full type names such as Lantern.Canvas with short ones such as Image. The
    // slider's event targets "label", which appears further down in the file, so targets must be
    // resolved after all objects are known.
    Write("scenes/Menu.json", R"({"objects": [
      {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [
        {"type": "Lantern.RectTransform"},
        {"type": "Lantern.Canvas", "scaleMode": "ConstantPixelSize"}],
       "children": [
        {"name": "Icon", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [10, 10], "sizeDelta": [60, 30]},
          {"type": "Image", "sprite": "textures/key.bmp", "color": [1, 1, 1, 0.5], "raycastTarget": false}]},
        {"name": "Atlas", "components": [
          {"type": "RectTransform"},
          {"type": "Image", "sprite": {"texture": "textures/key.bmp", "rect": [2, 0, 4, 2]}, "imageType": "Filled",
           "fillAmount": 0.5}]},
        {"id": "volume", "name": "Volume", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 20]},
          {"type": "Image"},
          {"type": "Slider", "maxValue": 1, "value": 2,
           "onValueChanged": [{"target": "label", "component": "Lantern.StyledText", "call": "SetText", "arg": "moved"}]}]},
        {"id": "play", "name": "Play", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [100, 40]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "volume", "component": "Lantern.Slider", "call": "SetValue", "arg": 0.25}]}],
         "children": [
          {"id": "label", "name": "Label", "components": [
            {"type": "RectTransform"},
            {"type": "StyledText", "text": "Play", "alignment": "MiddleCenter", "fontSize": 24}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "hint"}]}
       ]}
    ]})");
    ASSERT_TRUE(world.LoadSceneNow("Menu"));

    Image* icon = Find<Image>("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite.texture, "textures/key.bmp");
    // The sprite was given as a bare path, so its rectangle covers the 6 x 3 image written in
    // SetUp. Atlas below names its own part of the same file.
    EXPECT_EQ(icon->sprite.rect, Rect(0, 0, 6, 3));  // the whole image
    EXPECT_EQ(icon->Rect()->WorldRect(), Rect(10, 10, 60, 30));
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.5f);
    Image* atlas = Find<Image>("Atlas");
    EXPECT_EQ(atlas->sprite.rect, Rect(2, 0, 4, 2));
    EXPECT_EQ(atlas->imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(atlas->FillAmount(), 0.5f);

    Slider* volume = Find<Slider>("Volume");
    StyledText* label = Find<StyledText>("Label");
    EXPECT_FLOAT_EQ(volume->Value(), 1);  // limited to the range, without the event
    // The slider's event would have set this text to "moved", so the original text shows that
    // limiting 2 to 1 while loading raised no event.
    EXPECT_EQ(label->text, "Play");
    EXPECT_EQ(label->alignment, TextAlignment::MiddleCenter);

    // Both kinds of label under the canvas, the inactive one included.
    GameObject& root = *world.Find("Canvas");
    // The StyledText is Label and the Text is Hidden, so neither type is counted as the other.
    // Hidden is inactive, which is why the last search finds nothing.
    EXPECT_EQ(root.GetComponentsInChildren<StyledText>(true).size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Text>(true).size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Text>(false).size(), 0u);

    // Play is anchored at the centre of the 800 x 600 screen and moved down by 100, which gives
    // (400, 300 - 100).
    input->Push(InputEvent::MousePosition({400, 200}));  // the middle of Play
    input->Push(InputEvent::KeyDown(Key::Mouse0));
    // Press and release are given to separate frames, as in a real click.
    world.Step(0.1f);
    input->Push(InputEvent::KeyUp(Key::Mouse0));
    world.Step(0.1f);
    // One click runs through both events: the button calls SetValue(0.25) on the slider, its value
    // changes from 1, and its own event then sets the label's text.
    EXPECT_FLOAT_EQ(volume->Value(), 0.25f);
    EXPECT_EQ(label->text, "moved");
}

// The slots are 80 wide and centred at x = 300 and x = 500, so they cover 260 to 340 and 460 to
// 540 with a gap between them.
TEST_F(UiSceneFiles, AScriptedDragBetweenTwoImagesShowsInTheLog) {
    Write("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleMode": "ConstantPixelSize"}],
       "children": [
        {"name": "Slot1", "components": [
          {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [80, 80]},
          {"type": "Image"}, {"type": "PointerEventLog"}]},
        {"name": "Slot2", "components": [
          {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [80, 80]},
          {"type": "Image"}, {"type": "PointerEventLog"}]}]}
    ]})");
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    std::string error;
    // Each line gives the time in seconds, the action, the pointer id and the screen position.
    auto script = ScriptedInput::Parse(R"(
0.1 pointer down -1 300 300
0.2 pointer move -1 320 300
0.3 pointer move -1 500 300
0.4 pointer up -1 500 300
)",
                                       "drag.txt", error);
    ASSERT_TRUE(script) << error;
    input->AddSource(std::move(script));
    // Capturing starts after the scene has loaded, so the exact list below holds only what the
    // drag logs.
    test::LogCapture log;
    // Five steps of 0.1 reach 0.5 seconds, one step past the last scripted event at 0.4.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    // The move to 320 stays inside Slot1 and starts the drag. At 500 the pointer leaves Slot1
    // before it enters Slot2. On release, PointerUp and EndDrag go to Slot1, where the press
    // began, and Drop goes to Slot2 under the pointer, between those two.
    EXPECT_THAT(log.Infos(),
                ::testing::ElementsAre("[PointerEventLog] Slot1: PointerEnter id -1 at (300, 300)",
                                       "[PointerEventLog] Slot1: PointerDown id -1 at (300, 300)",
                                       "[PointerEventLog] Slot1: BeginDrag id -1 at (320, 300)",
                                       "[PointerEventLog] Slot1: PointerExit id -1 at (500, 300)",
                                       "[PointerEventLog] Slot2: PointerEnter id -1 at (500, 300)",
                                       "[PointerEventLog] Slot1: PointerUp id -1 at (500, 300)",
                                       "[PointerEventLog] Slot2: Drop id -1 at (500, 300)",
                                       "[PointerEventLog] Slot1: EndDrag id -1 at (500, 300)"));
}

// One scene holds two separate mistakes, an image file that does not exist and a field name that
// Slider does not have. Both must be reported in a single load, so loading cannot stop at the
// first.
TEST_F(UiSceneFiles, BadUiDataIsReportedWithObjectComponentAndField) {
    Write("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Broken", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "textures/none.png"}]},
        {"name": "Odd", "components": [{"type": "RectTransform"}, {"type": "Slider", "minVal": 1}]}]}
    ]})");
    test::LogCapture log;
    // The load as a whole fails, even though the rest of the scene is well formed.
    EXPECT_FALSE(world.LoadSceneNow("Menu"));
    const auto errors = log.Errors();
    // Fatal, because the lines below index the list. More than two errors are accepted, but these
    // two must come first, in file order.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("Broken"));
    EXPECT_THAT(errors[0], HasSubstr("sprite"));
    EXPECT_THAT(errors[0], HasSubstr("cannot read the image"));
    EXPECT_THAT(errors[1], HasSubstr("Odd"));
    EXPECT_THAT(errors[1], HasSubstr("minVal"));
}

}  // namespace
}  // namespace lantern
