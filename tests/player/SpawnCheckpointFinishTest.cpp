// The spawn point, checkpoints and finish line in a level run: a level template with one of each is
// spawned by the real run manager, the player's barrel (a kinematic body tagged "barrel") is
// moved into their trigger volumes by the physics world, and the HUD's checkpoint text listens to
// the checkpoint-passed event.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "player/CheckPoint.h"
#include "player/CheckPointText.h"
#include "player/FinishLine.h"
#include "player/ReachFinishLine.h"
#include "player/SpawnLocation.h"
#include "progress/LevelManager.h"
#include "progress/ThemesManager.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using vexmoor::CheckPoint;
using vexmoor::CheckPointText;
using vexmoor::FinishLine;
using vexmoor::GameEvent;
using vexmoor::GameEventListener;
using vexmoor::GameStatus;
using vexmoor::MyGameManager;
using vexmoor::ReachFinishLine;
using vexmoor::SpawnLocation;

constexpr int FRAMES_PER_SECOND = 60;  // the headless engine's virtual frame

// Counts the raises of the event its listener answers.
class CheckpointTestEventCounter : public engine::Component {
public:
    // Starts at zero with each counter, and a fresh counter is made for every run, so the tests
    // can compare it with absolute numbers.
    int heard = 0;
    void Heard() { ++heard; }
};

// Makes the method callable by name. Counter passes the same string "Heard" to the listener, so
// the two have to be changed together.
VEX_REGISTER(CheckpointTestEventCounter) {
    type.Method("Heard", &CheckpointTestEventCounter::Heard);
}

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    if (Vector3::ApproximatelyEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult HasColor(const engine::Material& material, engine::Color32 expected) {
    // The material's colour is converted to whole channels first, so the comparison is exact and
    // not disturbed by small rounding in the floating-point colour.
    const auto actual = static_cast<engine::Color32>(material.color);
    if (actual == expected) return ::testing::AssertionSuccess();
    // The casts make the channels print as numbers, because a stream would write byte-sized values
    // as characters.
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << ") instead of ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ")";
}

const engine::Color32 RED{255, 0, 0, 255};
const engine::Color32 GREEN{0, 200, 0, 255};

// The level template is placed away from the origin so that world and local positions differ.
const Vector3 LEVEL_ORIGIN{5, 0, 0};
// Relative to the level's root this is (2, 1, 0), so a component that published its local position
// would be noticed.
const Vector3 SPAWN_POINT{7, 1, 0};  // world
const Vector3 CHECKPOINT{15, 1, 0};  // world; its trigger spans 1 m x 3 m x 3 m around it
const Vector3 FINISH{25, 1, 0};      // world; same volume
// The triggers reach up to y = 2.5, so at 20 the barrel is well outside both of them.
const Vector3 FAR_AWAY{0, 20, 0};    // clear of every trigger
// Inside the checkpoint's volume, but not at its position.
const Vector3 IN_CHECKPOINT = CHECKPOINT + Vector3{0.3f, -0.6f, 0.4f};
// This is (24.7, 1.5, 0), inside a volume that runs from 24.5 to 25.5 in x and from -0.5 to 2.5 in
// y.
const Vector3 IN_FINISH = FINISH + Vector3{-0.3f, 0.5f, 0};

