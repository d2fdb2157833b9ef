#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace vexmoor {

// A vertical grid scroller. Its own rectangle is the visible window; the children of Content are
// the cells, laid out on the first frame in rows of `coloumns` centred across the window, and kept there
// every frame (a list rebuilt on every visit, items added after the first frame). A finger
// drags the content up and down; released, it glides on with a velocity that shrinks by 5 % per
// frame, and past either end it eases back to the limit.
//
// The content offset is Content's anchored y: 0 with the first row at the top of the window,
// _BottomHeight with the last row at the bottom; larger values scroll further down the list.
class MyScrollView : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    static constexpr float GLIDE_DECAY = 0.95f;     // speed kept per frame after release
    static constexpr float RETURN_RATE = 10.0f;     // per second: how fast an overscroll eases back
    static constexpr float OVERSCROLL_DRAG = 1.0f;  // pixels per frame taken off a pull past the top

    float VerticalPadding = 0.0f;                // designer-set, pixels: gap between rows and above/below the grid
    float HorizonalPadding = 0.0f;               // designer-set, pixels: gap between columns
    engine::Vector2 cellSize;                    // designer-set, pixels: size of every cell
    float coloumns = 1.0f;                       // designer-set: cells per row
    engine::Ref<engine::RectTransform> Content;  // designer-set: the moving content; its children are the cells

    engine::Ref<engine::RectTransform> contentRect;  // Content's rectangle, from the first frame on
    bool isPointerDown = false;                      // a finger holds the scroller
    float speed = 0.0f;                              // scroll velocity, pixels per frame, upward positive
    float _BottomHeight = 0.0f;                      // offset at which the last row reaches the bottom
    engine::PointerEventData _PointerData;           // the holding finger, refreshed every frame

    void Start() override;
    void Update() override;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

private:
    // Puts every cell of Content that is out of its row and column in place, and measures the
    // scroll range.
    void LayOut();

    // Animates Content's offset to `target` over one frame time.
    void MoveContent(float from, float target);
};

}  // namespace vexmoor
