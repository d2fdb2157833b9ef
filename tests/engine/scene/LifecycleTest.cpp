// Lifecycle edge cases of the scene core: callbacks that change the scene they run in, and destroy
// flushes that meet hierarchy changes. One story across World, GameObject and Component, so it is a
// suite of its own; the placement and ordering rules the game leans on are in TransformTest.cpp and
// WorldTest.cpp. Run under the sanitizer build too: several faults here only show as use-after-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "support/SceneTestSupport.h"

namespace {

using engine::GameObject;
using engine::Ref;

using LifecycleProbe = scene_test::SceneTestRecorder;

// Declares Update, so that it sits in the per-frame list.
struct LifecycleTicker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

using Strings = std::vector<std::string>;

class LifecycleTest : public scene_test::TranscriptTest {
protected:
    // once maps a callback name to an action that runs the first time that callback fires. The
    // Update case below relies on this: three Updates, but a single OnDisable and OnEnable pair.
    LifecycleProbe& AddProbe(GameObject& object, std::string label,
                             std::map<std::string, LifecycleProbe::Action> once = {}) {
        return AddRecorder(object, std::move(label), std::move(once));
    }
    GameObject& Child(GameObject& parent, std::string name) {
        return parent.GetWorld().CreateObject(std::move(name), &parent.GetTransform());
    }

