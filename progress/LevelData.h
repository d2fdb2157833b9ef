#pragma once

namespace vexmoor {

// The result of one level of a theme, kept in its theme's ThemeProgessData::_LevelData at the
// position of its level number.
class LevelData {
public:
    LevelData() = default;
    LevelData(int LevelNum, int stars, float finishDur);

    // Each setter stores the field, then saves the whole record.
    [[nodiscard]] int _Level() const { return level; }
    void _Level(int value);
    [[nodiscard]] int _Stars() const { return stars; }
    void _Stars(int value);
    [[nodiscard]] float _FinishDuration() const { return finishDuration; }
    void _FinishDuration(float value);

    // Stored fields, in stored order.
    int level = 0;                // level number within its theme, from 0
    float finishDuration = 0.0f;  // best finishing time, seconds; 0: none recorded (a bought level)
    int stars = 0;                // best star count, 0 to 3 (the difficulty it was finished at)
};

}  // namespace vexmoor
