/*
 * Decides on each update whether the centre mark is visible and whether it points at something
 * usable, then writes both answers to the images. ShouldShow collects the reasons to hide, and
 * m_shown and m_hovering keep the results for the accessors. Hovering implies shown, so the ring
 * does not appear without the dot.
 */
#include "game/ui/crosshair.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/player/fp_input.h"

void Crosshair::Bind(lantern::TypeBuilder<Crosshair>& type) {
    type.Name("Crosshair");
    type.Field("raycaster", &Crosshair::raycaster);
    type.Field("input", &Crosshair::input);
    type.Field("dot", &Crosshair::dot);
    type.Field("ring", &Crosshair::ring);
    type.Field("hiddenBy", &Crosshair::hiddenBy);
    type.Field("idleColor", &Crosshair::idleColor);
    type.Field("hoverColor", &Crosshair::hoverColor);
}

bool Crosshair::ShouldShow() const {
    const Ferrowin::Interactions::InteractionRaycaster* picking = raycaster.Get();
    const Ferrowin::PlayerControls::FP_Input* facade = input.Get();
    if (!picking || !facade || !picking->IsActiveAndEnabled()) return false;
    if (facade->UseMobileInput || facade->InventoryButton()) return false;
    // An unset entry is skipped and hides nothing. ActiveInHierarchy also counts inactive parents,
    // so a view under a closed parent does not hide the mark.
    for (const auto& view : hiddenBy) {
        if (const lantern::GameObject* object = view.Get(); object && object->ActiveInHierarchy())
            return false;
    }
    return true;
}

void Crosshair::OnUpdate() {
    m_shown = dot.Get() && ShouldShow();
    // m_shown must be tested first: it is true only when ShouldShow has found the raycaster set,
    // which makes the call through the reference valid.
    m_hovering = m_shown && raycaster->HoveredInteractable() != nullptr;
    if (lantern::Image* d = dot.Get()) {
        d->SetEnabled(m_shown);
        d->color = m_hovering ? hoverColor : idleColor;
    }
    if (lantern::Image* r = ring.Get()) {
        r->SetEnabled(m_hovering);
        r->color = hoverColor;
    }
}
