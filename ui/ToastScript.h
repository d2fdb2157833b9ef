#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// Fades a short message in, holds it and fades it out again ("Not Enough Coins!", "Check your
// internet connection."). The message is the Text of the scene object tagged
// Helpers::NO_CONNECTION; it is disabled (invisible) while no toast runs. Toasts are not queued:
// a second one takes over the same text at once, and whichever sequence ends first hides it.
class ToastScript : public engine::Component {
public:
    // The message text, looked up again on every toast; none until the first.
    engine::Ref<engine::Text> ToastText;

    // The scene's toast component: the recorded one while its object lives, otherwise the first
    // ToastScript found in the scene (then recorded); nullptr when the scene has none.
    static ToastScript* GetInstance();

    // Shows `text` for `duration` whole seconds of game time between a 0.5 s fade-in and a 0.5 s
    // fade-out. No tagged object, or one without a Text, raises the null-reference error.
    void showToast(const std::string& text, int duration);

    // The sequence behind showToast: set and show the text, fade in, hold, fade out, hide.
    engine::Coroutine showToastCOR(std::string text, int duration);
    // Ramps the text's alpha 0 -> 1 (fadeIn) or 1 -> 0 over `duration` seconds of game time,
    // keeping the red, green and blue it had at the start.
    engine::Coroutine fadeInAndOut(engine::Ref<engine::Text> targetText, bool fadeIn, float duration);

    // Reads none once its object is gone, so a scene load finds the next scene's toast.
    static inline engine::Ref<ToastScript> _Instance;
};

}  // namespace vexmoor
