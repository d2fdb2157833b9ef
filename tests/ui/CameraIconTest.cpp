#include "ui/CameraIcon.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/Helpers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/PrefSave.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

// A fallback that no case stores, so a missing preference reads as 99 and cannot pass for a real
// zoom value.
constexpr float NOT_STORED = 99.0f;
// The label text before the button touches it. It differs from 1X, 2X and 4X, so finding it later
// proves that the label was left alone.
constexpr const char* AUTHORED = "Zoom";

// The zoom button with its label, and a listener where the follow camera would be.
class CameraIconTest : public testsupport::LevelTest {
protected:
    // The button after its first frame; `stored` is in the preference store before it.
    void ShowButton(std::optional<float> stored) {
        // The preference has to be written before the button's first frame, which is when the
        // stored zoom is read. With no value given the key is not written, which stands for a
        // first launch.
        if (stored) PrefSave::SetFloat(Helpers::Camera_Zoom_Mode, *stored);
        RecordEvents();
        // The listener is active before the button exists, so an event raised during the button's
        // own start would be counted too. The start test relies on this when it expects zero
        // events.
        engine::GameObject& hears = hudtest::MakeInactive("HearsZoomChanged");
        auto& listener = hears.AddComponent<GameEventListener>();
        listener.Event = &Asset<GameEvent>("Events/ZoomChanged");
        listener.Response.Add(*eventLog_, "Heard", std::string("ZoomChanged"));
        hears.SetActive(true);

        engine::GameObject& object = hudtest::MakeInactive("CameraIcon");
        label = &object.AddComponent<engine::Text>();
        label->text = AUTHORED;
        icon = &object.AddComponent<CameraIcon>();
        // The same event asset as the listener's. With a different one, presses would go unheard.
        icon->Event = &Asset<GameEvent>("Events/ZoomChanged");
        icon->ZoomXText = label;
        object.SetActive(true);
        engine_->RunFrame();
    }

    // Reads the store itself and not the button, so a value that was shown but not saved is
    // noticed.
    static float Stored() { return PrefSave::GetFloat(Helpers::Camera_Zoom_Mode, NOT_STORED); }

    engine::Text* label = nullptr;
    CameraIcon* icon = nullptr;
};

// A start situation: the number in the store beforehand, where nullopt means none, and the number
// and label expected after the first frame.
struct StartCase {
    std::string name;
    std::optional<float> stored;
    float storedAfter;
    const char* label;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class CameraIconStartTest : public CameraIconTest, public ::testing::WithParamInterface<StartCase> {};

// The zoom values are compared exactly, which is fine for floats here because -13, -10, -7.5 and
// -5 have exact binary forms.
TEST_P(CameraIconStartTest, TheFirstFrameLabelsTheStoredZoomAndAFirstLaunchStoresTheDefault) {
    const StartCase& c = GetParam();
    ShowButton(c.stored);
    EXPECT_EQ(Stored(), c.storedAfter);
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(HeardCount("ZoomChanged"), 0) << "only a press tells the camera";
}

// FirstLaunch and Default must look the same afterwards, since a missing value is replaced by -10
// and labelled 2X. Unknown holds -5, which matches no mode, so both the number and the authored
// label survive.
INSTANTIATE_TEST_SUITE_P(Stored, CameraIconStartTest,
                         ::testing::Values(StartCase{"FirstLaunch", std::nullopt, -10.0f, "2X"},
                                           StartCase{"Default", -10.0f, -10.0f, "2X"},
                                           StartCase{"Far", -13.0f, -13.0f, "1X"},
                                           StartCase{"Close", -7.5f, -7.5f, "4X"},
                                           StartCase{"Unknown", -5.0f, -5.0f, AUTHORED}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(CameraIconTest, EachPressStepsTheZoomTwoOneFourAndTellsTheCamera) {
    ShowButton(std::nullopt);
    // What one press leaves behind. The field read is the mode the press started from, which stays
    // in ZoomLevelMode, while stored is the next mode, already saved.
    struct Press {
        float read;
        float stored;
        const char* label;
    };
    // Each row starts from the number the row before it stored: -10 leads to -13, then -7.5, then
    // back to -10. The fourth press repeats the first and so proves that the cycle closes.
    const std::vector<Press> presses = {
        {-10.0f, -13.0f, "1X"}, {-13.0f, -7.5f, "4X"}, {-7.5f, -10.0f, "2X"}, {-10.0f, -13.0f, "1X"}};
    long heard = 0;
    for (const Press& press : presses) {
        SCOPED_TRACE(press.label);
        icon->CameraZoomPressed();
        EXPECT_EQ(icon->ZoomLevelMode, press.read);
        EXPECT_EQ(Stored(), press.stored);
        EXPECT_EQ(label->text, press.label);
        // The expected count grows by one per row, so a press that raised the event twice or not
        // at all fails at that row.
        EXPECT_EQ(HeardCount("ZoomChanged"), ++heard);
    }
}

// With -5 stored, the press finds no next mode, so number and label stay as they were. The event
// is still raised once, so a listener cannot take it as proof that the zoom changed.
TEST_F(CameraIconTest, AStoredZoomOutsideTheCycleStaysButThePressIsStillAnnounced) {
    ShowButton(-5.0f);
    icon->CameraZoomPressed();
    EXPECT_EQ(icon->ZoomLevelMode, -5.0f);
    EXPECT_EQ(Stored(), -5.0f);
    EXPECT_EQ(label->text, AUTHORED);
    EXPECT_EQ(HeardCount("ZoomChanged"), 1);
}

}  // namespace
}  // namespace vexmoor
