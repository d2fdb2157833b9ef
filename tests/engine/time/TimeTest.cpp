// The time every component reads: game time, the scaled and the real frame delta and whether a fixed
// step is running, as each phase of the frame loop sees them.
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::GameObject;
using engine::Time;

// Notes what Time reads in each phase it takes part in.
struct Reading {
    std::string phase;
    double gameTime;
    float deltaTime;
    float unscaledDeltaTime;
    bool inFixedStep;
};

class TimeTestProbe : public engine::Component {
public:
    std::vector<Reading> readings;
    void FixedUpdate() override { Read("FixedUpdate"); }
    void Update() override { Read("Update"); }
    void LateUpdate() override { Read("LateUpdate"); }

private:
    void Read(std::string phase) {
        readings.push_back({std::move(phase), Time::GameTimeAsDouble(), Time::DeltaTime(), Time::UnscaledDeltaTime(),
                            Time::InFixedTimeStep()});
    }
};

VEX_REGISTER(TimeTestProbe) {}

class TimeTest : public ::testing::Test {
protected:
    engine::Engine engine{{.headless = true, .frameTimeSeconds = 1.0 / 60.0}};
};

TEST_F(TimeTest, TimeReadingsFollowThePhase) {
    auto& probe = GameObject::Create("Probe").AddComponent<TimeTestProbe>();
    engine.RunFrameWithDelta(0.05);
    Time::SetTimeScale(0.0f);
    engine.RunFrameWithDelta(0.05);

    ASSERT_EQ(probe.readings.size(), 6u);
    struct Expected {
        const char* phase;
        double gameTime;
        float deltaTime;
        bool inFixedStep;
    };
    const Expected expected[] = {
        {"FixedUpdate", 0.02, 0.02f, true},
        {"FixedUpdate", 0.04, 0.02f, true},
        {"Update", 0.05, 0.05f, false},
        {"LateUpdate", 0.05, 0.05f, false},
        // Frozen: no step, no game time, a zero delta, but the real frame time is still reported.
        {"Update", 0.05, 0.0f, false},
        {"LateUpdate", 0.05, 0.0f, false},
    };
    for (std::size_t i = 0; i < probe.readings.size(); ++i) {
        const Reading& reading = probe.readings[i];
        SCOPED_TRACE("reading " + std::to_string(i));
        EXPECT_EQ(reading.phase, expected[i].phase);
        EXPECT_NEAR(reading.gameTime, expected[i].gameTime, 1e-9);
        EXPECT_NEAR(reading.deltaTime, expected[i].deltaTime, 1e-7);
        EXPECT_NEAR(reading.unscaledDeltaTime, 0.05f, 1e-7);
        EXPECT_EQ(reading.inFixedStep, expected[i].inFixedStep);
    }
}
}  // namespace
