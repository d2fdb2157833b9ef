/*
 * Stores one level result; the constructor fills it without saving, while each setter writes the
 * save file, so changing two fields costs two writes.
 */
#include "progress/LevelData.h"

#include "progress/SaveSystem.h"

namespace vexmoor {

LevelData::LevelData(int LevelNum, int stars, float finishDur)
    : level(LevelNum), finishDuration(finishDur), stars(stars) {}

void LevelData::_Level(int value) {
    level = value;
    SaveSystem::SavePlayer();
}

void LevelData::_Stars(int value) {
    stars = value;
    SaveSystem::SavePlayer();
}

void LevelData::_FinishDuration(float value) {
    finishDuration = value;
    SaveSystem::SavePlayer();
}

}  // namespace vexmoor