// StartRun builds the templates, hooks a text and two counters to the events, and has the manager
// spawn the level and the player. The tests then move a body with Move or MoveUntil and compare
// the live checkpoint and finish line with what the manager, the counters and the shared material
// show. The pointers below stay null until the helper that fills them has run.
class SpawnCheckpointFinishTest : public vexmoor::testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ChooseFirstTheme();
        // Fetched before any template is built, because the checkpoint that raises the event and
        // the listeners that answer it must hold the same object.
        CheckpointPassed = &Asset<GameEvent>("Events/CheckpointPassed");
    }

    void TearDown() override {
        // Every callback ran through: a missing reference would have been caught and reported.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "\n  at "), 0u) << "a callback failed";
        LevelTest::TearDown();
    }

    // --- the level template: spawn point, checkpoint, finish line (with its celebration)

    GameObject& MakeLevelTemplate() {
        // The template's checkpoint refers to this one asset, and so do the copies made from it.
        // The tests can therefore read the colour here whichever copy of the checkpoint painted it
        // last.
        material = &NewAsset<engine::Material>("Test/Materials/Checkpoint");
        material->color = engine::Color::White();  // as authored; the checkpoint paints it

        GameObject& level = MakeTemplate("Level");
        // The root is placed before the children get their world positions. Moving it afterwards
        // would carry them along, and the checkpoint would no longer be at CHECKPOINT.
        level.GetTransform().SetPosition(LEVEL_ORIGIN);

        GameObject& spawn = MakeTemplateChild(level, "SpawnPoint");
        spawn.GetTransform().SetPosition(SPAWN_POINT);
        spawn.AddComponent<SpawnLocation>()._SpawnLocation = &SpawnVariable();

        GameObject& checkpoint = MakeTemplateChild(level, "Checkpoint");
        checkpoint.GetTransform().SetPosition(CHECKPOINT);
        TriggerBox(checkpoint);
        auto& passSound = checkpoint.AddComponent<engine::AudioSource>();
        // One second is long enough for the sound to be still playing when a test looks at it in
        // the frame of the pass.
        passSound.clip = &NewClip("Checkpoint", 1.0f);
        auto& pass = checkpoint.AddComponent<CheckPoint>();
        pass.CheckpointMaterial = material;
        pass.Sound = &passSound;
        pass.CheckpointPassed = CheckpointPassed;

        GameObject& finish = MakeTemplateChild(level, "Finish");
        finish.GetTransform().SetPosition(FINISH);
        TriggerBox(finish);
        auto& finishSound = finish.AddComponent<engine::AudioSource>();
        // The sound starts about half a second after the finish, and the test checks that it is
        // playing shortly afterwards, so the clip must outlast that gap.
        finishSound.clip = &NewClip("Finish", 3.0f);
        GameObject& celebration = MakeTemplateChild(finish, "Celebration");
        // Starts hidden, so that seeing it active later proves that the finish line switched it
        // on.
        celebration.SetActive(false);
        auto& line = finish.AddComponent<FinishLine>();
        line.Animations = &celebration;
        line.FinishSound = &finishSound;
        return level;
    }

    static void TriggerBox(GameObject& object) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize({1, 3, 3});
        // A trigger reports overlaps without blocking, so the barrel can be put right inside the
        // volume.
        box.SetTrigger(true);
    }

    // A stand-in player: just its barrel.
    GameObject& MakePlayerTemplate() {
        GameObject& player = MakeTemplate("Player");
        // The child's name is what Barrel looks up later, while the tag is what the checkpoint and
        // the finish line are expected to go by. Both are needed.
        MakeMover(MakeTemplateChild(player, "Barrel"), std::string(vexmoor::Helpers::BARREL_TAG));
        return player;
    }

    // A kinematic body with a solid box, moved only by the test.
    static engine::Rigidbody& MakeMover(GameObject& object, const std::string& tag) {
        object.SetTag(tag);
        object.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        auto& body = object.AddComponent<engine::Rigidbody>();
        // Gravity and collisions do not move a kinematic body, so it stays at FAR_AWAY, 20 m up,
        // for as long as a test leaves it there.
        body.SetIsKinematic(true);
        return body;
    }

    // A data asset made in code and registered under `path`.
    template <class T>
    T& NewAsset(const std::string& path) {
        // The asset store takes ownership here. The reference returned below is to the stored
        // object, so callers must not delete it.
        Assets().Add(path, std::make_unique<T>());
        return *Assets().Load<T>(path);
    }
    engine::AudioClip& NewClip(const std::string& name, float seconds) {
        auto& clip = NewAsset<engine::AudioClip>("Test/Clips/" + name);
        clip.length = seconds;
        return clip;
    }

    // --- the HUD: the checkpoint text answering the checkpoint-passed event, and event counters

    CheckPointText& MakeCheckpointText() {
        GameObject& hud = GameObject::Create("CheckpointText");
        auto& text = hud.AddComponent<engine::Text>();
        // Starts hidden, so an enabled text can only mean that a show was asked for.
        text.SetEnabled(false);
        auto& flash = hud.AddComponent<CheckPointText>();
        flash.text = &text;
        return flash;
    }

    template <class Target>
    static void Listen(GameEvent& event, Target& target, const std::string& method) {
        GameObject& object = GameObject::Create("Listener");
        // The object is switched off while the listener is set up, so the component first becomes
        // active when its event and response are both in place. Adding it to an active object
        // would start it with neither.
        object.SetActive(false);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.Add(target, method);
        object.SetActive(true);
    }

    CheckpointTestEventCounter& Counter(GameEvent& event) {
        auto& counter = GameObject::Create("Counter").AddComponent<CheckpointTestEventCounter>();
        Listen(event, counter, "Heard");
        return counter;
    }

    // --- the run: the manager spawns the level, and the player at the spawn point on the first frame

    MyGameManager& StartRun() {
        // Templates, text and counters all exist before the first frame runs, so no raise during
        // the run can be missed by a counter.
        GameObject& level = MakeLevelTemplate();
        GameObject& player = MakePlayerTemplate();
        text = &MakeCheckpointText();
        Listen(*CheckpointPassed, *text, "ShowCheckpointText");
        checkpointRaises = &Counter(*CheckpointPassed);
        finishRaises = &Counter(Asset<GameEvent>("Events/LevelFinished"));
        MyGameManager& manager = MakeManager([&](MyGameManager& m) {
            m.TestLevel = &level;
            m.PlayerObject = &player;
        });
        engine_->RunFrame();
        EXPECT_NE(manager.currentPlayer.Get(), nullptr) << "no player spawned";
        manager.SetGameRunning();
        return manager;
    }

    static CheckPoint& LiveCheckpoint(const MyGameManager& manager) {
        // Looks in whatever level is current at the time of the call. After a continue that is the
        // restored level, so a reference taken earlier still belongs to the old one and has to be
        // fetched again.
        return *manager.GetCurrentLevel()->GetComponentInChildren<CheckPoint>();
    }
    static FinishLine& LiveFinish(const MyGameManager& manager) {
        return *manager.GetCurrentLevel()->GetComponentInChildren<FinishLine>();
    }
    static engine::Rigidbody& Barrel(const MyGameManager& manager) {
        return *manager.currentPlayer->GetTransform().Find("Barrel")->Owner().GetComponent<engine::Rigidbody>();
    }

    // Moves the body to `position` and runs frames until the physics world has stepped it there
    // (at most 3 frames) or until `arrived` holds after a frame. Returns the frames run.
    template <class Condition>
    int MoveUntil(engine::Rigidbody& body, Vector3 position, Condition arrived) {
        body.MovePosition(position);
        // A frame of 1/60 s is shorter than a physics step of 0.02 s, so a single frame may pass
        // without a step. Three frames last 0.05 s and hold at least two steps, which is enough
        // for the body to arrive and the trigger to answer.
        for (int frame = 1; frame <= 3; ++frame) {
            engine_->RunFrame();
            // Stopping in the very frame of arrival matters to tests that look at something which
            // changes a frame later, or that count time from the arrival.
            if (arrived()) return frame;
        }
        return 3;
    }
    void Move(engine::Rigidbody& body, Vector3 position) {
        // The condition never holds, so all three frames are run. Use this where the exact frame
        // of entry does not matter.
        MoveUntil(body, position, [] { return false; });
    }

    engine::LogCapture log;
    GameEvent* CheckpointPassed = nullptr;
    // Set by MakeLevelTemplate, whereas the text and the counters below are set by StartRun. A
    // test that builds its run by hand has the material but none of the others.
    engine::Material* material = nullptr;
    CheckPointText* text = nullptr;
    CheckpointTestEventCounter* checkpointRaises = nullptr;
    CheckpointTestEventCounter* finishRaises = nullptr;
};

