#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::InputContentType;
using engine::Vector2;
using Events = std::vector<std::string>;

// A field with its text and placeholder children; changes go to "Change", the end of an edit to
// "Edit".
class InputFieldTest : public ui_test::UiTest {
protected:
    InputFieldTest() {
        shown.AddComponent<engine::Text>();
        hint.AddComponent<engine::Text>().text = "E-mail";
        // The two children are declared after the field and exist by the time this body runs, so
        // the links between them are made here and not in the initialisers.
        field.textComponent = shown.GetComponent<engine::Text>();
        field.placeholder = hint.GetComponent<engine::Text>();
        field.onValueChanged.Add(Record(engine::GameObject::Create("Change"), "Change"), "TakeText");
        field.onEndEdit.Add(Record(engine::GameObject::Create("Edit"), "Edit"), "TakeText");
        engine.RunFrame();
    }

    // Pushes the text and runs one frame, so the results can be checked right after the call. One
    // call gives at most one change report, however many characters it holds.
    void Type(std::string_view text) {
        ui.PushText(text);
        engine.RunFrame();
    }
    [[nodiscard]] std::string Shown() const { return shown.GetComponent<engine::Text>()->text; }
    [[nodiscard]] bool HintShown() const { return hint.GetComponent<engine::Text>()->Enabled(); }

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& object = MakeElement("Email", canvas.Owner(), {100, 300, 400, 60});
    engine::InputField& field = object.AddComponent<engine::InputField>();
    engine::GameObject& shown = MakeElement("Text", object, {0, 0, 400, 60}, false);
    engine::GameObject& hint = MakeElement("Placeholder", object, {0, 0, 400, 60}, false);
    static constexpr Vector2 ON_FIELD{200, 330};
    static constexpr Vector2 ELSEWHERE{800, 100};
};

TEST_F(InputFieldTest, AClickFocusesItAndTypingFillsIt) {
    // Text pushed without a focused field is dropped and not kept for the field focused later, as
    // the first change report below shows.
    Type("lost");  // nothing focused yet
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(HintShown());
    Tap(ON_FIELD);
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(ui.FocusedInputField(), &field);
    Type("h\xC3\xA9");  // "hé"
    Type("llo");
    EXPECT_EQ(field.text, "h\xC3\xA9llo");
    EXPECT_EQ(Shown(), "h\xC3\xA9llo");
    EXPECT_FALSE(HintShown());
    // The reports carry the whole text after the change, not just the part that was added.
    EXPECT_EQ(Only("Change."), (Events{"Change.TakeText=h\xC3\xA9", "Change.TakeText=h\xC3\xA9llo"}));
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharacters) {
    field.ActivateInputField();
    Type("a\xC3\xA9");
    // The last character takes two bytes in UTF-8. Removing a single byte would leave a broken
    // sequence, so the text must go from three bytes to one.
    Key(engine::KeyCode::Backspace);
    EXPECT_EQ(field.text, "a");
    Key(engine::KeyCode::Backspace);
    Key(engine::KeyCode::Backspace);  // nothing left: no change reported
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(HintShown());
    // Emptying the field is itself a change and is reported with an empty text.
    EXPECT_EQ(Only("Change."), (Events{"Change.TakeText=a\xC3\xA9", "Change.TakeText=a", "Change.TakeText="}));
}

