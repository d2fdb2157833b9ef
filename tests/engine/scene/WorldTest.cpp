#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"
#include "src/schedule/Scheduler.h"
#include "support/SceneTestSupport.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

using scene_test::SceneTestRecorder;

class WorldTest : public scene_test::TranscriptTest {
protected:
    SceneTestRecorder& Recorder(GameObject& object, std::string label) { return AddRecorder(object, std::move(label)); }
    GameObject& Child(GameObject& parent, std::string name) {
        return parent.GetWorld().CreateObject(std::move(name), &parent.GetTransform());
    }
};

// A template of two objects with two recorders each, built in the template world.
GameObject& MakeTemplate(engine::World& templates, bool active) {
    GameObject& root = templates.CreateObject("Root");
    GameObject& child = templates.CreateObject("Child", &root.GetTransform());
    // The labels come out as r1, r2 for the root and c1, c2 for the child, so a transcript entry
    // names both the object and the component.
    for (auto [object, prefix] : {std::pair{&root, "r"}, std::pair{&child, "c"}}) {
        object->AddComponent<SceneTestRecorder>(std::string(prefix) + "1");
        object->AddComponent<SceneTestRecorder>(std::string(prefix) + "2");
    }
    // Only the root's flag is set. With false the child keeps its own active flag, and is inactive
    // only through its parent.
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
    // Walks the transcript in pairs and takes the label from the first entry of each, so it
    // demands that Awake and OnEnable are adjacent but leaves the order of the components open.
    // The size check above, 2 objects x 2 recorders x 2 callbacks = 8, keeps log[i + 1] in range.
    for (std::size_t i = 0; i < log.size(); i += 2) {
        const std::string label = log[i].substr(0, log[i].find('.'));
        EXPECT_EQ(log[i], label + ".Awake");
        EXPECT_EQ(log[i + 1], label + ".OnEnable");
    }

    engine.RunFrame();
    // The latest Awake of the four, so the checks below demand that no Start comes before any
    // Awake, even on another object. A missing entry fails too: IndexOf gives -1, which is neither
    // above lastAwake for a Start nor above the Start for an Update.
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

    // Runs the held-back Awake and OnEnable before it returns, for the child as well, although
    // only the root's flag changes.
    copy.SetActive(true);
    EXPECT_EQ(Count("r1.Awake"), 1);
    EXPECT_EQ(Count("c2.OnEnable"), 1);
    EXPECT_EQ(Count("r1.Start"), 0) << "Start waits for the next start flush";
    engine.RunFrame();
    EXPECT_EQ(Count("r1.Start"), 1);
}

TEST_F(WorldTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject& object = GameObject::Create("Holder");
    // On an active object, adding the component would run OnEnable at once. Deactivating the
    // object first leaves room to disable the component before any callback is due.
    object.SetActive(false);
    auto& recorder = Recorder(object, "a");
    recorder.SetEnabled(false);
    object.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));

    // Awake is already spent, so the transcript goes on with OnEnable, and the next frame adds the
    // Start that was held back.
    recorder.SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, ComponentSpawnedInUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
    struct Spawner : engine::Component {
        bool done = false;
        void Update() override {
            // Limits the spawning to the first frame; a second "s" recorder would blur the counts
            // below.
            if (done) return;
            done = true;
            GameObject& spawned = GameObject::Create("Spawned");
            spawned.AddComponent<SceneTestRecorder>("s");
        }
    };
    GameObject::Create("Spawner").AddComponent<Spawner>();
    engine.RunFrame();
    // There is no s.Update: the object appeared while updates were already running, but the start
    // flush before LateUpdate still picks it up.
    EXPECT_EQ(log, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.LateUpdate"}));
    engine.RunFrame();
    EXPECT_EQ(log.back(), "s.LateUpdate");
    EXPECT_EQ(Count("s.Update"), 1);
}

