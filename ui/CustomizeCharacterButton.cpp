#include "ui/CustomizeCharacterButton.h"

#include "core/Helpers.h"
#include "core/TimeScaleManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace vexmoor {

VEX_REGISTER(CustomizeCharacterButton) {
    type.Field("CustomizeCharacter", &CustomizeCharacterButton::CustomizeCharacter)
        .Method("OpenSkins", &CustomizeCharacterButton::OpenSkins);
}

void CustomizeCharacterButton::OpenSkins() {
    // Both look-ups come first, so that a scene missing either piece fails before anything changed.
    BoolVariable& flag = CustomizeCharacter.Checked();
    engine::Engine& engine = engine::Engine::Current();
    TimeScaleManager& time =
        engine::Ref<TimeScaleManager>(engine.GetWorld().FindObjectOfType<TimeScaleManager>()).Checked();
    flag.SetValue(true);
    time.resetTimeScale();
    engine.Scenes().LoadScene(Helpers::MAIN_MENU_BUILD_INDEX);
}

}  // namespace vexmoor
