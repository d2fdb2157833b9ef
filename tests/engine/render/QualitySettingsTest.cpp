// Quality levels: clamped to those that exist, Normal in every new engine, and named.
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using engine::QualitySettings;

struct QualityCase {
    int requested;
    int level;
};

class QualitySettingsClampTest : public ::testing::TestWithParam<QualityCase> {
protected:
    engine::Engine engine{{.headless = true}};
};

TEST_P(QualitySettingsClampTest, LevelsAreClampedToThoseThatExist) {
    QualitySettings::SetQualityLevel(GetParam().requested);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Table, QualitySettingsClampTest,
                         ::testing::Values(QualityCase{0, QualitySettings::LOW},
                                           QualityCase{1, QualitySettings::NORMAL},
                                           QualityCase{-1, QualitySettings::LOW},
                                           QualityCase{2, QualitySettings::NORMAL},
                                           QualityCase{1000, QualitySettings::NORMAL}));

TEST(QualitySettingsTest, ANewEngineStartsAtTheNormalLevel) {
    {
        engine::Engine first{{.headless = true}};
        EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
        QualitySettings::SetQualityLevel(QualitySettings::LOW);
    }
    engine::Engine second{{.headless = true}};
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
}

TEST(QualitySettingsTest, LevelsHaveNames) {
    EXPECT_STREQ(QualitySettings::LevelName(QualitySettings::LOW), "Low");
    EXPECT_STREQ(QualitySettings::LevelName(QualitySettings::NORMAL), "Normal");
    EXPECT_STREQ(QualitySettings::LevelName(QualitySettings::LEVEL_COUNT), "");
}

}  // namespace
