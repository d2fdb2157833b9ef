#include "levelobjects/ScaleUpDown.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

VEX_REGISTER(ScaleUpDown) {
    type.Field("ScaleFacter", &ScaleUpDown::ScaleFacter)
        .Field("time", &ScaleUpDown::time)
        .Field("_ScalUpDown", &ScaleUpDown::_ScalUpDown)
        .Field("ScaleOnlyUp", &ScaleUpDown::ScaleOnlyUp)
        .Field("ScaleOnlyDown", &ScaleUpDown::ScaleOnlyDown);
}

void ScaleUpDown::OnEnable() {
    GetTransform().SetLocalScale(engine::Vector3::One());
}

void ScaleUpDown::Start() {
    if (ScaleOnlyUp) {
        engine::Tween::Scale(Owner(), ScaleFacter, time).SetEase(engine::Ease::InOutBack);
    } else if (ScaleOnlyDown) {
        engine::Tween::Scale(Owner(), ScaleFacter, time);
    } else if (_ScalUpDown) {
        engine::Tween::Scale(Owner(), ScaleFacter, time).SetLoopPingPong();
    }
}

}  // namespace vexmoor
