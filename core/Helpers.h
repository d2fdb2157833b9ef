#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/CameraAngle.h"
#include "core/GameLoading.h"
#include "core/GameStatus.h"
#include "progress/SkinType.h"

namespace vexmoor {

class SkinItem;

// The one holder of the names and numbers that many components share, and of the skin catalogue.
// Tags, object names and keys are compared exactly and case-sensitively ("barrel" is lower case,
// "Skeleton" capitalised).
class Helpers {
public:
    Helpers() = delete;

    // --- tags
    static constexpr std::string_view PLAYER_TAG = "Player";
    static constexpr std::string_view PLAYER_CAMERA_TAG = "PlayerCamera";
    static constexpr std::string_view LEVEL_STARTING_TAG = "LevelStartingTag";  // the HUD's level-start panel
    static constexpr std::string_view RAGDOLL_TAG = "Ragdoll";                  // the rider's ragdoll (death view)
    static constexpr std::string_view BARREL_TAG = "barrel";                    // triggers and contacts test for it
    static constexpr std::string_view SKELETON_TAG = "Skeleton";                // the rider's bones
    static constexpr std::string_view NO_DAMAGE_ITEM = "NoDamageItem";          // contact never hurts the rider
    static constexpr std::string_view FINISH_NUMBERS = "FinishNumbers";
    static constexpr std::string_view TUTORIAL_TAG = "Tutorial";             // root of a tutorial level template
    static constexpr std::string_view NO_SOUND_3D_OBJECT = "NoSound";        // falls into water silently
    static constexpr std::string_view NO_CONNECTION = "InternetConnection";  // text of the toast panel
    static constexpr std::string_view COIN_COUNTER_TAG = "CoinCounter";
    static constexpr std::string_view FINISH_LINE_TAG = "finishLine";
    static constexpr std::string_view SPAWN_LOCATION_TAG = "SpawnLocation";
    static constexpr std::string_view ROAD_TAG = "Road";

    // --- object names and animator parameters
    static constexpr std::string_view ANIMATED_MODEL = "AnimatedModel";  // scene-object name of the rider's body
    static constexpr std::string_view IS_GAME_STARTING_ANIM = "IsGameStarting";   // bool parameter
    static constexpr std::string_view IS_GAME_ENDING_ANIM = "IsGameEnding";       // bool parameter
    static constexpr std::string_view SKELETON_SPEED_ANIM = "SkeletonSpeedAnim";  // float: running-animation speed
    static constexpr std::string_view SKELETON_STOP_ANIM = "StopAnimation";       // bool parameter

    // --- preference keys and setting values (every key the game uses: PrefSave.h)
    static constexpr std::string_view FIRST_TIME_TUTORIAL = "FirstTimeTutorial";  // int: 1 once the pause was shown
    static constexpr std::string_view GAME_DIFFICULTY_STRING = "DIFFICULTY";  // int: a difficulty value; 1 if absent
    static constexpr std::string_view SoundFxOnString = "SoundFx";            // int: non-zero on, 0 off
    static constexpr int SoundFxOn = 1;
    static constexpr std::string_view MusicOnString = "MusicOn";  // int: music track index; -1 (or absent) off
    static constexpr int MusicOnIndex = 0;
    static constexpr std::string_view Camera_Zoom_Mode = "CameraZoomMode";  // float: one of the zoom steps below

    // --- difficulty: stored under "DIFFICULTY", and the star count of a level finished at it
    static constexpr int EASY_MODE = 1;
    static constexpr int MEDIUM_MODE = 2;
    static constexpr int HARD_MODE = 3;

    // --- camera zoom steps: the camera's offset from the rider along z, in world units. The HUD
    // cycles Default ("2X"), Far ("1X"), Close ("4X").
    static constexpr float Camera_Zoom_Level_Default = -10.0f;
    static constexpr float Camera_Zoom_Level_Far = -13.0f;
    static constexpr float Camera_Zoom_Level_Close = -7.5f;

    // --- camera field of view, degrees
    static constexpr float defaultFieldOfView = 50.0f;  // set on the level camera at each player spawn
    static constexpr float deathFieldOfView = 20.0f;    // what the death view narrows towards

    // --- skins: defaults (given to a new save record and used when a stored name is not found)
    // and the resource folders of each kind's data assets
    static constexpr std::string_view Default_Barrel_Skin = "Wood Barrel";
    static constexpr std::string_view Default_Skeleton_Skin = "Default Skin";
    static constexpr std::string_view Default_Run_Skin = "Default Run";
    static constexpr std::string_view Default_Hat_Skin = "None";  // wearing no hat
    static constexpr std::string_view BARRELS_PATH = "Skins/Barrels/_BarrelAssets/";
    static constexpr std::string_view SKELETONS_PATH = "Skins/Skeleton/_SkeletonAssets/";
    static constexpr std::string_view RUN_PATH = "Skins/Run/_RunAssets/";
    static constexpr std::string_view HAT_PATH = "Skins/Hat/_HatAssets/";

    // --- scenes of the build list: the main menu first, then one scene per theme in theme order
    // (the theme at catalogue position i is at build index FIRST_THEME_BUILD_INDEX + i)
    static constexpr int MAIN_MENU_BUILD_INDEX = 0;
    static constexpr int FIRST_THEME_BUILD_INDEX = 1;

    // --- prices, coins
    static constexpr int BUY_NEXT_LEVEL_COST = 500;  // skipping to the next level
    static constexpr int CONTINUE_COST = 100;        // a continue paid with coins, once the free ones are used

    // --- skin catalogue. Skins are data assets owned by the engine's asset database: the pointers
    // below stay valid as long as it lives (the whole process in the game). Main thread only.

    // The resource folder and the default skin name of a kind; none for a kind outside the four.
    [[nodiscard]] static std::optional<std::string_view> SkinFolderOf(SkinType type);
    [[nodiscard]] static std::optional<std::string_view> DefaultSkinNameOf(SkinType type);

    // Every skin of the kind, sorted by price ascending (equal prices in folder order). Loaded from
    // the kind's folder on first use and kept unchanged for the rest of the process; empty for a
    // kind outside the four.
    static const std::vector<SkinItem*>& GetAllSkinsOfType(SkinType type);

    // The skin of that kind with exactly that name, or else GetDefaultSkin(skinType) (which makes
    // the default the chosen skin of the kind and saves). Loads all four kinds first when nothing
    // is loaded yet.
    static SkinItem* GetSkinItemByName(std::string_view name, SkinType skinType);

    // The kind's default skin, made the chosen skin of its kind in the save record (saved).
    // nullptr, changing nothing, for a kind outside the four or when the authored data lacks the
    // default (logged).
    static SkinItem* GetDefaultSkin(SkinType type);

    // Test-only: forgets the loaded catalogue, so that the next request loads from the current
    // engine's asset database. The game never calls it (the catalogue lives as long as the process).
    static void ResetSkinCatalogueForTests();

private:
    static SkinItem* FindByName(const std::vector<SkinItem*>& skins, std::string_view name);

    // Kind -> its skins by price; an entry per kind asked for so far.
    static inline std::map<SkinType, std::vector<SkinItem*>> _SkinDictionary;
};

}  // namespace vexmoor