    // Objects here serve as sources for Spawn, and their own probes record nothing: the spawn test
    // compares the log without clearing it after building its templates.
    engine::World templates{false};
};

// --- callbacks that change their own component or object -----------------------------------

struct OwnCallbackCase {
    const char* name;
    const char* callback;
    LifecycleProbe::Action action;
    Strings expected;  // two frames, then the object is destroyed in a third
};

TEST_F(LifecycleTest, CallbacksThatChangeTheirOwnComponentOrObject) {
    // The first case is the baseline. Awake and OnEnable come first, Start before the first
    // Update, and a third Update follows even though destruction was requested before that frame,
    // because the flush comes at the frame's end. The other lists show what a change cuts away: a
    // probe disabled in Awake gets no OnEnable and so no OnDisable, and one whose object is
    // destroyed in Start still gets that frame's Update and LateUpdate.
    const std::vector<OwnCallbackCase> cases = {
        {"nothing",
         "",
         {},
         {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate", "Update", "LateUpdate",
          "OnDisable", "OnDestroy"}},
        {"disabled in its own Awake", "Awake", [](LifecycleProbe& p) { p.SetEnabled(false); }, {"Awake", "OnDestroy"}},
        {"object deactivated and reactivated in Awake: one OnEnable",
         "Awake",
         [](LifecycleProbe& p) {
             // The object is back to active before Awake returns, so the off-and-on leaves no
             // trace: no OnDisable and just one OnEnable.
             p.Owner().SetActive(false);
             p.Owner().SetActive(true);
         },
         {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate", "Update", "LateUpdate",
          "OnDisable", "OnDestroy"}},
        {"object deactivated from its own OnEnable: never started",
         "OnEnable",
         [](LifecycleProbe& p) { p.Owner().SetActive(false); },
         {"Awake", "OnEnable", "OnDisable", "OnDestroy"}},
        {"component destroyed in OnEnable: never started",
         "OnEnable",
         [](LifecycleProbe& p) { GameObject::Destroy(p); },
         {"Awake", "OnEnable", "OnDisable", "OnDestroy"}},
        {"disabled in Start: no Update",
         "Start",
         [](LifecycleProbe& p) { p.SetEnabled(false); },
         {"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}},
        {"object destroyed in Start: the frame still runs to its end",
         "Start",
         [](LifecycleProbe& p) { GameObject::Destroy(p.Owner()); },
         {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}},
        {"disabled and re-enabled in Update: Start stays single",
         "Update",
         [](LifecycleProbe& p) {
             // Both callbacks fire at once, inside Update, so they land before the same frame's
             // LateUpdate. Start is spent and does not come again.
             p.SetEnabled(false);
             p.SetEnabled(true);
         },
         {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnEnable", "LateUpdate", "Update", "LateUpdate",
          "Update", "LateUpdate", "OnDisable", "OnDestroy"}},
    };
    for (const OwnCallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject& object = world.CreateObject("Holder");
        const Ref<GameObject> ref(&object);
        std::map<std::string, LifecycleProbe::Action> once;
        if (c.action) once[c.callback] = c.action;
        AddProbe(object, "", std::move(once));
        engine.RunFrames(2);
        // The case that destroys its object in Start has already lost it within the two frames, so
        // the plain reference must not be used here.
        if (ref) GameObject::Destroy(*ref);
        engine.RunFrame();

        Strings expected;
        // The probe's label is empty, so its log entries begin with the dot, as in .Awake.
        for (const std::string& callback : c.expected) expected.push_back("." + callback);
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(ref.IsSet());
    }
}

// --- activation: a callback sees the whole affected subtree in its new state -----------------

enum class Activation { Spawn, SetActive, Reparent };

// Three ways of becoming active must give the same guarantee: the whole subtree changes state
// first, and callbacks run after that.
TEST_F(LifecycleTest, ParentCallbacksSeeTheirChildrenAlreadyActiveOrInactive) {
    for (const Activation route : {Activation::Spawn, Activation::SetActive, Activation::Reparent}) {
        SCOPED_TRACE(static_cast<int>(route));
        // The starting values are the failing ones, so a callback that does not run at all also
        // fails the test.
        std::size_t foundInAwake = 0;
        std::size_t foundInOnEnable = 0;
        bool childActiveInOnDisable = true;
        // The lambdas refer to locals of this iteration. On the live parent all three have fired
        // by its end, the last through SetActive(false) below.
        const std::map<std::string, LifecycleProbe::Action> parentActions = {
            {"Awake",
             [&](LifecycleProbe& p) { foundInAwake = p.Owner().GetComponentsInChildren<LifecycleProbe>().size(); }},
            {"OnEnable",
             [&](LifecycleProbe& p) { foundInOnEnable = p.Owner().GetComponentsInChildren<LifecycleProbe>().size(); }},
            {"OnDisable",
             [&](LifecycleProbe& p) {
                 childActiveInOnDisable = p.GetTransform().GetChild(0)->Owner().ActiveInHierarchy();
             }},
        };

        engine::World& home = route == Activation::Spawn ? templates : world;
        GameObject& holder = home.CreateObject("Holder");
        holder.SetActive(route != Activation::SetActive);
        GameObject& parent =
            home.CreateObject("Parent", route == Activation::Reparent ? &holder.GetTransform() : nullptr);
        if (route == Activation::SetActive) parent.SetActive(false);
        // The holder goes inactive before the child and the probes are added, so that Awake waits
        // for the move to the root.
        if (route == Activation::Reparent) holder.SetActive(false);
        GameObject& child = Child(parent, "Child");
        // Whichever the route, the probes join a hierarchy that is not running yet. Otherwise
        // Awake would fire here, before the child has its probe, and find one component in place
        // of two.
        AddProbe(parent, "p", parentActions);
        AddProbe(child, "c");

        // Spawn returns a separate copy, which carries the probes and their actions, so the checks
        // have to follow it and not the template.
        GameObject* live = &parent;
        if (route == Activation::Spawn) live = &world.Spawn(parent);
        if (route == Activation::SetActive) parent.SetActive(true);
        if (route == Activation::Reparent) parent.GetTransform().SetParent(nullptr);
        ASSERT_TRUE(live->ActiveInHierarchy());

        EXPECT_EQ(foundInAwake, 2u) << "the parent's Awake must find its child's component";
        EXPECT_EQ(foundInOnEnable, 2u);
        live->SetActive(false);
        EXPECT_FALSE(childActiveInOnDisable) << "the child is already inactive while its parent is disabled";
    }
}

// --- spawning ---------------------------------------------------------------------------------

TEST_F(LifecycleTest, SpawnFromAwakeCompletesInsideTheOuterAwakeAndEverythingStartsBeforeUpdate) {
    GameObject& inner = templates.CreateObject("Inner");
    AddProbe(inner, "inner");
    GameObject& outer = templates.CreateObject("Outer");
    AddProbe(outer, "outer", {{"Awake", [&](LifecycleProbe&) { world.Spawn(inner); }}});

    world.Spawn(outer);
    // inner's Awake and OnEnable nest inside outer's Awake, so outer is enabled last.
    EXPECT_EQ(log, (Strings{"outer.Awake", "inner.Awake", "inner.OnEnable", "outer.OnEnable"}));
    log.clear();
    engine.RunFrame();
    // The phases do not interleave: both Starts come before the first Update, and both Updates
    // before the first LateUpdate. outer leads in each although inner was enabled first.
    EXPECT_EQ(log, (Strings{"outer.Start", "inner.Start", "outer.Update", "inner.Update", "outer.LateUpdate",
                            "inner.LateUpdate"}));
}

TEST_F(LifecycleTest, CopyOfAnObjectWhoseDestructionIsRequestedIsALiveIndependentObject) {
    GameObject& original = world.CreateObject("Original");
    AddProbe(original, "o");
    engine.RunFrame();
    const Ref<GameObject> originalRef(&original);
    // The request leaves the object in place until the next flush, so it can still serve as the
    // source of a copy.
    GameObject::Destroy(original);

    GameObject& copy = world.Spawn(original);
    const Ref<GameObject> copyRef(&copy);
    // The pending request belongs to the original; neither the copy nor its component may inherit
    // it, or the next frame would remove them.
    EXPECT_FALSE(copy.IsDestroyRequested());
    EXPECT_FALSE(copy.GetComponent<LifecycleProbe>()->IsDestroyRequested());
    engine.RunFrame();
    EXPECT_FALSE(originalRef.IsSet());
    ASSERT_TRUE(copyRef.IsSet());
    EXPECT_EQ(Count("o.Awake"), 2);
    EXPECT_EQ(Count("o.Start"), 2) << "the copy starts";
    EXPECT_EQ(Count("o.OnDestroy"), 1) << "only the original goes";
}

// --- destroy requests and the destroy flush ---------------------------------------------------

struct DestroyOrderCase {
    const char* name;
    std::vector<const char*> requests;  // "P", "C" objects; "p", "c" their probes
};

// Whatever the order, a component that is hit twice, directly and through its object or parent,
// must be taken down once.
TEST_F(LifecycleTest, OverlappingDestroyRequestsGiveEachComponentOneOnDisableAndOneOnDestroy) {
    const std::vector<DestroyOrderCase> cases = {
        {"parent, then child", {"P", "C"}},
        {"child, then parent", {"C", "P"}},
        {"component, then its object", {"p", "P"}},
        {"object, then its component", {"P", "p"}},
        {"child's component, then parent", {"c", "P"}},
    };
    for (const DestroyOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = world.CreateObject("P");
        GameObject& child = Child(parent, "C");
        LifecycleProbe& parentProbe = AddProbe(parent, "p");
        LifecycleProbe& childProbe = AddProbe(child, "c");
        const Ref<GameObject> parentRef(&parent);
        const Ref<GameObject> childRef(&child);
        engine.RunFrame();
        log.clear();

        // Copying into std::string makes the comparisons below compare text, not pointers. Destroy
        // only files a request, so parent and child stay valid references through the whole loop.
        for (const std::string request : c.requests) {
            if (request == "P") GameObject::Destroy(parent);
            if (request == "C") GameObject::Destroy(child);
            if (request == "p") GameObject::Destroy(parentProbe);
            if (request == "c") GameObject::Destroy(childProbe);
        }
        engine.RunFrame();
        EXPECT_FALSE(parentRef.IsSet());
        EXPECT_FALSE(childRef.IsSet());
        for (const char* label : {"p", "c"}) {
            const std::string name(label);
            EXPECT_EQ(Count(name + ".OnDisable"), 1) << name;
            EXPECT_EQ(Count(name + ".OnDestroy"), 1) << name;
            EXPECT_LT(IndexOf(name + ".OnDisable"), IndexOf(name + ".OnDestroy")) << name;
        }
    }
}

// An object requested for destruction stays doomed when it is moved out of the doomed subtree
// before the flush (its components were already taken out of the subsystems), and an object moved
// into a doomed subtree goes with it.
TEST_F(LifecycleTest, ObjectsMovedOutOfOrIntoADoomedSubtreeBeforeTheFlushAreDestroyed) {
    for (const bool moveOut : {true, false}) {
        SCOPED_TRACE(moveOut ? "moved out" : "moved in");
        log.clear();
        GameObject& parent = world.CreateObject("Doomed");
        // The mover starts under the doomed parent or at the root, and the SetParent below puts it
        // in the other place.
        GameObject& mover = moveOut ? Child(parent, "Mover") : world.CreateObject("Mover");
        AddProbe(mover, "m");
        const Ref<GameObject> moverRef(&mover);
        engine.RunFrame();

        // Destruction is requested before the move. Moving out, the mover was marked by this call
        // as part of the subtree; moving in, it is SetParent that has to mark it.
        GameObject::Destroy(parent);
        mover.GetTransform().SetParent(moveOut ? nullptr : &parent.GetTransform());
        EXPECT_TRUE(mover.IsDestroyRequested());
        EXPECT_TRUE(mover.GetComponent<LifecycleProbe>()->IsDestroyRequested());
        engine.RunFrame();
        EXPECT_FALSE(moverRef.IsSet());
        EXPECT_EQ(Count("m.OnDisable"), 1);
        EXPECT_EQ(Count("m.OnDestroy"), 1);
    }
}

struct FlushCallbackCase {
    const char* name;
    // Run from the parent's or the child's OnDestroy; returns the object to check afterwards.
    bool fromChild;
    std::function<GameObject*(LifecycleProbe& self, GameObject& keeper)> action;
    bool survives;  // whether the returned object outlives the flush
};

TEST_F(LifecycleTest, SceneChangesFromDestroyCallbacksLeaveNoDanglingState) {
    // The actions run in the middle of the flush, while Parent and Child are being torn down.
    // Whatever they attach to a dying object must go in the same flush, and an object destroyed
    // from a callback must not wait for another frame. A new root is not part of the doomed
    // subtree and stays.
    const std::vector<FlushCallbackCase> cases = {
        {"parent creates a child under itself", false,
         [](LifecycleProbe& self, GameObject&) {
             return &self.Owner().GetWorld().CreateObject("Late", &self.GetTransform());
         },
         false},
        {"parent moves its child to a live object", false,
         [](LifecycleProbe& self, GameObject& keeper) {
             // The child was doomed along with its parent, so a new home under keeper does not
             // save it, and keeper must end up without children.
             GameObject& child = self.GetTransform().GetChild(0)->Owner();
             child.GetTransform().SetParent(&keeper.GetTransform());
             return &child;
         },
         false},
        {"child adds a per-frame component to its dying parent", true,
         [](LifecycleProbe& self, GameObject&) {
             // The ticker joins a per-frame list while its owner is being torn down; it must be
             // out of that list again before the next frame walks it.
             GameObject& parent = self.GetTransform().Parent()->Owner();
             parent.AddComponent<LifecycleTicker>();
             return &parent;
         },
         false},
        {"parent destroys another live object", false,
         [](LifecycleProbe&, GameObject& keeper) {
             GameObject& other = keeper.GetWorld().CreateObject("Other", &keeper.GetTransform());
             GameObject::Destroy(other);
             return &other;
         },
         false},
        {"parent spawns a root object", false,
         [](LifecycleProbe& self, GameObject&) { return &self.Owner().GetWorld().CreateObject("Heir"); }, true},
    };
    for (const FlushCallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& keeper = world.CreateObject("Keeper");
        keeper.AddComponent<LifecycleTicker>();
        GameObject& parent = world.CreateObject("Parent");
        GameObject& child = Child(parent, "Child");
        Ref<GameObject> result;
        auto action = [&](LifecycleProbe& self) { result = c.action(self, keeper); };
        AddProbe(parent, "p",
                 c.fromChild ? std::map<std::string, LifecycleProbe::Action>{}
                             : std::map<std::string, LifecycleProbe::Action>{{"OnDestroy", action}});
        AddProbe(child, "c",
                 c.fromChild ? std::map<std::string, LifecycleProbe::Action>{{"OnDestroy", action}}
                             : std::map<std::string, LifecycleProbe::Action>{});
        engine.RunFrame();

        GameObject::Destroy(parent);
        engine.RunFrame();
        EXPECT_EQ(result.IsSet(), c.survives);
        // Covers both the child moved here and the Other object created here.
        EXPECT_EQ(keeper.GetTransform().ChildCount(), 0);
        // Frames after the flush walk the per-frame lists again (a dangling entry shows under ASan).
        engine.RunFrames(2);
        // One frame before the request, one with the flush and two after it make four ticks, so
        // the flush did not cost keeper a frame.
        EXPECT_EQ(keeper.GetComponent<LifecycleTicker>()->ticks, 4);
        if (result) GameObject::Destroy(*result);
        GameObject::Destroy(keeper);
        engine.RunFrame();
    }
}

}  // namespace
