// The rider's steering in a level run: a dynamic rider body (collider, animator, the script) under
// the real run manager, steered by touches pushed into the engine's input. Frames of exactly one
// physics step (0.02 s) make every step's push readable as a velocity change: the body has no
// gravity, no linear drag and a known mass, so one push of strength f changes its velocity by
// f / MASS along the direction pushed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/BoolVariable.h"
#include "core/FloatVariable.h"
#include "core/GameEventListener.h"
#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/AnimatedModelScript.h"
#include "player/Health.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"
#include "support/Near.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using vexmoor::AnimatedModelScript;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::testsupport::Near;

constexpr float MASS = 2.0f;       // kg
constexpr float BASE_PUSH = 5.0f;  // SkeletonAngularSpeed
constexpr float MAX_SPIN = 7.0f;   // rad/s
// The value a body has before the script sets its drag. Finding it unchanged shows that no
// steering or steadying step has run.
constexpr float DEFAULT_ANGULAR_DRAG = 0.05f;
// Cannot be mistaken for a computed speed, since the formula in ExpectedAnimSpeed gives at least
// 0.5.
constexpr float UNTOUCHED_ANIM_SPEED = -1.0f;  // the controller's default: nobody set the speed yet
// Difficulties are plain floats. A value outside these three, such as the 0 in the drag cases,
// behaves like HARD.
constexpr float EASY = 1.0f;
constexpr float MEDIUM = 2.0f;
constexpr float HARD = 3.0f;

// Off the origin on two axes, so a centre of mass that was never applied would show.
const Vector3 CENTRE_OF_MASS{0, 0.3f, 0.1f};
// The default screen is 1280 wide, so its centre line is at x = 640 and these two points lie
// clearly on either side of it.
const Vector2 RIGHT_HALF{1000, 300};
const Vector2 LEFT_HALF{200, 300};
const std::string SPEED_ANIM(vexmoor::Helpers::SKELETON_SPEED_ANIM);

// Turned so that its forward (local +z) runs along the course, world +x.
Quaternion FacingTheCourse() {
    return Quaternion::AngleAxis(90.0f, Vector3::Up());
}
// Facing the course and leaning about its own x axis, so that its world rotation's x component is
// `q`; the forward then stays in the course plane (no z component).
Quaternion Leaning(float q) {
    // Facing the course is the quaternion (0, √½, 0, √½). Multiplied by a turn of 2h about x, it
    // gets the x component √½ · sin h, so sin h = q · √2. For q = 0.25 that is sin h ≈ 0.354, h ≈
    // 20.7° and a lean of about 41.4°. |q| must stay within √½ ≈ 0.707, beyond which asin has no
    // result.
    const float halfAngle = std::asin(q * std::sqrt(2.0f));
    return FacingTheCourse() * Quaternion::AngleAxis(2.0f * halfAngle * 180.0f / 3.14159265f, Vector3::Right());
}

class AnimatedModelScriptTest : public vexmoor::testsupport::LevelTest {
protected:
    // The base set-up comes first, because the assets and the manager used below depend on it. The
    // controller declares the one float the rider writes, with a default that tells "never set"
    // from any computed speed.
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();

        controller_ = std::make_unique<engine::AnimatorController>();
        controller_->SetIdentity("Test/Anim/Rider", "Rider");
        engine::AnimatorParameter speed;
        speed.name = SPEED_ANIM;
        speed.type = engine::AnimatorControllerParameterType::Float;
        speed.defaultFloat = UNTOUCHED_ANIM_SPEED;
        controller_->parameters = {speed};

