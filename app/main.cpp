// vexmoor: the game's executable. By default it plays in a window with sound until the window is
// closed; --headless runs without either on a virtual clock for --frames frames or, with
// --autopilot or --replay, until one level is over (at most --frames frames);
// --deliver-reminders shows the reminders that are due and exits.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/CourseView.h"
#include "app/LevelRun.h"
#include "app/PreviewFlight.h"
#include "app/ProofTools.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "online/AdService.h"
#include "online/HouseAdService.h"
#include "online/LocalNotifications.h"
#include "online/ReminderDelivery.h"
#include "online/ServiceEndpoints.h"
#include "progress/PrefSave.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "ui/StartGameButton.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<std::string> scene;  // none: the main menu, or the first theme for a level played by a program
    int frames = 600;
    int level = 0;
    int difficulty = 1;
    int trace = 0;
    bool autopilot = false;
    bool flythrough = false;  // the preview camera in place of the scene's
    std::uint64_t seed = 0;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assets = VEXMOOR_ASSETS_DIR;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool deliverReminders = false;
    bool findProof = false;                      // --find-proof
    std::optional<std::filesystem::path> proof;  // --proof FILE
    bool ladder = false;                         // --ladder
    std::optional<std::filesystem::path> out;    // --out FILE, with --find-proof
    int budget = 1500;                           // --budget N, with --find-proof
    int starts = 20;                             // --starts N, with --ladder
    bool verbose = false;                        // --verbose, with the proof tools
    std::optional<std::string> accountUrl;       // none: the game runs the account service itself
    std::optional<std::string> rooms;            // none: the game runs a room server itself
    std::vector<std::string> given;              // every option on the command line, in order
};

// What --deliver-reminders may come with: where the data and the icons are, and --headless,
// which it is anyway.
bool GoesWithDeliverReminders(std::string_view option) {
    return option == "--deliver-reminders" || option == "--data-dir" || option == "--assets" || option == "--headless";
}

// "WIDTHxHEIGHT", both at least 64 pixels.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    // Splits at the first x, so 1280x720 gives 1280 and 720. In 1280x720x2 the second part is
    // 720x2, which the end check below turns down.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const std::string_view w = text.substr(0, x);
    const std::string_view h = text.substr(x + 1);
    // The numbers are written straight into the caller's variables, so after a false return they
    // may already hold new values and should not be used.
    auto [wEnd, wError] = std::from_chars(w.data(), w.data() + w.size(), width);
    auto [hEnd, hError] = std::from_chars(h.data(), h.data() + h.size(), height);
    // Both parts must be used up to their last character, since from_chars by itself is content
    // with leading digits and would take 720p as 720.
    return wError == std::errc{} && hError == std::errc{} && wEnd == w.data() + w.size() &&
           hEnd == h.data() + h.size() && width >= 64 && height >= 64;
}

