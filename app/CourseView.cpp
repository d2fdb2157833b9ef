#include "app/CourseView.h"

#include <algorithm>
#include <cmath>

#include "core/FloatVariable.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

namespace {

constexpr float BARREL_REACH = 0.6f;     // m: the barrel's radius and a little, when its collider says nothing
constexpr float SAMPLE_STEP = 0.5f;      // m between the ground samples ahead
constexpr float FIRST_SAMPLE = 1.0f;     // m: nearer than this the rider stands over the ground
constexpr float RAY_HEIGHT = 3.0f;       // m above the barrel the ground rays start
constexpr float DROP = 2.5f;             // m below the barrel's bottom: no ground to roll on (a slope down is no gap)
constexpr float CORRIDOR_HEIGHT = 2.2f;  // m above the barrel's bottom the rider's body reaches
constexpr float MOVING = 0.05f;          // m/s: a body slower than this stands still

bool IsPartOf(const engine::Transform* transform, const engine::Transform& root) {
    for (; transform != nullptr; transform = transform->Parent())
        if (transform == &root) return true;
    return false;
}

// The closest hit along a ray that is not the player's own (the ray goes on through it).
bool CastPast(const engine::GameObject& player, engine::Vector3 origin, engine::Vector3 direction, float distance,
              engine::RaycastHit& hit) {
    float travelled = 0.0f;
    for (int tries = 0; tries < 8 && distance > 0.0f; ++tries) {
        if (!engine::Physics::Raycast(origin, direction, hit, distance, engine::QueryTriggerInteraction::Ignore))
            return false;
        if (!IsPartOf(&hit.collider->GetTransform(), player.GetTransform())) {
            hit.distance += travelled;  // from where the ray began, not from where it went on
            return true;
        }
        const float past = hit.distance + 0.05f;
        origin = origin + direction * past;
        distance -= past;
        travelled += past;
    }
    return false;
}

}  // namespace

namespace {
const CourseView* sharedView = nullptr;
}  // namespace

const engine::GameObject* FindBarrel(const MyGameManager& manager) {
    const engine::GameObject* player = manager.currentPlayer.Get();
    if (player == nullptr) return nullptr;
    for (const engine::Transform* child : player->GetTransform().Children())
        if (child->Owner().CompareTag(Helpers::BARREL_TAG)) return &child->Owner();
    return nullptr;
}

CourseView::~CourseView() {
    if (sharedView == this) sharedView = nullptr;
}

void CourseView::Share() {
    sharedView = this;
}

const CourseView* CourseView::Shared() {
    return sharedView;
}

void CourseView::BeginFrame() {
    const MyGameManager* manager = MyGameManager::GetInstance();
    if (manager == nullptr || manager->getGameStatus() != GameStatus::GameRunning) {
        seeing_ = false;
        runningFrames_ = 0;
        return;
    }
    // Queries cost more than the rest of a frame's steering: a look every few frames.
    if (runningFrames_++ % everyFrames_ != 0) return;
    const FloatVariable* speed = engine::Engine::Current().Assets().Load<FloatVariable>("Variables/BarrelSpeed");
    LookAtPlayer(*manager, speed != nullptr ? speed->Value : 0.0f);
}

bool CourseView::LookAtPlayer(const MyGameManager& manager, float speed) {
    seeing_ = false;
    if (manager.getGameStatus() != GameStatus::GameRunning) return false;
    const engine::GameObject* player = manager.currentPlayer.Get();
    const engine::GameObject* barrel = FindBarrel(manager);
    if (player == nullptr || barrel == nullptr) return false;
    ahead_ = Look(*player, barrel->GetTransform().Position(), BARREL_REACH, speed);
    seeing_ = true;
    return true;
}

