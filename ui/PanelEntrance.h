#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace vexmoor {

// Brings its interface object in a moment after it is shown: nothing for `delay` seconds, then a
// pop up to its own scale over `popSeconds`. Real time throughout, as the world behind may have
// stopped: the level-complete panel waits so that the finish itself (the barrel's skid, the
// confetti, the finish sound) is seen before the results cover it.
class PanelEntrance : public engine::Component {
public:
    PanelEntrance() = default;
    // A copy enters afresh when it is shown.
    PanelEntrance(const PanelEntrance& other);

    void Awake() override;
    void OnEnable() override;

    // The object stands at its own scale, ready to be touched.
    [[nodiscard]] bool HasEntered();

    // --- designer-set
    float delay = 0.8f;       // seconds of real time with nothing shown
    float popSeconds = 0.3f;  // seconds of real time to grow to its own scale

private:
    engine::Vector3 shownScale_ = engine::Vector3::One();
};

}  // namespace vexmoor
