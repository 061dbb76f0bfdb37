/*
 * Edits UTF-8 text by whole code points and reports the changes. Typing, Backspace, Escape and the
 * public setters all go through Set, which applies the limit, ignores unchanged text, refreshes
 * the label and then raises the event. OnSelect stores the text that Escape later restores, and
 * OnDeselect reports the end of the edit. Loading is the exception: OnCreate cuts the text and
 * refreshes the label itself.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_system.h"

namespace lantern {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so masking the top two bits
// recognises them.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `count` code points.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    // Each pass takes one lead byte and the continuation bytes behind it, so a cut never splits a
    // character. For "aé" (3 bytes), a count of 1 gives 1 and a count of 2 gives 3. A count beyond
    // the end gives the whole size.
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && IsContinuation(text[i])) ++i;
    }
    return i;
}

// Typed text without control characters (tabs, line breaks, DEL).
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below,
        // losing every non-ASCII character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) out += c;
    }
    return out;
}

}  // namespace

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A stray continuation byte at the very start counts as one character, which matches how
        // PrefixBytes steps over it.
        if (!IsContinuation(text[i]) || i == 0) ++count;
    }
    return count;
}

void InputField::Bind(TypeBuilder<InputField>& type) {
    type.Name("Lantern.InputField");
    type.Implements<PointerClickHandler>();
    type.Field("textComponent", &InputField::textComponent);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("readOnly", &InputField::readOnly);
    type.Field("text", &InputField::m_text, Access::Private);
    type.Field("characterLimit", &InputField::m_characterLimit, Access::Private);
    type.Field("onValueChanged", &InputField::onValueChanged);
    type.Field("onEndEdit", &InputField::onEndEdit);
    type.Operation("SetText", &InputField::SetText);
    type.Operation("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
    type.Operation("SetCharacterLimit", &InputField::SetCharacterLimit);
}

void InputField::Set(std::string text, bool notify) {
    if (m_characterLimit > 0)
        text.resize(PrefixBytes(text, static_cast<std::size_t>(m_characterLimit)));
    // Compared after the cut, so typing into a full field ends here without an event.
    if (text == m_text) return;
    m_text = std::move(text);
    UpdateLabel();
    // Raised last, so listeners already find the new text in the field and its label.
    if (notify) onValueChanged.Invoke(Arg{m_text});
}

void InputField::SetText(const std::string& text) { Set(text, true); }

void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = limit < 0 ? 0 : limit;
    // Set takes its text by value, so passing the member hands it a copy to cut and compare with
    // the original.
    Set(m_text, true);
}

void InputField::UpdateLabel() {
    if (TextGraphic* label = textComponent.Get()) label->text = m_text;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(m_text.empty());
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
}

void InputField::OnSelect() { m_textAtFocus = m_text; }

void InputField::OnDeselect() { onEndEdit.Invoke(Arg{m_text}); }

void InputField::OnSelectedInput(InputSystem& input) {
    // A read-only field also ignores Return and Escape here, so neither key takes its focus away.
    if (readOnly || !IsInteractable()) return;
    // In the order typed: characters, deletions and the keys that end the edit.
    for (const FrameInputEvent& frameEvent : input.FrameEvents()) {
        const InputEvent& e = frameEvent.event;
        if (e.type == InputEventType::Text) {
            // There is no caret: typed text goes at the end. An event holding nothing but control
            // characters leaves the text equal, and Set drops it.
            std::string text = m_text + Printable(e.text);
            Set(std::move(text), true);
        } else if (e.type == InputEventType::KeyDown && e.key == Key::Backspace) {
            if (m_text.empty()) continue;
            // Steps back from the last byte to the lead byte of its character: for "aé", end moves
            // from 2 to 1 and "a" remains.
            std::size_t end = m_text.size() - 1;
            while (end > 0 && IsContinuation(m_text[end])) --end;
            Set(m_text.substr(0, end), true);
        } else if (e.type == InputEventType::KeyDown &&
                   (e.key == Key::Return || e.key == Key::KeypadEnter)) {
            if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->SetSelected(nullptr);
            // The edit is over, so events later in this frame are not applied to the field.
            return;
        } else if (e.type == InputEventType::KeyDown && e.key == Key::Escape) {
            // Restored before the focus is given up, so that OnDeselect reports the restored text
            // rather than the abandoned one.
            Set(m_textAtFocus, true);
            if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->SetSelected(nullptr);
            return;
        }
    }
}

// Designer text longer than the limit is cut once, without the event.
void InputField::OnCreate() {
    if (m_characterLimit < 0) m_characterLimit = 0;
    if (m_characterLimit > 0)
        m_text.resize(PrefixBytes(m_text, static_cast<std::size_t>(m_characterLimit)));
    // Called directly because Set returns early on unchanged text and would leave the label and
    // placeholder as the scene had them.
    UpdateLabel();
}

}  // namespace lantern
