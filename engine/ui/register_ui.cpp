/*
 * Hands the UI module's types to the shared type registry in one call, under the library name
 * "Lantern". Enums, plain structs, handler interfaces and components all travel in the same
 * template argument list, so a type left out of the list is not registered by this call, even if
 * it has a Bind function of its own.
 */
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

// The handler interfaces stand before Selectable, Selectable before Slider, and TextGraphic before
// Text and StyledText, so these bases precede the classes built on them. Keep that order when
// adding a type.
void RegisterEngineUi() {
    TypeRegistry::Instance()
        .AddTypes<
            // Rectangles, canvases and groups.
            RectTransform, CanvasScaleMode, Canvas, CanvasGroup, LayoutElement,
            // Graphics.
            Sprite, Graphic, ImageType, FillMethod, Image, TextAlignment, FontStyle, TextGraphic,
            Text, StyledText,
            // Pointer notifications.
            PointerEnterHandler, PointerExitHandler, PointerDownHandler, PointerUpHandler,
            PointerClickHandler, InitializePotentialDragHandler, BeginDragHandler, DragHandler,
            EndDragHandler, DropHandler, PointerEventKind, PointerTrigger, PointerEventDispatcher,
            // Controls.
            ColorBlock, SelectableTransition, Selectable, Button, SliderDirection, Slider,
            DropdownOption, Dropdown, DropdownItem, DropdownBlocker, InputField,
            // Immediate mode.
            ImmediateGuiHandler>("Lantern");
}

}  // namespace lantern
