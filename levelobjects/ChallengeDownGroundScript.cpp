#include "levelobjects/ChallengeDownGroundScript.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {

constexpr int MIN_DROP = 2;  // m below this piece, both ends included
constexpr int MAX_DROP = 3;
constexpr int MIN_REDRAWN_DIRECTION = -4;
constexpr int MAX_REDRAWN_DIRECTION = 4;
constexpr int REMOVED_CHILD = 1;  // the parent's first child is the challenge's start, not a piece

}  // namespace

VEX_REGISTER(ChallengeDownGroundScript) {
    type.Field("Ground", &ChallengeDownGroundScript::Ground)
        .Field("Scale", &ChallengeDownGroundScript::Scale)
        .Field("AddLevel", &ChallengeDownGroundScript::AddLevel)
        // Set by code, but registered so that a copy of a prepared challenge (the run manager's
        // checkpoint copy of the level) points at its own copy of the next piece.
        .Field("GroundClone2", &ChallengeDownGroundScript::GroundClone2)
        .Method("Restart", &ChallengeDownGroundScript::Restart);
}

ChallengeDownGroundScript::Draw ChallengeDownGroundScript::RangesFor(int level) {
    if (level <= 10) return {4, 9, 4, 6};
    if (level <= 20) return {3, 8, 4, 6};
    if (level <= 30) return {2, 7, 4, 6};
    return {2, 5, 4, 5};
}

void ChallengeDownGroundScript::Start() {
    // A copy of a prepared piece (the run manager's checkpoint copy of the level) keeps the next
    // piece copied with it; preparing another would leave one behind that nothing shows.
    if (GroundClone2) return;
    if (!Ground) {
        engine::Log::Error("LEVEL",
                           "challenge piece " + Owner().Name() + " has no Ground to copy: the challenge ends here");
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const Draw ranges = RangesFor(Level);
    Scale.x = static_cast<float>(random.Range(ranges.minWidth, ranges.maxWidth));
    const int step = random.Range(ranges.minStep, ranges.maxStep);

    engine::Transform& own = GetTransform();
    engine::GameObject& next = engine::GameObject::Instantiate(*Ground, own.Parent());
    // Hidden before its first frame: it prepares the piece after it only once it is shown.
    next.SetActive(false);
    next.GetTransform().SetLocalScale(Scale);
    GroundClone2 = &next;

    const int drop = random.Range(MIN_DROP, MAX_DROP);
    const float side = static_cast<float>(Direction >= 2 ? step : -step);
    next.GetTransform().SetPosition(own.Position() + engine::Vector3{side, static_cast<float>(-drop), 0.0f});
    AdvanceDirection();
}

void ChallengeDownGroundScript::AdvanceDirection() {
    if (Direction >= 2)
        --Direction;
    else if (Direction == 1)
        Direction = engine::Random::Shared().Range(MIN_REDRAWN_DIRECTION, MAX_REDRAWN_DIRECTION);
    else
        ++Direction;
}

void ChallengeDownGroundScript::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (isCollided) return;
    isCollided = true;
    engine::Log::Info("LEVEL", "Collide");
    ++Level;
    if (AddLevel) AddLevel->Raise();
    if (GroundClone2) GroundClone2->SetActive(true);
    if (Level == 1) return;
    engine::Transform* parent = GetTransform().Parent();
    if (parent != nullptr && parent->ChildCount() > REMOVED_CHILD)
        engine::GameObject::Destroy(parent->GetChild(REMOVED_CHILD)->Owner());
}

void ChallengeDownGroundScript::Restart() {
    Level = 0;
}

void ChallengeDownGroundScript::ResetForTests() {
    Level = 0;
    Direction = 0;
}

}  // namespace vexmoor
