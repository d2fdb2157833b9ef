#include "support/EngineUiTestSupport.h"

#include <cstdio>

#include "engine/assets/TypeBuilder.h"

namespace ui_test {

std::vector<std::string>* transcript = nullptr;

void UiRecorder::TakeFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    Note(std::string("TakeFloat=") + text);
}

}  // namespace ui_test

using ui_test::UiRecorder;

VEX_REGISTER(UiRecorder) {
    type.Field("label", &UiRecorder::label)
        .Method("Clicked", &UiRecorder::Clicked)
        .Method("TakeFloat", &UiRecorder::TakeFloat)
        .Method("TakeInt", &UiRecorder::TakeInt)
        .Method("TakeText", &UiRecorder::TakeText);
}
