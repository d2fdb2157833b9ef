#include "ui/OpenSkinsNumberMainMenu.h"

#include <charconv>
#include <iterator>

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(OpenSkinsNumberMainMenu) {
    type.Field("NumberOfOpenedSkins", &OpenSkinsNumberMainMenu::NumberOfOpenedSkins)
        .Field("text", &OpenSkinsNumberMainMenu::text)
        .Field("Badge", &OpenSkinsNumberMainMenu::Badge);
}

void OpenSkinsNumberMainMenu::OnEnable() {
    const float count = NumberOfOpenedSkins.Value();
    text->SetText(Format(count));
    if (Badge) Badge->SetActive(count > 0.0f);
}

std::string OpenSkinsNumberMainMenu::Format(float value) {
    char digits[32];
    const auto printed = std::to_chars(std::begin(digits), std::end(digits), value);
    return {std::begin(digits), printed.ptr};
}

}  // namespace vexmoor
