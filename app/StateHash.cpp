/*
 * Folds the raw bytes of the rigid bodies' state, then of the manager's run values, into one
 * 64-bit number. The order of the values counts, so equal hashes rely on the world listing its
 * bodies in the same order. Without a current engine the result is the hash's starting value.
 */
#include "app/StateHash.h"

#include <bit>
#include <cstring>

#include "core/MyGameManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace vexmoor {

namespace {

// 64-bit FNV-1a.
class Fnv {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // The XOR comes before the multiply; the other way round would be plain FNV-1 and give
            // different hashes.
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(float value) { Add(&value, sizeof value); }
    void Add(std::int64_t value) { Add(&value, sizeof value); }
    void Add(const engine::Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const engine::Quaternion& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t HashRunState() {
    Fnv hash;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) return hash.Value();
    for (const engine::Rigidbody* body : engine->GetWorld().FindObjectsOfType<engine::Rigidbody>()) {
        hash.Add(body->Position());
        hash.Add(body->Rotation());
        hash.Add(body->Velocity());
        hash.Add(body->AngularVelocity());
    }
    if (const MyGameManager* manager = MyGameManager::GetInstance()) {
        // The cast picks the integer overload; a plain int would be ambiguous between it and the
        // float one.
        hash.Add(static_cast<std::int64_t>(manager->getGameStatus()));
        hash.Add(manager->GetLevelTime());
        hash.Add(static_cast<std::int64_t>(manager->GetCollectedCoins()));
    }
    return hash.Value();
}

}  // namespace vexmoor
