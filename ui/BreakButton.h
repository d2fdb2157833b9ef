#pragma once

#include "core/BoolVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace vexmoor {

// The HUD brake button: the shared brake flag is set while a finger holds it.
class BreakButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    engine::Ref<BoolVariable> isBreakPresed;  // designer-set; the barrel and the rider read it
};

}  // namespace vexmoor