// --- spawn point

TEST_F(SpawnCheckpointFinishTest, SpawnPointPublishesItsWorldPositionOnceAndZeroWhenItGoes) {
    GameObject& level = MakeLevelTemplate();
    GameObject& player = MakePlayerTemplate();
    // The manager is made here and not through StartRun, because the spawn variable has to be
    // looked at before the first frame has run.
    MyGameManager& manager = MakeManager([&](MyGameManager& m) {
        m.TestLevel = &level;
        m.PlayerObject = &player;
    });
    EXPECT_TRUE(Near(SpawnVariable().Value, Vector3::Zero())) << "published before its first frame";

    engine_->RunFrame();
    EXPECT_TRUE(Near(SpawnVariable().Value, SPAWN_POINT));
    SpawnLocation& spawn = *manager.GetCurrentLevel()->GetComponentInChildren<SpawnLocation>();
    // The component is expected to switch itself off after publishing, which is why later values
    // of the variable are left alone.
    EXPECT_FALSE(spawn.Enabled());
    ASSERT_NE(manager.currentPlayer.Get(), nullptr);
    EXPECT_TRUE(Near(manager.currentPlayer->GetTransform().Position(), SPAWN_POINT));

    // Once published it leaves the variable alone.
    SpawnVariable().SetValue(Vector3{1, 2, 3});
    // (1, 2, 3) is neither the spawn point nor zero, so a write from the component during these
    // frames would show whichever value it used.
    engine_->RunFrames(5);
    EXPECT_TRUE(Near(SpawnVariable().Value, Vector3{1, 2, 3}));

    // The variable still holds (1, 2, 3) at this moment, so the zero expected after the next frame
    // must come from the level's going and cannot be left over from the start.
    GameObject::Destroy(*manager.GetCurrentLevel());
    engine_->RunFrame();
    EXPECT_TRUE(Near(SpawnVariable().Value, Vector3::Zero()));
}

