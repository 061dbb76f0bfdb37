#include "engine/ui/register_ui.h"

#include "engine/core/type_of.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pointer_event_dispatcher.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_graphic.h"

namespace lantern {

void RegisterEngineUi() {
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    // Rectangles, canvases and groups.
    registry.AddToLibrary(lib, TypeOf<RectTransform>());
    registry.AddToLibrary(lib, TypeOf<CanvasScaleMode>());
    registry.AddToLibrary(lib, TypeOf<Canvas>());
    registry.AddToLibrary(lib, TypeOf<CanvasGroup>());
    registry.AddToLibrary(lib, TypeOf<LayoutElement>());
    // Graphics.
    registry.AddToLibrary(lib, TypeOf<Sprite>());
    registry.AddToLibrary(lib, TypeOf<Graphic>());
    registry.AddToLibrary(lib, TypeOf<ImageType>());
    registry.AddToLibrary(lib, TypeOf<FillMethod>());
    registry.AddToLibrary(lib, TypeOf<Image>());
    registry.AddToLibrary(lib, TypeOf<TextAlignment>());
    registry.AddToLibrary(lib, TypeOf<FontStyle>());
    registry.AddToLibrary(lib, TypeOf<TextGraphic>());
    registry.AddToLibrary(lib, TypeOf<Text>());
    registry.AddToLibrary(lib, TypeOf<StyledText>());
    // Pointer notifications.
    registry.AddToLibrary(lib, TypeOf<PointerEnterHandler>());
    registry.AddToLibrary(lib, TypeOf<PointerExitHandler>());
    registry.AddToLibrary(lib, TypeOf<PointerDownHandler>());
    registry.AddToLibrary(lib, TypeOf<PointerUpHandler>());
    registry.AddToLibrary(lib, TypeOf<PointerClickHandler>());
    registry.AddToLibrary(lib, TypeOf<InitializePotentialDragHandler>());
    registry.AddToLibrary(lib, TypeOf<BeginDragHandler>());
    registry.AddToLibrary(lib, TypeOf<DragHandler>());
    registry.AddToLibrary(lib, TypeOf<EndDragHandler>());
    registry.AddToLibrary(lib, TypeOf<DropHandler>());
    registry.AddToLibrary(lib, TypeOf<PointerEventKind>());
    registry.AddToLibrary(lib, TypeOf<PointerTrigger>());
    registry.AddToLibrary(lib, TypeOf<PointerEventDispatcher>());
    // Controls.
    registry.AddToLibrary(lib, TypeOf<ColorBlock>());
    registry.AddToLibrary(lib, TypeOf<SelectableTransition>());
    registry.AddToLibrary(lib, TypeOf<Selectable>());
    registry.AddToLibrary(lib, TypeOf<Button>());
    registry.AddToLibrary(lib, TypeOf<SliderDirection>());
    registry.AddToLibrary(lib, TypeOf<Slider>());
    registry.AddToLibrary(lib, TypeOf<DropdownOption>());
    registry.AddToLibrary(lib, TypeOf<Dropdown>());
    registry.AddToLibrary(lib, TypeOf<DropdownItem>());
    registry.AddToLibrary(lib, TypeOf<DropdownBlocker>());
    registry.AddToLibrary(lib, TypeOf<InputField>());
    // Immediate mode.
    registry.AddToLibrary(lib, TypeOf<ImmediateGuiHandler>());
}

}  // namespace lantern
