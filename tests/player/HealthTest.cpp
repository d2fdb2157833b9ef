// The rider's damage counter in a level run: a dynamic rider body (with its AnimatedModelScript,
// which hands its contacts to the HUD's health indicator) rests on static floor boxes, and the
// physics world reports the contacts step by step. The run manager is the real one.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "player/AnimatedModelScript.h"
#include "player/Health.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "support/LevelTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vexmoor::GameStatus;
using vexmoor::Health;
using vexmoor::MyGameManager;

constexpr double STEP_FRAME = vexmoor::testsupport::PHYSICS_STEP_FRAME;
constexpr float STEP = 0.02f;  // seconds of damage per damaging contact and step
constexpr float TIME_TO_DEATH = 0.6f;
constexpr float RISE_PER_SECOND = 480.0f;       // indicator units per second of damage
constexpr int FRAMES_PER_RECOVERY_DELAY = 100;  // 2 s of 0.02 s frames
constexpr int FRAMES_PER_RECOVERY_STEP = 4;
constexpr float TIME_TOLERANCE = 1e-5f;

const Vector3 RIDER_SIZE{0.5f, 1.0f, 0.5f};
const Vector3 RIDER_AT_REST{0, 0.5f, 0};  // its bottom face on the floors' top at y = 0
const Vector3 RIDER_AWAY{0, 3.5f, 0};     // well clear of every floor
// The indicator's world position at creation, under a parent that is itself moved, so that world
// and local heights differ.
const Vector3 HUD_ORIGIN{0, -40, 0};
const Vector3 INDICATOR_AT{12, 65, 4};  // world

// Counts the physics steps and the contact messages of the rider body it sits on.
class RiderProbe : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    void OnCollisionEnter(const engine::Collision& /*collision*/) override { ++enters; }
    void OnCollisionStay(const engine::Collision& /*collision*/) override { ++stays; }
    void OnCollisionExit(const engine::Collision& /*collision*/) override { ++exits; }

    int steps = 0;
    int enters = 0;
    int stays = 0;
    int exits = 0;
};

class HealthTest : public vexmoor::testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();
    }

    // The HUD's indicator like the shared one, but standing at INDICATOR_AT under a moved parent.
    Health& MakeIndicator() {
        GameObject& hud = GameObject::Create("HUD");
        hud.GetTransform().SetPosition(HUD_ORIGIN);
        GameObject& indicator = GameObject::Create("HealthIndicator");
        indicator.SetActive(false);
        indicator.GetTransform().SetParent(&hud.GetTransform());
        indicator.GetTransform().SetPosition(INDICATOR_AT);
        image = &indicator.AddComponent<engine::Image>();
        hit = &indicator.AddComponent<engine::AudioSource>();
        hit->clip = &Clip("Hit", 0.5f);
        cracking = &indicator.AddComponent<engine::AudioSource>();
        cracking->clip = &Clip("Cracking", 1.0f);
        Health& made = indicator.AddComponent<Health>();
        made.collisitionTime = &CollisionTime();
        made.SkeletonHitSound = hit;
        made.SkeletonBonesCracking = cracking;
        indicator.SetActive(true);
        return made;
    }

    // The run manager with an empty level, the indicator, and the event log; left in `status`.
    MyGameManager& StartRun(GameStatus status = GameStatus::GameRunning) {
        health = &MakeIndicator();
        GameObject& level = MakeTemplate("Level");
        manager = &MakeManager([&](MyGameManager& m) { m.TestLevel = &level; }, health);
        RecordEvents();
        switch (status) {
            case GameStatus::GameSpawning:
                break;
            case GameStatus::GameNotStarted:
            case GameStatus::CameraAnimated:
                manager->SetGameStatus(status, false);
                break;
            case GameStatus::GameRunning:
                manager->SetGameRunning();
                break;
            case GameStatus::GameLost:
            case GameStatus::LevelFinished:
                manager->SetGameRunning();
                manager->SetGameStatus(status, false);
                break;
        }
        EXPECT_EQ(Status(), GameStatusName(status));
        return *manager;
    }

    // A static floor box whose top face is at y = 0, spanning x in [left, right].
    static GameObject& MakeFloor(const std::string& tag, float left, float right) {
        GameObject& floor = GameObject::Create("Floor" + tag);
        floor.SetTag(tag);
        floor.GetTransform().SetPosition({(left + right) / 2, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({right - left, 1, 10});
        return floor;
    }
    // One floor under the whole rider.
    static GameObject& MakeFloor(const std::string& tag) { return MakeFloor(tag, -5, 5); }

    // The rider's body at rest on the floors; it never falls asleep, so it reports every step.
    engine::Rigidbody& MakeRider() {
        GameObject& object = GameObject::Create("Rider");
        object.GetTransform().SetPosition(RIDER_AT_REST);
        object.AddComponent<engine::BoxCollider>().SetSize(RIDER_SIZE);
        rider = &object.AddComponent<engine::Rigidbody>();
        rider->SetConstraints(engine::FREEZE_ROTATION);
        rider->SetSleepThreshold(0);
        object.AddComponent<vexmoor::AnimatedModelScript>();
        probe = &object.AddComponent<RiderProbe>();
        return *rider;
    }

    // Takes the rider off the floors (held in the air) and puts it back.
    void Lift() {
        rider->SetUseGravity(false);
        rider->SetVelocity(Vector3::Zero());
        rider->GetTransform().SetPosition(RIDER_AWAY);
    }
    void Land() {
        rider->GetTransform().SetPosition(RIDER_AT_REST);
        rider->SetVelocity(Vector3::Zero());
        rider->SetUseGravity(true);
    }

    [[nodiscard]] std::string Status() const { return GameStatusName(manager->getGameStatus()); }
    [[nodiscard]] float Time() { return CollisionTime().Value; }
    [[nodiscard]] float IndicatorY() const { return health->GetTransform().Position().y; }
    [[nodiscard]] float Rise() const { return IndicatorY() - INDICATOR_AT.y; }
    [[nodiscard]] bool Recovering() const { return health->IsInvoking("DecreaseCollisionTime"); }

    Health* health = nullptr;
    MyGameManager* manager = nullptr;
    engine::Image* image = nullptr;
    engine::AudioSource* hit = nullptr;
    engine::AudioSource* cracking = nullptr;
    engine::Rigidbody* rider = nullptr;
    RiderProbe* probe = nullptr;
};

::testing::AssertionResult IsColor(const engine::Color& actual, const engine::Color& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ") instead of (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ")";
}

