#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Placement of a scene object and its place in the hierarchy. Every GameObject owns exactly one.
// Local values are relative to the parent; world values are computed through the parent chain.
// Scale is applied before rotation, then translation (T * R * S); a rotated parent with a
// non-uniform scale skews its children, and LossyScale() reports only an approximation then.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& Owner() const { return *owner_; }

    // --- local placement
    [[nodiscard]] const Vector3& LocalPosition() const { return localPosition_; }
    [[nodiscard]] const Quaternion& LocalRotation() const { return localRotation_; }
    [[nodiscard]] const Vector3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    // Degrees, applied about z, then x, then y; each read back in [0, 360).
    [[nodiscard]] Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // --- world placement
    [[nodiscard]] Vector3 Position() const;
    [[nodiscard]] Quaternion Rotation() const;
    [[nodiscard]] Vector3 LossyScale() const;
    [[nodiscard]] Vector3 EulerAngles() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    [[nodiscard]] Vector3 Forward() const;  // world direction of local +z
    [[nodiscard]] Vector3 Up() const;       // world direction of local +y
    [[nodiscard]] Vector3 Right() const;    // world direction of local +x

    [[nodiscard]] Matrix4x4 LocalToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 WorldToLocalMatrix() const;

    // Conversions between this transform's local space and world space.
    [[nodiscard]] Vector3 TransformPoint(const Vector3& localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& localDirection) const;  // rotation only
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    [[nodiscard]] Vector3 TransformVector(const Vector3& localVector) const;  // rotation and scale
    [[nodiscard]] Vector3 InverseTransformVector(const Vector3& worldVector) const;

    // Moves by a world-space offset.
    void Translate(const Vector3& worldOffset);
    // Rotates by Euler degrees about local axes (selfSpace) or world axes.
    void Rotate(const Vector3& eulerDegrees, bool selfSpace = true);
    // Rotates about a world axis through a world point.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Turns the object so that its +z points at `worldPosition`, its +y as close to `worldUp` as
    // that allows. Does nothing when the target is at the object's position.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());

    // --- hierarchy
    [[nodiscard]] Transform* Parent() const { return parent_; }
    [[nodiscard]] Transform& Root();
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    // Child by index in child order; nullptr when out of range.
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Re-parents (nullptr: scene root). With worldPositionStays the world placement is kept, else
    // the local values are kept. A transform cannot become a child of itself or of a descendant;
    // such a request is ignored.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Direct child by object name ("a/b" walks down several levels); nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;

    // Increases whenever this transform or an ancestor is moved; subsystems compare it to notice
    // moves made by game code between physics steps.
    [[nodiscard]] std::uint64_t Version() const;

private:
    friend class GameObject;
    friend class World;
    void MarkMoved();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    std::uint64_t version_ = 0;
};

}  // namespace engine