TEST_F(InputFieldTest, APasswordShowsAsAsterisks) {
    field.contentType = InputContentType::Password;
    field.ActivateInputField();
    // Six bytes but five characters, so five asterisks are shown. The field's own text stays
    // readable to the code that uses it.
    Type("pa55\xC3\xA9");
    EXPECT_EQ(field.text, "pa55\xC3\xA9");
    EXPECT_EQ(Shown(), "*****");
    EXPECT_EQ(field.DisplayText(), "*****");
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharacters) {
    field.characterLimit = 5;
    field.ActivateInputField();
    // The literal is split because a hex escape takes in as many hex digits as follow, and "bcdef"
    // would count as such digits. The limit of 5 keeps the accented letter and four more, which is
    // six bytes.
    Type(
        "\xC3\xA9"
        "bcdefgh");
    EXPECT_EQ(field.text,
              "\xC3\xA9"
              "bcde");
    Type("x");
    EXPECT_EQ(field.text,
              "\xC3\xA9"
              "bcde");
    // Text set from code is cut to the limit in the same way as typed text.
    field.SetText("123456789");
    EXPECT_EQ(field.text, "12345");
    // Typing "x" into the full field changed nothing, so the text was reported just once.
    EXPECT_EQ(Count("Change.TakeText=\xC3\xA9"
                    "bcde"),
              1);
}

// Standard text drops line breaks and tabs but keeps spaces. An e-mail field also drops spaces,
// commas, angle brackets and a second "@", so "ex@am<ple>.com" after the first "@" becomes
// "example.com". Refused characters are left out one by one and the rest of the input is kept.
TEST_F(InputFieldTest, ContentRulesFilterWhatIsTyped) {
    struct Case {
        InputContentType type;
        const char* typed;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {InputContentType::Standard, "a b\n\tc", "a bc"},
        {InputContentType::Email, "jo hn,doe@ex@am<ple>.com", "johndoe@example.com"},
        {InputContentType::Email, "x+y_z@d-e.org", "x+y_z@d-e.org"},
        {InputContentType::Password, "se cret", "se cret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field.contentType = c.type;
        // Typing appends, so the text of the previous case must be removed first.
        field.SetTextWithoutNotify("");
        field.ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field.text, c.kept);
    }
}

TEST_F(InputFieldTest, ReturnEndsTheEdit) {
    Tap(ON_FIELD);
    Type("ada@example.com");
    Key(engine::KeyCode::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(Only("Edit."), (Events{"Edit.TakeText=ada@example.com"}));
    // The edit is over, so further typing reaches no field.
    Type("more");
    EXPECT_EQ(field.text, "ada@example.com");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndOneOnTheFieldDoesNot) {
    Tap(ON_FIELD);
    Type("abc");
    // The point (300, 330) is still on the field, which spans x 100..500, so the edit goes on.
    Tap(ON_FIELD + Vector2{100, 0});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(Only("Edit."), Events{});
    // The edit ends when the press begins, not when it is released; the release below must not
    // report it a second time.
    TouchDown(ELSEWHERE);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(Only("Edit."), (Events{"Edit.TakeText=abc"}));
    TouchUp(ELSEWHERE);
    EXPECT_EQ(Count("Edit.TakeText=abc"), 1);
}

TEST_F(InputFieldTest, OneFieldIsFocusedAtATime) {
    engine::GameObject& other = MakeElement("Password", canvas.Owner(), {100, 200, 400, 60});
    // This field has no text or placeholder child. Focus and typing work without them.
    auto& password = other.AddComponent<engine::InputField>();
    Tap(ON_FIELD);
    Type("me");
    Tap({200, 230});
    EXPECT_TRUE(password.IsFocused());
    EXPECT_FALSE(field.IsFocused());
    // Moving the focus ends the first field's edit with its own report before the second one takes
    // text.
    EXPECT_EQ(Only("Edit."), (Events{"Edit.TakeText=me"}));
    Type("pw");
    EXPECT_EQ(password.text, "pw");
    EXPECT_EQ(field.text, "me");
}

TEST_F(InputFieldTest, ANonInteractableOrDisabledFieldTakesNoText) {
    field.interactable = false;
    Tap(ON_FIELD);
    EXPECT_FALSE(field.IsFocused());

    field.interactable = true;
    Tap(ON_FIELD);
    Type("ab");
    // Disabling takes effect at once: focus is gone and the edit reported before another frame
    // runs.
    field.SetEnabled(false);  // ends the edit
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(Only("Edit."), (Events{"Edit.TakeText=ab"}));
    Type("cd");
    EXPECT_EQ(field.text, "ab");
}

}  // namespace
