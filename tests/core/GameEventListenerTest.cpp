#include "core/GameEventListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::GameObject;
using vexmoor::GameEvent;
using vexmoor::GameEventListener;

// Points at the running fixture's calls from SetUp to TearDown; outside that span it is null and
// Note drops the call.
std::vector<std::string>* transcript = nullptr;

// Notes "<label>.<method>" for each call it gets from a response.
class ListenerTestResponder : public engine::Component {
public:
    std::string label;
    void First() { Note("First"); }
    void Second() { Note("Second"); }

private:
    void Note(const char* method) const {
        if (transcript != nullptr) transcript->push_back(label + "." + method);
    }
};

// Responses name their method by string, so these names must match the ones the tests pass to
// Response.Add.
VEX_REGISTER(ListenerTestResponder) {
    type.Method("First", &ListenerTestResponder::First);
    type.Method("Second", &ListenerTestResponder::Second);
}

class GameEventListenerTest : public ::testing::Test {
protected:
    void SetUp() override { transcript = &calls; }
    // calls is destroyed before the engine, being declared after it, so a responder that ran
    // during the engine's teardown would otherwise write to a dead vector.
    void TearDown() override { transcript = nullptr; }

    // An inactive object `label` with a responder and a listener of `event` (responses left empty).
    GameEventListener& InactiveListener(const std::string& label) {
        GameObject& object = GameObject::Create(label);
        // Inactive before the listener is added, so that Event and the responses can be set before
        // activation registers it.
        object.SetActive(false);
        object.AddComponent<ListenerTestResponder>().label = label;
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        return listener;
    }
    static ListenerTestResponder& ResponderOf(const GameEventListener& listener) {
        return *listener.GetComponent<ListenerTestResponder>();
    }
    std::vector<std::string> Raise() {
        calls.clear();
        event.Raise();
        return calls;
    }

    // Declared before the engine, so capturing starts before the engine is built and ends after it
    // is gone.
    engine::LogCapture log;
    engine::Engine engine{{.headless = true}};
    GameEvent event;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(GameEventListenerTest, RunsItsResponseInListOrder) {
    GameEventListener& listener = InactiveListener("L");
    // Stays inactive and so unregistered: its answer can come only through the other listener's
    // response.
    GameEventListener& other = InactiveListener("O");
    other.Response.Add(ResponderOf(other), "First");
    ListenerTestResponder& own = ResponderOf(listener);
    listener.Response.Add(own, "Second");
    listener.Response.Add(own, "First");
    listener.Response.Add(other, "OnEventRaised");  // responses may answer for another listener
    listener.Response.Add(own, "Second");
    listener.Owner().SetActive(true);

    // O.First stands third because calling OnEventRaised on O runs O's own response in place,
    // before L's last call.
    EXPECT_EQ(Raise(), (Calls{"L.Second", "L.First", "O.First", "L.Second"}));
}

TEST_F(GameEventListenerTest, HearsOnlyWhileActiveAndEnabled) {
    GameEventListener& listener = InactiveListener("L");
    listener.Response.Add(ResponderOf(listener), "First");
    GameObject& parent = GameObject::Create("Parent");
    listener.Owner().GetTransform().SetParent(&parent.GetTransform());

    struct Step {
        const char* change;
        void (*apply)(GameEventListener&, GameObject& parent);
        bool hears;
    };
    // Each step starts from the state the previous one left, so the order matters. The parent
    // steps leave the listener's own active flag set and still silence it, then bring it back.
    const Step steps[] = {
        {"created inactive", [](GameEventListener&, GameObject&) {}, false},
        {"activated", [](GameEventListener& l, GameObject&) { l.Owner().SetActive(true); }, true},
        {"deactivated", [](GameEventListener& l, GameObject&) { l.Owner().SetActive(false); }, false},
        {"reactivated", [](GameEventListener& l, GameObject&) { l.Owner().SetActive(true); }, true},
        {"parent deactivated", [](GameEventListener&, GameObject& p) { p.SetActive(false); }, false},
        {"parent reactivated", [](GameEventListener&, GameObject& p) { p.SetActive(true); }, true},
        {"component disabled", [](GameEventListener& l, GameObject&) { l.SetEnabled(false); }, false},
        {"component enabled", [](GameEventListener& l, GameObject&) { l.SetEnabled(true); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(listener, parent);
        // Registration and the answer are checked separately, so a listener that is registered but
        // silent fails too.
        EXPECT_EQ(event.IsRegistered(listener), step.hears);
        EXPECT_EQ(Raise(), step.hears ? Calls{"L.First"} : Calls{});
    }
}

TEST_F(GameEventListenerTest, MissingEventIsANullReferenceAtActivation) {
    GameEventListener& listener = InactiveListener("Unwired");
    listener.Event = nullptr;

    // The missing event does not throw out of SetActive; the error is logged under the callback's
    // name, and the test goes on to deactivation, which logs its own.
    listener.Owner().SetActive(true);
    listener.Owner().SetActive(false);

    EXPECT_EQ(log.Count(engine::LogLevel::Error, "at GameEventListener.OnEnable on 'Unwired'"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "at GameEventListener.OnDisable on 'Unwired'"), 1u);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(GameEventListenerTest, ResponseWithoutTargetFailsInTheRaiser) {
    GameEventListener& listener = InactiveListener("L");
    listener.Response.calls.push_back({});  // a callback whose target was never set
    listener.Owner().SetActive(true);

    // Unlike the activation errors, this one is not caught on the way: it reaches whoever raised
    // the event.
    EXPECT_THROW(event.Raise(), engine::NullReferenceError);
}

TEST_F(GameEventListenerTest, CopiedListenerRegistersOnItsOwn) {
    GameEventListener& original = InactiveListener("L");
    original.Response.Add(ResponderOf(original), "First");
    original.Owner().SetActive(true);

    // The original is active, so the copy becomes active and registers without any further call.
    GameObject& copy = GameObject::Instantiate(original.Owner());
    ResponderOf(*copy.GetComponent<GameEventListener>()).label = "Copy";

    EXPECT_EQ(event.ListenerCount(), 2u);
    // Had the copied response still pointed at the original's responder, both entries would read
    // L.First. The copy registered last and therefore answers first.
    EXPECT_EQ(Raise(), (Calls{"Copy.First", "L.First"}));  // the copy answers with its own responder
}

}  // namespace