// --- checkpoint

TEST_F(SpawnCheckpointFinishTest, BarrelPassingACheckpointRecordsItsOwnPositionAndTurnsItGreen) {
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    EXPECT_TRUE(HasColor(*material, RED)) << "a new checkpoint is red";
    EXPECT_FALSE(checkpoint.isTriggered);
    EXPECT_FALSE(manager.AnyCheckpointPassed());

    // Stops in the frame in which the checkpoint was passed. Running all three frames could
    // already turn the material green, and the check for red below would fail.
    MoveUntil(Barrel(manager), IN_CHECKPOINT, [&] { return checkpoint.isTriggered; });
    ASSERT_TRUE(checkpoint.isTriggered);
    // The barrel is at (15.3, 0.4, 0.4) and the checkpoint at (15, 1, 0), so recording the wrong
    // one of the two would be far outside the tolerance.
    EXPECT_TRUE(Near(manager.CheckPointPostion, CHECKPOINT)) << "the checkpoint's position, not the barrel's";
    EXPECT_NE(manager.currentCheckpointBackup.Get(), nullptr) << "the manager backs the level up";
    EXPECT_TRUE(checkpoint.Sound->IsPlaying());
    EXPECT_EQ(checkpointRaises->heard, 1);
    EXPECT_TRUE(text->text->Enabled()) << "the HUD answers the event";
    EXPECT_TRUE(HasColor(*material, RED)) << "the colour changes a frame later";

    engine_->RunFrames(2);
    EXPECT_TRUE(HasColor(*material, GREEN));
}

TEST_F(SpawnCheckpointFinishTest, CheckpointAndFinishFireOncePerLevel) {
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    FinishLine& finish = LiveFinish(manager);
    engine::Rigidbody& barrel = Barrel(manager);

    Move(barrel, IN_CHECKPOINT);
    ASSERT_TRUE(checkpoint.isTriggered);
    // The backup and the time are kept from the first pass. A second pass that recorded again
    // would replace at least one of them.
    GameObject* backup = manager.currentCheckpointBackup.Get();
    const float checkpointTime = manager._CheckPointTime;
    Move(barrel, FAR_AWAY);
    // The barrel stays outside for a while, so that coming back counts as a new entry into the
    // trigger and not as a continued stay.
    engine_->RunFrames(10);
    Move(barrel, IN_CHECKPOINT);
    EXPECT_EQ(checkpoint.Sound->PlayCount(), 1);
    EXPECT_EQ(checkpointRaises->heard, 1);
    EXPECT_EQ(manager.currentCheckpointBackup.Get(), backup) << "no second backup";
    // Compared exactly, without a tolerance, because the time must not have been written again at
    // all.
    EXPECT_EQ(manager._CheckPointTime, checkpointTime);

    Move(barrel, IN_FINISH);
    ASSERT_TRUE(finish._IsTriggered);
    Move(barrel, FAR_AWAY);
    Move(barrel, IN_FINISH);
    // A second is longer than the half-second delay of the finish sound, so a second sound
    // scheduled by the later entry would have been played and counted by now.
    engine_->RunFrames(FRAMES_PER_SECOND);
    EXPECT_EQ(finish.FinishSound->PlayCount(), 1);
    EXPECT_EQ(finishRaises->heard, 1);
}

