#include "online/AdService.h"

#include "online/HouseAdService.h"

namespace vexmoor {

namespace {
AdService*& Installed() {
    static AdService* service = nullptr;
    return service;
}
}  // namespace

AdService& AdService::Current() {
    AdService* installed = Installed();
    return installed != nullptr ? *installed : House();
}

HouseAdService& AdService::House() {
    static HouseAdService house;
    return house;
}

void AdService::Install(AdService* service) {
    Installed() = service;
}

}  // namespace vexmoor
