#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
struct ElementLayout;
struct UiDrawList;
class GameObject;
class Graphic;
class InputField;
class Selectable;
class Texture;

// The interface of one engine: the canvases, pointer events, text entry and the frame's drawing.
//
// Every frame, after all component Update calls, it reads the touches and the mouse (engine
// Input), hit-tests each pointer against the raycast targets (enabled Graphics with
// raycastTarget on active objects below an enabled root Canvas; canvases in sorting order, then
// drawing order; the top-most first) and sends the pointer events (see PointerHandler.h). Then it
// hands typed text to the focused InputField and lets the controls show their state. Headless
// runs work the same, so interface logic can be tested without a display.
//
// The mouse is its own pointer (MOUSE_POINTER_ID): it hovers once it has been seen (moved or
// pressed), and its left button presses; the finger the input system makes of the left button is
// not counted twice.
//
// Created on first use (a Canvas or a control being enabled, or the renderer asking for the
// drawing); owned by the engine; main thread only.
class UiSystem final : public Subsystem {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;  // pixels a press moves before it becomes a drag

    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The running engine's interface system, created on first use; nullptr without a running engine.
    [[nodiscard]] static UiSystem* Current();

    void Update() override;

    // --- drawing
    // The interface as it stands, in drawing order, built on the first call of each frame (the
    // renderer calls it in its Render hook, after LateUpdate and the destroy flush, so the frame's
    // last changes show). Valid until the next call that rebuilds it.
    // (A cache: building it changes nothing else, hence const.)
    [[nodiscard]] const UiDrawList& DrawList() const;
    // Builds it again now.
    const UiDrawList& BuildDrawList();

    // --- hit testing (the current state, not the last frame's)
    // The objects of the raycast targets under a screen point that take it, top-most first.
    [[nodiscard]] std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    [[nodiscard]] GameObject* Raycast(Vector2 screenPoint);
    // Whether a touch of this frame (one lifted in this frame included), or the mouse once seen,
    // is over a raycast target now.
    [[nodiscard]] bool IsPointerOverUi();
    [[nodiscard]] bool IsPointerOverUi(int pointerId);
    // The pointer followed under that id (a finger's id, or MOUSE_POINTER_ID); nullptr when none.
    // Valid until the next frame's Update.
    [[nodiscard]] const PointerEventData* Pointer(int pointerId) const;

    // --- text entry
    // Text typed on the keyboard (a window backend's text events, or a test); it goes to the
    // focused InputField in this frame's Update, and is dropped when none is focused.
    void PushText(std::string_view utf8);
    [[nodiscard]] InputField* FocusedInputField() const;
    // Focuses `field` (nullptr: none); the field focused before then ends its edit (onEndEdit).
    void SetFocus(InputField* field);

    // --- sprites: image files relative to the assets root, each loaded once; nullptr (logged
    // once, "UI") when it cannot be read.
    [[nodiscard]] std::shared_ptr<const Texture> Sprite(std::string_view path);

    // --- registries (components call these when enabled and disabled)
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    // The enabled root canvases in drawing order.
    [[nodiscard]] std::vector<Canvas*> RootCanvases();

    // Visits every active interface element in drawing order with its layout and the clip of the
    // masks above it (nullopt: none).
    void ForEachElement(
        const std::function<void(GameObject&, const ElementLayout&, const std::optional<Rect>&)>& visit);

private:
    struct PointerState;
    struct PointerSample;

    void ProcessPointer(PointerState& state, const PointerSample& sample);
    void Release(PointerState& state, GameObject* hit, bool allowClick);
    void UpdateHover(PointerState& state, GameObject* hit);
    void HandleTextEntry();
    void RefreshSelectables();
    void Prune();
    [[nodiscard]] bool MouseStandsInFor(const Touch& touch) const;
    // Objects with a raycast target under the point, in drawing order (filters not asked yet).
    [[nodiscard]] std::vector<GameObject*> HitCandidates(Vector2 screenPoint);
    [[nodiscard]] bool PassesFilters(GameObject& object, Vector2 screenPoint);

    std::vector<Ref<Canvas>> canvases_;  // enabled canvases, in the order they were enabled
    std::vector<Ref<Selectable>> selectables_;
    std::map<int, std::unique_ptr<PointerState>> pointers_;
    bool mouseSeen_ = false;
    Ref<InputField> focused_;
    std::string pendingText_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> sprites_;
    std::unique_ptr<UiDrawList> drawList_;  // never null
    int drawListFrame_ = -1;
};

}  // namespace engine