TEST_F(SpawnCheckpointFinishTest, LostRunRecordsNoCheckpointAndCelebratesNoFinish) {
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    FinishLine& finish = LiveFinish(manager);
    // The run is lost before the barrel reaches anything, so every check below is about an entry
    // made after the loss.
    manager.SetGameStatus(GameStatus::GameLost, false);

    Move(Barrel(manager), IN_CHECKPOINT);
    EXPECT_FALSE(checkpoint.isTriggered);
    EXPECT_FALSE(manager.AnyCheckpointPassed());
    EXPECT_EQ(manager.currentCheckpointBackup.Get(), nullptr);
    EXPECT_EQ(checkpoint.Sound->PlayCount(), 0);
    EXPECT_EQ(checkpointRaises->heard, 0);
    // This is the same wait after which a passed checkpoint is expected to be green, so red at
    // this point means that no change was under way.
    engine_->RunFrames(2);
    EXPECT_TRUE(HasColor(*material, RED));

    Move(Barrel(manager), IN_FINISH);
    // The flag is set even in a lost run. It says that the line was reached and not that the level
    // was won, so the status, sound and event are checked separately.
    EXPECT_TRUE(finish._IsTriggered) << "the line stays marked as reached";
    EXPECT_EQ(manager.getGameStatus(), GameStatus::GameLost);
    EXPECT_FALSE(finish.Animations->ActiveSelf());
    // Waits beyond the half second after which the sound would come, since a count of zero right
    // after the entry would prove nothing.
    engine_->RunFrames(FRAMES_PER_SECOND);
    EXPECT_EQ(finish.FinishSound->PlayCount(), 0);
    EXPECT_EQ(finishRaises->heard, 0);
}

// A continue restores the backup taken at the checkpoint: its copy of the checkpoint starts
// unpassed and red, and the player respawned on it passes it again, which takes a new backup.
TEST_F(SpawnCheckpointFinishTest, CheckpointCopiedIntoTheBackupStartsUnpassedAndRecordsAgain) {
    MyGameManager& manager = StartRun();
    Move(Barrel(manager), IN_CHECKPOINT);
    ASSERT_TRUE(LiveCheckpoint(manager).isTriggered);
    engine_->RunFrames(3);  // the backup copies the level's pieces over these frames
    ASSERT_TRUE(HasColor(*material, GREEN));
    GameObject* backup = manager.currentCheckpointBackup.Get();
    ASSERT_NE(backup, nullptr);
    ASSERT_NE(backup->GetComponentInChildren<CheckPoint>(true), nullptr) << "the checkpoint was backed up";

    // The run is lost first and then set to spawning, which is how a continue goes. The backup is
    // expected to be the current level as soon as the second call returns, before any frame runs.
    manager.SetGameStatus(GameStatus::GameLost, false);
    manager.SetGameStatus(GameStatus::GameSpawning, true);
    ASSERT_EQ(manager.GetCurrentLevel(), backup);
    CheckPoint& restored = LiveCheckpoint(manager);
    EXPECT_FALSE(restored.isTriggered);
    // The material was green a moment ago and is shared with the restored copy, so red here shows
    // that the copy painted it again.
    EXPECT_TRUE(HasColor(*material, RED));

    // The player respawns on the checkpoint, inside its volume.
    for (int frame = 0; frame < 5 && !restored.isTriggered; ++frame) engine_->RunFrame();
    ASSERT_TRUE(restored.isTriggered);
    EXPECT_TRUE(Near(manager.CheckPointPostion, CHECKPOINT));
    EXPECT_TRUE(restored.Sound->IsPlaying());
    EXPECT_NE(manager.currentCheckpointBackup.Get(), nullptr);
    // The old backup has become the live level, so the new one has to be a different object.
    EXPECT_NE(manager.currentCheckpointBackup.Get(), backup) << "a new backup of the restored level";
    // One raise comes from the first pass and one from the restored checkpoint.
    EXPECT_EQ(checkpointRaises->heard, 2);
    engine_->RunFrames(2);
    EXPECT_TRUE(HasColor(*material, GREEN));
}