        // Barrel and brake start from known values, whatever the assets hold.
        BarrelSpeed().Value = 0.0f;
        Brake().Value = false;
        // An empty level: the manager stays in GameSpawning (no spawn point, so no player of its own).
        GameObject& level = MakeTemplate("Level");
        manager = &MakeManager([&](MyGameManager& m) { m.TestLevel = &level; });
    }

    void TearDown() override {
        // A callback that fails inside the engine shows up as an error entry with a stack trace,
        // not as a failed assertion. Counting those entries makes the test fail as well.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        // Time scale and screen size are set through static calls and outlive a test. They are put
        // back here and not at the end of a test, because a failed ASSERT leaves the test body
        // early.
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::ResetToDefault();
        LevelTest::TearDown();
    }

    vexmoor::FloatVariable& BarrelSpeed() { return Asset<vexmoor::FloatVariable>("Variables/BarrelSpeed"); }
    vexmoor::BoolVariable& Brake() { return Asset<vexmoor::BoolVariable>("Variables/BrakePressed"); }

    // The rider's body as the player template has it, before its first frame: kinematic and fully
    // frozen as authored, so that the first frame's set-up shows.
    AnimatedModelScript& MakeRider(float difficulty, Quaternion rotation = FacingTheCourse()) {
        GameObject& object = GameObject::Create(std::string(vexmoor::Helpers::ANIMATED_MODEL));
        // Inactive while it is put together, so the script does not start before its fields and
        // the other components are in place. Activation is the last step.
        object.SetActive(false);
        object.GetTransform().SetPosition({0, 2, 0});
        object.GetTransform().SetRotation(rotation);
        object.AddComponent<engine::BoxCollider>().SetSize({0.4f, 1.0f, 0.4f});
        body = &object.AddComponent<Rigidbody>();
        body->SetMass(MASS);
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        body->SetConstraints(engine::FREEZE_ALL);
        // Keeps a resting body from falling asleep, so that idle steps are simulated too.
        body->SetSleepThreshold(0);
        animator = &object.AddComponent<engine::Animator>();
        animator->controller = controller_.get();
        rider = &object.AddComponent<AnimatedModelScript>();
        rider->SkeletonAngularSpeed = BASE_PUSH;
        rider->SkeletonMaxAnuglarSpeed = MAX_SPIN;
        rider->CenterOfMass = CENTRE_OF_MASS;
        // Barrel speed and brake are read from the shared assets, so a test can change them while
        // the rider runs. The difficulty is a constant, fixed when the rider is made.
        rider->BarrelSpeed.UseConstant = false;
        rider->BarrelSpeed.Variable = &BarrelSpeed();
        rider->_Difficutly.ConstantValue = difficulty;
        rider->IsBreakPressed.UseConstant = false;
        rider->IsBreakPressed.Variable = &Brake();
        object.SetActive(true);
        return *rider;
    }

    // The rider through its first frame, in a running level.
    AnimatedModelScript& MakeRunningRider(float difficulty, Quaternion rotation = FacingTheCourse()) {
        // The level runs before the first frame, so that frame already holds the first counted
        // step and frameCounter is 1 on return. Tests that need the state before steering call
        // MakeRider and Step themselves.
        MakeRider(difficulty, rotation);
        manager->SetGameRunning();
        Step();
        return *rider;
    }

    static void Touch(int finger, Vector2 position, TouchPhase phase = TouchPhase::Began) {
        engine::InputSystem::Current()->PushTouch(finger, position, phase);
    }
    // The velocity change of one physics step.
    Vector3 StepChange() {
        const Vector3 before = body->Velocity();
        Step();
        return body->Velocity() - before;
    }
    [[nodiscard]] Vector3 Forward() const { return rider->GetTransform().Forward(); }
    [[nodiscard]] float AnimSpeed() const { return animator->GetFloat(SPEED_ANIM); }
    static float ExpectedAnimSpeed(float barrelSpeed) { return std::fabs(barrelSpeed) / 15.0f + 0.5f; }

    engine::LogCapture log;
    // Not owned by the fixture. The manager is set in SetUp, the other three in MakeRider, and
    // they are null until then.
    MyGameManager* manager = nullptr;
    Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    AnimatedModelScript* rider = nullptr;

private:
    // Owned here because the animator is given only a raw pointer. It is freed with the fixture,
    // after TearDown has run.
    std::unique_ptr<engine::AnimatorController> controller_;
};

// --- first frame

class AnimatedModelScriptScreenTest : public AnimatedModelScriptTest, public ::testing::WithParamInterface<int> {};

