// Which ad service the game talks to: the process's house service until another is installed.
#include "online/AdService.h"

#include <gtest/gtest.h>

#include "online/HouseAdService.h"

namespace vexmoor {
namespace {

class AdServiceTest : public ::testing::Test {
protected:
    void TearDown() override { AdService::Install(nullptr); }
};

TEST_F(AdServiceTest, CurrentIsTheHouseServiceUntilAnotherIsInstalled) {
    HouseAdService& house = AdService::House();
    EXPECT_EQ(&AdService::House(), &house) << "one house service for the process";
    EXPECT_EQ(&AdService::Current(), &house);

    HouseAdService other;
    AdService::Install(&other);
    EXPECT_EQ(&AdService::Current(), &other);
    EXPECT_EQ(&AdService::House(), &house) << "installing leaves the house service alone";

    AdService::Install(nullptr);
    EXPECT_EQ(&AdService::Current(), &house);
}

}  // namespace
}  // namespace vexmoor
