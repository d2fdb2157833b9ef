#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/PhysicsSettings.h"
#include "engine/time/Time.h"
#include "src/physics/PhysicsWorld.h"
#include "support/PhysicsTestSupport.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using physics_test::DynamicBox;
using physics_test::Floor;
using physics_test::GameObject;
using physics_test::PhysicsTest;
using physics_test::Quaternion;
using physics_test::Vector3;

class RigidbodyTest : public PhysicsTest {};

// A body with nothing to touch: only our velocity pipeline acts on it.
Rigidbody& FloatingBody(float mass = 1.0f) {
    // Ten metres up in a scene with no floor. Angular drag keeps its default here, so tests that
    // measure spin set it themselves.
    Rigidbody& body = DynamicBox("Floating", {0, 10, 0}, Vector3::One(), mass);
    body.SetUseGravity(false);
    return body;
}

// --- drag ------------------------------------------------------------------------------------

struct DragCase {
    float drag;
    float angularDrag;  // never the same as drag: a body that used one for the other would pass
    float stepSeconds;
    int steps;
};

class RigidbodyDragTest : public RigidbodyTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(RigidbodyDragTest, LinearAndAngularSpeedsDecayByTheFractionOfEachStep) {
    const DragCase c = GetParam();
    engine::Time::SetFixedDeltaTime(c.stepSeconds);
    Rigidbody& body = FloatingBody();
    body.SetDrag(c.drag);
    body.SetAngularDrag(c.angularDrag);
    body.SetVelocity({3, 4, 0});
    body.SetAngularVelocity({0, 0, 2});
    vexmoor::testsupport::RunFrames(engine, c.steps, c.stepSeconds);

    auto decay = [&](float drag) {
        return std::pow(std::max(0.0f, 1.0f - drag * c.stepSeconds), static_cast<float>(c.steps));
    };
    const float linear = decay(c.drag);
    const float angular = decay(c.angularDrag);
    EXPECT_NEAR(body.Velocity().Magnitude(), 5.0f * linear, 5e-4f * std::max(linear, 1e-3f) + 1e-6f);
    EXPECT_NEAR(body.AngularVelocity().Magnitude(), 2.0f * angular, 2e-4f * std::max(angular, 1e-3f) + 1e-6f);
    // Direction is kept: drag only scales.
    if (linear > 0) {
        EXPECT_NEAR(body.Velocity().x / body.Velocity().y, 0.75f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyDragTest,
                         ::testing::Values(DragCase{0.0f, 0.5f, 0.02f, 10},     // no linear drag
                                           DragCase{1.0f, 3.0f, 0.02f, 50},     // 0.98^50 after one second
                                           DragCase{5.0f, 0.0f, 0.01f, 20},     // a shorter step, no angular drag
                                           DragCase{2.0f, 8.0f, 0.05f, 8},      // a longer step
                                           DragCase{50.0f, 10.0f, 0.02f, 1},    // c*dt = 1 stops in one step
                                           DragCase{80.0f, 50.0f, 0.02f, 1},    // c*dt > 1 clamps at zero
                                           DragCase{10.0f, 80.0f, 0.02f, 1}));  // and the same for the spin

// --- maximum angular velocity -----------------------------------------------------------------

struct SpinCase {
    const char* name;
    float bodyMax;      // <= 0: leave the body on the project default
    float projectMax;   // <= 0: the built-in default
    float initialSpin;  // rad/s about z
    float expected;     // after one step with angular drag 0
};

class RigidbodySpinCapTest : public RigidbodyTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(RigidbodySpinCapTest, SpinIsCappedBeforeTheStep) {
    const SpinCase c = GetParam();
    // The project default is applied before the body is created; cases without one keep the
    // settings the engine started with.
    if (c.projectMax > 0) {
        engine::PhysicsSettings settings;
        settings.defaultMaxAngularSpeed = c.projectMax;
        engine::PhysicsWorld::Current().ApplySettings(settings);
    }
    Rigidbody& body = FloatingBody();
    body.SetAngularDrag(0);
    if (c.bodyMax > 0) body.SetMaxAngularVelocity(c.bodyMax);
    // The value may lie above the cap; the check after the step shows what is left of it. With the
    // default cap, 20 becomes 7 while 5 stays 5.
    body.SetAngularVelocity({0, 0, c.initialSpin});
    Step();
    EXPECT_NEAR(body.AngularVelocity().z, c.expected, 1e-4f) << c.name;
    // The reported cap follows a fixed precedence: the body's own value, then the project's, then
    // 7. It is checked even where the spin stays below it.
    EXPECT_NEAR(body.MaxAngularVelocity(), c.bodyMax > 0 ? c.bodyMax : (c.projectMax > 0 ? c.projectMax : 7.0f), 1e-6f);
}

// A body's own cap works in both directions: 50 lifts the limit so that 20 survives, and 3
// undercuts a project default of 10.
INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodySpinCapTest,
                         ::testing::Values(SpinCase{"default cap is 7 rad/s", 0, 0, 20, 7},
                                           SpinCase{"below the cap is untouched", 0, 0, 5, 5},
                                           SpinCase{"a body's own cap", 50, 0, 20, 20},
                                           SpinCase{"the project default", 0, 10, 20, 10},
                                           SpinCase{"the body's cap wins over the project's", 3, 10, 20, 3}));

// --- force modes -------------------------------------------------------------------------------

struct ForceCase {
    ForceMode mode;
    float linearChange;   // x velocity change after one step from a force of 10 along x
    float angularChange;  // z spin change after one step from a torque of 1 about z
};

class RigidbodyForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

// Mass 2, unit cube: inertia 2/6 about every axis, step 0.02 s.
TEST_P(RigidbodyForceModeTest, EachModeChangesVelocityOnceAtTheNextStep) {
    const ForceCase c = GetParam();
    Rigidbody& body = FloatingBody(2.0f);
    body.SetAngularDrag(0);
    Step();  // in the world, at rest
    body.AddForce({10, 0, 0}, c.mode);
    body.AddTorque({0, 0, 1}, c.mode);
    EXPECT_EQ(body.Velocity(), Vector3::Zero()) << "applied at the step, not at the call";
    Step();
    EXPECT_NEAR(body.Velocity().x, c.linearChange, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().z, c.angularChange, 1e-4f);
    // Nothing is added before this step. A force left over from the previous one would double the
    // change, for instance from 0.1 to 0.2 m/s in Force mode.
    Step();
    EXPECT_NEAR(body.Velocity().x, c.linearChange, 1e-4f) << "accumulated effects are cleared after the step";
    EXPECT_NEAR(body.AngularVelocity().z, c.angularChange, 1e-4f);
}

// Force uses both time and mass: 10 * 0.02 / 2 = 0.1 m/s, and a torque of 1 over an inertia of 1/3
// gives 3 * 0.02 = 0.06 rad/s. Acceleration leaves out the mass, Impulse leaves out the time, and
// VelocityChange leaves out both.
INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10 * 0.02f / 2, 3 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10 * 0.02f, 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2, 3.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f, 1.0f}));

