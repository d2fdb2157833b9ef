// The scene-wiring log component: the authored message on the first frame when asked, and its
// methods as a button or response list calls them by name.
#include "engine/debug/LogMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::LogMessage;

class LogMessageTest : public ::testing::Test {
protected:
    LogMessage& MakeMessage(const std::string& message, bool writeOnStart) {
        auto& component = GameObject::Create("Logger").AddComponent<LogMessage>();
        component.message = message;
        component.writeOnStart = writeOnStart;
        return component;
    }

    engine::LogCapture log;
    engine::Engine engine{{.headless = true}};
};

struct StartCase {
    std::string name;
    bool writeOnStart;
    std::vector<std::string> logged;  // Info lines after three frames
};

class LogMessageStartTest : public LogMessageTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LogMessageStartTest, WritesTheMessageOnceOnTheFirstFrameOnlyWhenAsked) {
    const StartCase& c = GetParam();
    MakeMessage("level ready", c.writeOnStart);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{}) << "nothing before the first frame";
    engine.RunFrames(3);
    EXPECT_EQ(log.Texts(LogLevel::Info), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Table, LogMessageStartTest,
                         ::testing::Values(StartCase{"WriteOnStart", true, {"DEBUG: level ready"}},
                                           StartCase{"Quiet", false, {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LogMessageTest, WriteAndWriteTextLogInfoLinesAndAreCallableByName) {
    LogMessage& component = MakeMessage("authored", false);
    component.Write();
    component.WriteText("given");

    engine::CallbackList onClick;
    onClick.Add(component, "Write");
    onClick.Add(component, "WriteText", std::string("by name"));
    onClick.Invoke();

    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"DEBUG: authored", "DEBUG: given", "DEBUG: authored", "DEBUG: by name"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
