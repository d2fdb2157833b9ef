#include "engine/ui/ValueCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/NullReferenceError.h"
#include "src/debug/LogCapture.h"
#include "support/EngineUiTestSupport.h"

namespace {

using Events = std::vector<std::string>;

class ValueCallbackTest : public ui_test::UiTest {
protected:
    ui_test::UiRecorder& target = Record(engine::GameObject::Create("Target"), "T");
    engine::CallbackList list;
};

TEST_F(ValueCallbackTest, EntriesWithoutArgumentGetTheLiveValue) {
    list.Add(target, "TakeFloat");
    list.Add(target, "TakeFloat", 1.5f);  // its own argument wins
    list.Add(target, "Clicked");          // takes nothing: called without
    engine::InvokeWithValue(list, 0.25f);
    engine::InvokeWithValue(list, 3);  // a whole number fits a float method
    EXPECT_EQ(log, (Events{"T.TakeFloat=0.25", "T.TakeFloat=1.5", "T.Clicked", "T.TakeFloat=3", "T.TakeFloat=1.5",
                           "T.Clicked"}));

    log.clear();
    engine::CallbackList texts;
    texts.Add(target, "TakeText");
    engine::InvokeWithValue(texts, std::string("ada@example.com"));
    EXPECT_EQ(log, (Events{"T.TakeText=ada@example.com"}));
}

TEST_F(ValueCallbackTest, AValueThatDoesNotFitIsLoggedAndSkippedAsInAPlainList) {
    list.Add(target, "TakeText");
    list.Add(target, "TakeInt");
    list.Add(target, "Clicked");
    engine::LogCapture capture;
    engine::InvokeWithValue(list, 0.5f);
    EXPECT_EQ(log, (Events{"T.Clicked"}));
    // Two errors for three entries: TakeText and TakeInt refuse 0.5, and Clicked needs no
    // argument.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "the callback gives no argument"), 2u);
}

TEST_F(ValueCallbackTest, AnEntryWithoutTargetRaisesTheNullReferenceError) {
    // The empty entry comes first, so the empty log shows that TakeFloat is not reached after the
    // throw.
    list.calls.push_back({});
    list.Add(target, "TakeFloat");
    EXPECT_THROW(engine::InvokeWithValue(list, 1.0f), engine::NullReferenceError);
    EXPECT_EQ(log, Events{});
}

}  // namespace
