#include "src/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/time/Time.h"
#include "support/PhysicsTestSupport.h"

namespace {

using engine::Rigidbody;
using physics_test::Box;
using physics_test::DynamicBox;
using physics_test::Floor;
using physics_test::GameObject;
using physics_test::MessageLog;
using physics_test::PhysicsTest;
using physics_test::Quaternion;
using physics_test::Vector3;
using Lines = std::vector<std::string>;

class PhysicsWorldTest : public PhysicsTest {
protected:
    // Each call adds another recorder, so call it once per object and keep the reference.
    static MessageLog& Log(GameObject& object) { return object.AddComponent<MessageLog>(); }
    static MessageLog& Log(Rigidbody& body) { return body.Owner().AddComponent<MessageLog>(); }

    // Enter, then only Stays, then one Exit, all about `other`.
    static void ExpectEnterStayExit(const Lines& lines, const std::string& kind, const std::string& other) {
        // Fatal, because front() and back() need a non-empty list; three lines are the least that
        // hold an Enter, a Stay and an Exit. The assertion leaves this helper, not the test that
        // called it.
        ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines.front(), kind + "Enter:" + other);
        EXPECT_EQ(lines.back(), kind + "Exit:" + other);
        // Skips the first and last lines, which were checked above. Writing i + 1 < size avoids
        // subtracting from an unsigned size.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], kind + "Stay:" + other) << i;
    }

    engine::PhysicMaterial ice_;
};

// --- enter / stay / exit ------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, BodySlidingOverAndOffABoxGetsEnterStaysExit) {
    // Both colliders get this material, because the friction of a pair is combined from both sides
    // and one rough surface could still slow the slider.
    ice_.dynamicFriction = 0;
    GameObject& platform = Box("Platform", {0, 0, 0}, {4, 1, 2});
    platform.GetComponent<engine::Collider>()->SetMaterial(&ice_);
    // The platform's top is at y = 0.5 and the slider is 0.25 from centre to base, so it starts in
    // contact. It clears the edge at x = 2.25 after 3.75 m, which takes about 47 steps at 4 m/s,
    // well within the 60 run below.
    Rigidbody& slider = DynamicBox("Slider", {-1.5f, 0.75f, 0}, {0.5f, 0.5f, 0.5f});
    slider.Owner().GetComponent<engine::Collider>()->SetMaterial(&ice_);
    slider.SetVelocity({4, 0, 0});
    MessageLog& sliderLog = Log(slider);
    MessageLog& platformLog = Log(platform);
    Step(60);

    ExpectEnterStayExit(sliderLog.lines, "Collision", "Platform");
    ExpectEnterStayExit(platformLog.lines, "Collision", "Slider");
    EXPECT_GT(sliderLog.lines.size(), 20u) << "stays once per step while sliding";
    EXPECT_GT(slider.Position().x, 2.25f) << "slid off the far end";
}

TEST_F(PhysicsWorldTest, CompoundBodyGetsOneMessagePerTouchingChildOnItsOwnObject) {
    Floor();
    GameObject& walker = GameObject::Create("Walker");
    walker.GetTransform().SetPosition({0, 1, 0});
    // Builds a part at the origin, then parents it with its local pose kept and places it relative
    // to the walker. With the walker at y = 1, the two legs reach exactly down to y = 0, while the
    // head's underside is at y = 2, clear of the floor.
    auto child = [&](const char* name, Vector3 local) -> GameObject& {
        GameObject& part = Box(name, Vector3::Zero(), {0.5f, 1, 0.5f});
        part.GetTransform().SetParent(&walker.GetTransform(), false);
        part.GetTransform().SetLocalPosition(local);
        return part;
    };
    GameObject& left = child("Left", {-1, -0.5f, 0});
    child("Right", {1, -0.5f, 0});
    child("Head", {0, 1.5f, 0});
    // Added after the parts, so the body has to take in colliders that already exist below it.
    walker.AddComponent<Rigidbody>();
    MessageLog& walkerLog = Log(walker);
    MessageLog& leftLog = Log(left);
    Step();

    // Fatal, because the next checks index both hits. Two hits rather than three also show that
    // the head made no contact.
    ASSERT_EQ(walkerLog.hits.size(), 2u) << ::testing::PrintToString(walkerLog.lines);
    EXPECT_EQ(walkerLog.lines, (Lines{"CollisionEnter:Floor", "CollisionEnter:Floor"}));
    // The message lines are identical, so thisCollider is what tells the two contacts apart. The
    // order follows the creation of the parts.
    EXPECT_EQ(walkerLog.hits[0].thisCollider, "Left");
    EXPECT_EQ(walkerLog.hits[1].thisCollider, "Right");
    EXPECT_TRUE(leftLog.lines.empty()) << "collision messages go to the body's object, not the child's";
    Step();
    // Both contacts continue, so the second step adds one Stay for each leg.
    EXPECT_EQ(walkerLog.Count("CollisionStay:Floor"), 2);
}