void PrintUsage() {
    std::cout << "usage: vexmoor [--headless] [--scene <index|name>] [--level N] [--frames N]\n"
                 "               [--autopilot | --replay FILE] [--record FILE] [--difficulty D] [--seed S]\n"
                 "               [--window WxH] [--data-dir DIR] [--assets DIR]\n"
                 "               [--account-url URL] [--rooms HOST:PORT]\n"
                 "       vexmoor --deliver-reminders [--data-dir DIR] [--assets DIR]\n"
                 "       vexmoor --find-proof --scene S [--level N] [--difficulty D] [--out FILE] [--budget N]\n"
                 "       vexmoor --proof FILE\n"
                 "       vexmoor --ladder [--scene S] [--level N] [--starts N]\n"
                 "  --headless        no window and no sound; a virtual clock of 60 frames per second\n"
                 "  --scene S         build index or name of the scene to start (default 0, the main menu;\n"
                 "                    with --autopilot or --replay, 1, the first theme)\n"
                 "  --level N         with a theme's scene: the level to play, from 0 (default 0)\n"
                 "  --autopilot       play the level by the autopilot until it is finished or lost\n"
                 "  --replay FILE     play the level by a recorded input script instead\n"
                 "  --record FILE     write the run's input to FILE (replayable with --replay)\n"
                 "  --difficulty D    1 easy, 2 medium, 3 hard (default 1), with --autopilot/--replay\n"
                 "  --seed S          the autopilot's opening push (default 0: none)\n"
                 "  --trace N         every N frames, log the rider's lean, the barrel and the damage\n"
                 "  --screenshot F    in a window: save a PNG or JPEG of frame --frames to F and quit\n"
                 "  --flythrough      in a window: look round the scene with the preview camera (arrows or\n"
                 "                    WASD fly, Space/Ctrl rise and sink, Shift/Alt faster, Q/E/Z/X the sun)\n"
                 "  --frames N        frames to run headless before exiting (default 600)\n"
                 "  --window WxH      the window's size in pixels (default 1280x720; try 1560x720 for a phone)\n"
                 "  --data-dir DIR    keep saves and preferences under DIR (as VEXMOOR_HOME does); without\n"
                 "                    either, headless, autopilot and replay runs use a scratch folder\n"
                 "                    removed at exit, and leave the player's own untouched\n"
                 "  --assets DIR      the assets folder (default: the one this build was made from)\n"
                 "  --account-url URL the account service to sign in with (default: the game runs one\n"
                 "                    itself on 127.0.0.1, see docs/services.md)\n"
                 "  --rooms HOST:PORT the room server of the online arena (default: the game runs one\n"
                 "                    itself on 127.0.0.1 when the lobby opens)\n"
                 "  --deliver-reminders  show the game's reminders that are due on the desktop, forget them\n"
                 "                    and exit (no window, no sound; for a timer: see docs/reminders.md)\n"
                 "  --find-proof      find an input that finishes the level (the autopilot's, else a search's)\n"
                 "                    and write it as a level proof to --out FILE (see docs/proofs.md)\n"
                 "  --budget N        with --find-proof: rides the search may play (default 1500)\n"
                 "  --proof FILE      replay a level proof headless; exit 0 when it still finishes the level\n"
                 "  --ladder          play every level (or --scene's, --level's) --starts times per rung of the\n"
                 "                    difficulty ladder and print the finish rates (default 20 starts)\n"
                 "  --verbose         with the proof tools: every ride in the log\n";
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    if (const char* assets = std::getenv("VEXMOOR_ASSETS"); assets != nullptr && *assets != '\0')
        options.assets = assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        options.given.emplace_back(arg);
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--flythrough") {
            options.flythrough = true;
        } else if (arg == "--deliver-reminders") {
            options.deliverReminders = true;
        } else if (arg == "--find-proof") {
            options.findProof = true;
        } else if (arg == "--ladder") {
            options.ladder = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--scene" || arg == "--frames" || arg == "--level" || arg == "--difficulty" ||
                   arg == "--trace" || arg == "--seed" || arg == "--record" || arg == "--replay" ||
                   arg == "--screenshot" || arg == "--data-dir" || arg == "--assets" || arg == "--window" ||
                   arg == "--account-url" || arg == "--rooms" || arg == "--proof" || arg == "--out" ||
                   arg == "--budget" || arg == "--starts") {
            const auto v = value();
            if (!v) {
                std::cerr << "vexmoor: " << arg << " needs a value\n";
                return std::nullopt;
            }
            if (arg == "--scene") {
                options.scene = std::string(*v);
            } else if (arg == "--record" || arg == "--replay" || arg == "--screenshot" || arg == "--proof" ||
                       arg == "--out") {
                (arg == "--record"   ? options.record
                 : arg == "--replay" ? options.replay
                 : arg == "--proof"  ? options.proof
                 : arg == "--out"    ? options.out
                                     : options.screenshot) = std::filesystem::path(*v);
            } else if (arg == "--seed") {
                auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), options.seed);
                if (error != std::errc{} || end != v->data() + v->size()) {
                    std::cerr << "vexmoor: --seed needs a whole number, got '" << *v << "'\n";
                    return std::nullopt;
                }
            } else if (arg == "--frames" || arg == "--level" || arg == "--difficulty" || arg == "--trace" ||
                       arg == "--budget" || arg == "--starts") {
                int& number = arg == "--frames"   ? options.frames
                              : arg == "--level"  ? options.level
                              : arg == "--trace"  ? options.trace
                              : arg == "--budget" ? options.budget
                              : arg == "--starts" ? options.starts
                                                  : options.difficulty;
                auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), number);
                if (error != std::errc{} || end != v->data() + v->size() || number < 0) {
                    std::cerr << "vexmoor: " << arg << " needs a whole number, got '" << *v << "'\n";
                    return std::nullopt;
                }
            } else if (arg == "--data-dir") {
                options.dataDir = std::filesystem::path(*v);
            } else if (arg == "--account-url") {
                options.accountUrl = std::string(*v);
            } else if (arg == "--rooms") {
                options.rooms = std::string(*v);
            } else if (arg == "--window") {
                if (!ParseWindowSize(*v, options.windowWidth, options.windowHeight)) {
                    std::cerr << "vexmoor: --window needs WIDTHxHEIGHT of at least 64x64, got '" << *v << "'\n";
                    return std::nullopt;
                }
            } else {
                options.assets = std::filesystem::path(*v);
            }
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::cerr << "vexmoor: unknown option '" << arg << "'\n";
            PrintUsage();
            return std::nullopt;
        }
    }
    return options;
}

