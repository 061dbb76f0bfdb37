/*
 * Selects primaryButton whenever the component is enabled, and does nothing while the reference is
 * unset.
 */
#include "game/ui/button_select.h"

#include "engine/ui/button.h"

void ButtonSelect::Bind(lantern::TypeBuilder<ButtonSelect>& type) {
    type.Name("ButtonSelect");
    type.Field("primaryButton", &ButtonSelect::primaryButton);
}

void ButtonSelect::OnEnable() {
    if (lantern::Button* button = primaryButton.Get()) button->Select();
}