// --- who may pass: only the barrel's own collider, by exact tag

struct EntrantCase {
    std::string name;
    std::string tag;
    // Expected for the checkpoint, the finish line and the level's status alike, so one flag
    // covers the whole test.
    bool counts;
};
// GoogleTest finds this function by its name and argument type and uses it to print the case.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const EntrantCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnCheckpointFinishEntrantTest : public SpawnCheckpointFinishTest,
                                         public ::testing::WithParamInterface<EntrantCase> {};

TEST_P(SpawnCheckpointFinishEntrantTest, OnlyTheBarrelPassesCheckpointAndFinish) {
    const EntrantCase& c = GetParam();
    MyGameManager& manager = StartRun();
    CheckPoint& checkpoint = LiveCheckpoint(manager);
    FinishLine& finish = LiveFinish(manager);
    // This is a body of its own and not the spawned player's barrel. The "Barrel" case therefore
    // shows that the tag decides, and not which object carries it.
    GameObject& entrant = GameObject::Create("Entrant");
    entrant.GetTransform().SetPosition(FAR_AWAY);
    engine::Rigidbody& body = MakeMover(entrant, c.tag);

    Move(body, IN_CHECKPOINT);
    EXPECT_EQ(checkpoint.isTriggered, c.counts);
    EXPECT_EQ(manager.AnyCheckpointPassed(), c.counts);
    EXPECT_EQ(checkpointRaises->heard, c.counts ? 1 : 0);

    Move(body, IN_FINISH);
    EXPECT_EQ(finish._IsTriggered, c.counts);
    // An entrant that does not count leaves the run going, so the level cannot be ended by a bone
    // that crosses the line before the barrel.
    EXPECT_EQ(manager.getGameStatus(), c.counts ? GameStatus::LevelFinished : GameStatus::GameRunning);
    EXPECT_EQ(finish.Animations->ActiveSelf(), c.counts);
}

// "Barrel" differs from the accepted tag by its first letter alone, which shows that upper and
// lower case matter in the comparison.
INSTANTIATE_TEST_SUITE_P(Entrants, SpawnCheckpointFinishEntrantTest,
                         ::testing::Values(EntrantCase{"Barrel", "barrel", true},
                                           EntrantCase{"RiderBone", "Skeleton", false},
                                           EntrantCase{"CapitalisedBarrel", "Barrel", false},
                                           EntrantCase{"Untagged", "Untagged", false}),
                         [](const ::testing::TestParamInfo<EntrantCase>& info) { return info.param.name; });

// --- finish line

TEST_F(SpawnCheckpointFinishTest, FinishLineEndsTheLevelAndPlaysItsSoundHalfASecondLater) {
    MyGameManager& manager = StartRun();
    FinishLine& finish = LiveFinish(manager);
    EXPECT_EQ(finish.gameManager.Get(), &manager) << "found on creation";
    EXPECT_FALSE(finish.Animations->ActiveSelf());

    // The waiting times below are counted from the frame of the finish. Move would run on to three
    // frames and shift them by up to two.
    MoveUntil(Barrel(manager), IN_FINISH, [&] { return finish._IsTriggered; });
    ASSERT_TRUE(finish._IsTriggered);
    EXPECT_EQ(manager.getGameStatus(), GameStatus::LevelFinished);
    // The event is raised in the same frame as the finish, unlike the sound, which has not been
    // played yet at this point.
    EXPECT_EQ(finishRaises->heard, 1);
    EXPECT_TRUE(finish.Animations->ActiveSelf());
    EXPECT_EQ(finish.FinishSound->PlayCount(), 0);

    // Half a second is 30 frames. The checks come after 27 and after 32, which leaves a few frames
    // either way for the exact frame in which the delay runs out.
    engine_->RunFrames(27);  // 0.45 s
    EXPECT_EQ(finish.FinishSound->PlayCount(), 0);
    engine_->RunFrames(5);  // 0.53 s
    EXPECT_EQ(finish.FinishSound->PlayCount(), 1);
    EXPECT_TRUE(finish.FinishSound->IsPlaying());
}

