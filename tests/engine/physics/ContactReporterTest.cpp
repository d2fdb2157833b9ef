// Contact messages around sleeping bodies (pairs at rest are set aside and must come back when a
// side wakes), and delivery only to components that declare the message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/PhysicsTestSupport.h"

namespace {

using engine::Rigidbody;
using physics_test::Box;
using physics_test::DynamicBox;
using physics_test::Floor;
using physics_test::GameObject;
using physics_test::MessageLog;
using physics_test::PhysicsTest;
using physics_test::Vector3;
using Lines = std::vector<std::string>;

constexpr int STEPS_TO_SLEEP = 200;  // a box dropped 0 cm rests, then sleeps after two seconds

// --- resting pairs ---------------------------------------------------------------------------

struct WakeCase {
    const char* name;
    std::function<void(Rigidbody&)> wake;
};

class ContactReporterWakeTest : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

// A box asleep on the floor is woken without leaving it: the same contact goes on (Stay, no second
// Enter, no Exit).
TEST_P(ContactReporterWakeTest, WokenRestingContactResumesWithStays) {
    Floor();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    MessageLog& log = box.Owner().AddComponent<MessageLog>();
    Step(STEPS_TO_SLEEP);
    ASSERT_TRUE(box.IsSleeping());
    const int stays = log.Count("CollisionStay:Floor");
    Step(10);
    ASSERT_EQ(log.Count("CollisionStay:Floor"), stays) << "no Stay while asleep";

    GetParam().wake(box);
    Step(3);
    EXPECT_EQ(log.Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(log.Count("CollisionStay:Floor"), stays + 3);
    EXPECT_EQ(log.Count("CollisionExit:Floor"), 0);
}

INSTANTIATE_TEST_SUITE_P(ContactReporter, ContactReporterWakeTest,
                         ::testing::Values(WakeCase{"WakeUp", [](Rigidbody& box) { box.WakeUp(); }},
                                           WakeCase{"SidewaysNudge",
                                                    [](Rigidbody& box) {
                                                        box.AddForce({0, 0, 1});
                                                    }},
                                           WakeCase{"VelocityWrite",
                                                    [](Rigidbody& box) {
                                                        box.SetVelocity({0.05f, 0, 0});
                                                    }},
                                           WakeCase{"MoveInPlace",
                                                    [](Rigidbody& box) { box.MovePosition(box.Position()); }}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

class ContactReporterTest : public PhysicsTest {};

TEST_F(ContactReporterTest, RestingContactEndsWithAnExitOnceItsBodyIsLifted) {
    Floor();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    MessageLog& log = box.Owner().AddComponent<MessageLog>();
    Step(STEPS_TO_SLEEP);
    ASSERT_TRUE(box.IsSleeping());
    box.GetTransform().SetPosition({0, 5, 0});  // a teleport wakes it
    Step();
    EXPECT_EQ(log.Count("CollisionExit:Floor"), 1);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "CollisionExit:Floor");
}

TEST_F(ContactReporterTest, RestingTriggerOverlapEndsWithAnExitOnceItsBodyLeaves) {
    Floor();
    GameObject& zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
    zone.GetComponent<engine::Collider>()->SetTrigger(true);
    MessageLog& zoneLog = zone.AddComponent<MessageLog>();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Step(STEPS_TO_SLEEP);
    ASSERT_TRUE(box.IsSleeping());
    ASSERT_EQ(zoneLog.Count("TriggerEnter:Box"), 1);
    const int stays = zoneLog.Count("TriggerStay:Box");
    Step(10);
    EXPECT_EQ(zoneLog.Count("TriggerStay:Box"), stays) << "no Stay while the body sleeps";
    box.GetTransform().SetPosition({5, 0.25f, 0});
    Step();
    EXPECT_EQ(zoneLog.lines.back(), "TriggerExit:Box");
    EXPECT_EQ(zoneLog.Count("TriggerExit:Box"), 1);
}

// Bullet wakes a sleeping box when an awake one lands on it: that wake has no game-code call
// behind it and must still bring the box's resting floor contact back.
TEST_F(ContactReporterTest, BodyWokenByAnImpactResumesItsRestingContact) {
    Floor();
    Rigidbody& lower = DynamicBox("Lower", {0, 0.5f, 0});
    MessageLog& log = lower.Owner().AddComponent<MessageLog>();
    Step(STEPS_TO_SLEEP);
    ASSERT_TRUE(lower.IsSleeping());
    const int stays = log.Count("CollisionStay:Floor");
    DynamicBox("Upper", {0, 1.6f, 0});
    for (int i = 0; i < 50 && log.Count("CollisionEnter:Upper") == 0; ++i) Step();
    ASSERT_EQ(log.Count("CollisionEnter:Upper"), 1);
    Step();
    EXPECT_FALSE(lower.IsSleeping());
    EXPECT_EQ(log.Count("CollisionEnter:Floor"), 1);
    EXPECT_GT(log.Count("CollisionStay:Floor"), stays);
    EXPECT_EQ(log.Count("CollisionExit:Floor"), 0);
}

// Every body asleep, then one destroyed while resting: no Exit for it, the others unaffected.
TEST_F(ContactReporterTest, DestroyingARestingBodySendsNoExit) {
    GameObject& floor = Floor();
    MessageLog& floorLog = floor.AddComponent<MessageLog>();
    Rigidbody& gone = DynamicBox("Gone", {-2, 0.5f, 0});
    Rigidbody& kept = DynamicBox("Kept", {2, 0.5f, 0});
    Step(STEPS_TO_SLEEP);
    ASSERT_TRUE(gone.IsSleeping());
    ASSERT_TRUE(kept.IsSleeping());
    GameObject::Destroy(gone.Owner());
    Step(2);
    kept.WakeUp();
    Step();
    EXPECT_EQ(floorLog.Count("CollisionExit:Gone"), 0);
    EXPECT_EQ(floorLog.Count("CollisionExit:Kept"), 0);
    EXPECT_EQ(floorLog.lines.back(), "CollisionStay:Kept");
}

// --- who is called ---------------------------------------------------------------------------

// Declares only the Stay message.
struct StayCounter : engine::Component {
    int stays = 0;
    void OnCollisionStay(const engine::Collision&) override { ++stays; }
};
// Declares nothing itself: the handlers come from its base.
struct InheritedLog : MessageLog {};

TEST_F(ContactReporterTest, EachComponentHearsTheMessagesItsTypeDeclares) {
    Floor();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    StayCounter& counter = box.Owner().AddComponent<StayCounter>();
    InheritedLog& inherited = box.Owner().AddComponent<InheritedLog>();
    Step(3);
    EXPECT_EQ(counter.stays, 2);
    EXPECT_EQ(inherited.lines, (Lines{"CollisionEnter:Floor", "CollisionStay:Floor", "CollisionStay:Floor"}));
}

// A trigger handler adds a listener to an object that had none: that object's collision of the
// same step reaches it (trigger messages run first).
TEST_F(ContactReporterTest, ListenerAddedByATriggerHandlerHearsTheSameStepsCollision) {
    struct Tagger : engine::Component {
        MessageLog* added = nullptr;
        void OnTriggerEnter(engine::Collider& other) override { added = &other.Owner().AddComponent<MessageLog>(); }
    };
    Floor();
    GameObject& zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
    zone.GetComponent<engine::Collider>()->SetTrigger(true);
    Tagger& tagger = zone.AddComponent<Tagger>();
    DynamicBox("Box", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});  // resting on the floor
    Step();
    ASSERT_NE(tagger.added, nullptr);
    EXPECT_EQ(tagger.added->Count("CollisionEnter:Floor"), 1);
}

}  // namespace
