/*
 * Copies the shown number into the save just before saving and hands it back to the sprite code
 * after loading. Without a sprite code the stored value stays as it is.
 */
#include "game/scripting/saved_sprite_code.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "game/scripting/generate_sprite_code.h"

void SavedSpriteCode::Bind(lantern::TypeBuilder<SavedSpriteCode>& type) {
    type.Name("SavedSpriteCode");
    type.Field("spriteCode", &SavedSpriteCode::spriteCode);
    type.Field("code", &SavedSpriteCode::code);
}

void SavedSpriteCode::SubscribeForSaving(Ferrowin::SavingSystem::ISaveSystem& saveSystem) {
    code.OnBeforeDataSaved.Add([this] {
        if (const GenerateSpriteCode* sprites = spriteCode.Get()) code.Value = sprites->PinCode;
    });
    SaveableComponent::SubscribeForSaving(saveSystem);
}

void SavedSpriteCode::OnObjectLoaded() {
    GenerateSpriteCode* sprites = spriteCode.Get();
    // Zero or less counts as no number, so the sprite code keeps its own.
    if (!sprites || !code.IsLoaded || code.Value <= 0) return;
    // ShowCode takes text, so 407 goes in as "407".
    if (!sprites->ShowCode(std::to_string(code.Value))) {
        lantern::Log::Error(
            "[SavedSpriteCode.OnObjectLoaded] '{0}': the saved code {1} does not fit its sprite code",
            GetGameObject().Name(), code.Value);
    }
}
