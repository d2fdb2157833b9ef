#include "core/Helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::ProgressTest;

// Other components find objects and settings by these exact strings; a changed letter breaks them.
TEST(HelpersTest, NamesAreExact) {
    struct Case {
        // Comparing two string_view values compares their characters, so the test does not depend
        // on where the literals are stored.
        std::string_view constant;
        std::string_view expected;
    };
    const Case cases[] = {
        {Helpers::PLAYER_TAG, "Player"},
        {Helpers::PLAYER_CAMERA_TAG, "PlayerCamera"},
        {Helpers::LEVEL_STARTING_TAG, "LevelStartingTag"},
        {Helpers::RAGDOLL_TAG, "Ragdoll"},
        {Helpers::BARREL_TAG, "barrel"},
        {Helpers::SKELETON_TAG, "Skeleton"},
        {Helpers::NO_DAMAGE_ITEM, "NoDamageItem"},
        {Helpers::FINISH_NUMBERS, "FinishNumbers"},
        {Helpers::TUTORIAL_TAG, "Tutorial"},
        {Helpers::NO_SOUND_3D_OBJECT, "NoSound"},
        {Helpers::NO_CONNECTION, "InternetConnection"},
        {Helpers::COIN_COUNTER_TAG, "CoinCounter"},
        {Helpers::FINISH_LINE_TAG, "finishLine"},
        {Helpers::SPAWN_LOCATION_TAG, "SpawnLocation"},
        {Helpers::ROAD_TAG, "Road"},
        {Helpers::ANIMATED_MODEL, "AnimatedModel"},
        {Helpers::IS_GAME_STARTING_ANIM, "IsGameStarting"},
        {Helpers::IS_GAME_ENDING_ANIM, "IsGameEnding"},
        {Helpers::SKELETON_SPEED_ANIM, "SkeletonSpeedAnim"},
        {Helpers::SKELETON_STOP_ANIM, "StopAnimation"},
        {Helpers::FIRST_TIME_TUTORIAL, "FirstTimeTutorial"},
        {Helpers::GAME_DIFFICULTY_STRING, "DIFFICULTY"},
        {Helpers::SoundFxOnString, "SoundFx"},
        {Helpers::MusicOnString, "MusicOn"},
        {Helpers::Camera_Zoom_Mode, "CameraZoomMode"},
        {Helpers::Default_Barrel_Skin, "Wood Barrel"},
        {Helpers::Default_Skeleton_Skin, "Default Skin"},
        {Helpers::Default_Run_Skin, "Default Run"},
        {Helpers::Default_Hat_Skin, "None"},
        {Helpers::BARRELS_PATH, "Skins/Barrels/_BarrelAssets/"},
        {Helpers::SKELETONS_PATH, "Skins/Skeleton/_SkeletonAssets/"},
        {Helpers::RUN_PATH, "Skins/Run/_RunAssets/"},
        {Helpers::HAT_PATH, "Skins/Hat/_HatAssets/"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the constants that
    // differ.
    for (const Case& c : cases) EXPECT_EQ(c.constant, c.expected);
    EXPECT_NE(Helpers::BARREL_TAG, "Barrel") << "tags compare case-sensitively";
}

// Stored and compared as numbers: the values are part of the save file and the preferences.
TEST(HelpersTest, NumbersAreExact) {
    EXPECT_EQ(Helpers::BUY_NEXT_LEVEL_COST, 500);
    EXPECT_EQ(Helpers::EASY_MODE, 1);
    EXPECT_EQ(Helpers::MEDIUM_MODE, 2);
    EXPECT_EQ(Helpers::HARD_MODE, 3);
    EXPECT_EQ(Helpers::SoundFxOn, 1);
    EXPECT_EQ(Helpers::MusicOnIndex, 0);
    // These floats, -7.5 included, have exact binary forms, so plain equality needs no tolerance.
    EXPECT_EQ(Helpers::Camera_Zoom_Level_Default, -10.0f);
    EXPECT_EQ(Helpers::Camera_Zoom_Level_Far, -13.0f);
    EXPECT_EQ(Helpers::Camera_Zoom_Level_Close, -7.5f);
    EXPECT_EQ(Helpers::defaultFieldOfView, 50.0f);
    EXPECT_EQ(Helpers::deathFieldOfView, 20.0f);

    // The cast exposes the underlying number. Moving or inserting an enumerator can shift the ones
    // after it, which would give a new meaning to numbers already stored.
    EXPECT_EQ(static_cast<int>(GameStatus::GameNotStarted), 0);
    EXPECT_EQ(static_cast<int>(GameStatus::GameSpawning), 1);
    EXPECT_EQ(static_cast<int>(GameStatus::CameraAnimated), 2);
    EXPECT_EQ(static_cast<int>(GameStatus::GameRunning), 3);
    EXPECT_EQ(static_cast<int>(GameStatus::GameLost), 4);
    EXPECT_EQ(static_cast<int>(GameStatus::LevelFinished), 5);
    EXPECT_EQ(static_cast<int>(CameraAngle::Left), 0);
    EXPECT_EQ(static_cast<int>(CameraAngle::Center), 1);
    EXPECT_EQ(static_cast<int>(CameraAngle::Right), 2);
    EXPECT_EQ(static_cast<int>(GameLoading::Start), 0);
    // FirstFinished is 2 and ThirdFinished is 6, so these numbers are not a running count of
    // finished stages.
    EXPECT_EQ(static_cast<int>(GameLoading::FirstFinished), 2);
    EXPECT_EQ(static_cast<int>(GameLoading::ThirdFinished), 6);
    EXPECT_EQ(static_cast<int>(SkinType::Barrel), 0);
    EXPECT_EQ(static_cast<int>(SkinType::Skeleton), 1);
    EXPECT_EQ(static_cast<int>(SkinType::Run), 2);
    EXPECT_EQ(static_cast<int>(SkinType::Hat), 3);
    // Checked at compile time: giving one of these enums a narrower underlying type stops the
    // build instead of failing a test.
    static_assert(sizeof(GameStatus) == 4 && sizeof(CameraAngle) == 4 && sizeof(GameLoading) == 4 &&
                  sizeof(SkinType) == 4);
}

// Turns the pointers into names in the same order, so tests compare both content and order, and a
// failure prints readable text instead of addresses. The pointers must not be null.
std::vector<std::string> Names(const std::vector<SkinItem*>& skins) {
    std::vector<std::string> names;
    for (const SkinItem* skin : skins) names.push_back(skin->skinName());
    return names;
}

class HelpersSkinTest : public ProgressTest {
protected:
    // Folder and name are joined without a separator, so the folder must end in a slash: RUN_PATH
    // and "A" give "Skins/Run/_RunAssets/A". The name is not among the written fields, so the
    // skinName read back comes from the asset's path. The type is written as its number, 2 for
    // Run.
    void WriteSkin(std::string_view folder, const std::string& name, SkinType type, int price) const {
        WriteAsset(std::string(folder) + name,
                   "{\"type\": \"SkinItem\", \"fields\": {\"skinType\": " + std::to_string(static_cast<int>(type)) +
                       ", \"price\": " + std::to_string(price) + "}}");
    }
};

TEST_F(HelpersSkinTest, KindIsSortedByPriceKeepingFolderOrderAmongEquals) {
    WriteSkin(Helpers::RUN_PATH, "A", SkinType::Run, 300);
    WriteSkin(Helpers::RUN_PATH, "B", SkinType::Run, 0);
    WriteSkin(Helpers::RUN_PATH, "C", SkinType::Run, 300);
    WriteSkin(Helpers::RUN_PATH, "D", SkinType::Run, 100);
    StartEngine(OwnAssets());

    // B costs 0 and D costs 100. A and C both cost 300 and keep their folder order, which a sort
    // that is not stable could swap.
    EXPECT_EQ(Names(Helpers::GetAllSkinsOfType(SkinType::Run)), (std::vector<std::string>{"B", "D", "A", "C"}));
}

TEST_F(HelpersSkinTest, LoadedKindIsNotLoadedAgain) {
    WriteSkin(Helpers::HAT_PATH, "None", SkinType::Hat, 0);
    StartEngine(OwnAssets());
    const std::vector<SkinItem*>& first = Helpers::GetAllSkinsOfType(SkinType::Hat);
    ASSERT_EQ(first.size(), 1u);

    WriteSkin(Helpers::HAT_PATH, "Crown", SkinType::Hat, 2000);  // appears later in the folder
    const std::vector<SkinItem*>& second = Helpers::GetAllSkinsOfType(SkinType::Hat);
    // Equal addresses show that the kept list itself is returned, not a fresh one with the same
    // content.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(Names(second), std::vector<std::string>{"None"});
}

TEST_F(HelpersSkinTest, NameLookupFindsTheSkinOfThatKindOnly) {
    SkinItem* found = Helpers::GetSkinItemByName("Gold Barrel", SkinType::Barrel);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->skinName(), "Gold Barrel");
    EXPECT_EQ(found->skinType, SkinType::Barrel);
    EXPECT_EQ(GameData::GetInstance().barrelSkinName, "Wood Barrel") << "a found skin is not chosen by the lookup";
}

// A name that no skin of the kind has resolves to the kind's default, which becomes the choice.
TEST_F(HelpersSkinTest, UnknownNameFallsBackToChosenDefault) {
    // Starts from a choice other than the default, so the first barrel case passes only if the
    // lookup itself rewrites the choice. The second barrel case then begins with Wood Barrel
    // already chosen.
    GameData::GetInstance()._BarrelSkinName("Retired Barrel");
    struct Case {
        const char* name;
        SkinType type;
        const char* expected;
    };
    const Case cases[] = {
        {"Default Skin", SkinType::Barrel, "Wood Barrel"},  // a skeleton skin's name, asked as a barrel
        {"Retired Barrel", SkinType::Barrel, "Wood Barrel"},
        {"crown", SkinType::Hat, "None"},  // names compare case-sensitively
        {"", SkinType::Run, "Default Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinItem* skin = Helpers::GetSkinItemByName(c.name, c.type);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->skinName(), c.expected);
        EXPECT_EQ(GameData::GetInstance().GetChoosenSkinItemOfType(c.type), c.expected);
        EXPECT_EQ(Stored()->GetChoosenSkinItemOfType(c.type), c.expected) << "and saved";
    }
}

TEST_F(HelpersSkinTest, KindOutsideTheFourHasNoSkins) {
    // The kinds are numbered 0 to 3, so 7 matches none of them.
    const auto odd = static_cast<SkinType>(7);
    (void)GameData::GetInstance();  // the record exists, and so does its file
    // With the file removed, a save made by the lookups below would bring it back and show up in
    // the last check.
    fs::remove(SaveFile());
    EXPECT_TRUE(Helpers::GetAllSkinsOfType(odd).empty());
    EXPECT_EQ(Helpers::GetDefaultSkin(odd), nullptr);
    // The name belongs to a real barrel, but the kind decides where to search, and this kind has
    // no default to fall back on.
    EXPECT_EQ(Helpers::GetSkinItemByName("Wood Barrel", odd), nullptr);
    EXPECT_FALSE(fs::exists(SaveFile())) << "nothing changed, so nothing is saved";
}

TEST_F(HelpersSkinTest, MissingDefaultGivesNoneAndKeepsTheChoice) {
    // The only barrel is not the default, so both the search for "Gone" and the fallback to the
    // default find nothing.
    WriteSkin(Helpers::BARRELS_PATH, "Iron Barrel", SkinType::Barrel, 250);
    StartEngine(OwnAssets());
    GameData::GetInstance()._BarrelSkinName("Gone");
    EXPECT_EQ(Helpers::GetSkinItemByName("Gone", SkinType::Barrel), nullptr);
    EXPECT_EQ(GameData::GetInstance().barrelSkinName, "Gone");
}

// The authored catalogue: each folder holds its kind's default, free, and only skins of its kind.
TEST_F(HelpersSkinTest, AuthoredCatalogueIsComplete) {
    for (const SkinType type : {SkinType::Barrel, SkinType::Skeleton, SkinType::Run, SkinType::Hat}) {
        SCOPED_TRACE(std::string(*Helpers::SkinFolderOf(type)));
        const std::vector<SkinItem*>& skins = Helpers::GetAllSkinsOfType(type);
        ASSERT_GE(skins.size(), 2u) << "a default and something to buy";
        EXPECT_EQ(skins.front()->skinName(), *Helpers::DefaultSkinNameOf(type)) << "the free default comes first";
        EXPECT_EQ(skins.front()->price, 0);
        for (const SkinItem* skin : skins) {
            EXPECT_EQ(skin->skinType, type) << skin->skinName();
            // The list is sorted by price, so a second free skin could take the front place from
            // the default. Requiring a price above 0 for the others keeps the default first.
            if (skin != skins.front()) {
                EXPECT_GT(skin->price, 0) << skin->skinName();
            }
        }
    }
    // -1 stands for no hat model, so 0 remains usable as an ordinary hat number.
    EXPECT_EQ(Helpers::GetSkinItemByName("None", SkinType::Hat)->HatNumber, -1) << "the default hat shows none";
}

}  // namespace
}  // namespace vexmoor