TEST_F(RigidbodyTest, RelativeForcesUseTheBodysAxesAndForcesAtAPointTurnIt) {
    Rigidbody& turned = FloatingBody(2.0f);
    turned.SetAngularDrag(0);
    turned.GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));  // local +z is world +x
    turned.AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    turned.AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
    // The three bodies stand 10 m apart, so one step can test them together without contact.
    Rigidbody& pushed = DynamicBox("Pushed", {10, 10, 0}, Vector3::One(), 2.0f);
    pushed.SetUseGravity(false);
    pushed.SetAngularDrag(0);
    // The push acts 1 m to the right of the centre of mass, so it both moves and turns the body.
    // The resulting spin of 6 rad/s stays below the default cap of 7, which would otherwise hide
    // the result.
    pushed.AddForceAtPosition({0, 2, 0}, pushed.WorldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Impulse);
    Rigidbody& kinematic = DynamicBox("Kinematic", {-10, 10, 0});
    kinematic.SetIsKinematic(true);
    kinematic.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Step();

    EXPECT_TRUE(Vector3::ApproximatelyEqual(turned.Velocity(), {4, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::ApproximatelyEqual(turned.AngularVelocity(), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::ApproximatelyEqual(pushed.Velocity(), {0, 1, 0}, 1e-4f));  // J/m
    // Torque (1,0,0) x (0,2,0) = (0,0,2) N*m*s through an inertia of 1/3.
    EXPECT_TRUE(Vector3::ApproximatelyEqual(pushed.AngularVelocity(), {0, 0, 6}, 1e-3f));
    // Compared exactly: a kinematic body must ignore the force altogether, not merely move a
    // little.
    EXPECT_EQ(kinematic.Velocity(), Vector3::Zero());
    EXPECT_EQ(kinematic.Position(), (Vector3{-10, 10, 0}));
}

// --- constraints ------------------------------------------------------------------------------

struct FreezeCase {
    const char* name;
    // A bit mask; single axes are joined with |.
    int constraints;
    bool xFixed, yFixed, zFixed;  // world position coordinates that must not change
    bool rotationFixed;
};

class RigidbodyFreezeTest : public RigidbodyTest, public ::testing::WithParamInterface<FreezeCase> {};

// A box dropped onto a 30-degree slope and pushed sideways every step: contacts, gravity and
// forces all try to move it along and about every axis.
TEST_P(RigidbodyFreezeTest, FrozenAxesStayFrozenUnderForcesAndContacts) {
    const FreezeCase c = GetParam();
    GameObject& slope = physics_test::Box("Slope", {0, -1, 0}, {10, 1, 10});
    slope.GetTransform().SetRotation(Quaternion::AngleAxis(30, Vector3::Forward()));
    Rigidbody& body = DynamicBox("Box", {0.3f, 1.5f, 0.2f});
    // Tilted to begin with, so that contact with the slope also tries to turn the box.
    body.GetTransform().SetRotation(Quaternion::AngleAxis(10, Vector3{1, 1, 0}));
    body.SetConstraints(c.constraints);
    const Vector3 start = body.Position();
    const Quaternion startRotation = body.Rotation();
    for (int i = 0; i < 60; ++i) {
        // Forces last for one step, so they are added again before each one.
        body.AddForce({30, 5, -30});
        body.AddTorque({3, 3, 3});
        Step();
    }
    const Vector3 end = body.Position();
    // Tests both directions: a frozen coordinate must be bit-for-bit unchanged, and a free one
    // must really have moved. A lock that also held a free axis would fail here.
    EXPECT_EQ(c.xFixed, end.x == start.x) << c.name << ": x " << start.x << " -> " << end.x;
    EXPECT_EQ(c.yFixed, end.y == start.y) << c.name << ": y " << start.y << " -> " << end.y;
    EXPECT_EQ(c.zFixed, end.z == start.z) << c.name << ": z " << start.z << " -> " << end.z;
    // Rotation is compared by angle with a small allowance instead of exactly. A case without the
    // rotation lock must turn by more than that.
    EXPECT_EQ(c.rotationFixed, Quaternion::Angle(startRotation, body.Rotation()) < 0.01f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyFreezeTest,
                         ::testing::Values(FreezeCase{"none", engine::FREEZE_NONE, false, false, false, false},
                                           FreezeCase{"x and z", engine::FREEZE_POSITION_X | engine::FREEZE_POSITION_Z,
                                                      true, false, true, false},
                                           FreezeCase{"y", engine::FREEZE_POSITION_Y, false, true, false, false},
                                           FreezeCase{"rotation", engine::FREEZE_ROTATION, false, false, false, true},
                                           FreezeCase{"everything", engine::FREEZE_ALL, true, true, true, true}));

// Pairs one local lock with a spin given in world axes, and says whether that spin gets through.
struct LocalAxisCase {
    int constraint;
    Vector3 worldSpin;
    bool turns;
};

class RigidbodyRotationFreezeAxesTest : public RigidbodyTest, public ::testing::WithParamInterface<LocalAxisCase> {};

// Rotation locks are about the body's own axes. Turned 90 degrees about world z, its local x
// points along world y and its local y along world -x.
TEST_P(RigidbodyRotationFreezeAxesTest, RotationLocksFollowTheBodysLocalAxes) {
    const LocalAxisCase c = GetParam();
    Rigidbody& body = FloatingBody();
    body.SetAngularDrag(0);
    body.GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
    body.SetConstraints(c.constraint);
    body.SetAngularVelocity(c.worldSpin);
    // Adds half the spin again, so the lock has to stop both a spin set directly and one gained
    // from a torque. A free axis goes from 2 to 2 + 1 = 3 rad/s, below the default cap of 7.
    body.AddTorque(c.worldSpin * 0.5f, ForceMode::VelocityChange);
    Step();
    const float expected = c.turns ? 1.5f * c.worldSpin.Magnitude() : 0.0f;
    EXPECT_NEAR(body.AngularVelocity().Magnitude(), expected, 1e-3f);
}

// With the body turned about z, the x lock stops spin about world y and lets spin about world x
// pass; the y lock does the reverse. Local and world z still coincide, so the z lock stops spin
// about world z.
INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyRotationFreezeAxesTest,
                         ::testing::Values(LocalAxisCase{engine::FREEZE_ROTATION_X, {0, 2, 0}, false},
                                           LocalAxisCase{engine::FREEZE_ROTATION_X, {2, 0, 0}, true},
                                           LocalAxisCase{engine::FREEZE_ROTATION_Y, {2, 0, 0}, false},
                                           LocalAxisCase{engine::FREEZE_ROTATION_Y, {0, 2, 0}, true},
                                           LocalAxisCase{engine::FREEZE_ROTATION_Z, {0, 0, 2}, false}));

// --- centre of mass --------------------------------------------------------------------------

// A tall box stands tilted 15 degrees on one bottom edge, past its tipping angle (11.3 degrees).
// With the centre of mass in the middle it falls over; moved below its base it rights itself.
TEST_F(RigidbodyTest, ACentreOfMassBelowTheBaseRightsATiltedBox) {
    Floor();
    // The tipping angle is atan(0.2 / 1) = 11.3 degrees. At 15 degrees the lowest edge is 1.02 m
    // below the centre, so a height of 1.05 starts the box about 3 cm above the floor.
    Rigidbody& plain = DynamicBox("Plain", {-3, 1.05f, 0}, {0.4f, 2, 0.4f});
    Rigidbody& weighted = DynamicBox("Weighted", {3, 1.05f, 0}, {0.4f, 2, 0.4f});
    // The base is at local y = -1, so this point lies 0.6 m below it. Gravity then pulls a tilted
    // box back upright.
    weighted.SetCenterOfMass({0, -1.6f, 0});
    for (Rigidbody* body : {&plain, &weighted})
        body->GetTransform().SetRotation(Quaternion::AngleAxis(15, Vector3::Forward()));
    // One step first, so that the automatic centre of mass has been worked out before it is read.
    Step();
    EXPECT_TRUE(Vector3::ApproximatelyEqual(plain.CenterOfMass(), Vector3::Zero(), 1e-5f)) << "automatic: the middle";
    EXPECT_TRUE(Vector3::ApproximatelyEqual(weighted.CenterOfMass(), {0, -1.6f, 0}));
    auto tilt = [](const Rigidbody& body) { return Vector3::Angle(body.GetTransform().Up(), Vector3::Up()); };
    // The extremes start at values that the first sample replaces. A small least tilt shows the
    // box swung back to nearly upright, which the largest tilt alone would not.
    float weightedMost = 0.0f;
    float weightedLeast = 90.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        weightedMost = std::max(weightedMost, tilt(weighted));
        weightedLeast = std::min(weightedLeast, tilt(weighted));
    }
    EXPECT_GT(tilt(plain), 45.0f);
    // The weighted box rocks about upright (like a roly-poly toy) and never tips further.
    EXPECT_LT(weightedMost, 15.5f);
    EXPECT_LT(weightedLeast, 3.0f);
}

TEST_F(RigidbodyTest, AutomaticCentreOfMassWeighsChildCollidersByVolume) {
    Rigidbody& body = DynamicBox("Body", {0, 5, 0});  // 1 m^3 at the origin
    body.SetUseGravity(false);
    GameObject& heavy = physics_test::Box("Heavy", {3, 5, 0}, {2, 1, 1});  // 2 m^3, 3 m to the right
    // Called without false, this keeps the world position, so the heavy box stays at x = 3.
    heavy.GetTransform().SetParent(&body.GetTransform());
    Step();
    // Weighted by volume: (1 * 0 + 2 * 3) / 3 = 2.
    EXPECT_TRUE(Vector3::ApproximatelyEqual(body.CenterOfMass(), {2, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::ApproximatelyEqual(body.WorldCenterOfMass(), {2, 5, 0}, 1e-4f));
    // Turning about the centre of mass leaves it in place and swings the object's origin.
    body.SetAngularVelocity({0, 0, 1});
    Step(10);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(body.WorldCenterOfMass(), {2, 5, 0}, 1e-3f));
    // The origin circles 2 m from the centre of mass. A fifth of a second at about 1 rad/s moves
    // it roughly 0.4 m, far beyond the limit checked.
    EXPECT_GT(Vector3::Distance(body.Position(), {0, 5, 0}), 0.1f);
}

// --- kinematic bodies and sleeping -----------------------------------------------------------

TEST_F(RigidbodyTest, KinematicBodyMovedByMovePositionPushesADynamicOne) {
    Floor();
    // The unit boxes start with 1 m between their faces, so contact comes after 25 of the 40 moves
    // and the last 15 do the pushing.
    Rigidbody& pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
    pusher.SetIsKinematic(true);
    Rigidbody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    Step();
    for (int i = 0; i < 40; ++i) {
        pusher.MovePosition(pusher.Position() + Vector3{0.04f, 0, 0});  // 2 m/s
        Step();
    }
    EXPECT_NEAR(pusher.Position().x, -2 + 40 * 0.04f, 1e-4f);
    EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-6f) << "no gravity on kinematic bodies";
    EXPECT_NEAR(pusher.Velocity().x, 2.0f, 1e-3f) << "velocity derived from the move";
    EXPECT_GT(crate.Position().x, 0.3f) << "pushed";
    // The centres of two touching unit boxes are 1 m apart; 0.9 allows the solver a little
    // penetration.
    EXPECT_GT(crate.Position().x, pusher.Position().x + 0.9f) << "not overlapped";
}

TEST_F(RigidbodyTest, TeleportingAKinematicBodyDerivesNoVelocity) {
    Rigidbody& body = DynamicBox("Body", {0, 2, 0});
    body.SetIsKinematic(true);
    Step();
    // Sets the transform directly instead of calling MovePosition. Read as a move, 5 m in one step
    // would be a velocity of 250 m/s, which would be passed on to whatever the body touched.
    body.GetTransform().SetPosition({5, 2, 0});
    Step();
    EXPECT_EQ(body.Position(), (Vector3{5, 2, 0}));
    EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ARestingBodyFallsAsleepAndAForceWakesIt) {
    Floor();
    Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
    Step(20);
    // After 0.4 s at rest the body must still be awake; sleep takes a longer quiet spell.
    EXPECT_FALSE(box.IsSleeping());
    Step(150);  // two seconds below the threshold
    ASSERT_TRUE(box.IsSleeping());
    const Vector3 resting = box.Position();
    Step(5);
    // Exact equality, because a sleeping body is not integrated at all and so shows no drift.
    EXPECT_EQ(box.Position(), resting) << "asleep: not even gravity moves it";
    box.AddForce({0, 0, 200});
    // The call itself wakes the body, before any step has run.
    EXPECT_FALSE(box.IsSleeping());
    Step();
    // A force of 200 on a mass of 1 for 0.02 s gives about 4 m/s, plenty to overcome friction with
    // the floor.
    EXPECT_GT(box.Position().z, resting.z);
}

// A world in which everything sleeps is stepped cheaply; whatever reaches a body from outside
// must still bring it back to life.
TEST_F(RigidbodyTest, AWorldAtRestWakesForWhatReachesABodyFromOutside) {
    // disturb acts on the sleeping box; moved judges the pose 30 steps later against where the box
    // had rested.
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> disturb;
        std::function<bool(const Rigidbody&, Vector3 restingAt)> moved;
    };
    const std::vector<Case> cases = {
        {"teleported up, it falls back",
         [](Rigidbody& box) {
             box.GetTransform().SetPosition({0, 3, 0});
         },
         [](const Rigidbody& box, Vector3 restingAt) {
             // Bounded on both sides: it must have dropped from y = 3, and it must not have sunk
             // through the floor on landing.
             return box.Position().y < 2.9f && box.Position().y > restingAt.y - 0.01f;
         }},
        {"given a speed, it slides",
         [](Rigidbody& box) {
             box.SetVelocity({2, 0, 0});
         },
         [](const Rigidbody& box, Vector3 restingAt) { return box.Position().x > restingAt.x + 0.05f; }},
        {"pushed for one step, it slides",
         [](Rigidbody& box) {
             box.AddForce({0, 0, 200});
         },
         [](const Rigidbody& box, Vector3 restingAt) { return box.Position().z > restingAt.z + 0.01f; }},
        {"given a torque, it turns",
         [](Rigidbody& box) {
             // The unit cube of mass 1 has an inertia of 1/6, so one step of this torque gives 40
             // * 0.02 * 6 = 4.8 rad/s before friction slows it.
             box.AddTorque({0, 40, 0});
         },
         [](const Rigidbody& box, Vector3) {
             // The box was created unrotated, so the identity serves as its resting rotation.
             return Quaternion::Angle(Quaternion::Identity(), box.Rotation()) > 1.0f;
         }},
    };
    // All cases share one engine, so each builds its own floor and box and clears them away at the
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Floor();
        Rigidbody& box = DynamicBox("Box", {0, 0.5f, 0});
        Step(200);
        ASSERT_TRUE(box.IsSleeping());
        Step(30);  // long enough at rest for every shortcut of a sleeping world to be taken
        const Vector3 restingAt = box.Position();
        // No WakeUp call here: the disturbance alone has to bring the box back into the
        // simulation.
        c.disturb(box);
        Step(30);
        EXPECT_TRUE(c.moved(box, restingAt));
        GameObject::Destroy(box.Owner());
        GameObject::Destroy(floor);
        // Runs a frame to its end, where destroyed objects are removed, so the next case starts in
        // an empty scene.
        Step();
    }
}

}  // namespace
