#include "core/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEventListener.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::GameObject;
using vexmoor::GameEvent;
using vexmoor::GameEventListener;

// Every answer lands in one transcript as the responder's label.
std::vector<std::string>* transcript = nullptr;

// What a response does besides noting its label; set per responder.
class GameEventTestResponder : public engine::Component {
public:
    std::string label;
    GameObject* wake = nullptr;               // activated by Wake
    GameEventListener* unregister = nullptr;  // deactivated (with its object) by HideOther

    void Answer() { Note(); }
    void HideSelf() {
        // Noted before the object goes inactive, so the transcript holds the answer whatever the
        // deactivation does. The deactivation unregisters this listener while the raise is still
        // walking the list.
        Note();
        Owner().SetActive(false);
    }
    void Wake() {
        Note();
        // Activation registers the other listener in the middle of the raise.
        wake->SetActive(true);
    }
    void HideOther() {
        Note();
        // Takes another listener off the list during the raise, possibly before its turn has come.
        unregister->Owner().SetActive(false);
    }

private:
    void Note() const {
        if (transcript != nullptr) transcript->push_back(label);
    }
};

VEX_REGISTER(GameEventTestResponder) {
    type.Method("Answer", &GameEventTestResponder::Answer);
    type.Method("HideSelf", &GameEventTestResponder::HideSelf);
    type.Method("Wake", &GameEventTestResponder::Wake);
    type.Method("HideOther", &GameEventTestResponder::HideOther);
}

// Raises its event every frame, as a game component would.
class GameEventTestRaiser : public engine::Component {
public:
    engine::Ref<GameEvent> event;
    // Lets the event's exceptions pass, so they end up at the engine's boundary around Update.
    void Update() override { event->Raise(); }
};

// Nothing to name here: the test sets the event in code and no response calls this component by
// method name.
VEX_REGISTER(GameEventTestRaiser) {}

class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override { transcript = &answers; }
    // The engine outlives answers, so the pointer is cleared before either is destroyed.
    void TearDown() override { transcript = nullptr; }

    // An object `label` with a responder and a listener of `event` answering with `method`;
    // activated (and so registered) unless `active` is false.
    GameEventListener& Listener(const std::string& label, const char* method = "Answer", bool active = true) {
        GameObject& object = GameObject::Create(label);
        // Kept inactive until the event and response are set; activating earlier would run
        // OnEnable without an event.
        object.SetActive(false);
        auto& responder = object.AddComponent<GameEventTestResponder>();
        responder.label = label;
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.Add(responder, method);
        // The listener registers here, or not at all when `active` is false.
        object.SetActive(active);
        return listener;
    }
    static GameEventTestResponder& ResponderOf(GameEventListener& listener) {
        return *listener.GetComponent<GameEventTestResponder>();
    }
    std::vector<std::string> Raise() {
        // Each result holds the answers of one raise only.
        answers.clear();
        event.Raise();
        return answers;
    }

    engine::LogCapture log;
    engine::Engine engine{{.headless = true}};
    GameEvent event;
    std::vector<std::string> answers;
};

using Answers = std::vector<std::string>;

TEST_F(GameEventTest, AnswersTheLastRegisteredFirst) {
    // Raising with no listeners is allowed and answers nothing.
    EXPECT_EQ(Raise(), Answers{});
    Listener("A");
    Listener("B");
    Listener("C");
    EXPECT_EQ(event.ListenerCount(), 3u);
    EXPECT_EQ(Raise(), (Answers{"C", "B", "A"}));
    EXPECT_EQ(Raise(), (Answers{"C", "B", "A"}));  // raising changes nothing
}

TEST_F(GameEventTest, RegisteringTwiceKeepsOneEntry) {
    GameEventListener& a = Listener("A");
    Listener("B");
    event.RegisterListener(a);  // activated again without a deactivation in between
    // The second way to register twice: the activation callback itself, after the direct call
    // above.
    a.OnEnable();
    EXPECT_EQ(event.ListenerCount(), 2u);
    // Had A been moved to the end of the list, it would answer first and give A, B.
    EXPECT_EQ(Raise(), (Answers{"B", "A"}));  // and keeps its first place
}

TEST_F(GameEventTest, UnregisterRemovesOnlyARegisteredListener) {
    GameEventListener& a = Listener("A");
    GameEventListener& b = Listener("B");
    GameEventListener& asleep = Listener("Z", "Answer", false);

    event.UnregisterListener(asleep);  // never registered: nothing happens
    EXPECT_EQ(Raise(), (Answers{"B", "A"}));

    event.UnregisterListener(b);
    // The repeat finds no entry and must leave A's alone.
    event.UnregisterListener(b);
    EXPECT_FALSE(event.IsRegistered(b));
    EXPECT_TRUE(event.IsRegistered(a));
    EXPECT_EQ(Raise(), Answers{"A"});
}

