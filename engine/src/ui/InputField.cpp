#include "engine/ui/InputField.h"

#include <string_view>

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/ValueCallback.h"
#include "src/ui/Utf8.h"

namespace engine {

namespace {

// Characters an e-mail address may hold (the '@' is counted separately).
bool IsEmailCharacter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    constexpr std::u32string_view OTHERS = U"!#$%&'*+-/=?^_`{|}~.@";
    return OTHERS.find(c) != std::u32string_view::npos;
}

}  // namespace

VEX_REGISTER(InputField) {
    type.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

bool InputField::IsFocused() const {
    const UiSystem* system = UiSystem::Current();
    return system != nullptr && system->FocusedInputField() == this;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (UiSystem* system = UiSystem::Current()) system->SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    // Current() needs no null check here, because IsFocused is true only when a system exists.
    UiSystem::Current()->SetFocus(nullptr);
}

// Returns only the part of typed that may follow current, without current itself. For an e-mail
// field holding "a@b", typing "@c" yields "c", as the second '@' is dropped.
std::string InputField::Accept(std::string_view current, std::string_view typed) const {
    // Zero or a negative limit means unlimited. The limit counts code points, not bytes, so a
    // multi-byte character uses up one place.
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : std::string::npos;
    std::size_t count = utf8::CountCodePoints(current);
    bool hasAt = current.find('@') != std::string_view::npos;
    std::string accepted;
    for (const char32_t c : utf8::Decode(typed)) {
        if (count >= limit) break;
        if (c < 0x20 || c == 0x7F) continue;  // one line: no breaks, tabs or other controls
        if (contentType == InputContentType::Email) {
            if (!IsEmailCharacter(c)) continue;
            if (c == U'@') {
                if (hasAt) continue;
                hasAt = true;
            }
        }
        utf8::Append(accepted, c);
        ++count;
    }
    return accepted;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Accept({}, value);
    Refresh();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text;
    text = Accept({}, value);
    Changed(before);
}

void InputField::AppendText(std::string_view utf8Text) {
    const std::string before = text;
    text += Accept(text, utf8Text);
    Changed(before);
}

void InputField::Backspace() {
    const std::string before = text;
    // Changed runs only if PopBack reports that it removed something.
    if (utf8::PopBack(text)) Changed(before);
}

void InputField::Changed(const std::string& before) {
    // The visuals are updated before the callback, so listeners see the new text already
    // displayed.
    Refresh();
    if (text != before) InvokeWithValue(onValueChanged, MethodArgument(text));
}

void InputField::EndEdit() {
    Refresh();
    // Fires even if the text is unchanged, unlike onValueChanged, and passes the real text for
    // password fields too.
    InvokeWithValue(onEndEdit, MethodArgument(text));
}

std::string InputField::DisplayText() const {
    // One asterisk per code point, so the mask's length matches the characters rather than the
    // bytes.
    if (contentType == InputContentType::Password) return std::string(utf8::CountCodePoints(text), ASTERISK);
    return text;
}

void InputField::OnPointerClick(const PointerEventData& eventData) {
    if (eventData.button != 0) return;
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// Either component reference may be unset and is then skipped. The placeholder is enabled only
// while the text is empty.
void InputField::Refresh() {
    Selectable::Refresh();
    if (Text* shown = textComponent.Get()) shown->text = DisplayText();
    if (Text* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

}  // namespace engine