constexpr int MAX_WINDOW_WIDTH = 7680;  // 8K: anything larger is a typing slip, and costs gigabytes
constexpr int MAX_WINDOW_HEIGHT = 4320;

// A folder that a file of the run goes into must exist already: the game makes no folders for a
// path it was given (a slip would otherwise plant folders anywhere).
std::optional<std::string> CheckParentFolder(const char* flag, const std::filesystem::path& file) {
    const std::filesystem::path parent = std::filesystem::absolute(file).parent_path();
    std::error_code error;
    if (!std::filesystem::is_directory(parent, error))
        return std::string(flag) + ": no folder " + parent.string() + " to write " + file.filename().string() + " in";
    if (std::filesystem::is_directory(file, error)) return std::string(flag) + ": " + file.string() + " is a folder";
    return std::nullopt;
}

std::optional<std::string> CheckDataFolder(const std::string& what, const std::filesystem::path& folder) {
    if (folder.empty()) return what + " needs a folder (an empty one would mean the player's own)";
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        return what + ": " + folder.string() + " is not a folder";
    return std::nullopt;
}

bool Given(const Options& options, std::string_view option) {
    return std::find(options.given.begin(), options.given.end(), option) != options.given.end();
}

// The proof tools play their own runs: one of them at a time, without the options of a game run.
std::optional<std::string> CheckProofTools(const Options& options) {
    const int tools = int{options.findProof} + int{options.proof.has_value()} + int{options.ladder};
    if (tools == 0) {
        for (const char* own : {"--out", "--budget", "--starts", "--verbose"})
            if (Given(options, own)) return std::string(own) + " goes with --find-proof, --proof or --ladder";
        return std::nullopt;
    }
    if (tools > 1) return "--find-proof, --proof and --ladder each run on their own: choose one";
    for (const char* other :
         {"--autopilot", "--replay", "--record", "--seed", "--trace", "--screenshot", "--flythrough", "--window",
          "--frames", "--deliver-reminders", "--account-url", "--rooms", "--data-dir"})
        if (Given(options, other)) return std::string(other) + " does not go with the proof tools";
    if (options.findProof && !options.scene) return "--find-proof needs --scene (a theme's scene)";
    if (options.out && !options.findProof) return "--out goes with --find-proof";
    if (options.out)
        if (auto problem = CheckParentFolder("--out", *options.out)) return problem;
    if (options.proof) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*options.proof, error))
            return "--proof: " + options.proof->string() + " is not a proof: no such file, or not a regular one";
    }
    if (options.budget < 1) return "--budget needs at least one ride";
    if (options.starts < 1) return "--starts needs at least one start";
    return std::nullopt;
}

