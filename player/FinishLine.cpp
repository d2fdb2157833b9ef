#include "player/FinishLine.h"

#include "core/GameStatus.h"
#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace vexmoor {

VEX_REGISTER(FinishLine) {
    type.Field("Animations", &FinishLine::Animations)
        .Field("FinishSound", &FinishLine::FinishSound)
        .Method("FinishSoundPlay", &FinishLine::FinishSoundPlay);
}

FinishLine::FinishLine(const FinishLine& other)
    : Component(other),
      Animations(other.Animations),
      FinishSound(other.FinishSound),
      gameManager(other.gameManager),
      _IsTriggered(false) {}

void FinishLine::Awake() {
    gameManager = MyGameManager::GetInstance();
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(Helpers::BARREL_TAG) || _IsTriggered) return;
    _IsTriggered = true;
    gameManager->SetGameStatus(GameStatus::LevelFinished, false);
    // A run already lost refuses the finish; nothing is celebrated then.
    if (gameManager->getGameStatus() != GameStatus::LevelFinished) return;
    // A level file whose celebration reference is broken has been reported at its load; its
    // finish is still celebrated with the sound.
    if (engine::GameObject* celebration = Animations.Get()) celebration->SetActive(true);
    StartCoroutine(FinishSoundAfterDelay());
}

engine::Coroutine FinishLine::FinishSoundAfterDelay() {
    // Real time: the finish slows the game to a standstill within a fifth of a second, and a wait
    // on game time would never end.
    co_await engine::WaitForSecondsRealtime(FINISH_SOUND_DELAY);
    FinishSoundPlay();
}

void FinishLine::FinishSoundPlay() {
    FinishSound->Play();
}

}  // namespace vexmoor
