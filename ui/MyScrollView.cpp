#include "ui/MyScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"

namespace vexmoor {

VEX_REGISTER(MyScrollView) {
    type.Field("VerticalPadding", &MyScrollView::VerticalPadding)
        .Field("HorizonalPadding", &MyScrollView::HorizonalPadding)
        .Field("cellSize", &MyScrollView::cellSize)
        .Field("coloumns", &MyScrollView::coloumns)
        .Field("Content", &MyScrollView::Content);
}

void MyScrollView::Start() {
    contentRect = Content;
    LayOut();
}

void MyScrollView::LayOut() {
    const engine::Ref<engine::RectTransform> window = GetComponent<engine::RectTransform>();
    const float width = window->GetRect().width;
    const engine::Transform& content = contentRect->GetTransform();
    const int cells = content.ChildCount();

    const float rows = std::ceil(static_cast<float>(cells) / coloumns);
    _BottomHeight = cellSize.y * rows + VerticalPadding * (rows + 1.0f) - contentRect->GetRect().height;

    // The row is centred on the columns' pitch, so the last column's gap sits at the right edge.
    const float startX = (width - coloumns * (cellSize.x + HorizonalPadding)) * 0.5f;
    float x = startX;
    float y = -VerticalPadding;
    for (int i = 0; i < cells; ++i) {
        if (i > 0) {
            if (std::fmod(static_cast<float>(i), coloumns) == 0.0f) {
                y -= cellSize.y + VerticalPadding;
                x = startX;
            } else {
                x += cellSize.x + HorizonalPadding;
            }
        }
        const engine::Ref<engine::RectTransform> cell =
            content.GetChild(i)->Owner().GetComponent<engine::RectTransform>();
        const engine::Vector2 place{x, y};
        if (cell->anchoredPosition == place && cell->pivot == engine::Vector2{0.0f, 1.0f} && cell->Size() == cellSize)
            continue;  // in place already: a cell is only moved when it is new or was moved away
        cell->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, cellSize.x);
        cell->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, cellSize.y);
        cell->pivot = {0.0f, 1.0f};
        cell->anchoredPosition = place;
    }
}

void MyScrollView::Update() {
    // Lists are rebuilt while the scroller lives (a level grid on every visit, a shop list filled
    // after its first frame): new cells take their places before they are drawn.
    LayOut();
    const float offset = contentRect->anchoredPosition.y;
    if (isPointerDown) {
        // The recorded event is only valid during the handler; the system keeps the finger's
        // live state under its id.
        if (const engine::UiSystem* ui = engine::UiSystem::Current())
            if (const engine::PointerEventData* live = ui->Pointer(_PointerData.pointerId)) _PointerData = *live;
        speed = _PointerData.delta.y;
        // Pulled past the top, an upward push meets resistance.
        if (offset < 0.0f && speed > 0.0f) speed = std::max(speed - OVERSCROLL_DRAG, 0.0f);
        MoveContent(offset, offset + speed);
        return;
    }
    const float ease = std::min(1.0f, RETURN_RATE * engine::Time::DeltaTime());
    float target;
    if (offset <= 0.0f)
        target = offset + (0.0f - offset) * ease;
    else if (offset >= _BottomHeight)
        target = offset + (_BottomHeight - offset) * ease;
    else
        target = offset + speed;
    MoveContent(offset, target);
    speed *= GLIDE_DECAY;
}

void MyScrollView::MoveContent(float from, float target) {
    const engine::Ref<engine::RectTransform> content = contentRect;
    // The lambda holds its own copy of the reference, since the tween calls it after this method
    // has returned.
    engine::Tween::Value(content->Owner(), from, target, engine::Time::DeltaTime(), [content](float value) {
        content->anchoredPosition.y = value;
    }).SetEase(engine::Ease::Linear);
}

void MyScrollView::OnPointerDown(const engine::PointerEventData& eventData) {
    _PointerData = eventData;
    isPointerDown = true;
}

void MyScrollView::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    isPointerDown = false;
}

}  // namespace vexmoor
