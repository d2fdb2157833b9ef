#include "engine/assets/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/debug/LogCapture.h"

namespace {

using namespace engine;

// Shared by the whole process because the loader creates the probes and they hold no link to the
// fixture. It is built on first use and keeps growing until someone clears it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records its callbacks as "<object>.<callback>"; Awake also names the partner, which shows
// whether references were resolved before the first callback.
class SceneProbe : public Component {
public:
    void Awake() override { Events().push_back(Name() + ".Awake" + (partner ? "->" + partner->Name() : "")); }
    void OnEnable() override { Events().push_back(Name() + ".OnEnable"); }
    void Start() override { Events().push_back(Name() + ".Start"); }
    void OnDestroy() override { Events().push_back(Name() + ".OnDestroy"); }
    Ref<GameObject> partner;
};

// Runs test code from inside the frame.
class FrameHook : public Component {
public:
    void Update() override {
        // The hook may be attached without code, and calling an empty std::function would throw.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
};

}  // namespace

// Lets scene data name the probe and set its partner by the field name given here. FrameHook needs
// no such entry, as the tests add it from code.
VEX_REGISTER(SceneProbe) {
    type.Field("partner", &SceneProbe::partner);
}

namespace {

const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/loader";

class SceneManagerTest : public ::testing::Test {
protected:
    // Runs after the engine member is built, so whatever the previous test's engine recorded while
    // shutting down is dropped too.
    void SetUp() override { Events().clear(); }

    [[nodiscard]] std::vector<std::string> Errors() const { return log_.Texts(LogLevel::Error); }

    SceneManager& Scenes() { return engine_.Scenes(); }

    // A root object kept across loads whose FrameHook runs the given code.
    FrameHook& KeptHook() {
        // The object is marked as kept before any load can run; otherwise the hook would be
        // destroyed with the outgoing scene and the returned reference would dangle.
        GameObject& object = GameObject::Create("Hook");
        GameObject::DontDestroyOnLoad(object);
        return object.AddComponent<FrameHook>();
    }