// The three ways a collider can drop out of the simulation without moving away from what it
// touches.
struct LeaveCase {
    const char* name;
    enum { Destroy, Deactivate, DisableCollider } action;
};

class PhysicsWorldLeaveTest : public PhysicsWorldTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsWorldLeaveTest, ColliderLeavingWhileTouchingSendsNoExit) {
    const LeaveCase c = GetParam();
    MessageLog& floorLog = Log(Floor());
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    const engine::Ref<MessageLog> boxLog(&Log(box));  // reads none once the box is destroyed
    Step(3);
    // Fixes the starting point: the pair is known to be in contact, with one Enter and two Stays,
    // before the collider is taken out.
    ASSERT_EQ(floorLog.lines, (Lines{"CollisionEnter:Box", "CollisionStay:Box", "CollisionStay:Box"}));

    if (c.action == LeaveCase::Destroy) GameObject::Destroy(box.Owner());
    if (c.action == LeaveCase::Deactivate) box.Owner().SetActive(false);
    if (c.action == LeaveCase::DisableCollider) box.Owner().GetComponent<engine::Collider>()->SetEnabled(false);
    Step(3);
    // An unchanged count rules out an Exit and also any further Stay on the floor's side.
    EXPECT_EQ(floorLog.lines.size(), 3u) << c.name << ": " << ::testing::PrintToString(floorLog.lines);
    // A destroyed box takes its recorder along, so only the weak reference can be checked. In the
    // other two cases the recorder lives on and can be asked for an Exit.
    if (c.action == LeaveCase::Destroy)
        EXPECT_EQ(boxLog.Get(), nullptr);
    else
        EXPECT_EQ(boxLog->Count("CollisionExit:Floor"), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, PhysicsWorldLeaveTest,
                         ::testing::Values(LeaveCase{"destroyed", LeaveCase::Destroy},
                                           LeaveCase{"deactivated", LeaveCase::Deactivate},
                                           LeaveCase{"collider disabled", LeaveCase::DisableCollider}));

TEST_F(PhysicsWorldTest, DestroyRequestedInsideAMessageTakesTheBodyOutAtOnce) {
    // The floor destroys what lands on it: the box must make no contact in the steps left before
    // the end-of-frame flush, and get no message of its own after the destroy.
    struct Crusher : engine::Component {
        // Runs during message delivery, so the destroy request arrives while the current step is
        // still being reported.
        void OnCollisionEnter(const engine::Collision& collision) override {
            GameObject::Destroy(collision.GetGameObject());
        }
    };
    struct Counter : engine::Component {
        int* messages = nullptr;  // outlives the box
        void OnCollisionEnter(const engine::Collision&) override { ++*messages; }
        void OnCollisionStay(const engine::Collision&) override { ++*messages; }
        void OnCollisionExit(const engine::Collision&) override { ++*messages; }
    };
    GameObject& floor = Floor();
    floor.AddComponent<Crusher>();
    // Sits on the same object as Crusher and so records the very Enter in which the destroy is
    // requested.
    MessageLog& floorLog = Log(floor);
    int boxMessages = 0;
    // The pointer is set before the first step because the handlers use it without a null check.
    // Counting in a local variable keeps the result readable after the box and its component are
    // gone.
    DynamicBox("Box", {0, 0.5f, 0}).Owner().AddComponent<Counter>().messages = &boxMessages;
    engine::Time::SetFixedDeltaTime(0.005f);
    engine.RunFrameWithDelta(0.02);  // four steps in one frame
    // One Enter and nothing else: the three remaining steps of the frame produce neither a Stay
    // nor a second Enter for the destroyed box.
    EXPECT_EQ(floorLog.lines, (Lines{"CollisionEnter:Box"}));
    EXPECT_EQ(boxMessages, 0) << "destroyed before its own message of the same step";
    // By the time the frame call returns, the end-of-frame flush has removed the object itself.
    EXPECT_EQ(GameObject::Find("Box"), nullptr);
}

TEST_F(PhysicsWorldTest, DisabledComponentsStillHearMessages) {
    Floor();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    MessageLog& log = Log(box);
    // Disabled before the first step, so the Enter below can only have reached a disabled
    // component.
    log.SetEnabled(false);
    Step();
    EXPECT_EQ(log.lines, (Lines{"CollisionEnter:Floor"}));
}

TEST_F(PhysicsWorldTest, NoStayWhileASleepingBodyRests) {
    Floor();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    MessageLog& log = Log(box);
    // Four seconds at rest, long enough for the body to fall asleep. The assertion guards the
    // rest, which would prove nothing about a body still awake.
    Step(200);
    ASSERT_TRUE(box.IsSleeping());
    // The number of Stays before sleep depends on when the body dozed off, so later counts are
    // compared with this one and not with a constant.
    const int stays = log.Count("CollisionStay:Floor");
    Step(10);
    EXPECT_EQ(log.Count("CollisionStay:Floor"), stays);
    EXPECT_EQ(log.Count("CollisionExit:Floor"), 0);
    box.WakeUp();
    Step();
    // Sleep did not end the contact: waking continues it with a Stay instead of starting over with
    // an Enter.
    EXPECT_EQ(log.Count("CollisionStay:Floor"), stays + 1);
}

// --- triggers -----------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, KinematicBodyThroughAStaticTrigger) {
    GameObject& gate = Box("Gate", {0, 0, 0}, {1, 2, 1});
    gate.GetComponent<engine::Collider>()->SetTrigger(true);
    Rigidbody& runner = DynamicBox("Runner", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    runner.SetIsKinematic(true);
    MessageLog& gateLog = Log(gate);
    MessageLog& runnerLog = Log(runner);
    for (int i = 0; i < 60; ++i) {
        // The target is measured from the current position, so exactly one step has to follow each
        // move. Sixty moves of 0.1 m lead from x = -3 to x = 3, far enough to leave the gate
        // again.
        runner.MovePosition(runner.Position() + Vector3{0.1f, 0, 0});
        Step();
    }
    ExpectEnterStayExit(gateLog.lines, "Trigger", "Runner");
    ExpectEnterStayExit(runnerLog.lines, "Trigger", "Gate");
    // Overlapping while |x| < 0.75 (half widths 0.5 + 0.25): about 15 steps at 0.1 m per step.
    EXPECT_NEAR(static_cast<int>(gateLog.lines.size()), 15, 2);
    EXPECT_NEAR(runner.Position().x, 3.0f, 1e-4f) << "a trigger does not stop anything";
}

TEST_F(PhysicsWorldTest, KinematicTriggerHearsAStaticWall) {
    GameObject& wall = Box("Wall", {0, 0, 0}, {0.2f, 3, 3});
    // A solid kinematic body and a static collider exchange no messages, as the matrix below
    // shows; the trigger flag makes this pair audible. The shapes overlap while |x| < 0.6 (half
    // widths 0.5 + 0.1), and 40 moves end at x = 2, so the Exit is included.
    Rigidbody& scanner = DynamicBox("Scanner", {-2, 0, 0});
    scanner.Owner().GetComponent<engine::Collider>()->SetTrigger(true);
    scanner.SetIsKinematic(true);
    MessageLog& wallLog = Log(wall);
    MessageLog& scannerLog = Log(scanner);
    for (int i = 0; i < 40; ++i) {
        scanner.MovePosition(scanner.Position() + Vector3{0.1f, 0, 0});
        Step();
    }
    ExpectEnterStayExit(scannerLog.lines, "Trigger", "Wall");
    ExpectEnterStayExit(wallLog.lines, "Trigger", "Scanner");
}

// Who hears whom: two overlapping boxes of each kind, after one step.
struct MatrixCase {
    const char* name;
    enum Kind { Static, Dynamic, Kinematic } a, b;
    bool aTrigger, bTrigger;
    // The kind of message is expected on both sides, each naming the other object.
    const char* expected;  // message on A's object ("" for none)
};

class PhysicsWorldMatrixTest : public PhysicsWorldTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(PhysicsWorldMatrixTest, InteractionMatrix) {
    const MatrixCase c = GetParam();
    // Static here means having no Rigidbody at all. Gravity is off, so a body stays where it was
    // put until the step tests the pair.
    auto make = [](const char* name, Vector3 position, MatrixCase::Kind kind, bool trigger) -> GameObject& {
        GameObject& object = Box(name, position);
        object.GetComponent<engine::Collider>()->SetTrigger(trigger);
        if (kind != MatrixCase::Static) {
            auto& body = object.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetIsKinematic(kind == MatrixCase::Kinematic);
        }
        return object;
    };
    MessageLog& aLog = Log(make("A", {0, 0, 0}, c.a, c.aTrigger));
    // Half a metre between the centres of two unit boxes leaves them overlapping by half a metre.
    MessageLog& bLog = Log(make("B", {0.5f, 0, 0}, c.b, c.bTrigger));
    // A single step allows an Enter at most, so the expected list has one line or none.
    Step();
    const std::string expected = c.expected;
    EXPECT_EQ(aLog.lines, expected.empty() ? Lines{} : Lines{expected + ":B"}) << c.name;
    EXPECT_EQ(bLog.lines, expected.empty() ? Lines{} : Lines{expected + ":A"}) << c.name;
}

using M = MatrixCase;
// Two rules cover the table: a solid pair needs at least one dynamic body to be heard, and a pair
// with a trigger needs at least one body of any kind. A trigger flag alone is not enough, so
// static pairs stay silent even when both are triggers.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PhysicsWorldMatrixTest,
    ::testing::Values(M{"static-static", M::Static, M::Static, false, false, ""},
                      M{"dynamic-static", M::Dynamic, M::Static, false, false, "CollisionEnter"},
                      M{"dynamic-dynamic", M::Dynamic, M::Dynamic, false, false, "CollisionEnter"},
                      M{"dynamic-kinematic", M::Dynamic, M::Kinematic, false, false, "CollisionEnter"},
                      M{"kinematic-static", M::Kinematic, M::Static, false, false, ""},
                      M{"kinematic-kinematic", M::Kinematic, M::Kinematic, false, false, ""},
                      M{"static trigger-static", M::Static, M::Static, true, false, ""},
                      M{"static trigger-dynamic", M::Static, M::Dynamic, true, false, "TriggerEnter"},
                      M{"static trigger-kinematic", M::Static, M::Kinematic, true, false, "TriggerEnter"},
                      M{"kinematic trigger-static", M::Kinematic, M::Static, true, false, "TriggerEnter"},
                      M{"dynamic trigger-static", M::Dynamic, M::Static, true, false, "TriggerEnter"},
                      M{"static trigger-static trigger", M::Static, M::Static, true, true, ""},
                      M{"kinematic trigger-static trigger", M::Kinematic, M::Static, true, true, "TriggerEnter"}));