CourseAhead CourseView::Look(const engine::GameObject& player, engine::Vector3 barrel, float radius, float speed) {
    CourseAhead ahead;
    const float bottom = barrel.y - radius;
    const float view = lookDistance_;

    // The ground ahead, sampled from above: where it drops away and where it comes back.
    engine::RaycastHit hit;
    bool inGap = false;
    for (float d = FIRST_SAMPLE; d <= view; d += SAMPLE_STEP) {
        const engine::Vector3 from{barrel.x + d, barrel.y + RAY_HEIGHT, barrel.z};
        const bool ground = CastPast(player, from, engine::Vector3{0, -1, 0}, RAY_HEIGHT + radius + DROP, hit);
        if (!ground && !inGap && !ahead.gap) {
            inGap = true;
            ahead.gap = true;
            ahead.gapStart = d;
        } else if (ground && inGap) {
            inGap = false;
            ahead.gapLength = d - ahead.gapStart;
        }
    }
    if (inGap) ahead.gapLength = view - ahead.gapStart + SAMPLE_STEP;

    // A wall: what a level ray from the barrel's centre meets, facing it, and how high it stands.
    if (CastPast(player, barrel, engine::Vector3{1, 0, 0}, view, hit) && hit.normal.x < -0.7f) {
        ahead.wall = true;
        ahead.wallDistance = std::max(0.0f, hit.distance - radius);
        engine::RaycastHit top;
        const engine::Vector3 over{hit.point.x + 0.2f, barrel.y + RAY_HEIGHT * 2.0f, barrel.z};
        ahead.wallRise = CastPast(player, over, engine::Vector3{0, -1, 0}, RAY_HEIGHT * 3.0f, top)
                             ? top.point.y - bottom
                             : RAY_HEIGHT * 2.0f;
    }

    // Bodies ahead, moving or not, where they will be when the barrel gets there.
    const engine::Vector3 centre{barrel.x + radius + view * 0.5f, bottom + CORRIDOR_HEIGHT, barrel.z};
    const engine::Vector3 half{view * 0.5f, CORRIDOR_HEIGHT * 1.5f, 2.0f};
    std::vector<Seen> seen;
    const double now = engine::Time::GameTimeAsDouble();
    const float frame = lastLookAt_ >= 0.0 ? std::max(static_cast<float>(now - lastLookAt_), 1e-4f) : 1.0f;
    lastLookAt_ = now;
    for (engine::Collider* collider : engine::Physics::OverlapBox(centre, half, engine::Quaternion::Identity(),
                                                                  engine::QueryTriggerInteraction::Ignore)) {
        const engine::Rigidbody* body = collider->AttachedRigidbody();
        if (body == nullptr || IsPartOf(&collider->GetTransform(), player.GetTransform())) continue;
        const engine::Vector3 position = collider->GetTransform().Position();
        if (std::none_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.body == body; }))
            seen.push_back({body, body->GetTransform().Position()});
        engine::Vector3 velocity{0, 0, 0};
        for (const Seen& before : bodies_)
            if (before.body == body) velocity = (body->GetTransform().Position() - before.position) * (1.0f / frame);
        const float distance = position.x - barrel.x - radius;
        // Standing bodies in the way are walls to the level ray; behind the barrel nothing counts.
        if (distance < 0.0f || velocity.Magnitude() <= MOVING) continue;
        // Where it will be when the barrel arrives at today's speed (or in a second, standing still).
        const float arrival = speed > 0.5f ? distance / speed : 1.0f;
        const float y = position.y + velocity.y * arrival;
        const float x = position.x + velocity.x * arrival;
        // Its middle above the barrel's bottom: in the way, not a platform to roll onto.
        const bool inPath = y > bottom + 0.2f && y < bottom + CORRIDOR_HEIGHT && x > barrel.x;
        if (!inPath) continue;
        const float at = std::max(0.0f, x - barrel.x - radius);
        if (!ahead.blocked || at < ahead.blockedDistance) {
            ahead.blocked = true;
            ahead.blockedDistance = at;
        }
    }
    bodies_ = std::move(seen);
    return ahead;
}

}  // namespace vexmoor
