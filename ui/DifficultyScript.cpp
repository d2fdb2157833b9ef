#include "ui/DifficultyScript.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/ui/Image.h"
#include "progress/PrefSave.h"

namespace vexmoor {

namespace {

// A button's image is the image it tints for its states; the image on its own object when none
// is set.
void Paint(const engine::Ref<engine::Button>& button, engine::Color32 colour) {
    // The cast yields null for a graphic that is not an Image as well as for a null one; either
    // way the button's own object is tried next.
    engine::Image* image = dynamic_cast<engine::Image*>(button->targetGraphic.Get());
    if (image == nullptr) image = button->Owner().GetComponent<engine::Image>();
    if (image == nullptr) engine::ThrowNullReference("Image of difficulty button '" + button->Name() + "'");
    image->color = colour;
}

}  // namespace

VEX_REGISTER(DifficultyScript) {
    type.Field("EasyBtn", &DifficultyScript::EasyBtn)
        .Field("MediumBtn", &DifficultyScript::MediumBtn)
        .Field("HardBtn", &DifficultyScript::HardBtn)
        .Field("Difficulty", &DifficultyScript::Difficulty)
        .Method("setDifficulty", &DifficultyScript::setDifficulty)
        .Method("setUI", &DifficultyScript::setUI);
}

void DifficultyScript::Start() {
    getDifficulty();
}

int DifficultyScript::getDifficulty() {
    const int difficulty = PrefSave::GetInt(Helpers::GAME_DIFFICULTY_STRING, Helpers::EASY_MODE);
    // Written back so that a first launch stores its default.
    PrefSave::SetInt(Helpers::GAME_DIFFICULTY_STRING, difficulty);
    setUI(difficulty);
    return difficulty;
}

void DifficultyScript::setDifficulty(int difficulty) {
    setUI(difficulty);
    PrefSave::SetInt(Helpers::GAME_DIFFICULTY_STRING, difficulty);
}

void DifficultyScript::setUI(int difficulty) {
    // Set ahead of the switch, so an unknown value still reaches the variable while the buttons
    // keep their colours.
    Difficulty->SetValue(static_cast<float>(difficulty));
    const engine::Ref<engine::Button>* chosen = nullptr;
    switch (difficulty) {
        case Helpers::EASY_MODE:
            chosen = &EasyBtn;
            break;
        case Helpers::MEDIUM_MODE:
            chosen = &MediumBtn;
            break;
        case Helpers::HARD_MODE:
            chosen = &HardBtn;
            break;
        default:
            return;
    }
    // Repaints all three, which also clears the previous choice. Members are compared by address:
    // for MEDIUM_MODE, MediumBtn gets Background and the other two Orange.
    for (const engine::Ref<engine::Button>* button : {&EasyBtn, &MediumBtn, &HardBtn})
        Paint(*button, button == chosen ? Background : Orange);
}

}  // namespace vexmoor
