/*
 * Updates the play statistics of the save record and saves after each change. SetPlayTime picks
 * the counter of a difficulty and passes the new total to that counter's setter, which stores it
 * and then writes the record synchronously.
 */
#include "progress/StatsData.h"

#include "core/Helpers.h"
#include "progress/SaveSystem.h"

namespace vexmoor {

void StatsData::_TotalTimePlayedNoob(float value) {
    // Stored before saving, because SavePlayer writes the process's record as it stands in memory.
    totalTimePlayedNoob = value;
    SaveSystem::SavePlayer();
}

void StatsData::_TotalTimePlayedGood(float value) {
    totalTimePlayedGood = value;
    SaveSystem::SavePlayer();
}

void StatsData::_TotalTimePlayedPro(float value) {
    totalTimePlayedPro = value;
    SaveSystem::SavePlayer();
}

void StatsData::_TotalDeaths(int value) {
    totalDeaths = value;
    SaveSystem::SavePlayer();
}

void StatsData::SetPlayTime(float time, int difficulty) {
    switch (difficulty) {
        case Helpers::EASY_MODE:
            // The setter replaces the value, so it gets the sum: 40 stored and 12 played gives 52.
            _TotalTimePlayedNoob(totalTimePlayedNoob + time);
            break;
        case Helpers::MEDIUM_MODE:
            _TotalTimePlayedGood(totalTimePlayedGood + time);
            break;
        case Helpers::HARD_MODE:
            _TotalTimePlayedPro(totalTimePlayedPro + time);
            break;
        default:
            break;
    }
}

float StatsData::GetTotalPlayTime() const {
    return totalTimePlayedNoob + totalTimePlayedGood + totalTimePlayedPro + totalTimePlayedOthers;
}

}  // namespace vexmoor