const engine::Color INVISIBLE_WHITE{1, 1, 1, 0};

// --- creation

TEST_F(HealthTest, CreationZeroesTheTimeAndRemembersTheIndicatorsWorldHeight) {
    CollisionTime().Value = 0.45f;  // left over from an earlier scene
    Health& made = MakeIndicator();

    EXPECT_EQ(Time(), 0.0f);
    EXPECT_FLOAT_EQ(made.DefaultLocationY, INDICATOR_AT.y) << "the world height, not the local one";
    EXPECT_EQ(made._image.Get(), image);
    EXPECT_TRUE(IsColor(made._Color, INVISIBLE_WHITE));
    EXPECT_FLOAT_EQ(made.timeToDeath, TIME_TO_DEATH);
}

// --- contact damage

struct FloorCase {
    const char* name;
    std::vector<std::string> floorTags;  // one floor under the whole rider, or two meeting under its middle
    double frameSeconds;
    int damagingFloors;  // floors whose contact hurts
};

std::ostream& operator<<(std::ostream& out, const FloorCase& c) {
    return out << c.name;
}

class HealthFloorTest : public HealthTest, public ::testing::WithParamInterface<FloorCase> {};

// Every physics step adds one step per damaging contact, whatever the frame length, until the
// run is lost at 0.6 s: 30 steps on one floor, 15 when the rider touches two at once.
TEST_P(HealthFloorTest, EachDamagingContactAddsOneStepPerPhysicsStepUntilTheRunIsLost) {
    const FloorCase& c = GetParam();
    StartRun();
    if (c.floorTags.size() == 1) {
        MakeFloor(c.floorTags[0]);
    } else {
        MakeFloor(c.floorTags[0], -5, -0.05f);
        MakeFloor(c.floorTags[1], 0.05f, 5);
    }
    MakeRider();

    const int contactsPerStep = static_cast<int>(c.floorTags.size());
    int lostAtStep = 0;
    while (probe->steps < 45) {
        engine_->RunFrameWithDelta(c.frameSeconds);
        const int steps = probe->steps;
        ASSERT_EQ(probe->enters + probe->stays, contactsPerStep * steps)
            << "the rider left the floor at step " << steps;
        const int damagingContacts = c.damagingFloors * steps;
        if (manager->getGameStatus() == GameStatus::GameLost) {
            lostAtStep = steps;
            break;
        }
        ASSERT_EQ(Status(), "GameRunning");
        ASSERT_NEAR(Time(), STEP * static_cast<float>(damagingContacts), TIME_TOLERANCE) << "after step " << steps;
        ASSERT_NEAR(Rise(), Time() * RISE_PER_SECOND, 1e-3f) << "after step " << steps;
    }

    if (c.damagingFloors == 0) {
        EXPECT_EQ(lostAtStep, 0);
        EXPECT_EQ(Time(), 0.0f);
        EXPECT_EQ(Rise(), 0.0f);
        EXPECT_EQ(hit->PlayCount(), 0);
        EXPECT_EQ(HeardCount("GameLost"), 0);
        return;
    }
    EXPECT_EQ(lostAtStep, 30 / c.damagingFloors);
    EXPECT_FLOAT_EQ(Time(), TIME_TO_DEATH);
    EXPECT_EQ(HeardCount("GameLost"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, HealthFloorTest,
    ::testing::Values(
        FloorCase{"Untagged", {""}, STEP_FRAME, 1}, FloorCase{"UntaggedInSixtiethFrames", {""}, 1.0 / 60.0, 1},
        FloorCase{"NoDamageItem", {std::string(vexmoor::Helpers::NO_DAMAGE_ITEM)}, STEP_FRAME, 0},
        FloorCase{"Barrel", {std::string(vexmoor::Helpers::BARREL_TAG)}, STEP_FRAME, 0},
        FloorCase{"TwoUntagged", {"", ""}, STEP_FRAME, 2},
        FloorCase{"UntaggedAndNoDamageItem", {"", std::string(vexmoor::Helpers::NO_DAMAGE_ITEM)}, STEP_FRAME, 1},
        FloorCase{"UntaggedAndBarrel", {std::string(vexmoor::Helpers::BARREL_TAG), ""}, STEP_FRAME, 1}),
    [](const ::testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

TEST_F(HealthTest, TheIndicatorAndTheHitSoundFollowTheDamage) {
    StartRun();
    MakeFloor("");
    MakeRider();

    Step(15);
    EXPECT_NEAR(Time(), 0.3f, TIME_TOLERANCE);
    EXPECT_NEAR(Rise(), 144.0f, 1e-3f);
    EXPECT_NEAR(hit->volume, 0.15f, 1e-5f);
    EXPECT_TRUE(hit->IsPlaying());
    EXPECT_EQ(hit->PlayCount(), 1) << "started once, not restarted while it plays";
    EXPECT_EQ(cracking->PlayCount(), 0);
    const Vector3 position = health->GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, INDICATOR_AT.x);
    EXPECT_FLOAT_EQ(position.z, INDICATOR_AT.z);
}

TEST_F(HealthTest, ReachingTheTimeToDeathLosesTheRunWithTheCrackingSound) {
    StartRun();
    MakeFloor("");
    MakeRider();

    Step(29);
    ASSERT_EQ(Status(), "GameRunning");
    EXPECT_EQ(cracking->PlayCount(), 0);
    Step(1);
    ASSERT_EQ(Status(), "GameLost");
    EXPECT_EQ(HeardCount("GameLost"), 1);
    EXPECT_FLOAT_EQ(Time(), TIME_TO_DEATH);
    EXPECT_FLOAT_EQ(Rise(), 288.0f);
    EXPECT_NEAR(hit->volume, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(cracking->volume, 0.2f);
    EXPECT_GE(cracking->pitch, 0.9f);
    EXPECT_LE(cracking->pitch, 1.5f);
    EXPECT_EQ(cracking->PlayCount(), 1);
    EXPECT_TRUE(cracking->IsPlaying());

    // The rider still lies on the floor: nothing more happens once the run is lost.
    const float hitVolume = hit->volume;
    const int hitPlays = hit->PlayCount();
    Step(20);
    EXPECT_FLOAT_EQ(Time(), TIME_TO_DEATH);
    EXPECT_FLOAT_EQ(Rise(), 288.0f);
    EXPECT_EQ(hit->volume, hitVolume);
    EXPECT_EQ(hit->PlayCount(), hitPlays);
    EXPECT_EQ(cracking->PlayCount(), 1);
    EXPECT_EQ(HeardCount("GameLost"), 1);
}

TEST_F(HealthTest, TheCrackingPitchIsDrawnAnewAtEveryDeath) {
    engine::Random::SeedShared(2024);
    StartRun();
    std::set<float> pitches;
    for (int death = 0; death < 8; ++death) {
        if (death > 0) {
            manager->SetGameStatus(GameStatus::GameSpawning, false);  // a restart resets the damage
            ASSERT_EQ(Time(), 0.0f) << "death " << death;
            manager->SetGameRunning();
        }
        health->InstantDeath();
        ASSERT_EQ(Status(), "GameLost") << "death " << death;
        EXPECT_GE(cracking->pitch, 0.9f) << "death " << death;
        EXPECT_LE(cracking->pitch, 1.5f) << "death " << death;
        pitches.insert(cracking->pitch);
        Step();
    }
    EXPECT_GT(pitches.size(), 1u) << "the same pitch every time";
}

// --- recovery

struct RecoveryCase {
    const char* name;
    int floors;        // untagged floors under the rider: each ends its own contact
    int contactSteps;  // steps on the floors before it leaves them
    float drainPerRecoveryStep;
};

std::ostream& operator<<(std::ostream& out, const RecoveryCase& c) {
    return out << c.name;
}

class HealthRecoveryTest : public HealthTest, public ::testing::WithParamInterface<RecoveryCase> {};

// Two seconds after a contact ends, every four frames take one frame's length off the damage,
// without sound, down to 0; each ended contact drains on its own schedule.
TEST_P(HealthRecoveryTest, DamageDrainsTwoSecondsAfterTheContactEnds) {
    const RecoveryCase& c = GetParam();
    StartRun();
    if (c.floors == 1) {
        MakeFloor("");
    } else {
        MakeFloor("", -5, -0.05f);
        MakeFloor("", 0.05f, 5);
    }
    MakeRider();
    Step(c.contactSteps);
    const float damage = STEP * static_cast<float>(c.floors * c.contactSteps);
    ASSERT_NEAR(Time(), damage, TIME_TOLERANCE);

    Lift();
    Step();
    ASSERT_EQ(probe->exits, c.floors);
    EXPECT_TRUE(Recovering());
    Step(FRAMES_PER_RECOVERY_DELAY - 1);
    EXPECT_NEAR(Time(), damage, TIME_TOLERANCE) << "drained before 2 s";
    const int hitPlays = hit->PlayCount();

    float expected = damage;
    for (int recoveryStep = 1; recoveryStep <= 3; ++recoveryStep) {
        Step();
        expected -= c.drainPerRecoveryStep;
        ASSERT_NEAR(Time(), expected, TIME_TOLERANCE) << "recovery step " << recoveryStep;
        EXPECT_NEAR(Rise(), expected * RISE_PER_SECOND, 1e-2f);
        EXPECT_NEAR(hit->volume, expected * 0.5f, 1e-5f);
        Step(FRAMES_PER_RECOVERY_STEP - 1);
        ASSERT_NEAR(Time(), expected, TIME_TOLERANCE) << "between recovery steps " << recoveryStep;
    }
    EXPECT_EQ(hit->PlayCount(), hitPlays) << "recovery plays no sound";

    Step(FRAMES_PER_RECOVERY_STEP * 20);
    EXPECT_EQ(Time(), 0.0f);
    EXPECT_EQ(Rise(), 0.0f);
    EXPECT_FALSE(Recovering()) << "recovery goes on at 0";
    EXPECT_EQ(Status(), "GameRunning");
}

INSTANTIATE_TEST_SUITE_P(Contacts, HealthRecoveryTest,
                         ::testing::Values(RecoveryCase{"OneFloor", 1, 15, STEP},
                                           RecoveryCase{"TwoFloors", 2, 7, 2 * STEP}),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HealthTest, ANewContactCancelsTheRecoveryAndDamageGoesOnFromWhereItWas) {
    StartRun();
    MakeFloor("");
    MakeRider();
    Step(15);
    ASSERT_NEAR(Time(), 0.3f, TIME_TOLERANCE);

    Lift();
    Step(50);  // the contact ended 1 s ago
    ASSERT_NEAR(Time(), 0.3f, TIME_TOLERANCE);
    Land();
    Step();
    EXPECT_NEAR(Time(), 0.32f, TIME_TOLERANCE) << "continues from 0.3";
    EXPECT_FALSE(Recovering());
    Lift();
    Step();  // the second contact ends here, 51 frames after the first

    // The first contact's recovery would have started 2 s after it ended; it was cancelled.
    Step(FRAMES_PER_RECOVERY_DELAY - 51 + 10);
    EXPECT_NEAR(Time(), 0.32f, TIME_TOLERANCE) << "the first contact's recovery still ran";
    Step(51 - 10 - 1);
    EXPECT_NEAR(Time(), 0.32f, TIME_TOLERANCE);
    Step();  // 2 s after the second contact ended
    EXPECT_NEAR(Time(), 0.30f, TIME_TOLERANCE);
}

// --- instant death

TEST_F(HealthTest, InstantDeathWhileRunningLosesTheRunAtOnce) {
    StartRun();
    health->InstantDeath();

    EXPECT_EQ(Status(), "GameLost");
    EXPECT_EQ(HeardCount("GameLost"), 1);
    EXPECT_FLOAT_EQ(Time(), TIME_TO_DEATH) << "held at the time to death";
    EXPECT_FLOAT_EQ(Rise(), 288.0f);
    EXPECT_EQ(hit->PlayCount(), 1);
    EXPECT_EQ(cracking->PlayCount(), 1);
    EXPECT_FLOAT_EQ(cracking->volume, 0.2f);
}

TEST_F(HealthTest, InstantDeathOnceTheRunIsLostOnlyLeavesItsValue) {
    StartRun(GameStatus::GameLost);
    CollisionTime().Value = 0.25f;
    hit->volume = 0.7f;
    cracking->volume = 0.9f;
    cracking->pitch = 1.0f;

    health->InstantDeath();

    EXPECT_EQ(Time(), 1000.0f);
    EXPECT_EQ(Status(), "GameLost");
    EXPECT_EQ(HeardCount("GameLost"), 1);
    EXPECT_EQ(Rise(), 0.0f);
    EXPECT_EQ(hit->volume, 0.7f);
    EXPECT_EQ(hit->PlayCount(), 0);
    EXPECT_EQ(cracking->volume, 0.9f);
    EXPECT_EQ(cracking->pitch, 1.0f);
    EXPECT_EQ(cracking->PlayCount(), 0);
}

// --- reset

TEST_F(HealthTest, ResetZeroesTheTimeCancelsRecoveryAndHidesTheImage) {
    StartRun();
    MakeFloor("");
    MakeRider();
    Step(15);
    Lift();
    Step();
    ASSERT_TRUE(Recovering());
    image->color = engine::Color::Red();

    health->Reset();
    EXPECT_EQ(Time(), 0.0f);
    EXPECT_FALSE(Recovering());
    EXPECT_TRUE(IsColor(image->color, INVISIBLE_WHITE));
    EXPECT_NEAR(Rise(), 144.0f, 1e-2f) << "the indicator moves only at the next update";

    // A recovery left running would have put the indicator back down by now.
    Step(FRAMES_PER_RECOVERY_DELAY + 2 * FRAMES_PER_RECOVERY_STEP);
    EXPECT_EQ(Time(), 0.0f);
    EXPECT_NEAR(Rise(), 144.0f, 1e-2f);
}

// --- outside a running level

class HealthIdleTest : public HealthTest, public ::testing::WithParamInterface<GameStatus> {};

// Contacts neither hurt nor start a recovery unless the level is running.
TEST_P(HealthIdleTest, ContactsOutsideARunningLevelChangeNothing) {
    StartRun(GetParam());
    MakeFloor("");
    MakeRider();
    CollisionTime().Value = 0.3f;

    Step(40);
    ASSERT_GT(probe->stays, 30) << "the rider did not rest on the floor";
    EXPECT_EQ(Time(), 0.3f);
    EXPECT_EQ(Rise(), 0.0f);
    EXPECT_EQ(hit->PlayCount(), 0);

    Lift();
    Step();
    ASSERT_EQ(probe->exits, 1);
    EXPECT_FALSE(Recovering());
    Step(FRAMES_PER_RECOVERY_DELAY + 2 * FRAMES_PER_RECOVERY_STEP);
    EXPECT_EQ(Time(), 0.3f);
    EXPECT_EQ(Status(), GameStatusName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(States, HealthIdleTest,
                         ::testing::Values(GameStatus::GameNotStarted, GameStatus::GameSpawning,
                                           GameStatus::CameraAnimated, GameStatus::GameLost, GameStatus::LevelFinished),
                         [](const ::testing::TestParamInfo<GameStatus>& info) {
                             return std::string(GameStatusName(info.param));
                         });

}  // namespace
