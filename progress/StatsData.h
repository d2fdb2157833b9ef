#pragma once

namespace vexmoor {

// Play statistics of the save record. Times are seconds of play per difficulty.
class StatsData {
public:
    // Each setter stores the field, then saves the whole record.
    [[nodiscard]] float _TotalTimePlayedNoob() const { return totalTimePlayedNoob; }
    void _TotalTimePlayedNoob(float value);
    [[nodiscard]] float _TotalTimePlayedGood() const { return totalTimePlayedGood; }
    void _TotalTimePlayedGood(float value);
    [[nodiscard]] float _TotalTimePlayedPro() const { return totalTimePlayedPro; }
    void _TotalTimePlayedPro(float value);
    [[nodiscard]] float _TotalTimePlayedOthers() const { return totalTimePlayedOthers; }
    [[nodiscard]] int _TotalDeaths() const { return totalDeaths; }
    void _TotalDeaths(int value);

    // Adds `time` seconds to the counter of `difficulty` (1 easy, 2 medium, 3 hard) and saves; any
    // other difficulty changes nothing and saves nothing.
    void SetPlayTime(float time, int difficulty);

    // Seconds played at every difficulty, the "others" counter included.
    [[nodiscard]] float GetTotalPlayTime() const;

    // Stored fields, in stored order.
    float totalTimePlayedNoob = 0.0f;
    float totalTimePlayedGood = 0.0f;
    float totalTimePlayedPro = 0.0f;
    float totalTimePlayedOthers = 0.0f;  // no operation adds to it; it still counts in the total
    int coinsCaptured = 0;               // stored, changed by nothing
    int totalDeaths = 0;                 // lost level runs
    int totalFlips = 0;                  // stored, changed by nothing
};

}  // namespace vexmoor