TEST_F(PhysicsWorldTest, TriggerChildOfABodyFollowsItAndSkipsItsMass) {
    Floor();
    Rigidbody& body = DynamicBox("Body", {0, 0.5f, 0});
    GameObject& sensor = Box("Sensor", Vector3::Zero(), {1, 1, 1});
    sensor.GetComponent<engine::Collider>()->SetTrigger(true);
    sensor.GetTransform().SetParent(&body.GetTransform(), false);
    sensor.GetTransform().SetLocalPosition({3, 1, 0});  // clear of the floor
    // Stands where the sensor arrives after a turn of -90 degrees: 3 m out along +z, at the
    // sensor's height of 0.5 + 1 = 1.5.
    GameObject& post = Box("Post", {0, 1.5f, 3}, {0.2f, 1, 0.2f});
    MessageLog& sensorLog = Log(sensor);
    MessageLog& postLog = Log(post);
    MessageLog& bodyLog = Log(body);
    Step();
    // Both boxes have the same volume, so a sensor that counted would pull the centre halfway
    // towards it, to (1.5, 0.5, 0).
    EXPECT_TRUE(Vector3::ApproximatelyEqual(body.CenterOfMass(), Vector3::Zero(), 1e-5f)) << "triggers have no mass";
    EXPECT_TRUE(sensorLog.lines.empty()) << ::testing::PrintToString(sensorLog.lines);
    // A quarter turn about y swings the sensor from x = 3 to z = -3, the other way to z = +3.
    body.GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    Step();
    EXPECT_TRUE(sensorLog.lines.empty()) << ::testing::PrintToString(sensorLog.lines);
    // Sets an absolute rotation, so the sensor goes from z = -3 to z = +3. The silent step before
    // shows that turning alone triggers nothing.
    body.GetTransform().SetRotation(Quaternion::AngleAxis(-90, Vector3::Up()));
    Step();
    EXPECT_EQ(sensorLog.lines, (Lines{"TriggerEnter:Post"}));
    EXPECT_EQ(postLog.lines, (Lines{"TriggerEnter:Sensor"}));
    // The trigger's side hears it on the trigger's own object, not on its body's.
    EXPECT_EQ(bodyLog.Count("TriggerEnter:Post"), 0);
}

