/*
 * Forwards object operations to a World, which does the actual work. The static creators and
 * searches use the current engine's world, while Destroy, DontDestroyOnLoad and SetActive use the
 * world the object itself belongs to. The object owns its components and passes itself to its
 * transform.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : name_(std::move(name)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsTemplate() const {
    // Being a template is a property of the world, not of the object: all objects in a world that
    // is not live are templates.
    return !world_->IsLive();
}

GameObject& GameObject::Create(std::string name) {
    return Engine::Current().GetWorld().CreateObject(std::move(name));
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().GetWorld().Spawn(original, parent);
}

GameObject& GameObject::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent) {
    return Engine::Current().GetWorld().Spawn(original, position, rotation, parent);
}

void GameObject::Destroy(GameObject& object, float delaySeconds) {
    object.GetWorld().Destroy(object, delaySeconds);
}

void GameObject::Destroy(Component& component, float delaySeconds) {
    component.Owner().GetWorld().Destroy(component, delaySeconds);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    object.GetWorld().KeepAcrossLoads(object);
}

void GameObject::SetActive(bool active) {
    world_->SetActive(*this, active);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves `component` null. The pointer passed in must not
    // be null.
    Component& attached = *component;
    attached.owner_ = this;
    components_.push_back(std::move(component));
    // Comes last so that the world sees a component that already has its owner and is in the list.
    world_->OnComponentAttached(attached);
    return attached;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Engine::Current().GetWorld().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().GetWorld().FindAllWithTag(tag);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return Engine::Current().GetWorld().Find(nameOrPath);
}

}  // namespace engine
