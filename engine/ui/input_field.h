#pragma once
// Text input fields: editable UTF-8 text of at most `CharacterLimit()` characters (code points;
// 0 means no limit), shown in a text label, with a placeholder graphic while empty. While it has
// the focus it takes typed characters, Backspace drops the last character, Return ends the edit
// (the focus goes) and Escape restores the text it had when it got the focus and ends the edit.
// `onValueChanged` (with the new text) is raised on every change, `onEndEdit` when an edit ends.

#include <string>

#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace lantern {

class Graphic;
class TextGraphic;

class InputField final : public Selectable, public PointerClickHandler {
    LANTERN_CLASS(InputField, Selectable)
public:
    /// The label that shows the text (either kind).
    Ref<TextGraphic> textComponent;
    /// Shown (enabled) only while the text is empty.
    Ref<Graphic> placeholder;
    /// Typing does nothing; code may still set the text.
    bool readOnly = false;
    /// Raised with the new text (a text argument) when it changes.
    InspectorEvent onValueChanged;
    /// Raised with the text when an edit ends.
    InspectorEvent onEndEdit;

    const std::string& Text() const { return m_text; }
    /// Sets the text, cut to the character limit; raises onValueChanged if it changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    /// At most this many characters; 0 means no limit.
    int CharacterLimit() const { return m_characterLimit; }
    /// Sets the limit and cuts the text to it (raising onValueChanged if that changes it).
    void SetCharacterLimit(int limit);
    /// Whether it has the focus (typing goes to it).
    bool IsFocused() const { return IsSelected(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnSelectedInput(InputSystem& input) override;
    void OnCreate() override;

private:
    void Set(std::string text, bool notify);
    void UpdateLabel();

    std::string m_text;
    int m_characterLimit = 0;
    std::string m_textAtFocus;
};

/// Number of UTF-8 code points in a text (what the character limit counts).
std::size_t CodePointCount(std::string_view text);

}  // namespace lantern
