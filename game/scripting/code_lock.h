#pragma once
// A keypad code lock: digits typed into a text input field, checked against a code that the
// designer sets or a sprite code supplies, kept in the preferences store across runs.

#include <string>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class InputField;
}
class GenerateSpriteCode;

/// At its first frame the code is fixed: `password`, or when that is empty the sprite code's
/// number; then, when `saveName` is set and the preferences hold a non-empty string under
/// `saveName` + "_password", that string. The code is then written under that key (also when
/// `saveName` is empty, under "_password" alone, never read back).
///
/// The entry is the input field's text; its character limit is the code length (a limit of 0
/// takes no digits). A check leaves the entry as it is.
class CodeLock : public lantern::Component {
    LANTERN_CLASS(CodeLock, lantern::Component)
public:
    void OnStart() override;

    /// Appends a digit (as text) while the entry is shorter than the field's limit.
    void AddNumberToPassword(std::string number);
    /// Drops the last character of the entry, if any.
    void DeleteLastNumber();
    /// Fires OnCorrectPassword when the entry equals the code exactly, else OnIncorrectPassword
    /// (with an information line).
    void CheckPassword();

    /// The code in force.
    const std::string& Password() const { return password; }
    /// The preferences key under which the code is kept.
    std::string PreferenceKey() const { return saveName + "_password"; }

private:
    std::string saveName;
    std::string password;
    lantern::Ref<lantern::InputField> passwordField;
    lantern::Ref<GenerateSpriteCode> GenerateCode;
    lantern::InspectorEvent OnCorrectPassword;
    lantern::InspectorEvent OnIncorrectPassword;
};
