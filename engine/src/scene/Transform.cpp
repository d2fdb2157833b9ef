#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/scene/HierarchyRevision.h"

namespace engine {

namespace {
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

std::uint64_t hierarchyRevision = 0;  // main thread only, as the scene is
}  // namespace

std::uint64_t detail::HierarchyRevision() {
    return hierarchyRevision;
}

void detail::NoteHierarchyChanged() {
    ++hierarchyRevision;
}

void Transform::MarkMoved() {
    ++version_;
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkMoved();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalizing here keeps rounding errors from building up when a rotation is multiplied again
    // and again, as in Rotate.
    localRotation_ = rotation.Normalized();
    MarkMoved();
}
void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkMoved();
}
Vector3 Transform::LocalEulerAngles() const {
    return localRotation_.EulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::Position() const {
    if (parent_ == nullptr) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::Rotation() const {
    Quaternion rotation = localRotation_;
    // The parent goes on the left, so the local rotation applies first and the outermost one last.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) rotation = t->localRotation_ * rotation;
    return rotation;
}

// Multiplies scales axis by axis and ignores rotation, so below a rotated parent with unequal
// scales it is only an approximation.
Vector3 Transform::LossyScale() const {
    Vector3 scale = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) scale = Vector3::Scale(t->localScale_, scale);
    return scale;
}

Vector3 Transform::EulerAngles() const {
    return Rotation().EulerAngles();
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ == nullptr ? position : parent_->InverseTransformPoint(position));
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Takes the parent's rotation out on the left: a world yaw of 90 under a parent yawed 30 is
    // stored as 60.
    SetLocalRotation(parent_ == nullptr ? rotation : Quaternion::Inverse(parent_->Rotation()) * rotation);
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3::Forward();
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3::Up();
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3::Right();
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ == nullptr ? local : parent_->LocalToWorldMatrix() * local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    Vector3 point = localPoint;
    // Each level scales, then rotates, then moves. With scale 2, no rotation and position (5, 0,
    // 0), the point (1, 0, 0) becomes (7, 0, 0).
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        point = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, point);
    return point;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    // The recursion undoes the outermost parent first, then this level in reverse order: move,
    // rotation, scale. For x = 7, position 5 and scale 2 that gives (7 - 5) / 2 = 1.
    Vector3 point = parent_ == nullptr ? worldPoint : parent_->InverseTransformPoint(worldPoint);
    return DivideSafe(Quaternion::Inverse(localRotation_) * (point - localPosition_), localScale_);
}

// Rotation only, so the length stays; TransformVector also applies scale.
Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return Quaternion::Inverse(Rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    Vector3 v = localVector;
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        v = t->localRotation_ * Vector3::Scale(t->localScale_, v);
    return v;
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    Vector3 v = parent_ == nullptr ? worldVector : parent_->InverseTransformVector(worldVector);
    return DivideSafe(Quaternion::Inverse(localRotation_) * v, localScale_);
}

void Transform::Translate(const Vector3& worldOffset) {
    SetPosition(Position() + worldOffset);
}

void Transform::Rotate(const Vector3& eulerDegrees, bool selfSpace) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the world
    // axes.
    if (selfSpace)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the pivot: half a turn about the y axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0). The rotation then turns by the same delta.
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the erase, so the index counts the other siblings only: among 4 children, 10
    // becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// A transform counts as a child of itself, which lets SetParent refuse itself and its descendants
// with one test.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent != nullptr && (parent->IsChildOf(*this) || &parent->Owner().GetWorld() != &Owner().GetWorld())) return;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    const std::uint64_t versionBefore = Version();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    detail::NoteHierarchyChanged();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = parent_ == nullptr ? Vector3::One() : parent_->LossyScale();
        localScale_ = DivideSafe(scale, parentScale);
    }
    MarkMoved();
    // Version() sums the chain, so a new parent that has moved less than the old one could hand
    // back a value seen before and hide the move from subsystems: keep it strictly increasing.
    if (const std::uint64_t versionAfter = Version(); versionAfter <= versionBefore)
        version_ += versionBefore - versionAfter + 1;
    Owner().GetWorld().OnParentChanged(Owner());
}

// Follows child names separated by slashes; an empty path returns this transform. The first child
// with a matching name is taken without going back: if two are called "a" and only the second has
// "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_)
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

std::uint64_t Transform::Version() const {
    std::uint64_t sum = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) sum += t->version_;
    return sum;
}

}  // namespace engine