TEST_F(WorldTest, DeactivationStopsSequencesButNotScheduledCalls) {
    GameObject& object = GameObject::Create("Holder");
    auto& recorder = Recorder(object, "a");
    recorder.StartCoroutine(recorder.EveryFrame());
    // The interval is far shorter than a frame, yet the test expects 3 ticks in 3 frames: a
    // repeating call fires at most once per frame and does not catch up.
    recorder.InvokeRepeating("Tick", 0, 0.001f);
    engine.RunFrame();
    // Drops what the active frame wrote, so the counts below cover only the time after
    // deactivation.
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
    // Disables only the component, while its object stays active. That is the difference from the
    // test above, where deactivating the object ends the sequence for good.
    recorder.SetEnabled(false);
    log.clear();
    engine.RunFrames(2);
    // One turn per frame, counted from the cleared log.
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
            // Read inside the same callback: after the request the object must still be reachable
            // through the reference and only be marked.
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
    // References are needed because `victim` and `grandchild` dangle after the frame; the handles
    // can still be asked.
    const engine::Ref<GameObject> victimRef(&victim);
    const engine::Ref<GameObject> grandchildRef(&grandchild);

    engine.RunFrame();
    EXPECT_TRUE(destroyer.seenAliveAfterRequest);
    EXPECT_FALSE(victimRef.IsSet());
    EXPECT_FALSE(grandchildRef.IsSet());
    // The flush also has to unlink the victim from its surviving parent, or the parent would keep
    // a dead child.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    // LateUpdate still runs in the frame of the request; then deactivation, then destruction.
    EXPECT_LT(IndexOf("v.LateUpdate"), IndexOf("v.OnDisable"));
    EXPECT_LT(IndexOf("v.OnDisable"), IndexOf("v.OnDestroy"));
    EXPECT_LT(IndexOf("g.OnDisable"), IndexOf("g.OnDestroy"));
    EXPECT_EQ(Count("v.OnDestroy"), 1);
    // No test object here was given a tag, so Parent and Destroyer both match the default one, and
    // Parent was created first.
    EXPECT_EQ(world.FindWithTag("Untagged")->Name(), "Parent");
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = GameObject::Create("Holder");
    auto& recorder = Recorder(object, "a");
    engine.RunFrame();
    // Given a component, Destroy marks only that component; its object is not affected. `recorder`
    // must not be used after the next frame.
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
    // The object is still alive until the flush and accepts the component, which takes over the
    // destroy request at once, before any frame runs.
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
    // The thirtieth frame brings the time to 30/60 = 0.5 s, so the object goes as soon as the
    // delay is reached.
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
    // Differs from "barrel" only in case, so the lookup below must compare tags exactly.
    wrongCase.SetTag("Barrel");
    Recorder(third, "c");
    Recorder(hidden, "h");

    EXPECT_EQ(GameObject::FindGameObjectsWithTag("barrel"), (std::vector<GameObject*>{&first, &third}));
    EXPECT_EQ(GameObject::FindWithTag("barrel"), &first);
    // Lookup by name skips inactive objects just as lookup by tag does, and the search by type
    // below leaves out the recorder on B for the same reason.
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("C"), &third);
    auto recorders = world.FindObjectsOfType<SceneTestRecorder>();
    ASSERT_EQ(recorders.size(), 1u);
    EXPECT_EQ(recorders[0]->label, "c");
}

TEST_F(WorldTest, FindKeepsCreationOrderAcrossDestroysAndCompaction) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        GameObject& object = world.CreateObject("N" + std::to_string(i));
        object.SetTag("crate");
        AddRecorder(object, std::to_string(i));
        objects.push_back(&object);
    }
    engine.RunFrame();
    std::vector<GameObject*> expected;
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0)
            expected.push_back(objects[i]);
        else
            GameObject::Destroy(*objects[i]);  // two thirds go: the table is compacted
    }
    engine.RunFrame();
    EXPECT_EQ(world.FindAllWithTag("crate"), expected);

    // Destroys after compaction still find their entries; newcomers go to the end.
    GameObject::Destroy(*expected[1]);
    GameObject::Destroy(*expected.back());
    expected.erase(expected.begin() + 1);
    expected.pop_back();
    GameObject& late = world.CreateObject("Late");
    late.SetTag("crate");
    AddRecorder(late, "late");
    expected.push_back(&late);
    engine.RunFrame();
    EXPECT_EQ(world.FindAllWithTag("crate"), expected);
    EXPECT_EQ(world.FindWithTag("crate"), expected.front());
    EXPECT_EQ(world.ObjectCount(), expected.size());
    std::vector<GameObject*> owners;
    for (SceneTestRecorder* probe : world.FindObjectsOfType<SceneTestRecorder>()) owners.push_back(&probe->Owner());
    EXPECT_EQ(owners, expected);
}