    // Declared before the engine so that it is already capturing when the engine's constructor
    // reads the build list, and still is while the engine shuts down.
    LogCapture log_;
    Engine engine_{{.headless = true, .assetsRoot = ROOT}};
};

TEST_F(SceneManagerTest, ReadsTheBuildList) {
    ASSERT_EQ(Scenes().SceneCount(), 3);
    EXPECT_EQ(Scenes().SceneNameAt(0), "Menu");
    EXPECT_EQ(Scenes().SceneNameAt(1), "Level");
    // This name has no readable scene behind it, yet it is listed and causes no error: the list is
    // read without opening the scenes.
    EXPECT_EQ(Scenes().SceneNameAt(2), "Missing");
    EXPECT_EQ(Scenes().SceneNameAt(3), "");
    EXPECT_EQ(Scenes().SceneNameAt(-1), "");
    EXPECT_EQ(Scenes().BuildIndexOf("Level"), 1);
    EXPECT_EQ(Scenes().BuildIndexOf("Nope"), -1);
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), -1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneManagerTest, ALoadRequestTakesEffectAtTheEndOfTheFrame) {
    ASSERT_TRUE(Scenes().LoadSceneNow(0));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Menu");
    ASSERT_NE(GameObject::Find("MenuA"), nullptr);

    bool requested = false;
    // Both flags start opposite to the expected value, so the test fails if LateUpdate never runs.
    bool oldSceneInLateUpdate = false;
    bool newSceneInLateUpdate = true;
    FrameHook& hook = KeptHook();
    hook.onUpdate = [&] {
        if (requested) return;
        requested = true;
        Scenes().LoadScene("Level");
    };
    hook.onLateUpdate = [&] {
        oldSceneInLateUpdate = GameObject::Find("MenuA") != nullptr;
        newSceneInLateUpdate = GameObject::Find("LevelA") != nullptr;
    };
    // One frame covers the whole sequence: Update makes the request, LateUpdate still finds MenuA,
    // and the swap to Level happens after that.
    engine_.RunFrame();

    EXPECT_TRUE(requested);
    EXPECT_TRUE(oldSceneInLateUpdate);
    EXPECT_FALSE(newSceneInLateUpdate);
    EXPECT_FALSE(Scenes().HasPendingLoad());
    EXPECT_EQ(GameObject::Find("MenuA"), nullptr);
    EXPECT_NE(GameObject::Find("LevelA"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
    Scenes().LoadScene("Level");
    Scenes().LoadScene(0);
    EXPECT_TRUE(Scenes().HasPendingLoad());
    // A request alone creates nothing; MenuA appears once the frame has run.
    EXPECT_EQ(GameObject::Find("MenuA"), nullptr);
    engine_.RunFrame();
    EXPECT_NE(GameObject::Find("MenuA"), nullptr);
    EXPECT_EQ(GameObject::Find("LevelA"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 0);
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
    // With three entries the valid indices are 0 to 2. Each bad request is logged during the call
    // itself, as no frame runs here.
    Scenes().LoadScene(7);
    Scenes().LoadScene(-1);
    Scenes().LoadScene("Nope");
    EXPECT_FALSE(Scenes().HasPendingLoad());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"ASSETS: no scene at build index 7 (the build list has 3)",
                                                  "ASSETS: no scene at build index -1 (the build list has 3)",
                                                  "ASSETS: no scene \"Nope\" in the build list"}));
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveAndTheRestIsDestroyed) {
    ASSERT_TRUE(Scenes().LoadSceneNow(0));
    GameObject& keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // Refs are used instead of plain pointers because they can be asked after the load whether
    // their target still exists.
    const Ref<GameObject> kept(&keeper);
    const Ref<GameObject> menuA(GameObject::Find("MenuA"));
    ASSERT_TRUE(menuA.IsSet());

    Scenes().LoadScene(1);
    engine_.RunFrame();
    EXPECT_TRUE(kept.IsSet());
    EXPECT_FALSE(menuA.IsSet());
    EXPECT_NE(std::find(Events().begin(), Events().end(), "MenuA.OnDestroy"), Events().end());
    EXPECT_NE(std::find(Events().begin(), Events().end(), "MenuB.OnDestroy"), Events().end());

    // A second load shows that the kept mark is not used up by the first one.
    Scenes().LoadScene(0);
    engine_.RunFrame();
    EXPECT_TRUE(kept.IsSet());
    EXPECT_EQ(GameObject::Find("LevelA"), nullptr);
    EXPECT_NE(GameObject::Find("MenuA"), nullptr);
}

TEST_F(SceneManagerTest, TheWholeSceneIsCreatedBeforeAnyStart) {
    ASSERT_TRUE(Scenes().LoadSceneNow(1));
    // Creation callbacks ran during the load, with references already resolved (LevelA's partner is
    // its own child, built after it). The inactive object is not awoken.
    EXPECT_EQ(Events(), (std::vector<std::string>{"LevelA.Awake->LevelChild", "LevelA.OnEnable", "LevelChild.Awake",
                                                  "LevelChild.OnEnable"}));
    engine_.RunFrame();
    // The list was not cleared, so it still begins with the four creation entries. The Start calls
    // follow in the same order, parent before child.
    EXPECT_EQ(Events(), (std::vector<std::string>{"LevelA.Awake->LevelChild", "LevelA.OnEnable", "LevelChild.Awake",
                                                  "LevelChild.OnEnable", "LevelA.Start", "LevelChild.Start"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneManagerTest, AnUnreadableSceneLeavesTheCurrentOneRunning) {
    ASSERT_TRUE(Scenes().LoadSceneNow(0));
    // Index 2 is in range but its scene cannot be read. The failure is noticed before anything is
    // unloaded, so MenuA and index 0 stay in place.
    EXPECT_FALSE(Scenes().LoadSceneNow(2));
    EXPECT_EQ(Errors(), std::vector<std::string>{"ASSETS: " + ROOT + "/scenes/Missing.json: not found"});
    EXPECT_NE(GameObject::Find("MenuA"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 0);
}

TEST_F(SceneManagerTest, InstantiateAddsAFileWithoutUnloading) {
    ASSERT_TRUE(Scenes().LoadSceneNow(0));
    // Drops the callbacks of the Menu scene so that the comparison below sees just the
    // instantiated objects.
    Events().clear();
    const std::vector<GameObject*> roots = Scenes().Instantiate(ROOT + "/scenes/Extra.json");
    // Stops the test here if the count is wrong, since roots[0] is read next.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "ExtraA");
    EXPECT_TRUE(roots[0]->ActiveInHierarchy());
    EXPECT_EQ(Events(), (std::vector<std::string>{"ExtraA.Awake->ExtraB", "ExtraA.OnEnable"}));
    EXPECT_NE(GameObject::Find("MenuA"), nullptr);
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    EXPECT_TRUE(Scenes().Instantiate(ROOT + "/scenes/Truncated.json").empty());
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Only the start is compared, because the rest is the parser's own wording.
    EXPECT_TRUE(errors[0].starts_with("ASSETS: " + ROOT + "/scenes/Truncated.json: not valid JSON: ")) << errors[0];
}

TEST(SceneManagerBuildListTest, ABrokenListKeepsTheIndicesOfTheGoodNames) {
    LogCapture log;
    const std::string root = VEXMOOR_TEST_DATA_DIR "/assets/badlist";
    Engine engine({.headless = true, .assetsRoot = root});
    const std::string file = root + "/scenes/BuildList.json";
    // Entries 1 and 2 are bad but keep their slots with an empty name. The count therefore stays 4
    // and "Level" keeps index 3 instead of sliding down to 1.
    EXPECT_EQ(log.Count(LogLevel::Error, "ASSETS: "), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ASSETS: " + file + ": /1: expected a scene name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ASSETS: " + file + ": /2: expected a scene name"));
    ASSERT_EQ(engine.Scenes().SceneCount(), 4);
    EXPECT_EQ(engine.Scenes().BuildIndexOf("Level"), 3);
    EXPECT_EQ(engine.Scenes().SceneNameAt(1), "");
}

TEST(SceneManagerBuildListTest, AMissingListIsAWarningAndLeavesNoScenes) {
    LogCapture log;
    const std::string root = VEXMOOR_TEST_DATA_DIR "/assets/loader/resources";
    Engine engine({.headless = true, .assetsRoot = root});
    EXPECT_EQ(log.Count(LogLevel::Warning, "ASSETS: " + root + "/scenes/BuildList.json: not found"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
    EXPECT_EQ(engine.Scenes().SceneCount(), 0);
}

}  // namespace
