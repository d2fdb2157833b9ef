#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "src/schedule/Scheduler.h"

namespace {

using engine::GameObject;

using scene_test::SceneTestRecorder;

class WorldTest : public scene_test::TranscriptTest {
protected:
    SceneTestRecorder& Recorder(GameObject& object, std::string label) { return AddRecorder(object, std::move(label)); }
};

// A template of two objects with two recorders each, built in the template world.
GameObject& MakeTemplate(engine::World& templates, bool active) {
    GameObject& root = templates.CreateObject("Root");
    GameObject& child = templates.CreateObject("Child", &root.GetTransform());
    for (auto [object, prefix] : {std::pair{&root, "r"}, std::pair{&child, "c"}}) {
        object->AddComponent<SceneTestRecorder>(std::string(prefix) + "1");
        object->AddComponent<SceneTestRecorder>(std::string(prefix) + "2");
    }
    root.SetActive(active);
    return root;
}

TEST_F(WorldTest, SpawnRunsAwakeAndOnEnableInterleavedBeforeReturningAndStartBeforeFirstUpdate) {
    engine::World templates(false);
    GameObject& original = MakeTemplate(templates, true);
    EXPECT_TRUE(log.empty()) << "template objects never get callbacks";

    world.Spawn(original);
    // Inside the spawn call: each component's Awake is followed at once by its OnEnable.
    ASSERT_EQ(log.size(), 8u);
    for (std::size_t i = 0; i < log.size(); i += 2) {
        const std::string label = log[i].substr(0, log[i].find('.'));
        EXPECT_EQ(log[i], label + ".Awake");
        EXPECT_EQ(log[i + 1], label + ".OnEnable");
    }

    engine.RunFrame();
    const int lastAwake =
        std::max({IndexOf("r1.Awake"), IndexOf("r2.Awake"), IndexOf("c1.Awake"), IndexOf("c2.Awake")});
    for (const char* label : {"r1", "r2", "c1", "c2"}) {
        const std::string name(label);
        EXPECT_GT(IndexOf(name + ".Start"), lastAwake);
        EXPECT_LT(IndexOf(name + ".Start"), IndexOf(name + ".Update"));
        EXPECT_EQ(Count(name + ".Start"), 1);
    }
}

TEST_F(WorldTest, InactiveCopyGetsNoAwakeUntilActivated) {
    engine::World templates(false);
    GameObject& copy = world.Spawn(MakeTemplate(templates, false));
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(copy.ActiveInHierarchy());

    copy.SetActive(true);
    EXPECT_EQ(Count("r1.Awake"), 1);
    EXPECT_EQ(Count("c2.OnEnable"), 1);
    EXPECT_EQ(Count("r1.Start"), 0) << "Start waits for the next start flush";
    engine.RunFrame();
    EXPECT_EQ(Count("r1.Start"), 1);
}

TEST_F(WorldTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject& object = GameObject::Create("Holder");
    object.SetActive(false);
    auto& recorder = Recorder(object, "a");
    recorder.SetEnabled(false);
    object.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));

    recorder.SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, ComponentSpawnedInUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
    struct Spawner : engine::Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject& spawned = GameObject::Create("Spawned");
            spawned.AddComponent<SceneTestRecorder>("s");
        }
    };
    GameObject::Create("Spawner").AddComponent<Spawner>();
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.LateUpdate"}));
    engine.RunFrame();
    EXPECT_EQ(log.back(), "s.LateUpdate");
    EXPECT_EQ(Count("s.Update"), 1);
}

TEST_F(WorldTest, DeactivationStopsSequencesButNotScheduledCalls) {
    GameObject& object = GameObject::Create("Holder");
    auto& recorder = Recorder(object, "a");
    recorder.StartCoroutine(recorder.EveryFrame());
    recorder.InvokeRepeating("Tick", 0, 0.001f);
    engine.RunFrame();
    log.clear();

    object.SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(Count("a.Sequence"), 0);
    EXPECT_EQ(Count("a.Tick"), 3) << "scheduled calls go on while inactive";

    object.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(Count("a.Sequence"), 0) << "stopped sequences do not come back";
}