TEST_F(WorldTest, ObjectsKeptAcrossLoadsSurviveTheUnload) {
    GameObject& kept = GameObject::Create("Kept");
    GameObject& child = GameObject::Create("KeptChild");
    child.GetTransform().SetParent(&kept.GetTransform());
    // Marks only the root; the child has to survive because it belongs to the kept hierarchy.
    GameObject::DontDestroyOnLoad(kept);
    GameObject& dropped = GameObject::Create("Dropped");
    Recorder(dropped, "d");
    const engine::Ref<GameObject> droppedRef(&dropped);

    // No frame runs between this call and the checks, so the unload must destroy at once and not
    // wait for the end-of-frame flush.
    world.DestroyAllExceptPersistent();
    EXPECT_FALSE(droppedRef.IsSet());
    EXPECT_EQ(Count("d.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("Kept/KeptChild"), &child);
}

TEST_F(WorldTest, KeptChildMovesToTheRootWithItsSubtreeAndPlacementAndKeepsItsTimedDestroy) {
    GameObject& level = world.CreateObject("Level");
    level.GetTransform().SetPosition({10, 0, 0});
    GameObject& rider = Child(level, "Rider");
    rider.GetTransform().SetLocalPosition({1, 2, 0});
    GameObject& hat = Child(rider, "Hat");
    GameObject& fuse = world.CreateObject("Fuse");
    GameObject::DontDestroyOnLoad(rider);
    GameObject::DontDestroyOnLoad(fuse);
    GameObject::Destroy(fuse, 0.1f);
    const Ref<GameObject> levelRef(&level);
    const Ref<GameObject> fuseRef(&fuse);

    world.DestroyAllExceptPersistent();
    EXPECT_FALSE(levelRef.IsSet());
    EXPECT_EQ(rider.GetTransform().Parent(), nullptr);
    EXPECT_EQ(rider.GetTransform().Position(), Vector3(11, 2, 0));
    EXPECT_EQ(hat.GetTransform().Parent(), &rider.GetTransform());
    ASSERT_TRUE(fuseRef.IsSet());
    engine.RunFrames(12);  // 0.2 s
    EXPECT_FALSE(fuseRef.IsSet()) << "a kept object's timed destroy survives the unload";
}

TEST_F(WorldTest, ActivationCascadesThroughTheHierarchyWithoutTouchingActiveSelf) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C");
    child.GetTransform().SetParent(&parent.GetTransform());
    Recorder(child, "c");
    engine.RunFrame();
    log.clear();

    parent.SetActive(false);
    // The child's own flag stays true, which is what lets it come back when the parent is
    // activated again.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));

    // Moving an active child under an inactive parent deactivates it too.
    GameObject& other = GameObject::Create("O");
    Recorder(other, "o");
    // The recorder on `other` was enabled when it was added, so the move has to send it OnDisable,
    // just as SetActive(false) would.
    other.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_FALSE(other.ActiveInHierarchy());
    EXPECT_EQ(Count("o.OnDisable"), 1);

    // The log was cleared after the first Awake, so the count of 0 below shows that reactivation
    // brings only OnEnable.
    parent.SetActive(true);
    EXPECT_EQ(Count("c.OnEnable"), 1);
    EXPECT_EQ(Count("c.Awake"), 0) << "Awake is never repeated";
}

// --- copies made by Spawn: references, placement and state ---------------------------------

class SpawnTestLink : public engine::Component {
public:
    float speed = 1.0f;
    std::vector<int> path;
    Ref<GameObject> target;
    Ref<SpawnTestLink> partner;
    std::vector<Ref<GameObject>> waypoints;
};

VEX_REGISTER(SpawnTestLink) {
    type.Field("speed", &SpawnTestLink::speed)
        .Field("path", &SpawnTestLink::path)
        .Field("target", &SpawnTestLink::target)
        .Field("partner", &SpawnTestLink::partner)
        .Field("waypoints", &SpawnTestLink::waypoints);
}

class SpawnTest : public ::testing::Test {
protected:
    engine::Engine engine{{.headless = true}};
    engine::World& world = engine.GetWorld();
    engine::World templates{false};
};

TEST_F(SpawnTest, CopyRepointsReferencesInsideTheHierarchyAndKeepsOutsideOnes) {
    GameObject& outside = world.CreateObject("Outside");
    GameObject& root = templates.CreateObject("Level");
    GameObject& a = templates.CreateObject("A", &root.GetTransform());
    GameObject& b = templates.CreateObject("B", &root.GetTransform());
    a.GetTransform().SetLocalPosition({1, 2, 3});
    b.SetTag("barrel");
    auto& linkA = a.AddComponent<SpawnTestLink>();
    auto& linkB = b.AddComponent<SpawnTestLink>();
    linkA.speed = 4.5f;
    linkA.path = {3, 1, 2};
    linkA.target = &b;
    linkA.partner = &linkB;
    linkA.waypoints = {&root, &outside};
    linkB.target = &outside;

    GameObject& copy = world.Spawn(root);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
    GameObject& copyA = copy.GetTransform().GetChild(0)->Owner();
    GameObject& copyB = copy.GetTransform().GetChild(1)->Owner();
    EXPECT_EQ(copyA.Name(), "A");
    EXPECT_EQ(copyB.Tag(), "barrel");
    EXPECT_EQ(copyA.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));

    auto* copyLinkA = copyA.GetComponent<SpawnTestLink>();
    auto* copyLinkB = copyB.GetComponent<SpawnTestLink>();
    ASSERT_NE(copyLinkA, nullptr);
    ASSERT_NE(copyLinkB, nullptr);
    EXPECT_NE(copyLinkA, &linkA);
    EXPECT_FLOAT_EQ(copyLinkA->speed, 4.5f);
    EXPECT_EQ(copyLinkA->path, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(copyLinkA->target.Get(), &copyB);
    EXPECT_EQ(copyLinkA->partner.Get(), copyLinkB);
    EXPECT_EQ(copyLinkA->waypoints[0].Get(), &copy);
    EXPECT_EQ(copyLinkA->waypoints[1].Get(), &outside) << "references leaving the copied hierarchy stay";
    EXPECT_EQ(copyLinkB->target.Get(), &outside);
    // The original is untouched.
    EXPECT_EQ(linkA.target.Get(), &b);
    EXPECT_EQ(linkA.partner.Get(), &linkB);
}

TEST_F(SpawnTest, CopyOfALiveObjectIsIndependent) {
    GameObject& original = world.CreateObject("Original");
    auto& link = original.AddComponent<SpawnTestLink>();
    link.target = &original;
    GameObject& copy = world.Spawn(original, {5, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
    link.speed = 9;
    auto* copied = copy.GetComponent<SpawnTestLink>();
    EXPECT_FLOAT_EQ(copied->speed, 1.0f);
    EXPECT_EQ(copied->target.Get(), &copy);
    EXPECT_EQ(copy.GetTransform().Position(), engine::Vector3(5, 0, 0));
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(SpawnTest, CopyUnderAParentKeepsLocalPlacementAndDisabledState) {
    GameObject& backup = world.CreateObject("Backup");
    backup.GetTransform().SetPosition({10, 0, 0});
    GameObject& piece = templates.CreateObject("Piece");
    piece.GetTransform().SetLocalPosition({1, 0, 0});
    piece.AddComponent<SpawnTestLink>().SetEnabled(false);
    GameObject& copy = world.Spawn(piece, &backup.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &backup.GetTransform());
    EXPECT_EQ(copy.GetTransform().Position(), engine::Vector3(11, 0, 0));
    EXPECT_FALSE(copy.GetComponent<SpawnTestLink>()->Enabled());
}

}  // namespace