// What the options cannot mean, found before anything runs; none when they are fine.
std::optional<std::string> CheckOptions(const Options& options) {
    if (options.deliverReminders)
        for (const std::string& option : options.given)
            if (!GoesWithDeliverReminders(option))
                return "--deliver-reminders delivers the due reminders and exits: it takes --data-dir and --assets, "
                       "not " +
                       option;
    if (auto problem = CheckProofTools(options)) return problem;
    if (options.difficulty < 1 || options.difficulty > 3)
        return "--difficulty is 1 (easy), 2 (medium) or 3 (hard), not " + std::to_string(options.difficulty);
    if (options.autopilot && options.replay) return "--autopilot and --replay each play the level: choose one";
    if (options.windowWidth > MAX_WINDOW_WIDTH || options.windowHeight > MAX_WINDOW_HEIGHT)
        return "--window is at most " + std::to_string(MAX_WINDOW_WIDTH) + "x" + std::to_string(MAX_WINDOW_HEIGHT);
    if (options.dataDir)
        if (auto problem = CheckDataFolder("--data-dir", *options.dataDir)) return problem;
    if (const char* home = std::getenv("VEXMOOR_HOME"); !options.dataDir && home != nullptr && *home != '\0')
        if (auto problem = CheckDataFolder("VEXMOOR_HOME", home)) return problem;
    if (options.record)
        if (auto problem = CheckParentFolder("--record", *options.record)) return problem;
    if (options.accountUrl)
        if (auto problem = vexmoor::ServiceEndpoints::CheckAccountUrl(*options.accountUrl))
            return "--account-url " + *problem;
    if (options.rooms)
        if (auto problem = vexmoor::ServiceEndpoints::CheckRoomServer(*options.rooms)) return "--rooms " + *problem;
    if (options.flythrough && options.headless) return "--flythrough needs the window: leave out --headless";
    if (options.flythrough && (options.autopilot || options.replay))
        return "--flythrough flies the camera by the keys the rider reads too: leave out --autopilot and --replay";
    if (options.screenshot) {
        if (options.headless) return "--screenshot needs the window: leave out --headless";
        if (auto problem = CheckParentFolder("--screenshot", *options.screenshot)) return problem;
    }
    if (options.replay) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*options.replay, error))
            return "--replay: " + options.replay->string() + " is not a recording: no such file, or not a regular one";
    }
    return std::nullopt;
}

// The window needs a display to appear on; without one the video layer may still open an
// invisible one, and the game would play on unseen. An explicit SDL_VIDEODRIVER is trusted.
bool DisplayAvailable() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// With a theme's scene, a level number the theme has; a message when it has not.
std::optional<std::string> CheckLevel(const std::string& sceneName, int level) {
    for (const vexmoor::ThemeItem* theme : vexmoor::ThemesManager::GetAllThemes()) {
        if (theme->Name() != sceneName) continue;
        const int levels = vexmoor::ThemesManager::GetThemeLevelsNumber(*theme);
        if (level < levels) return std::nullopt;
        return "--level: " + sceneName + " has levels 0 to " + std::to_string(levels - 1) + ", not " +
               std::to_string(level);
    }
    return std::nullopt;
}

// The scene asked for; else the main menu, where the game starts, or, for the autopilot and a
// replay, which play a level, the first theme.
std::string SceneToStart(const Options& options) {
    if (options.scene) return *options.scene;
    const int index = options.autopilot || options.replay ? vexmoor::Helpers::FIRST_THEME_BUILD_INDEX
                                                          : vexmoor::Helpers::MAIN_MENU_BUILD_INDEX;
    return std::to_string(index);
}

// A build index when the text is a whole number, else a scene name.
int ResolveScene(const engine::SceneManager& scenes, const std::string& scene) {
    // The whole text has to be a number to count as an index: 1 gives index 1, while 1st is looked
    // up as a name. The index is not checked against the build list here, so callers must test its
    // range.
    int index = -1;
    auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (error == std::errc{} && end == scene.data() + scene.size()) return index;
    return scenes.BuildIndexOf(scene);
}

const char* OutcomeName(const vexmoor::LevelRunResult& result) {
    if (result.Finished()) return "finished";
    if (result.Lost()) return "lost";
    // Covers a run that reached its frame limit as well as one whose manager went away.
    return "unfinished";
}

// Plays one level to its end by the autopilot or a recording and prints how it went.
int PlayLevel(engine::Engine& game, int index, const Options& options) {
    // The returned value becomes the exit code: 0 for a finished level, 3 for one that was lost or
    // ran out of frames, and 1 when it could not be started.
    vexmoor::LevelRunOptions run;
    run.buildIndex = index;
    run.level = options.level;
    run.difficulty = options.difficulty;
    // Replaces the level run's own default of 18,000 frames. With the default of 600 the run stops
    // after ten seconds at 60 frames per second, so a longer level needs a higher --frames.
    run.maxFrames = options.frames;
    run.record = options.record;
    run.replay = options.replay;
    run.traceEvery = options.trace;
    // A replay wins over the autopilot, the same precedence LevelRun::Run applies.
    if (options.autopilot && !options.replay) {
        vexmoor::AutopilotSettings pilot;
        pilot.seed = options.seed;
        // Seed 0 means no opening push. Any other seed allows one of up to 20 frames, a third of a
        // second at 60 frames per second, whose length and side follow from the seed.
        pilot.maxOpeningPushFrames = options.seed != 0 ? 20 : 0;
        // Only a value beginning with 1 takes the hands off; the opening push, if there is one, is
        // still played.
        if (const char* idle = std::getenv("VEXMOOR_AUTOPILOT_HANDS_OFF"); idle != nullptr && *idle == '1')
            pilot.steer = false;
        run.autopilot = pilot;
    }
    vexmoor::LevelRun level(game, run);
    const vexmoor::LevelRunResult result = level.Run();
    if (!result.started) {
        engine::Log::Error("APP", result.error);
        return 1;
    }
    char line[160];
    // The hash is cast because a 64-bit integer is unsigned long on some platforms, while the
    // format expects unsigned long long.
    std::snprintf(line, sizeof line, "outcome: %s, level time %.2fs, %d frames, state hash %016llx",
                  OutcomeName(result), result.levelTime, result.frames,
                  static_cast<unsigned long long>(result.stateHash));
    std::cout << line << "\n";
    return result.Finished() ? 0 : 3;
}