// A, B and C registered in that order; the one at `hider` deactivates its own object when it answers.
class GameEventSelfDeactivationTest : public GameEventTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameEventSelfDeactivationTest, IsAnsweredOnceAndSkipsNoOther) {
    const std::vector<std::string> labels = {"A", "B", "C"};
    // The loop index is also the registration position, so the parameter picks which of the three
    // hides itself.
    for (int i = 0; i < 3; ++i) Listener(labels[i], i == GetParam() ? "HideSelf" : "Answer");

    // Removing the current entry must not make the walk miss a neighbour. With B hiding itself,
    // this raise still gives C, B, A, and the next gives C, A.
    EXPECT_EQ(Raise(), (Answers{"C", "B", "A"}));

    Answers rest;
    // Built from the last position down, because that is the answering order.
    for (int i = 2; i >= 0; --i)
        if (i != GetParam()) rest.push_back(labels[i]);
    EXPECT_EQ(Raise(), rest);
}

// Position 2 hides itself with two answers still to come, 1 in the middle, and 0 when no one is
// left.
INSTANTIATE_TEST_SUITE_P(Positions, GameEventSelfDeactivationTest, ::testing::Values(0, 1, 2));

TEST_F(GameEventTest, ListenerRegisteredDuringARaiseWaitsForTheNext) {
    // Created first but left unregistered, so its place in the list comes from when it is woken,
    // not from when it was made.
    GameEventListener& late = Listener("Late", "Answer", false);
    Listener("A");
    ResponderOf(Listener("Waker", "Wake")).wake = &late.Owner();
    Listener("C");

    EXPECT_EQ(Raise(), (Answers{"C", "Waker", "A"}));
    EXPECT_TRUE(event.IsRegistered(late));
    // Late registered after C, so it now answers before everyone else. Waker runs again, but Late
    // is already active and gains no second entry.
    EXPECT_EQ(Raise(), (Answers{"Late", "C", "Waker", "A"}));
}

TEST_F(GameEventTest, ListenerDeactivatedByAnEarlierResponseIsNotAnswered) {
    GameEventListener& a = Listener("A");
    Listener("B");
    ResponderOf(Listener("C", "HideOther")).unregister = &a;

    // C answers first and removes A, whose turn would have been last; B in between is not
    // affected.
    EXPECT_EQ(Raise(), (Answers{"C", "B"}));
}

TEST_F(GameEventTest, DestroyedActiveListenerLeavesTheList) {
    Listener("A");
    GameEventListener& b = Listener("B");
    Listener("C");
    GameObject::Destroy(b.Owner());
    // Runs a frame so that the requested destruction has been carried out before the list is
    // examined.
    engine.RunFrame();

    EXPECT_EQ(event.ListenerCount(), 2u);
    EXPECT_EQ(Raise(), (Answers{"C", "A"}));
}

TEST_F(GameEventTest, ListenerDestroyedWithoutUnregisteringRaisesNullReferenceInTheCaller) {
    Listener("A");
    // Registered by hand while its object is inactive: deactivation never runs, so the entry stays.
    GameEventListener& stale = Listener("Stale", "Answer", false);
    event.RegisterListener(stale);
    Listener("C");
    GameObject::Destroy(stale.Owner());
    engine.RunFrame();

    // The entry of the destroyed listener still counts, since nothing unregistered it.
    EXPECT_EQ(event.ListenerCount(), 3u);
    answers.clear();
    // C answers, the stale entry throws, and A, registered before it, is never reached.
    EXPECT_THROW(event.Raise(), engine::NullReferenceError);
    EXPECT_EQ(answers, Answers{"C"});  // nothing is caught: the raise stops at the stale entry
}

TEST_F(GameEventTest, NullReferenceFromARaisingCallbackIsLoggedAtItsBoundary) {
    GameEventListener& stale = Listener("Stale", "Answer", false);
    event.RegisterListener(stale);
    GameObject::Destroy(stale.Owner());
    engine.RunFrame();
    GameObject& raiserObject = GameObject::Create("Raiser");
    raiserObject.AddComponent<GameEventTestRaiser>().event = &event;
    // Drops whatever the setup logged, so that only the two frames below are counted.
    log.Clear();

    engine.RunFrame();
    engine.RunFrame();

    // One error per frame: the first failure does not stop the engine from calling the raiser
    // again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "at GameEventTestRaiser.Update on 'Raiser'"), 2u);
}

// Uses no fixture, because it needs an engine that reads the real assets folder.
TEST(GameEventAssetTest, ShippedLevelEventsLoad) {
    engine::LogCapture log;
    engine::Engine assets({.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    for (const char* name : {"GameSpawning", "CameraAnimated", "GameStart", "GameLost", "LevelFinished",
                             "CheckpointPassed", "ZoomChanged", "SkipIntro"}) {
        SCOPED_TRACE(name);
        auto* loaded = assets.Assets().Load<GameEvent>(std::string("Events/") + name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Name(), name);
        // A freshly loaded event has no listeners, as they register only when they become active.
        EXPECT_EQ(loaded->ListenerCount(), 0u);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

}  // namespace