TEST_P(AnimatedModelScriptScreenTest, TheFirstFrameLooksEverythingUpAndHoldsTheBodyAlongTheCourse) {
    // Set before the rider's first frame, because that is when the centre line is worked out.
    engine::Screen::SetSize(GetParam(), 600);
    MakeRider(MEDIUM);
    EXPECT_EQ(rider->SkeletonRB.Get(), nullptr) << "nothing is looked up before the first frame";

    Step();

    EXPECT_EQ(rider->SkeletonRB.Get(), body);
    EXPECT_EQ(rider->skeletonAnimator.Get(), animator);
    EXPECT_EQ(rider->gameManager.Get(), manager);
    EXPECT_EQ(rider->_Health.Get(), manager->_Health.Get());
    EXPECT_TRUE(Near(body->CenterOfMass(), CENTRE_OF_MASS));
    EXPECT_FLOAT_EQ(body->MaxAngularVelocity(), MAX_SPIN);
    // The body was made kinematic and fully frozen, so this and the next check can only pass if
    // the first frame changed both.
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->Constraints(), engine::FREEZE_POSITION_X) << "only the slide along the course is held";
    EXPECT_FLOAT_EQ(rider->screenCenterX, GetParam() / 2.0f);
    EXPECT_EQ(rider->frameCounter, 0) << "no steering while the level spawns";
    EXPECT_FLOAT_EQ(AnimSpeed(), UNTOUCHED_ANIM_SPEED);
}

// Two widths, with centres at 640 and 500, show that the centre line comes from the screen and is
// not a fixed number.
INSTANTIATE_TEST_SUITE_P(ScreenWidths, AnimatedModelScriptScreenTest, ::testing::Values(1280, 1000));

// --- the start

struct ConstraintCase {
    const char* name;
    bool enabled;
    int expected;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ConstraintCase& c) {
    return out << c.name;
}

