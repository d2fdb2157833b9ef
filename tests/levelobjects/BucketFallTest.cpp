// The hanging bucket of the real templates: it hangs, kinematic, until the barrel ("barrel", not
// "Barrel") enters its trigger, then falls; on the real player it lands on the rider, who is hurt
// through the contact rule, and breaks into its staves; a bucket not set says so once.
#include "levelobjects/BucketFall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "support/BreakableTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::breakables::BreakableTest;

class BucketFallTest : public BreakableTest {};

struct EntryCase {
    const char* name;
    const char* tag;
    bool falls;
};

class BucketFallEntryTest : public BucketFallTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BucketFallEntryTest, OnlyTheBarrelDropsIt) {
    const EntryCase& c = GetParam();
    Road(-10, 10);
    GameObject& piece = Prop("Bucket", {0, 0, 0});
    engine::Rigidbody& bucket = *piece.GetComponent<BucketFall>()->bucket;
    const float hung = bucket.Position().y;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bucket.Position().y, hung);
    engine::Rigidbody& ball = TestBarrel({-3.0f, 0.5f, 0}, c.tag);
    ball.SetVelocity({3, 0, 0});
    Seconds(1.0f);  // in the trigger (x -1.6 .. -0.4) after about 0.4 s
    EXPECT_EQ(!bucket.IsKinematic(), c.falls);
    if (c.falls) {
        EXPECT_LT(bucket.Position().y, hung - 0.2f);
    } else {
        EXPECT_FLOAT_EQ(bucket.Position().y, hung);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, BucketFallEntryTest,
                         ::testing::Values(EntryCase{"Barrel", "barrel", true},
                                           EntryCase{"CapitalisedBarrel", "Barrel", false},
                                           EntryCase{"Crate", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BucketFallTest, ItLandsOnTheRealRiderHurtsAndBreaks) {
    Road(-10, 10);
    Prop("Bucket", {0, 0, 0});  // the barrel reaches into its trigger
    Run({0, 0.5f, 0}, true);
    float worst = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step();
        worst = std::max(worst, Damage());
    }
    EXPECT_GT(worst, 0.0f) << "the bucket's touch counts as damage";
    EXPECT_EQ(Live("PlacedBucket/Bucket/Bucket"), nullptr);
    GameObject* broken = Live("PlacedBucket/Bucket/BucketBroken");
    ASSERT_NE(broken, nullptr) << "broken on the rider or the road";
    EXPECT_EQ(broken->GetTransform().ChildCount(), 7);
}

TEST_F(BucketFallTest, WithoutItsBucketItSaysSoOnce) {
    errorsExpected = true;
    Road(-10, 10);
    Prop("Bucket", {0, 0, 0}, 0.0f, [](GameObject& p) { p.GetComponent<BucketFall>()->bucket = nullptr; });
    TestBarrel({-4.0f, 0.5f, 0}).SetVelocity({3, 0, 0});
    Seconds(2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "bucket"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
