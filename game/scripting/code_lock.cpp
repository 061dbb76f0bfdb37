/*
 * Compares a typed entry with a code and fires one of two events. At start the code comes from the
 * scene or, if that is empty, from a sprite code, and a copy kept in the preferences can replace
 * it. After that the registered operations edit the entry, which lives only in the input field,
 * and CheckPassword compares it without clearing it.
 */
#include "game/scripting/code_lock.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/input_field.h"
#include "game/scripting/generate_sprite_code.h"

void CodeLock::Bind(lantern::TypeBuilder<CodeLock>& type) {
    using lantern::Access;
    type.Name("CodeLock");
    type.Field("saveName", &CodeLock::saveName, Access::Private);
    type.Field("password", &CodeLock::password, Access::Private);
    type.Field("passwordField", &CodeLock::passwordField, Access::Private);
    type.Field("GenerateCode", &CodeLock::GenerateCode, Access::Private);
    type.Field("OnCorrectPassword", &CodeLock::OnCorrectPassword, Access::Private);
    type.Field("OnIncorrectPassword", &CodeLock::OnIncorrectPassword, Access::Private);
    type.Operation("AddNumberToPassword", &CodeLock::AddNumberToPassword);
    type.Operation("DeleteLastNumber", &CodeLock::DeleteLastNumber);
    type.Operation("CheckPassword", &CodeLock::CheckPassword);
}

void CodeLock::OnStart() {
    GenerateSpriteCode* spriteCode = nullptr;
    if (password.empty()) {
        spriteCode = GenerateCode.Get();
        if (spriteCode) {
            // The number is read once, here, so the sprite code must have drawn it before this
            // component starts.
            password = std::to_string(spriteCode->PinCode);
        } else {
            lantern::Log::Error("[CodeLock.OnStart] '{0}' has neither a password nor a sprite code",
                                GetGameObject().Name());
        }
    }
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    if (!services) return;
    lantern::Preferences& prefs = services->Prefs();
    const std::string stored = prefs.GetString(PreferenceKey());
    // Say 4821 was kept and 7390 drawn: if the sprite code can show 4821, that becomes the
    // password, otherwise 7390 stays. A password set in the scene leaves `spriteCode` null, and a
    // differing kept code then replaces it directly.
    if (!stored.empty() && !saveName.empty() && stored != password) {
        // The sprite code drew a new number at this load: it shows the kept code instead, so
        // that the wall and the lock agree. A kept code it cannot show gives way to the new one.
        if (!spriteCode || spriteCode->ShowCode(stored)) {
            password = stored;
        } else {
            lantern::Log::Error(
                "[CodeLock.OnStart] '{0}': the kept code does not fit the sprite code; "
                "the sprite code's new number is the code",
                GetGameObject().Name());
        }
    }
    // Stores whichever code won above, so the next start finds the one last in force.
    prefs.SetString(PreferenceKey(), password);
}

void CodeLock::AddNumberToPassword(std::string number) {
    lantern::InputField* field = passwordField.Get();
    if (!field) return;
    // Lengths in characters: the field counts code points.
    const std::string& entry = field->Text();
    std::size_t length = 0;
    // Counts every byte that is not a UTF-8 continuation byte: "1é" is three bytes but two
    // characters.
    for (unsigned char c : entry) length += (c & 0xC0) != 0x80;
    // A negative limit is raised to 0 first, as the cast would otherwise turn it into a huge one.
    if (length < static_cast<std::size_t>(std::max(field->CharacterLimit(), 0))) {
        field->SetText(entry + number);
    }
}

void CodeLock::DeleteLastNumber() {
    lantern::InputField* field = passwordField.Get();
    if (!field || field->Text().empty()) return;
    std::string entry = field->Text();
    // Drop one whole character (its continuation bytes with it).
    std::size_t cut = entry.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(entry[cut]) & 0xC0) == 0x80) --cut;
    // For "1é" (31 C3 A9) the cut starts at 2, steps back over A9 to C3 at 1, and "1" remains.
    entry.erase(cut);
    field->SetText(entry);
}

void CodeLock::CheckPassword() {
    const lantern::InputField* field = passwordField.Get();
    const std::string entry = field ? field->Text() : std::string();
    // The comparison is by text, not by number, so "042" does not match "42".
    if (entry == password) {
        OnCorrectPassword.Invoke();
    } else {
        lantern::Log::Info("[CodeLock.CheckPassword] '{0}': wrong code \"{1}\"",
                           GetGameObject().Name(), entry);
        OnIncorrectPassword.Invoke();
    }
}