// --- stepping -----------------------------------------------------------------------------------

struct SteppingCase {
    float fixedDelta;
    float timeScale;
    int frames;  // of 0.02 s
    int steps;
};

class PhysicsWorldSteppingTest : public PhysicsWorldTest, public ::testing::WithParamInterface<SteppingCase> {};

TEST_P(PhysicsWorldSteppingTest, OneSimulationStepPerFixedStepOfTheFrameLoop) {
    const SteppingCase c = GetParam();
    Rigidbody& body = DynamicBox("Falling", {0, 100, 0});
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    engine::Time::SetFixedDeltaTime(c.fixedDelta);
    engine::Time::SetTimeScale(c.timeScale);
    const std::int64_t before = world.StepCount();
    vexmoor::testsupport::RunFrames(engine, c.frames, 0.02);
    EXPECT_EQ(world.StepCount() - before, c.steps);
    // Gravity acts for exactly the simulated time, whatever the step length.
    EXPECT_NEAR(body.Velocity().y, -9.81f * c.fixedDelta * c.steps, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, PhysicsWorldSteppingTest,
                         ::testing::Values(SteppingCase{0.02f, 1, 10, 10}, SteppingCase{0.01f, 1, 10, 20},
                                           SteppingCase{0.04f, 1, 10, 5}, SteppingCase{0.02f, 0, 10, 0},
                                           SteppingCase{0.02f, 2, 10, 20}));

// --- determinism --------------------------------------------------------------------------------

// A pile of boxes and spheres, a hinge and a kinematic pusher, stepped in a fresh engine; returns
// a hash of every body pose after each step.
std::uint64_t RunRecordedScene(float nudge) {
    // Lives for one call, so no state carries over between runs. The body pointers collected below
    // are valid only until it is destroyed on return.
    engine::Engine engine({.headless = true});
    Floor();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Four columns 0.7 m apart in three layers. Neighbouring unit boxes in a layer overlap
        // from the start, so the solver has many contacts to push apart. Only box 5 takes the
        // nudge.
        const float x = static_cast<float>(i % 4) * 0.7f - 1.0f + (i == 5 ? nudge : 0.0f);
        const float y = 0.6f + static_cast<float>(i / 4) * 1.1f;
        Rigidbody& body = DynamicBox("Box" + std::to_string(i), {x, y, 0.1f * static_cast<float>(i % 3)});
        body.GetTransform().SetRotation(Quaternion::AngleAxis(7.0f * static_cast<float>(i), Vector3{1, 2, 3}));
        bodies.push_back(&body);
    }
    Rigidbody& door = DynamicBox("Door", {4, 2, 0}, {0.1f, 2, 1});
    auto& hinge = door.Owner().AddComponent<engine::HingeJoint>();
    // The anchor is the middle of the door's top edge and the axis is z, so the starting spin
    // about z swings the door.
    hinge.SetAnchor({0, 1, 0});
    hinge.SetAxis({0, 0, 1});
    door.SetAngularVelocity({0, 0, 3});
    bodies.push_back(&door);
    Rigidbody& pusher = DynamicBox("Pusher", {-4, 0.5f, 0});
    // Ninety moves of 0.05 m take the pusher from x = -4 to x = 0.5, through the place where the
    // pile starts.
    pusher.SetIsKinematic(true);
    bodies.push_back(&pusher);

    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the bit patterns
    // Hashes the exact bits, lowest byte first, so even a difference in the last bit of one float
    // changes the result. memcpy reads the bits without breaking the aliasing rules.
    auto mix = [&hash](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    for (int step = 0; step < 90; ++step) {
        pusher.MovePosition(pusher.Position() + Vector3{0.05f, 0, 0});
        engine.RunFrameWithDelta(physics_test::STEP_SECONDS);
        // The order of bodies and components has to be the same in each run, because the hash
        // depends on the order of its input.
        for (const Rigidbody* body : bodies) {
            const Vector3 p = body->Position();
            const Quaternion q = body->Rotation();
            for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(value);
        }
    }
    return hash;
}

TEST(PhysicsWorldDeterminismTest, TheSameSceneSteppedTwiceGivesTheSamePoses) {
    const std::uint64_t first = RunRecordedScene(0.0f);
    const std::uint64_t second = RunRecordedScene(0.0f);
    EXPECT_EQ(first, second);
    // Guards against a hash that ignores its input: moving one box by 0.001 m must change it.
    EXPECT_NE(first, RunRecordedScene(0.001f)) << "the hash sees a millimetre";
}

}  // namespace