// The game in its window until it is closed. Return presses the level's start button.
// With --autopilot it steers and presses start itself (and skips the tutorial's guide); with
// --screenshot FILE it captures the window after --frames frames and quits.
int PlayInWindow(engine::Engine& game, const Options& options) {
    if (engine::RenderSystem::Current() == nullptr) {
        engine::Log::Error("APP", "cannot open a window (is there a display?); try --headless");
        return 1;
    }
    std::unique_ptr<vexmoor::Autopilot> autopilot;
    vexmoor::CourseView view;  // the autopilot's look ahead, as in a headless level run
    if (options.autopilot) {
        game.AddSubsystem(view);
        view.Share();
        vexmoor::AutopilotSettings pilot;
        pilot.seed = options.seed;
        autopilot = std::make_unique<vexmoor::Autopilot>(pilot);
        game.AddSubsystem(*autopilot);
    }
    // Due reminders reach the desktop while the player plays, as they would with the game closed.
    vexmoor::ReminderDelivery reminders(options.assets);
    game.AddSubsystem(reminders);
    for (int frame = 1; !game.QuitRequested(); ++frame) {
        game.RunFrame();
        // Once the scene stands (its first frame has run): one try, which logs why if it fails.
        if (options.flythrough && frame == 2) vexmoor::PreviewFlight::Begin();
        if (options.screenshot && frame >= options.frames) {
            // Relative to where the command was given (a bare name would land in the data folder).
            const bool saved = engine::ScreenCapture::CaptureScreenshot(std::filesystem::absolute(*options.screenshot));
            game.RunFrame();  // the capture is taken from the frame it was asked in
            engine::Log::Info("APP", (saved ? "screenshot " : "no screenshot ") + options.screenshot->string());
            break;
        }
        vexmoor::MyGameManager* manager = vexmoor::MyGameManager::GetInstance();
        if (manager == nullptr) continue;
        const bool press = autopilot ? manager->getGameStatus() == vexmoor::GameStatus::CameraAnimated
                                     : engine::Input::GetKeyDown(engine::KeyCode::Return);
        if (!press) continue;
        // Looked up only for a press: a search of the whole world is no per-frame work.
        vexmoor::StartGameButton* startButton = game.GetWorld().FindObjectOfType<vexmoor::StartGameButton>();
        if (startButton != nullptr && startButton->IsActiveAndEnabled()) startButton->StartGame();
    }
    game.RemoveSubsystem(reminders);
    if (autopilot) game.RemoveSubsystem(*autopilot);
    game.RemoveSubsystem(view);
    return 0;
}

// --deliver-reminders: the player's own data folder (or the one given), no engine, so no window
// and no sound. Exits 1 only when the file could not be written back (the due reminders would be
// shown again by the next run).
int DeliverReminders(const Options& options) {
    if (options.dataDir) engine::DataFolders::SetRoot(*options.dataDir);
    const vexmoor::DeliveryReport report = vexmoor::LocalNotifications::DeliverDue(options.assets);
    engine::Log::Info(
        "APP", "reminders: " + std::to_string(report.Shown) + " shown, " + std::to_string(report.Dropped) + " dropped");
    return report.Saved ? 0 : 1;
}

// A data folder of its own for a run that a program drives (headless, the autopilot, a replay),
// so that it neither reads nor writes the player's progress and preferences; removed at exit.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            engine::Log::Error("APP", "cannot make a scratch data folder in " + pattern);
            return;
        }
        path_ = pattern;
        engine::DataFolders::SetRoot(path_);
        engine::Log::Info("APP", "scratch data folder " + path_.string() + " (--data-dir DIR keeps a run's data)");
    }
    ~ScratchDataFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::filesystem::path path_;
};

