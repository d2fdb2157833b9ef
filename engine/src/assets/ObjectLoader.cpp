#include "src/assets/ObjectLoader.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldTraits.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "src/assets/TypeRegistry.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Reports without rejecting: the node is still built from the keys that are known, and a misspelt
// key gets its own message.
void ReportUnknownKeys(const Json& node, std::initializer_list<std::string_view> known, LoadContext& context) {
    for (auto item = node.begin(); item != node.end(); ++item) {
        bool isKnown = false;
        for (std::string_view key : known) isKnown = isKnown || item.key() == key;
        if (isKnown) continue;
        LoadPathScope scope(context, item.key());
        context.Error("unknown key " + Quoted(item.key()));
    }
}

// The value at `key` when it is a string; an Error (and nullptr) when it is something else.
const std::string* StringAt(const Json& node, const char* key, LoadContext& context) {
    const auto found = node.find(key);
    if (found == node.end()) return nullptr;
    // Points into the JSON document, so it stays good only as long as the node does.
    if (found->is_string()) return &found->get_ref<const std::string&>();
    LoadPathScope scope(context, key);
    context.Error("expected a string");
    return nullptr;
}

// An empty result means either absent or of the wrong type; the latter has been reported.
// Comparing the result with false is therefore true just for an explicit false.
std::optional<bool> BoolAt(const Json& node, const char* key, LoadContext& context) {
    const auto found = node.find(key);
    if (found == node.end()) return std::nullopt;
    if (found->is_boolean()) return found->get<bool>();
    LoadPathScope scope(context, key);
    context.Error("expected true or false");
    return std::nullopt;
}

const Json* ArrayAt(const Json& node, const char* key, LoadContext& context) {
    const auto found = node.find(key);
    if (found == node.end()) return nullptr;
    if (found->is_array()) return &*found;
    LoadPathScope scope(context, key);
    context.Error("expected an array");
    return nullptr;
}

// A registered component type by name, or nullptr after an Error at the current location.
const TypeInfo* ComponentType(const std::string& name, LoadContext& context) {
    const TypeInfo* info = TypeRegistry::Instance().Find(name);
    // fromObject is required here because NthComponent calls it without checking.
    if (info == nullptr || info->kind != TypeKind::Component || !info->fromObject) {
        context.Error("unknown component type " + Quoted(name));
        return nullptr;
    }
    return info;
}

// The index-th component of `object` that is of type `info` (or derived), in component order.
Component* NthComponent(const GameObject& object, const TypeInfo& info, int index) {
    for (const auto& component : object.Components()) {
        // Components waiting for destruction do not count towards the index.
        if (component->IsDestroyRequested() || info.fromObject(component.get()) == nullptr) continue;
        // The index drops by one per match. If the components are a Base, a type derived from it
        // and another Base, index 1 for Base gives the derived one.
        if (index-- == 0) return component.get();
    }
    return nullptr;
}

// Walks down from `from` by child names ("A/B"); "" is `from` itself. The first child of a name
// wins. nullptr when a segment has no match.
GameObject* Descend(GameObject& from, std::string_view path) {
    // For "Arm/Hand" the first round looks for "Arm" and cuts the path to "Hand"; the second finds
    // no '/', takes the whole rest as its segment and stops. The first matching child is final: if
    // "Hand" is missing below it, a second "Arm" is not tried.
    GameObject* current = &from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* child : current->GetTransform().Children()) {
            GameObject& candidate = child->Owner();
            // Objects waiting for destruction are passed over, so a live sibling of the same name
            // can still be found.
            if (candidate.Name() == segment && !candidate.IsDestroyRequested()) {
                next = &candidate;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // a trailing '/' names nothing
    }
    return current;
}

