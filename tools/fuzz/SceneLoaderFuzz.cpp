// Feeds arbitrary bytes to the loader, once as a scene file built into a fresh live world and once as
// a template file built into a fresh template world. Whatever the bytes, loading must neither crash,
// throw, overflow the stack nor trip a sanitizer: broken content is only reported.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/assets/FileLoadContext.h"
#include "src/assets/ObjectLoader.h"

namespace {

using namespace engine;

enum class FuzzMood : std::uint8_t { Calm, Angry };

class FuzzEvent : public DataAsset {
public:
    std::string label;
    Ref<FuzzEvent> next;
    Ref<GameObject> prop;
    Ref<GameObject> holder;
};

struct FuzzRange {
    VEX_RECORD;
    float low = 0;
    std::vector<Ref<GameObject>> marks;
};

// A field of every kind, so that inputs reach every reader and every kind of reference.
class FuzzProbe : public Component {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0;
    std::string label;
    FuzzMood mood = FuzzMood::Calm;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Color32 paint;
    std::vector<int> numbers;
    std::vector<bool> switches;
    FuzzRange range;
    std::vector<FuzzRange> ranges;
    Ref<GameObject> target;
    Ref<FuzzProbe> peer;
    std::vector<Ref<FuzzProbe>> peers;
    Ref<FuzzEvent> event;
    Ref<GameObject> spawnable;
};

class FuzzSubProbe : public FuzzProbe {
public:
    float extra = 0;
};

}  // namespace

VEX_REGISTER(FuzzEvent) {
    type.Field("label", &FuzzEvent::label);
    type.Field("next", &FuzzEvent::next);
    type.Field("prop", &FuzzEvent::prop);
    type.Field("holder", &FuzzEvent::holder);
}
VEX_REGISTER(FuzzRange) {
    type.Field("low", &FuzzRange::low);
    type.Field("marks", &FuzzRange::marks);
}
VEX_REGISTER(FuzzProbe) {
    type.Field("flag", &FuzzProbe::flag);
    type.Field("count", &FuzzProbe::count);
    type.Field("small", &FuzzProbe::small);
    type.Field("speed", &FuzzProbe::speed);
    type.Field("label", &FuzzProbe::label);
    type.Field("mood", &FuzzProbe::mood);
    type.Field("offset", &FuzzProbe::offset);
    type.Field("turn", &FuzzProbe::turn);
    type.Field("tint", &FuzzProbe::tint);
    type.Field("paint", &FuzzProbe::paint);
    type.Field("numbers", &FuzzProbe::numbers);
    type.Field("switches", &FuzzProbe::switches);
    type.Field("range", &FuzzProbe::range);
    type.Field("ranges", &FuzzProbe::ranges);
    type.Field("target", &FuzzProbe::target);
    type.Field("peer", &FuzzProbe::peer);
    type.Field("peers", &FuzzProbe::peers);
    type.Field("event", &FuzzProbe::event);
    type.Field("spawnable", &FuzzProbe::spawnable);
}
VEX_REGISTER(FuzzSubProbe) {
    type.Base<FuzzProbe>();
    type.Field("extra", &FuzzSubProbe::extra);
}

namespace {

// One engine for the whole run (its asset database caches the few fixed files under assets/);
// every input gets fresh worlds.
Engine& TheEngine() {
    static Engine* engine = [] {
        Log::SetEcho(false);  // every input is reported; printing it would only slow the run
        return new Engine({.headless = true, .assetsRoot = VEXMOOR_FUZZ_ASSETS});
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = TheEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> document = FileLoadContext::ParseJson(text, "fuzz/Input.json");
    if (!document) return 0;
    {
        World world(true);
        world.BeginBuild();
        ObjectLoader loader(engine.Assets(), world, "fuzz/Scene.json");
        const std::vector<GameObject*> roots = loader.BuildScene(*document);
        world.EndBuild(roots);
    }
    {
        World world(false);
        ObjectLoader loader(engine.Assets(), world, "fuzz/Template.json");
        if (GameObject* root = loader.BuildTemplate(*document)) engine.GetWorld().Spawn(*root);
        engine.GetWorld().DestroyAllExceptPersistent();
    }
    return 0;
}
