#pragma once

#include <string>
#include <string_view>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType : int {
    Standard = 0,
    Email = 1,     // only characters an e-mail address may hold, at most one '@'
    Password = 2,  // shown as one '*' per character
};

// A one-line text entry. A click focuses it (one field at a time); while focused it takes the text
// typed (UiSystem::PushText), Backspace removes the last character, and Return, a press anywhere
// else or DeactivateInputField end the edit, which calls onEndEdit. textComponent shows the text
// (masked for passwords); placeholder shows instead while the text is empty.
//
// onValueChanged (on every change) and onEndEdit are called with the text (a string): an entry
// authored without an "argument" gets it (see InvokeWithValue).
class InputField : public Selectable, public PointerClickHandler {
public:
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // code points; 0: no limit
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    CallbackList onValueChanged;
    CallbackList onEndEdit;

    static constexpr char ASTERISK = '*';

    [[nodiscard]] bool IsFocused() const;
    // Focuses the field (a no-op unless interactable); the field focused before ends its edit.
    void ActivateInputField();
    // Ends the edit if focused: onEndEdit with the text.
    void DeactivateInputField();

    // Replaces the text (content rules and the limit applied); onValueChanged if it changed.
    // Callable by name ("SetText").
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // Typing: appends what the content type accepts, up to the limit.
    void AppendText(std::string_view utf8Text);
    // Removes the last code point.
    void Backspace();
    // What textComponent shows.
    [[nodiscard]] std::string DisplayText() const;

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnDisable() override;
    void Refresh() override;

private:
    friend class UiSystem;
    // The focus has gone (UiSystem::SetFocus): onEndEdit with the text.
    void EndEdit();
    [[nodiscard]] std::string Accept(std::string_view current, std::string_view typed) const;
    void Changed(const std::string& before);
};

}  // namespace engine
