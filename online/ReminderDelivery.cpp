#include "online/ReminderDelivery.h"

#include <utility>

#include "online/LocalNotifications.h"

namespace vexmoor {

ReminderDelivery::ReminderDelivery(std::filesystem::path assetsRoot, SteadyNow now)
    : assetsRoot_(std::move(assetsRoot)), now_(std::move(now)) {}

void ReminderDelivery::EndFrame() {
    const auto now = now_();
    if (lastCheck_ && now - *lastCheck_ < CHECK_INTERVAL) return;
    lastCheck_ = now;
    ++checks_;
    (void)LocalNotifications::DeliverDue(assetsRoot_);
}

}  // namespace vexmoor
