// The arena's countdown on the shared clock: what it shows, when it raises the start, and how the
// master and the others agree on when it began.
#include "multiplayer/MultiplayerCountDown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class CountDownHeard : public engine::Component {
public:
    void Heard() { ++heard; }
    int heard = 0;
};

}  // namespace

VEX_REGISTER(CountDownHeard) {
    type.Method("Heard", &CountDownHeard::Heard);
}

namespace {

class MultiplayerCountDownTest : public ::testing::Test {
protected:
    MultiplayerCountDownTest() {
        started_ = std::make_unique<GameEvent>();
        GameObject& hears = GameObject::Create("Hears");
        hears.SetActive(false);
        counter_ = &hears.AddComponent<CountDownHeard>();
        auto& listener = hears.AddComponent<GameEventListener>();
        listener.Event = started_.get();
        listener.Response.Add(*counter_, "Heard");
        hears.SetActive(true);
    }

    MultiplayerCountDown& MakeCountDown() {
        GameObject& object = GameObject::Create("Countdown");
        object.SetActive(false);
        text_ = &object.AddComponent<engine::Text>();
        text_->SetText("authored");
        auto& countdown = object.AddComponent<MultiplayerCountDown>();
        countdown.GameStarted = started_.get();
        object.SetActive(true);
        return countdown;
    }

    // One frame at shared time `at`.
    void FrameAt(double at) {
        room_.time = at;
        engine_.RunFrame();
    }

    engine::Engine engine_{{.headless = true}};
    testsupport::FakeRoom room_;
    std::unique_ptr<GameEvent> started_;
    CountDownHeard* counter_ = nullptr;
    engine::Text* text_ = nullptr;
};

TEST_F(MultiplayerCountDownTest, TheMasterPublishesItsStartAndCountsDownToGo) {
    room_.master = true;
    room_.time = 100.25;
    MultiplayerCountDown& countdown = MakeCountDown();
    EXPECT_DOUBLE_EQ(countdown.timer, 5.0);
    FrameAt(100.25);
    EXPECT_TRUE(countdown.startTimer);
    EXPECT_DOUBLE_EQ(countdown.startTime, 100.25);
    ASSERT_EQ(room_.propertyWrites.size(), 1u);
    EXPECT_EQ(countdown.CustomeValue, room_.propertyWrites[0]);
    EXPECT_EQ(std::stod(room_.properties.at("StartTime")), 100.25);
    EXPECT_EQ(text_->text, "5") << "only at the very start";

    struct Case {
        double elapsed;
        const char* shown;
    };
    for (const Case c : {Case{0.01, "4"}, Case{0.99, "4"}, Case{1.0, "4"}, Case{1.01, "3"}, Case{2.5, "2"},
                         Case{3.99, "1"}, Case{4.001, "GO!"}, Case{4.49, "GO!"}}) {
        FrameAt(100.25 + c.elapsed);
        EXPECT_EQ(text_->text, c.shown) << c.elapsed << " s in";
        EXPECT_EQ(counter_->heard, 0) << c.elapsed << " s in";
    }
    FrameAt(100.25 + 4.5);
    EXPECT_EQ(counter_->heard, 1) << "the start at 4.5 s";
    EXPECT_FALSE(countdown.Enabled());
    FrameAt(200.0);
    EXPECT_EQ(counter_->heard, 1) << "once";
    EXPECT_EQ(text_->text, "GO!") << "the display keeps its last text";
    EXPECT_EQ(room_.propertyWrites.size(), 1u) << "set once";
}

TEST_F(MultiplayerCountDownTest, ALateClientCountsFromTheMastersStartAndStartsAtTheSameMoment) {
    room_.master = false;
    room_.properties["StartTime"] = "50.5";
    room_.time = 53.2;  // entering 2.7 s after the master
    MultiplayerCountDown& countdown = MakeCountDown();
    FrameAt(53.2);
    EXPECT_DOUBLE_EQ(countdown.startTime, 50.5);
    EXPECT_TRUE(room_.propertyWrites.empty()) << "only the master writes the start";
    EXPECT_EQ(text_->text, "2") << "counts from a lower number";
    FrameAt(54.99);
    EXPECT_EQ(counter_->heard, 0);
    FrameAt(55.0);
    EXPECT_EQ(counter_->heard, 1) << "at 50.5 + 4.5, as on the master";
}

TEST_F(MultiplayerCountDownTest, AClientAheadOfTheMasterWaitsForItsStartTime) {
    room_.master = false;
    MultiplayerCountDown& countdown = MakeCountDown();
    FrameAt(10.0);
    FrameAt(11.0);
    EXPECT_FALSE(countdown.startTimer);
    EXPECT_EQ(text_->text, "authored") << "nothing to count yet";
    EXPECT_EQ(counter_->heard, 0);

    room_.properties["StartTime"] = "11.5";
    FrameAt(12.0);
    EXPECT_TRUE(countdown.startTimer);
    EXPECT_EQ(text_->text, "4");
    FrameAt(15.99);
    EXPECT_EQ(counter_->heard, 0);
    FrameAt(16.0);
    EXPECT_EQ(counter_->heard, 1);
}

TEST_F(MultiplayerCountDownTest, AStartTimeThatIsNoNumberIsNotCountedFrom) {
    room_.master = false;
    for (const char* bad : {"", "soon", "12abc", "nan", "inf"}) {
        room_.properties["StartTime"] = bad;
        MultiplayerCountDown& countdown = MakeCountDown();
        FrameAt(20.0);
        FrameAt(30.0);
        EXPECT_FALSE(countdown.startTimer) << '"' << bad << '"';
        EXPECT_EQ(counter_->heard, 0) << '"' << bad << '"';
        GameObject::Destroy(countdown.Owner());
    }
}

}  // namespace
}  // namespace vexmoor