bool DrivenByAProgram(const Options& options) {
    return options.headless || options.autopilot || options.replay.has_value();
}

bool DataFolderChosen(const Options& options) {
    const char* home = std::getenv("VEXMOOR_HOME");
    return options.dataDir.has_value() || (home != nullptr && *home != '\0');
}

// --find-proof, --proof, --ladder: headless runs in engines of their own, each in a fresh scratch
// data folder, so that one run never depends on the one before.
int RunProofTool(const Options& options) {
    if (options.proof) return vexmoor::ReplayProofCommand(options.assets, *options.proof);
    vexmoor::ProofCommand command;
    command.assets = options.assets;
    command.scene = options.scene.value_or("");
    if (Given(options, "--level")) command.level = options.level;
    command.difficulty = options.difficulty;
    command.out = options.out;
    command.budget = options.budget;
    command.starts = options.starts;
    command.verbose = options.verbose;
    return options.findProof ? vexmoor::FindProofCommand(command) : vexmoor::LadderCommand(command);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return 2;
    if (const std::optional<std::string> problem = CheckOptions(*options)) {
        std::cerr << "vexmoor: " << *problem << "\n";
        return 2;
    }
    if (options->deliverReminders) return DeliverReminders(*options);
    if (options->findProof || options->proof || options->ladder) return RunProofTool(*options);
    if (!options->headless && !DisplayAvailable()) {
        std::cerr << "vexmoor: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset);\n"
                     "         run with --headless (add --autopilot to watch the autopilot play in the log)\n";
        return 2;
    }
    if (options->dataDir) engine::DataFolders::SetRoot(*options->dataDir);
    vexmoor::ServiceEndpoints::SetAccountUrl(options->accountUrl);
    vexmoor::ServiceEndpoints::SetRoomServer(options->rooms);
    std::optional<ScratchDataFolder> scratch;
    if (DrivenByAProgram(*options) && !DataFolderChosen(*options)) scratch.emplace();

    engine::EngineSettings settings{.headless = options->headless, .assetsRoot = options->assets};
    settings.window = !options->headless;
    settings.windowWidth = options->windowWidth;
    settings.windowHeight = options->windowHeight;
    settings.sound = !options->headless;
    engine::Engine game(settings);
    // The house ads are cards in the window; headless, nobody looks and the built-in viewer watches.
    vexmoor::AdService::House().SetOnScreen(settings.window);
    engine::SceneManager& scenes = game.Scenes();
    const std::string scene = SceneToStart(*options);
    const int index = ResolveScene(scenes, scene);
    if (index >= 0 && index < scenes.SceneCount()) {
        if (const std::optional<std::string> problem = CheckLevel(scenes.SceneNameAt(index), options->level)) {
            std::cerr << "vexmoor: " << *problem << "\n";
            return 2;
        }
    }
    if (options->headless && (options->autopilot || options->replay)) return PlayLevel(game, index, *options);
    if (index >= 0 && index < scenes.SceneCount() &&
        vexmoor::ChooseThemeOfScene(scenes.SceneNameAt(index), options->level))
        engine::Log::Info("APP", "playing " + scenes.SceneNameAt(index) + " level " + std::to_string(options->level));
    if (options->autopilot) {
        // As in a headless run: the autopilot plays the level at the asked difficulty, without
        // the tutorial's first-visit guide.
        vexmoor::PrefSave::SetInt(vexmoor::Helpers::GAME_DIFFICULTY_STRING, options->difficulty);
        vexmoor::PrefSave::SetInt(vexmoor::Helpers::FIRST_TIME_TUTORIAL, 1);
    }
    if (index < 0 || index >= scenes.SceneCount() || !scenes.LoadSceneNow(index)) {
        engine::Log::Error("APP", "cannot load scene '" + scene + "' (" + std::to_string(scenes.SceneCount()) +
                                      " scenes in the build list of " + options->assets.string() + ")");
        return 1;
    }
    engine::Log::Info("APP", "scene " + std::to_string(index) + " '" + scenes.ActiveSceneName() + "' loaded");
    if (!options->headless) return PlayInWindow(game, *options);
    game.RunFrames(options->frames);
    engine::Log::Info("APP", "ran " + std::to_string(engine::Time::FrameCount()) + " frames, game time " +
                                 std::to_string(engine::Time::GameTime()) + " s");
    return 0;
}
