#include "ui/NextLevelButtonCounter.h"

#include <cmath>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(NextLevelButtonCounter) {
    type.Field("counterText", &NextLevelButtonCounter::counterText);
}

void NextLevelButtonCounter::OnEnable() {
    counter = START_SECONDS;
    counterText->SetText("3");
}

void NextLevelButtonCounter::Update() {
    // Real time: the panel it sits on comes up over a game stopped by the finish.
    counter -= engine::Time::UnscaledDeltaTime();
    if (counter <= HIDE_AT) Owner().SetActive(false);
    counterText->SetText(std::to_string(static_cast<int>(std::floor(counter))));
}

}  // namespace vexmoor
