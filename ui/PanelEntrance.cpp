#include "ui/PanelEntrance.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

VEX_REGISTER(PanelEntrance) {
    type.Field("delay", &PanelEntrance::delay).Field("popSeconds", &PanelEntrance::popSeconds);
}

PanelEntrance::PanelEntrance(const PanelEntrance& other)
    : Component(other), delay(other.delay), popSeconds(other.popSeconds) {}

void PanelEntrance::Awake() {
    shownScale_ = GetTransform().LocalScale();
}

void PanelEntrance::OnEnable() {
    engine::GameObject& panel = Owner();
    engine::Tween::Cancel(panel);
    GetTransform().SetLocalScale(engine::Vector3::Zero());
    engine::Tween::Scale(panel, shownScale_, popSeconds)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetIgnoreTimeScale();
}

bool PanelEntrance::HasEntered() {
    return GetTransform().LocalScale() == shownScale_ && !engine::Tween::IsTweening(Owner());
}

}  // namespace vexmoor