// --- checkpoint text: each show schedules its own hide, one second later

struct TextCase {
    std::string name;
    std::vector<int> showFrames;               // frames run before each show
    std::vector<std::pair<int, bool>> probes;  // (frames run, shown)
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckPointTextTest : public SpawnCheckpointFinishTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CheckPointTextTest, ShowsForOneSecondAfterEachShow) {
    const TextCase& c = GetParam();
    // No run is started and no event is raised here. The text is called directly, so the frames of
    // each show are known exactly.
    CheckPointText& flash = MakeCheckpointText();
    int lastFrame = 0;
    for (const auto& probe : c.probes) lastFrame = std::max(lastFrame, probe.first);
    for (int frame = 0; frame <= lastFrame; ++frame) {
        // The loop variable is the number of frames already run. Shows come before probes in the
        // same round, so a probe on the frame of a show already sees the text, as at frame 72 in
        // the last case.
        for (int show : c.showFrames) {
            if (show == frame) flash.ShowCheckpointText();
        }
        for (const auto& [probe, shown] : c.probes) {
            if (probe == frame) {
                EXPECT_EQ(flash.text->Enabled(), shown) << "after " << frame << " frames";
            }
        }
        engine_->RunFrame();
    }
}

// One second is 60 frames, and most probes stand three frames to either side of a hide. In the
// second case the hides fall at 60 and 90, so the text is gone at 63 although it was shown again
// at 30. In the last case the shows at 0 and 72 end at 60 and 132, so it is visible at 129 and
// gone at 135.
INSTANTIATE_TEST_SUITE_P(
    Shows, CheckPointTextTest,
    ::testing::Values(TextCase{"OneShow", {0}, {{0, true}, {57, true}, {63, false}}},
                      // The second show's own hide comes later, but the first one's still ends the message.
                      TextCase{"SecondShowHalfASecondLater", {0, 30}, {{57, true}, {63, false}, {96, false}}},
                      TextCase{"ShowAfterTheHide", {0, 72}, {{66, false}, {72, true}, {129, true}, {135, false}}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// --- finish marker: grows to 1.3 and back, 0.5 s each way, for ever

TEST_F(SpawnCheckpointFinishTest, FinishMarkerPulsesBetweenItsScaleAndOnePointThree) {
    GameObject& marker = GameObject::Create("Marker");
    // The height differs from the other two sides, so the test can tell growing to 1.3 on every
    // axis from multiplying the scale by 1.3, which would give 0.91 in height.
    marker.GetTransform().SetLocalScale({1, 0.7f, 1});
    marker.AddComponent<ReachFinishLine>();
    const Vector3 start{1, 0.7f, 1};
    const Vector3 top{1.3f, 1.3f, 1.3f};
    // A fifth of the way from 1 to 1.3 is 1.06, and from 0.7 to 1.3 it is 0.82.
    const Vector3 early{1.06f, 0.82f, 1.06f};  // a fifth of the way: linear, no dip below the start
    const Vector3 between{1.15f, 1.0f, 1.15f};
    // (frames run, scale): 30 frames per leg, linear; one frame is 1/30 of a leg.
    const std::vector<std::pair<int, Vector3>> probes = {{6, early},    {15, between}, {30, top},
                                                         {45, between}, {60, start},   {75, between},
                                                         {90, top},     {600, start},  {630, top}};
    // The probes hold total frame counts, so each round runs just the difference to the one
    // before: 6 frames, then 9, then 15.
    int run = 0;
    for (const auto& [frames, expected] : probes) {
        engine_->RunFrames(frames - run);
        run = frames;
        // One frame changes the scale by 0.01 in width and 0.02 in height, so with a tolerance of
        // 0.002 even being a single frame off fails. The probes at 600 and 630, after ten full
        // cycles, would show a drift that builds up slowly.
        EXPECT_TRUE(Near(marker.GetTransform().LocalScale(), expected, 0.002f)) << "after " << frames << " frames";
    }
}

}  // namespace