TEST_F(WorldTest, DisablingKeepsSequencesRunning) {
    GameObject& object = GameObject::Create("Holder");
    auto& recorder = Recorder(object, "a");
    recorder.StartCoroutine(recorder.EveryFrame());
    recorder.SetEnabled(false);
    log.clear();
    engine.RunFrames(2);
    EXPECT_EQ(Count("a.Sequence"), 2);
    EXPECT_EQ(Count("a.Update"), 0);
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Destroyer : engine::Component {
        engine::Ref<GameObject> target;
        bool seenAliveAfterRequest = false;
        void Update() override {
            if (!target) return;
            GameObject::Destroy(*target);
            GameObject::Destroy(*target);  // repeat requests are no-ops
            seenAliveAfterRequest = target.IsSet() && target->IsDestroyRequested();
        }
    };
    GameObject& parent = GameObject::Create("Parent");
    GameObject& victim = GameObject::Create("Victim");
    victim.GetTransform().SetParent(&parent.GetTransform());
    GameObject& grandchild = GameObject::Create("Grandchild");
    grandchild.GetTransform().SetParent(&victim.GetTransform());
    Recorder(victim, "v");
    Recorder(grandchild, "g");
    auto& destroyer = GameObject::Create("Destroyer").AddComponent<Destroyer>();
    destroyer.target = &victim;
    const engine::Ref<GameObject> victimRef(&victim);
    const engine::Ref<GameObject> grandchildRef(&grandchild);

    engine.RunFrame();
    EXPECT_TRUE(destroyer.seenAliveAfterRequest);
    EXPECT_FALSE(victimRef.IsSet());
    EXPECT_FALSE(grandchildRef.IsSet());
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    // LateUpdate still runs in the frame of the request; then deactivation, then destruction.
    EXPECT_LT(IndexOf("v.LateUpdate"), IndexOf("v.OnDisable"));
    EXPECT_LT(IndexOf("v.OnDisable"), IndexOf("v.OnDestroy"));
    EXPECT_LT(IndexOf("g.OnDisable"), IndexOf("g.OnDestroy"));
    EXPECT_EQ(Count("v.OnDestroy"), 1);
    EXPECT_EQ(world.FindWithTag("Untagged")->Name(), "Parent");
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = GameObject::Create("Holder");
    auto& recorder = Recorder(object, "a");
    engine.RunFrame();
    GameObject::Destroy(recorder);
    EXPECT_NE(object.GetComponent<SceneTestRecorder>(), nullptr) << "still there until the flush";
    engine.RunFrame();
    EXPECT_EQ(object.GetComponent<SceneTestRecorder>(), nullptr);
    EXPECT_EQ(Count("a.OnDestroy"), 1);
    EXPECT_TRUE(object.ActiveInHierarchy());
}

TEST_F(WorldTest, ComponentAddedToADoomedObjectIsDoomedWithIt) {
    GameObject& object = GameObject::Create("Doomed");
    GameObject::Destroy(object);
    auto& late = Recorder(object, "late");
    EXPECT_TRUE(late.IsDestroyRequested());
    engine.RunFrame();
    EXPECT_EQ(Count("late.OnDestroy"), 1);
    EXPECT_EQ(Count("late.Update"), 0) << "it never started";
}

TEST_F(WorldTest, TimedDestroyWaitsForScaledTime) {
    GameObject& object = GameObject::Create("Holder");
    const engine::Ref<GameObject> ref(&object);
    GameObject::Destroy(object, 0.5f);
    engine.RunFrames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(ref.IsSet());
    engine.RunFrame();
    EXPECT_FALSE(ref.IsSet());
}

TEST_F(WorldTest, NullReferenceInOneCallbackIsLoggedAndTheNextStillRuns) {
    struct Broken : engine::Component {
        engine::Ref<GameObject> missing;
        void Update() override { missing->SetActive(false); }
    };
    engine::LogCapture capture;
    GameObject::Create("Faulty").AddComponent<Broken>();
    Recorder(GameObject::Create("Healthy"), "h");
    engine.RunFrame();
    EXPECT_EQ(Count("h.Update"), 1);
    EXPECT_EQ(Count("h.LateUpdate"), 1);
    EXPECT_EQ(capture.Count("SCENE: NullReferenceException"), 1);
    EXPECT_TRUE(capture.Contains("Update on 'Faulty'"));
}

TEST_F(WorldTest, FindingSeesActiveObjectsInCreationOrder) {
    GameObject& first = GameObject::Create("A");
    GameObject& hidden = GameObject::Create("B");
    GameObject& third = GameObject::Create("C");
    for (GameObject* object : {&first, &hidden, &third}) object->SetTag("barrel");
    hidden.SetActive(false);
    GameObject& wrongCase = GameObject::Create("D");
    wrongCase.SetTag("Barrel");
    Recorder(third, "c");
    Recorder(hidden, "h");

    EXPECT_EQ(GameObject::FindGameObjectsWithTag("barrel"), (std::vector<GameObject*>{&first, &third}));
    EXPECT_EQ(GameObject::FindWithTag("barrel"), &first);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("C"), &third);
    auto recorders = world.FindObjectsOfType<SceneTestRecorder>();
    ASSERT_EQ(recorders.size(), 1u);
    EXPECT_EQ(recorders[0]->label, "c");
}

TEST_F(WorldTest, ObjectsKeptAcrossLoadsSurviveTheUnload) {
    GameObject& kept = GameObject::Create("Kept");
    GameObject& child = GameObject::Create("KeptChild");
    child.GetTransform().SetParent(&kept.GetTransform());
    GameObject::DontDestroyOnLoad(kept);
    GameObject& dropped = GameObject::Create("Dropped");
    Recorder(dropped, "d");
    const engine::Ref<GameObject> droppedRef(&dropped);

    world.DestroyAllExceptPersistent();
    EXPECT_FALSE(droppedRef.IsSet());
    EXPECT_EQ(Count("d.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("Kept/KeptChild"), &child);
}

TEST_F(WorldTest, ActivationCascadesThroughTheHierarchyWithoutTouchingActiveSelf) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C");
    child.GetTransform().SetParent(&parent.GetTransform());
    Recorder(child, "c");
    engine.RunFrame();
    log.clear();

    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));

    // Moving an active child under an inactive parent deactivates it too.
    GameObject& other = GameObject::Create("O");
    Recorder(other, "o");
    other.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_FALSE(other.ActiveInHierarchy());
    EXPECT_EQ(Count("o.OnDisable"), 1);

    parent.SetActive(true);
    EXPECT_EQ(Count("c.OnEnable"), 1);
    EXPECT_EQ(Count("c.Awake"), 0) << "Awake is never repeated";
}

}  // namespace
