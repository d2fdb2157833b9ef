#include "online/ShopButtonFree.h"

#include <optional>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "online/DeviceClock.h"
#include "progress/GameData.h"

namespace vexmoor {

VEX_REGISTER(ShopButtonFree) {
    type.Field("freeImage", &ShopButtonFree::freeImage).Method("ClaimFree", &ShopButtonFree::ClaimFree);
}

void ShopButtonFree::Start() {
    const std::optional<std::string>& claimed = GameData::GetInstance()._Date();
    if (claimed && *claimed == DeviceClock::TwoDigitDay()) return;
    freeImage->SetActive(true);
}

void ShopButtonFree::ClaimFree() {
    // The shop button is pressed at every visit of the shop: only the first press has a marker to
    // remove, and an unset marker still surfaces as the null-reference error it is.
    if (claimed_) return;
    engine::GameObject::Destroy(*freeImage);
    claimed_ = true;
}

}  // namespace vexmoor