class AnimatedModelScriptStartTest : public AnimatedModelScriptTest,
                                     public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(AnimatedModelScriptStartTest, TheStartReleasesTheSlideAlongTheCourseAndHoldsOnlyTheDepth) {
    const ConstraintCase& c = GetParam();
    MakeRider(MEDIUM);
    Step();
    // Disabled only after the first frame, so the body is set up and already holds the slide in
    // both cases.
    rider->SetEnabled(c.enabled);

    // The call by name succeeds for the disabled rider too: the method is found, but it leaves the
    // constraint as it was.
    EXPECT_TRUE(rider->CallMethod("RemoveConstraints")) << "answers the start event by name";

    EXPECT_EQ(body->Constraints(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Enabled, AnimatedModelScriptStartTest,
                         ::testing::Values(ConstraintCase{"Enabled", true, engine::FREEZE_POSITION_Z},
                                           ConstraintCase{"Disabled", false, engine::FREEZE_POSITION_X}),
                         [](const ::testing::TestParamInfo<ConstraintCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, so case names must have no spaces.
                             return std::string(info.param.name);
                         });

// --- touch steering

struct TouchCase {
    // Finger positions in screen pixels; a finger's index in the list is also its id.
    const char* name;
    std::vector<Vector2> fingers;
    int push;  // +1 along the rider's forward, -1 against it, 0 none
};

std::ostream& operator<<(std::ostream& out, const TouchCase& c) {
    return out << c.name;
}

class AnimatedModelScriptTouchTest : public AnimatedModelScriptTest, public ::testing::WithParamInterface<TouchCase> {};

// On Easy, so that a step without steering shows as the idle drag of 1000.
TEST_P(AnimatedModelScriptTouchTest, OneFingerOnEitherHalfPushesTheRiderAlongOrAgainstItsForward) {
    const TouchCase& c = GetParam();
    MakeRunningRider(EASY);
    ASSERT_TRUE(Near(Forward(), Vector3::Right())) << "the rider faces along the course";
    for (int finger = 0; finger < static_cast<int>(c.fingers.size()); ++finger) Touch(finger, c.fingers[finger]);
    Step();  // the touches are read in this frame; its physics step came before
    ASSERT_EQ(engine::Input::TouchCount(), static_cast<int>(c.fingers.size()));

    // The stored direction is the opposite of the push. For the right half it is minus the
    // forward, while the body gains speed along the forward, so a change to one sign needs a
    // change to the other.
    EXPECT_TRUE(Near(rider->moveDirection, Forward() * -static_cast<float>(c.push)))
        << "the right half reads as minus the forward";
    const Vector3 change = StepChange();

    EXPECT_TRUE(Near(change, Forward() * (static_cast<float>(c.push) * BASE_PUSH / MASS)));
    // The drag tells which branch the step took: 3 for a steering step, 1000 for an idle one on
    // Easy.
    EXPECT_FLOAT_EQ(body->AngularDrag(), c.push != 0 ? 3.0f : 1000.0f);
    if (c.fingers.size() == 1) {
        EXPECT_EQ(rider->firstTouch.position, c.fingers.front());
    }
}

// Half a pixel either side of x = 640 decides the direction, and exactly on the line neither half
// wins. Two or more fingers cancel steering, even when they are all on the same side.
INSTANTIATE_TEST_SUITE_P(Fingers, AnimatedModelScriptTouchTest,
                         ::testing::Values(TouchCase{"RightHalf", {RIGHT_HALF}, +1},
                                           TouchCase{"LeftHalf", {LEFT_HALF}, -1},
                                           TouchCase{"JustRightOfTheCentreLine", {{640.5f, 50}}, +1},
                                           TouchCase{"JustLeftOfTheCentreLine", {{639.5f, 50}}, -1},
                                           TouchCase{"OnTheCentreLine", {{640, 300}}, 0},
                                           TouchCase{"TwoFingersRightAndLeft", {RIGHT_HALF, LEFT_HALF}, 0},
                                           TouchCase{"TwoFingersBothRight", {RIGHT_HALF, {1200, 100}}, 0},
                                           TouchCase{"ThreeFingers", {RIGHT_HALF, LEFT_HALF, {900, 600}}, 0},
                                           TouchCase{"NoFinger", {}, 0}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// A finger on a HUD control is the control's, not a steering finger.
TEST_F(AnimatedModelScriptTest, AFingerOnTheInterfaceDoesNotSteer) {
    GameObject& hud = GameObject::Create("HUD");
    hud.AddComponent<engine::Canvas>();
    GameObject& brake = GameObject::Create("BrakeButton");
    brake.GetTransform().SetParent(&hud.GetTransform());
    auto& rect = brake.AddComponent<engine::RectTransform>();
    // The anchors span x from 640 to 1280, and with no size delta the control fills exactly that
    // area, which takes in x = 1000.
    rect.anchorMin = {0.5f, 0.0f};  // the lower right part of the screen, where RIGHT_HALF lies
    rect.anchorMax = {1.0f, 0.6f};
    rect.sizeDelta = {0.0f, 0.0f};
    brake.AddComponent<engine::Image>();
    MakeRunningRider(EASY);

    // Set by hand, because the control in this scene has no script that would do it.
    Brake().Value = true;
    Touch(0, RIGHT_HALF);
    Step();
    EXPECT_EQ(rider->moveDirection, Vector3::Zero());
    StepChange();
    EXPECT_FLOAT_EQ(body->AngularDrag(), 500.0f) << "holding the brake steadies the rider";

    // Finger 0 is still down on the control, so two touches exist but only one is free to steer.
    // Fingers on the interface must be left out before the rider counts them, or this would read
    // as two fingers and give no push.
    Touch(1, LEFT_HALF);  // a second finger, off the interface, steers on its own
    Step();
    EXPECT_TRUE(Near(rider->moveDirection, Forward()));
    EXPECT_EQ(rider->firstTouch.position, LEFT_HALF);
}

// --- idle drag, brake and difficulty

struct DragCase {
    // One idle or steered step: the drag it should leave on the body, and whether it should push.
    const char* name;
    float difficulty;
    bool brake;
    bool finger;  // one finger on the right half
    float drag;
    bool pushes;
};

std::ostream& operator<<(std::ostream& out, const DragCase& c) {
    return out << c.name;
}

class AnimatedModelScriptDragTest : public AnimatedModelScriptTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(AnimatedModelScriptDragTest, AnIdleRiderIsSteadiedByTheDifficultyOrTheBrake) {
    const DragCase& c = GetParam();
    MakeRider(c.difficulty);
    Step();  // first frame, while the level still spawns
    ASSERT_FLOAT_EQ(body->AngularDrag(), DEFAULT_ANGULAR_DRAG);
    // The level starts only after the first frame, so the check above sees the body's own drag
    // before any steering or steadying step.
    manager->SetGameRunning();
    Brake().Value = c.brake;
    if (c.finger) Touch(0, RIGHT_HALF);
    // Reads the finger if there is one. Its physics step comes before that read, so the step
    // measured next is the first that can push.
    Step();

    const Vector3 change = StepChange();

    EXPECT_FLOAT_EQ(body->AngularDrag(), c.drag);
    EXPECT_TRUE(Near(change, Forward() * (c.pushes ? BASE_PUSH / MASS : 0.0f)));
    // Only a steering step (which an idle rider on Hard also takes, with no push) releases the
    // slide along the course; the steadying steps leave the first frame's constraint.
    EXPECT_EQ(body->Constraints(), c.drag == 3.0f ? engine::FREEZE_POSITION_Z : engine::FREEZE_POSITION_X);
}

// Idle drag falls with the difficulty: 1000, 6, then 3. The brake replaces it with 500 on all
// three, which on Easy is less than without the brake. A single finger wins over the brake and
// gives 3 with a push.
INSTANTIATE_TEST_SUITE_P(Difficulties, AnimatedModelScriptDragTest,
                         ::testing::Values(DragCase{"EasyIdle", EASY, false, false, 1000, false},
                                           DragCase{"MediumIdle", MEDIUM, false, false, 6, false},
                                           DragCase{"HardIdle", HARD, false, false, 3, false},
                                           DragCase{"OtherValueIdleIsLikeHard", 0, false, false, 3, false},
                                           DragCase{"EasyBrakeIdle", EASY, true, false, 500, false},
                                           DragCase{"MediumBrakeIdle", MEDIUM, true, false, 500, false},
                                           DragCase{"HardBrakeIdle", HARD, true, false, 500, false},
                                           DragCase{"EasyFinger", EASY, false, true, 3, true},
                                           DragCase{"MediumFinger", MEDIUM, false, true, 3, true},
                                           DragCase{"HardFinger", HARD, false, true, 3, true},
                                           DragCase{"EasyBrakeAndFinger", EASY, true, true, 3, true},
                                           DragCase{"HardBrakeAndFinger", HARD, true, true, 3, true}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// Release takes three frames to show. In the first the ended touch is still counted; in the second
// no finger is read, but the physics step has already used the older read; the third is the first
// step without a finger and brings the idle drag back.
TEST_F(AnimatedModelScriptTest, OnEasyLiftingTheFingerSteadiesTheRiderInTheNextPhysicsStep) {
    MakeRunningRider(EASY);
    Touch(0, RIGHT_HALF);
    Step();
    ASSERT_TRUE(Near(StepChange(), Forward() * (BASE_PUSH / MASS)));
    ASSERT_FLOAT_EQ(body->AngularDrag(), 3.0f);

    Touch(0, RIGHT_HALF, TouchPhase::Ended);
    Step();  // the lifted finger still reads, in its last frame
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    Step();  // gone: this frame's read finds no finger
    ASSERT_EQ(engine::Input::TouchCount(), 0);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 3.0f) << "still steered by the last read";

    const Vector3 change = StepChange();

    EXPECT_FLOAT_EQ(body->AngularDrag(), 1000.0f);
    EXPECT_TRUE(Near(change, Vector3::Zero()));
}

// --- push strength

struct LeanCase {
    // The lean as a quaternion component, not an angle, and the push strength it should give
    // before division by the mass.
    const char* name;
    float q;  // x component of the rider's world rotation
    float force;
};

std::ostream& operator<<(std::ostream& out, const LeanCase& c) {
    return out << c.name;
}

class AnimatedModelScriptLeanTest : public AnimatedModelScriptTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(AnimatedModelScriptLeanTest, ThePushGrowsWithTheLean) {
    const LeanCase& c = GetParam();
    MakeRunningRider(MEDIUM, Leaning(c.q));
    // Checks the Leaning helper itself, so a wrong start pose is not mistaken for a wrong force.
    ASSERT_NEAR(rider->GetTransform().Rotation().x, c.q, 1e-5f);
    Touch(0, RIGHT_HALF);
    Step();

    const Vector3 change = StepChange();

    EXPECT_NEAR(rider->force, c.force, 1e-4f);
    // Measured on the body as well as read from the field. At q = 0.25 the force of 7 changes the
    // velocity by 7 / 2 = 3.5.
    EXPECT_TRUE(Near(change, Forward() * (c.force / MASS))) << "an impulse: mass-dependent and instant";
    EXPECT_NEAR(rider->GetTransform().Rotation().x, c.q, 1e-4f) << "pushed at the centre of mass, so it does not turn";
}

// The force rises by 2 for each 0.25 of lean: 5, 7, 9. Leaning back counts the same as leaning
// forward. At q = 0.5 the rider is turned by 90° and its forward is vertical.
INSTANTIATE_TEST_SUITE_P(Leans, AnimatedModelScriptLeanTest,
                         ::testing::Values(LeanCase{"Upright", 0.0f, 5.0f}, LeanCase{"LeaningForward", 0.25f, 7.0f},
                                           LeanCase{"LeaningBack", -0.25f, 7.0f}, LeanCase{"LeaningFar", 0.5f, 9.0f}),
                         [](const ::testing::TestParamInfo<LeanCase>& info) { return std::string(info.param.name); });

// --- when the rider is steered at all

class AnimatedModelScriptStatusTest : public AnimatedModelScriptTest,
                                      public ::testing::WithParamInterface<GameStatus> {};

TEST_P(AnimatedModelScriptStatusTest, NoSteeringOutsideARunningLevel) {
    MakeRider(EASY);
    // SetUp leaves the level spawning, so that case needs no change. The lost and finished levels
    // pass through the running state first, but no frame is run there, so the step counter must
    // still be 0 afterwards.
    switch (GetParam()) {
        case GameStatus::GameSpawning:
            break;
        case GameStatus::GameNotStarted:
        case GameStatus::CameraAnimated:
            manager->SetGameStatus(GetParam(), false);
            break;
        case GameStatus::GameLost:
        case GameStatus::LevelFinished:
            manager->SetGameRunning();
            manager->SetGameStatus(GetParam(), false);
            break;
        case GameStatus::GameRunning:
            FAIL() << "not a case";
    }
    ASSERT_EQ(manager->getGameStatus(), GetParam());
    // A moving barrel would give an animation speed of 1.1, so an untouched speed shows that the
    // update did not run.
    BarrelSpeed().Value = -9.0f;
    Step();
    Touch(0, RIGHT_HALF);
    Step();

    const Vector3 change = StepChange();

    EXPECT_TRUE(Near(change, Vector3::Zero()));
    EXPECT_FLOAT_EQ(body->AngularDrag(), DEFAULT_ANGULAR_DRAG);
    EXPECT_EQ(body->Constraints(), engine::FREEZE_POSITION_X);
    EXPECT_EQ(rider->force, 0.0f);
    EXPECT_EQ(rider->frameCounter, 0);
    EXPECT_FLOAT_EQ(AnimSpeed(), UNTOUCHED_ANIM_SPEED);
    // Touches are read in any of these states; it is the physics step that holds back. Moving the
    // status check to the read would break this.
    EXPECT_FALSE(rider->moveDirection == Vector3::Zero()) << "the touch is still read";
}

INSTANTIATE_TEST_SUITE_P(Statuses, AnimatedModelScriptStatusTest,
                         ::testing::Values(GameStatus::GameNotStarted, GameStatus::GameSpawning,
                                           GameStatus::CameraAnimated, GameStatus::GameLost,
                                           GameStatus::LevelFinished));

// A stopped clock runs no physics steps at all; a step callback reached anyway must not steer.
TEST_F(AnimatedModelScriptTest, AStoppedClockSkipsSteering) {
    MakeRunningRider(EASY);
    Touch(0, RIGHT_HALF);
    Step();
    // Two by now: one step from MakeRunningRider and one from the frame that read the touch.
    const int counted = rider->frameCounter;
    // No branch of the steering sets this value, so a step that got past the stopped clock would
    // show in the drag.
    body->SetAngularDrag(DEFAULT_ANGULAR_DRAG);
    engine::Time::SetTimeScale(0.0f);

    // Called directly, because the engine would not call it while the time scale is zero.
    rider->FixedUpdate();

    EXPECT_EQ(rider->frameCounter, counted);
    EXPECT_FLOAT_EQ(body->AngularDrag(), DEFAULT_ANGULAR_DRAG);
    // Still 0, because the touch was read after the last physics step and has not pushed yet.
    EXPECT_EQ(rider->force, 0.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Near(StepChange(), Forward() * (BASE_PUSH / MASS))) << "one push, none left over from the pause";
    EXPECT_EQ(rider->frameCounter, counted + 1);
}

// --- running-animation speed

class AnimatedModelScriptAnimTest : public AnimatedModelScriptTest, public ::testing::WithParamInterface<float> {};

// On Easy the idle rider takes the steadying branch, on Hard the steering one: the speed is set
// after either.
TEST_P(AnimatedModelScriptAnimTest, TheRunningSpeedFollowsTheBarrelEveryFifthStep) {
    MakeRider(GetParam());
    manager->SetGameRunning();
    std::vector<float> barrel;  // the barrel's speed in each step
    for (int step = 0; step < 12; ++step) {
        // The magnitude differs in each of the twelve steps, so a speed taken from the wrong step
        // cannot pass by chance. Odd steps add 8, which also changes the sign at times: step 5 has
        // -3.75 + 8 = 4.25 and step 10 has -7.5.
        barrel.push_back(step == 0 ? -9.0f : -0.75f * static_cast<float>(step) + (step % 2 == 0 ? 0.0f : 8.0f));
        BarrelSpeed().Value = barrel.back();

        Step();  // the first frame takes the first step

        EXPECT_EQ(rider->frameCounter, step + 1);
        // Integer division rounds down to the last step that updated the speed: step 7 gives 7 / 5
        // * 5 = 5. The expected speed is therefore 1.1 for steps 0 to 4, about 0.783 for 5 to 9
        // and 1.0 from step 10.
        EXPECT_NEAR(AnimSpeed(), ExpectedAnimSpeed(barrel[step / 5 * 5]), 1e-5f) << "after step " << step;
    }
    // Ties the helper to a number worked out by hand, since the checks above share its formula.
    EXPECT_NEAR(ExpectedAnimSpeed(barrel[0]), 1.1f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, AnimatedModelScriptAnimTest, ::testing::Values(EASY, HARD));

TEST_F(AnimatedModelScriptTest, OnlyRunningStepsCountTowardsTheNextSpeedUpdate) {
    MakeRider(MEDIUM);
    BarrelSpeed().Value = 6.0f;
    // Three steps that must not count. If they did, the first running step would be step 3 and
    // would leave the speed unset.
    Step(3);  // spawning: guarded steps
    ASSERT_EQ(rider->frameCounter, 0);
    manager->SetGameRunning();

    Step();
    EXPECT_EQ(rider->frameCounter, 1);
    EXPECT_NEAR(AnimSpeed(), ExpectedAnimSpeed(6.0f), 1e-5f) << "the first running step is step 0";

    BarrelSpeed().Value = -3.0f;
    // Running steps 1 to 4 keep the speed of 0.9 although the barrel has changed. The next one is
    // step 5, which brings 3 / 15 + 0.5 = 0.7 and a count of 6.
    Step(4);
    EXPECT_NEAR(AnimSpeed(), ExpectedAnimSpeed(6.0f), 1e-5f);
    Step();
    EXPECT_NEAR(AnimSpeed(), ExpectedAnimSpeed(-3.0f), 1e-5f);
    EXPECT_EQ(rider->frameCounter, 6);
}

TEST_F(AnimatedModelScriptTest, TheCameraArrivingSetsTheRunningSpeedOnce) {
    MakeRider(MEDIUM);
    GameObject& object = GameObject::Create("HearsCameraAnimated");
    // Kept inactive until the event and the response are set, so that the listener goes live
    // complete.
    object.SetActive(false);
    auto& listener = object.AddComponent<vexmoor::GameEventListener>();
    listener.Event = &Asset<vexmoor::GameEvent>("Events/CameraAnimated");
    listener.Response.Add(*rider, "OnCameraAnimated");
    object.SetActive(true);
    // The rider's first frame must come before the event, because that is when it looks up its
    // animator.
    Step();

    manager->SetGameStatus(GameStatus::CameraAnimated, false);

    // Read without another frame, so the speed must have been set during the status change itself.
    EXPECT_FLOAT_EQ(AnimSpeed(), 0.5f) << "a still barrel";
    // Would give 1.1 if the speed were read again. Six frames are more than the five-step interval
    // of a running level.
    BarrelSpeed().Value = -9.0f;
    Step(6);
    EXPECT_FLOAT_EQ(AnimSpeed(), 0.5f) << "not again while the camera waits";
    EXPECT_EQ(rider->frameCounter, 0);
}

TEST_F(AnimatedModelScriptTest, TheCameraArrivingChangesNothingOnADisabledRider) {
    MakeRider(MEDIUM);
    Step();
    BarrelSpeed().Value = -9.0f;

    // The enabled rider goes first, to show that the call does have an effect here; without that,
    // the check on the disabled rider would prove little.
    rider->OnCameraAnimated();
    EXPECT_NEAR(AnimSpeed(), 1.1f, 1e-6f);
    // Puts the marker value back, so that a second write of 1.1 would be noticed.
    animator->SetFloat(SPEED_ANIM, UNTOUCHED_ANIM_SPEED);
    rider->SetEnabled(false);
    rider->OnCameraAnimated();

    EXPECT_FLOAT_EQ(AnimSpeed(), UNTOUCHED_ANIM_SPEED);
}

}  // namespace
