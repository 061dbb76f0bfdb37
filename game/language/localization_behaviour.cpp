/*
 * Anchors the component to its world before it touches the phrase table, loads that table only
 * when none is loaded yet, and hands lookups to Localization.
 */
#include "game/language/localization_behaviour.h"

#include "engine/core/host_world.h"

#include "game/language/localization.h"

void LocalizationBehaviour::Bind(lantern::TypeBuilder<LocalizationBehaviour>& type) {
    type.Name("LocalizationBehaviour");
}

void LocalizationBehaviour::OnCreate() {
    lantern::HostWorld::Anchor(*this);
    if (!Localization::IsInited()) Localization::Init();
}

std::string LocalizationBehaviour::Translate(const std::string& text) {
    return Localization::Translate(text);
}