// Levels of the hierarchy under and including `root` (1 for a leaf); iterative, whatever the depth.
int HeightOf(const GameObject& root) {
    // Pairs each object with its level on an explicit stack, so a deep hierarchy cannot exhaust
    // the call stack. A root with one child that has one child gives 3.
    int height = 0;
    std::vector<std::pair<const GameObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        const auto [object, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const Transform* child : object->GetTransform().Children()) stack.emplace_back(&child->Owner(), level + 1);
    }
    return height;
}

}  // namespace

ObjectLoader::ObjectLoader(AssetDatabase& assets, World& world, std::string file)
    : FileLoadContext(assets, std::move(file)), world_(world) {}

std::vector<GameObject*> ObjectLoader::BuildScene(const nlohmann::json& document) {
    const auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end()) {
        Error("expected a scene: {\"objects\": [...]}");
        return {};
    }
    // "renderSettings" is the scene manager's (see SceneManager::ActiveRenderSettings).
    ReportUnknownKeys(document, {"objects", "renderSettings"}, *this);
    if (!objects->is_array()) {
        LoadPathScope scope(*this, "objects");
        Error("expected an array of objects");
        return {};
    }
    BuildRoots([&] {
        LoadPathScope scope(*this, "objects");
        for (std::size_t i = 0; i < objects->size(); ++i) {
            LoadPathScope item(*this, std::to_string(i));
            if (GameObject* root = BuildNode((*objects)[i], nullptr, 1)) roots_.push_back(root);
        }
    });
    return roots_;
}

// Expects a single node under "object" and returns its root, or nullptr if that node could not be
// built.
GameObject* ObjectLoader::BuildTemplate(const nlohmann::json& document) {
    const auto object = document.is_object() ? document.find("object") : document.end();
    if (!document.is_object() || object == document.end()) {
        Error("expected a template: {\"object\": {...}}");
        return nullptr;
    }
    ReportUnknownKeys(document, {"object"}, *this);
    BuildRoots([&] {
        LoadPathScope scope(*this, "object");
        if (GameObject* root = BuildNode(*object, nullptr, 1)) roots_.push_back(root);
    });
    return roots_.empty() ? nullptr : roots_.front();
}

// References are resolved after the whole build, so one may point at an object that comes later in
// the file. If something throws, roots finished before that remain in roots_ and are still
// returned to the caller.
void ObjectLoader::BuildRoots(const std::function<void()>& build) {
    try {
        build();
        ResolvePending();
    } catch (const std::exception& error) {
        // Nothing below throws on purpose; this keeps a failing allocation or a component's own
        // constructor from escaping into the frame loop. Unresolved references stay none.
        pending_.clear();
        Error(std::string("cannot be built: ") + error.what());
    }
}

// A "template" key makes the node an instance; otherwise it describes an object in full. Roots
// come in at depth 1, and a node at exactly MAX_OBJECT_DEPTH is still built. The limit also bounds
// the recursion through BuildObject.
GameObject* ObjectLoader::BuildNode(const nlohmann::json& node, Transform* parent, int depth) {
    if (depth > MAX_OBJECT_DEPTH) {
        ReportTooDeep();
        return nullptr;
    }
    if (!node.is_object()) {
        Error("expected an object");
        return nullptr;
    }
    return node.contains("template") ? BuildInstance(node, parent, depth) : BuildObject(node, parent, depth);
}

