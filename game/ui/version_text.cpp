/*
 * Copies the application's version into a label component on the same object. A StyledText is
 * preferred over a Text, and with neither present nothing is written.
 */
#include "game/ui/version_text.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/runtime/application.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"

void VersionText::Bind(lantern::TypeBuilder<VersionText>& type) { type.Name("VersionText"); }

void VersionText::OnStart() {
    const std::string version(lantern::Application::Version());
    if (auto* styled = GetComponent<lantern::StyledText>()) {
        styled->text = version;
    } else if (auto* basic = GetComponent<lantern::Text>()) {
        basic->text = version;
    }
}