void ObjectLoader::ReportTooDeep() {
    // Once per file: one runaway branch would otherwise report every sibling it has.
    if (!depthReported_) Error("objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
    depthReported_ = true;
}

// Creates the object before reading the rest, since placement, components and children need it to
// exist. A bad value in one of its keys costs that value and not the object, so this does not
// return nullptr.
GameObject* ObjectLoader::BuildObject(const nlohmann::json& node, Transform* parent, int depth) {
    ReportUnknownKeys(node, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"},
                      *this);
    // Stays in use if "name" is missing or not a string. A wrong type has already been reported by
    // StringAt, so the branch below reports just the missing key.
    std::string name = "GameObject";
    if (const std::string* given = StringAt(node, "name", *this))
        name = *given;
    else if (!node.contains("name"))
        Error("missing \"name\"");

    GameObject& object = world_.CreateObject(std::move(name), parent);
    if (const std::string* tag = StringAt(node, "tag", *this)) object.SetTag(*tag);
    // Only an explicit false changes anything; a missing or malformed value leaves the new object
    // as it was created.
    if (BoolAt(node, "active", *this) == false) object.SetActive(false);
    ApplyPlacement(node, object);
    if (node.contains("components")) {
        LoadPathScope scope(*this, "components");
        AddComponents(node["components"], object);
    }
    if (const Json* children = ArrayAt(node, "children", *this)) {
        LoadPathScope scope(*this, "children");
        for (std::size_t i = 0; i < children->size(); ++i) {
            LoadPathScope item(*this, std::to_string(i));
            // The result is not needed: a child that fails has been reported, and its siblings are
            // still built.
            BuildNode((*children)[i], &object.GetTransform(), depth + 1);
        }
    }
    return &object;
}

// Looks up the template, spawns a copy under the parent, then applies the node's own values and
// finally its overrides. Each check that can refuse the node comes before Spawn, so a refused
// instance leaves nothing behind in the world.
GameObject* ObjectLoader::BuildInstance(const nlohmann::json& node, Transform* parent, int depth) {
    ReportUnknownKeys(node, {"template", "name", "active", "position", "rotation", "scale", "overrides"}, *this);
    const std::string* templatePath = StringAt(node, "template", *this);
    if (templatePath == nullptr) return nullptr;

    using Status = AssetDatabase::Lookup::Status;
    const AssetDatabase::Lookup lookup = Assets().FindTemplate(*templatePath);
    // The cast gives nullptr for a null object as well as for one that is not a GameObject, so the
    // test below covers a failed lookup and an unexpected result together.
    auto* templateRoot = dynamic_cast<GameObject*>(lookup.object);
    if (lookup.status != Status::Loaded || templateRoot == nullptr) {
        // Locates the message at the "template" value, since the fault lies in the path and not in
        // the node around it.
        LoadPathScope scope(*this, "template");
        switch (lookup.status) {
            case Status::Invalid:
                Error("invalid resource path " + Quoted(*templatePath));
                break;
            case Status::WrongKind:
                Error(Quoted(*templatePath) + " is a data asset, not a template");
                break;
            case Status::Cycle:
                Error("template cycle: " + lookup.detail);
                break;
            case Status::Broken:
                break;  // its own file has been reported
            default:
                Error("unknown template " + Quoted(*templatePath));
                break;
        }
        return nullptr;
    }
    // The instance root takes the level of this node, hence the - 1: at depth 3 a template of
    // height 2 reaches level 3 - 1 + 2 = 4.
    if (depth - 1 + HeightOf(*templateRoot) > MAX_OBJECT_DEPTH) {
        ReportTooDeep();
        return nullptr;
    }

    GameObject& instance = world_.Spawn(*templateRoot, parent);
    const std::string* name = StringAt(node, "name", *this);
    instance.SetName(name != nullptr ? *name : templateRoot->Name());  // paths go by these names
    // Both true and false are applied here, unlike in BuildObject, because the template may itself
    // be inactive.
    if (const std::optional<bool> active = BoolAt(node, "active", *this)) instance.SetActive(*active);
    ApplyPlacement(node, instance);
    // Overrides come last, so an entry aimed at the instance root can replace the name or active
    // flag set just above.
    if (const Json* overrides = ArrayAt(node, "overrides", *this)) {
        LoadPathScope scope(*this, "overrides");
        for (std::size_t i = 0; i < overrides->size(); ++i) {
            LoadPathScope item(*this, std::to_string(i));
            ApplyOverride((*overrides)[i], instance, *templatePath);
        }
    }
    return &instance;
}

void ObjectLoader::ApplyPlacement(const nlohmann::json& node, GameObject& object) {
    Transform& transform = object.GetTransform();
    if (const auto found = node.find("position"); found != node.end()) {
        LoadPathScope scope(*this, "position");
        Vector3 position = transform.LocalPosition();
        FieldTraits<Vector3>::Read(position, FieldValue(*found), *this);
        transform.SetLocalPosition(position);
    }
    if (const auto found = node.find("rotation"); found != node.end()) {
        LoadPathScope scope(*this, "rotation");
        Quaternion rotation = transform.LocalRotation();
        FieldTraits<Quaternion>::Read(rotation, FieldValue(*found), *this);
        transform.SetLocalRotation(rotation);
    }
    if (const auto found = node.find("scale"); found != node.end()) {
        LoadPathScope scope(*this, "scale");
        Vector3 scale = transform.LocalScale();
        FieldTraits<Vector3>::Read(scale, FieldValue(*found), *this);
        transform.SetLocalScale(scale);
    }
}

// An entry that cannot be used is reported and skipped, and the ones after it are still added.
// Components are attached in file order, which the "index" of references and overrides counts by.
void ObjectLoader::AddComponents(const nlohmann::json& components, GameObject& object) {
    if (!components.is_array()) {
        Error("expected an array of components");
        return;
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        LoadPathScope item(*this, std::to_string(i));
        const Json& entry = components[i];
        if (!entry.is_object()) {
            Error("expected an object");
            continue;
        }
        ReportUnknownKeys(entry, {"type", "enabled", "fields"}, *this);
        const std::string* typeName = StringAt(entry, "type", *this);
        if (typeName == nullptr) {
            if (!entry.contains("type")) Error("missing \"type\"");
            continue;
        }
        const TypeInfo* info = nullptr;
        {
            LoadPathScope scope(*this, "type");
            info = ComponentType(*typeName, *this);
            // An abstract type may be named in a reference or an override, where it matches
            // derived components, but it cannot be created here.
            if (info != nullptr && !info->createComponent) {
                Error("component type " + Quoted(*typeName) + " cannot be created (it is abstract)");
                info = nullptr;
            }
        }
        if (info == nullptr) continue;
        std::unique_ptr<Component> component = info->createComponent();
        if (component == nullptr) continue;
        // Enabled flag and fields are set before the component joins its object, so that nothing
        // sees it half-configured even in a world that is not building.
        if (BoolAt(entry, "enabled", *this) == false) component->SetEnabled(false);
        if (const auto fields = entry.find("fields"); fields != entry.end()) {
            LoadPathScope scope(*this, "fields");
            ReadComponentFields(*info, *component, *fields);
        }
        // Only ownership moves; the component keeps its address, so the entries fieldsRead_ holds
        // for it remain valid.
        object.AttachComponent(std::move(component));
    }
}

// Changes one object of a spawned instance. The path is relative to the instance root and leaves
// out its name: "Arm/Hand" starts at a child of the root, and a missing or empty path means the
// root itself.
void ObjectLoader::ApplyOverride(const nlohmann::json& entry, GameObject& instanceRoot, std::string_view templatePath) {
    if (!entry.is_object()) {
        Error("expected an object");
        return;
    }
    ReportUnknownKeys(entry, {"path", "active", "tag", "name", "components"}, *this);
    std::string path;
    // A path of the wrong type ends the entry; falling back to the empty path would apply the
    // changes to the root by mistake.
    if (const std::string* given = StringAt(entry, "path", *this))
        path = *given;
    else if (entry.contains("path"))
        return;  // reported
    GameObject* target = Descend(instanceRoot, path);
    if (target == nullptr) {
        LoadPathScope scope(*this, "path");
        Error("no object " + Quoted(path) + " in template " + Quoted(templatePath));
        return;
    }
    // The new name counts at once for the entries that follow: after "Arm" is renamed to
    // "LeftArm", a later entry must use "LeftArm/Hand". References see the new names too, as they
    // are resolved after the build.
    if (const std::string* name = StringAt(entry, "name", *this)) target->SetName(*name);
    if (const std::string* tag = StringAt(entry, "tag", *this)) target->SetTag(*tag);
    if (const std::optional<bool> active = BoolAt(entry, "active", *this)) target->SetActive(*active);
    if (const Json* components = ArrayAt(entry, "components", *this)) {
        LoadPathScope scope(*this, "components");
        for (std::size_t i = 0; i < components->size(); ++i) {
            LoadPathScope item(*this, std::to_string(i));
            OverrideComponent((*components)[i], *target);
        }
    }
}

void ObjectLoader::OverrideComponent(const nlohmann::json& entry, GameObject& target) {
    if (!entry.is_object()) {
        Error("expected an object");
        return;
    }
    ReportUnknownKeys(entry, {"type", "index", "enabled", "fields"}, *this);
    const std::string* typeName = StringAt(entry, "type", *this);
    if (typeName == nullptr) {
        if (!entry.contains("type")) Error("missing \"type\"");
        return;
    }
    const TypeInfo* info = nullptr;
    {
        LoadPathScope scope(*this, "type");
        info = ComponentType(*typeName, *this);
    }
    if (info == nullptr) return;
    double index = 0;
    if (const auto found = entry.find("index"); found != entry.end()) {
        LoadPathScope scope(*this, "index");
        index = -1;
        detail::ReadNumber(FieldValue(*found), *this, index, true, 0, 1 << 20);
        if (index < 0) return;
    }
    Component* component = NthComponent(target, *info, static_cast<int>(index));
    if (component == nullptr) {
        Error(Quoted(target.Name()) + " has no component " + *typeName +
              (index > 0 ? " at index " + std::to_string(static_cast<int>(index)) : std::string()));
        return;
    }
    if (const std::optional<bool> enabled = BoolAt(entry, "enabled", *this)) component->SetEnabled(*enabled);
    if (const auto fields = entry.find("fields"); fields != entry.end()) {
        // The fields of the component's own type, which may derive from the one named.
        const TypeInfo* actual = TypeRegistry::Instance().FindFor(*component);
        LoadPathScope scope(*this, "fields");
        ReadComponentFields(actual != nullptr ? *actual : *info, *component, *fields);
    }
}

// Shared by new components and overrides. It walks the keys itself instead of calling ReadFields,
// because each one must first be checked against fieldsRead_.
void ObjectLoader::ReadComponentFields(const TypeInfo& info, Component& component, const nlohmann::json& fields) {
    if (!fields.is_object()) {
        Error("expected an object of field values");
        return;
    }
    void* object = info.fromObject ? info.fromObject(&component) : nullptr;
    if (object == nullptr) return;  // the registration does not describe this component
    for (auto item = fields.begin(); item != fields.end(); ++item) {
        // emplace fails if this component already had a value for the key, which happens when two
        // override entries reach the same component. The first entry wins. The key is recorded
        // before it is read, so even a value that is then rejected blocks a second one.
        if (!fieldsRead_.emplace(&component, item.key()).second) {
            LoadPathScope scope(*this, item.key());
            Error("field " + Quoted(item.key()) + " is set twice in this file");
            continue;
        }
        // Gets the component as an Object too, so that fields declared by a base type are read at
        // the address of that base.
        ReadField(info, object, &component, item.key(), item.value(), *this);
    }
}

// Queues the reference together with its JSON location, which has to be taken now because the path
// will have unwound by the time it is resolved. Storing the address of expected is fine: type_info
// objects live until the program ends.
void ObjectLoader::ResolveReference(std::string path, const std::type_info& expected,
                                    std::function<void(Object*)> assign) {
    pending_.push_back({Pointer(), std::move(path), &expected, std::move(assign)});
}

void ObjectLoader::ResolvePending() {
    // Assignments may not add references, but take the list first so that one that did could not
    // invalidate the loop.
    std::vector<PendingReference> pending = std::move(pending_);
    // A moved-from vector is valid but its contents are unspecified; clearing makes it certainly
    // empty.
    pending_.clear();
    // assign is called even if nothing was found, with nullptr, so a failed reference ends up as
    // none.
    for (PendingReference& reference : pending) reference.assign(FindTarget(reference));
}

// Finds the object by path, then the component if one is named, and finally checks the type the
// field expects. Failures are reported at the location stored with the reference and give nullptr.
Object* ObjectLoader::FindTarget(const PendingReference& reference) {
    // "Root/Child", "Root/Child#Type" or "Root/Child#Type#index", as ReadReference encodes them.
    std::string_view objectPath = reference.path;
    std::string_view typeName;
    int index = 0;
    // For "Root/Arm#Light#2" the first '#' leaves objectPath "Root/Arm" and typeName "Light#2";
    // the second splits that into "Light" and index 2. Without a type name the target is the
    // object itself, and without an index it is the first matching component.
    if (const std::size_t hash = objectPath.find('#'); hash != std::string_view::npos) {
        typeName = objectPath.substr(hash + 1);
        objectPath = objectPath.substr(0, hash);
        if (const std::size_t second = typeName.find('#'); second != std::string_view::npos) {
            // ReadReference has already limited the index to whole numbers from 0 to 1048576, so
            // atoi has nothing malformed to deal with. The copy into a string supplies the
            // terminator that a string_view lacks.
            index = std::atoi(std::string(typeName.substr(second + 1)).c_str());
            typeName = typeName.substr(0, second);
        }
    }
    const std::size_t slash = objectPath.find('/');
    const std::string_view rootName = objectPath.substr(0, slash);
    // "Root/Arm/Hand" gives the root name "Root" and the rest "Arm/Hand". Plain "Root" gives an
    // empty rest, for which Descend returns the root itself.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : objectPath.substr(slash + 1);
    GameObject* object = nullptr;
    // An empty path and one like "Root/" name no object. The second has to be caught here, because
    // its empty rest would otherwise select the root.
    if (!objectPath.empty() && !(slash != std::string_view::npos && rest.empty())) {
        for (GameObject* root : roots_) {
            if (root->Name() != rootName) continue;
            // Roots are matched by their current names, so a renamed instance is found under its
            // new one.
            object = Descend(*root, rest);  // the first root of that name decides
            break;
        }
    }
    if (object == nullptr) {
        ErrorAt(reference.pointer, "no object " + Quoted(objectPath) + " in this file");
        return nullptr;
    }
    Object* target = object;
    if (!typeName.empty()) {
        const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
        if (info == nullptr || info->kind != TypeKind::Component || !info->fromObject) {
            ErrorAt(reference.pointer, "unknown component type " + Quoted(typeName));
            return nullptr;
        }
        target = NthComponent(*object, *info, index);
        if (target == nullptr) {
            ErrorAt(reference.pointer, Quoted(objectPath) + " has no component " + std::string(typeName) +
                                           (index > 0 ? " at index " + std::to_string(index) : std::string()));
            return nullptr;
        }
    }
    // Compares against the type of the field and not the one named in the reference. An object
    // given to a component field fails here, and the message then points to the missing
    // "component" key.
    if (!IsOfType(*target, *reference.expected)) {
        const std::string wanted = TypeLabel(*reference.expected);
        ErrorAt(reference.pointer, typeName.empty() ? Quoted(objectPath) + " is an object; the field needs a " +
                                                          wanted + " (name it with \"component\")"
                                                    : "component " + std::string(typeName) + " of " +
                                                          Quoted(objectPath) + " is not a " + wanted);
        return nullptr;
    }
    return target;
}

}  // namespace engine
