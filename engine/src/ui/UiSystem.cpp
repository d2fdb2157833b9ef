#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "src/ui/UiDrawList.h"
#include "src/ui/UiGeometry.h"
#include "src/ui/UiLayout.h"

namespace engine {

namespace {

// Calls `call` on every enabled component of `object` that implements Handler, through the
// null-reference boundary. The receivers are gathered first: a handler may add components.
template <class Handler, class Call>
void Execute(GameObject& object, const char* callback, Call call) {
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object.Components())
        if (detail::CachedCast<Handler>(component.get()) != nullptr && component->IsActiveAndEnabled())
            receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        auto* handler = detail::CachedCast<Handler>(component);
        World::Call(*component, callback, [&] { call(*handler); });
    }
}

// The nearest object from `from` upwards with an enabled Handler; nullptr when none.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from != nullptr ? &from->GetTransform() : nullptr; t != nullptr; t = t->Parent())
        for (const auto& component : t->Owner().Components())
            if (detail::CachedCast<Handler>(component.get()) != nullptr && component->IsActiveAndEnabled())
                return &t->Owner();
    return nullptr;
}

// Lists the object first and then its ancestors up to the root. Null gives an empty chain, which
// UpdateHover reads as the pointer having left everything.
std::vector<Ref<GameObject>> ChainFrom(GameObject* object) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent())
        chain.emplace_back(&t->Owner());
    return chain;
}

// Callers pass a non-null object; a Ref whose object is gone yields null and would match a null
// argument.
bool Holds(const std::vector<Ref<GameObject>>& chain, const GameObject* object) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& ref) { return ref.Get() == object; });
}

// Visits `object` and then its active descendants in drawing order, each with its layout and the
// clip of the masks above it (see ForEachElement). A visitor that may change the hierarchy has
// each child list copied before the children are visited; a hit test, which only reads, walks the
// lists as they are, and is called directly rather than through a std::function.
template <bool MAY_CHANGE_HIERARCHY, class Visit>
void VisitTree(GameObject& object, const ElementLayout& layout, const std::optional<Rect>& clip, Visit& visit) {
    visit(object, layout, clip);
    std::optional<Rect> childClip = clip;
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->IsActiveAndEnabled()) {
        const Rect bounds = layout.ScreenBounds();
        childClip = clip ? Rect::Intersect(*clip, bounds) : bounds;
    }
    auto visitChildren = [&](const std::vector<Transform*>& children) {
        for (Transform* child : children) {
            GameObject& childObject = child->Owner();
            if (!childObject.ActiveInHierarchy()) continue;
            VisitTree<MAY_CHANGE_HIERARCHY>(childObject, ComputeChildLayout(layout, childObject), childClip, visit);
        }
    };
    if constexpr (MAY_CHANGE_HIERARCHY) {
        const std::vector<Transform*> children = object.GetTransform().Children();
        visitChildren(children);
    } else {
        visitChildren(object.GetTransform().Children());
    }
}

}  // namespace

// A pointer followed from frame to frame.
struct UiSystem::PointerState {
    // Passed to the handlers and kept between frames, so the press position and targets set on the
    // way down are still there for the drag and the release.
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its ancestors, deepest first
    // True from the press until Release; without it a moving pointer only updates the hover.
    bool pressed = false;
    bool ended = false;  // a lifted finger: forgotten at the next update
    bool seen = false;   // read this frame
};

// One pointer's reading in this frame.
struct UiSystem::PointerSample {
    int id = 0;
    Vector2 position;
    Vector2 delta;
    // False for the mouse alone. It decides whether a release also ends the pointer or leaves it
    // hovering.
    bool finger = true;
    bool pressed = false;   // went down this frame
    bool released = false;  // came up (or was taken away) this frame
    // Set together with `released`; the press then ends without a click.
    bool canceled = false;
};

UiSystem::UiSystem() : drawList_(std::make_unique<UiDrawList>()) {}
UiSystem::~UiSystem() = default;

// Null only when no engine is current; otherwise the system is created on first use.
UiSystem* UiSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? &engine->GetOrCreateSubsystem<UiSystem>() : nullptr;
}

// --- registries

void UiSystem::AddCanvas(Canvas& canvas) {
    // Registering twice changes nothing. A second entry would make the traversal draw and hit test
    // the whole canvas twice.
    for (const Ref<Canvas>& known : canvases_)
        if (known.Get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& known) { return known.Get() == &canvas; });
}

void UiSystem::AddSelectable(Selectable& selectable) {
    for (const Ref<Selectable>& known : selectables_)
        if (known.Get() == &selectable) return;
    selectables_.emplace_back(&selectable);
}

void UiSystem::RemoveSelectable(Selectable& selectable) {
    std::erase_if(selectables_, [&](const Ref<Selectable>& known) { return known.Get() == &selectable; });
}

// Nested canvases are left out because the traversal reaches them as children of their root;
// listing them here would visit them twice.
std::vector<Canvas*> UiSystem::RootCanvases() {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_)
        if (Canvas* canvas = ref.Get(); canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            roots.push_back(canvas);
    // The sort is stable, so canvases of equal order keep their registration order and the later
    // one lies on top. Orders A=1, B=0, C=0 come out as B, C, A.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Drops entries whose object is gone without having been removed. This runs once per Update, so
// code that walks these lists in between still has to check for null.
void UiSystem::Prune() {
    std::erase_if(canvases_, [](const Ref<Canvas>& ref) { return ref.Get() == nullptr; });
    std::erase_if(selectables_, [](const Ref<Selectable>& ref) { return ref.Get() == nullptr; });
}

// --- traversal and hit testing

void UiSystem::ForEachElement(
    const std::function<void(GameObject&, const ElementLayout&, const std::optional<Rect>&)>& visit) {
    for (Canvas* canvas : RootCanvases()) VisitTree<true>(canvas->Owner(), canvas->RootLayout(), std::nullopt, visit);
}

bool UiSystem::PassesFilters(GameObject& object, Vector2 screenPoint) {
    for (Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        GameObject& owner = t->Owner();
        std::vector<Ref<Component>> filters;
        for (const auto& component : owner.Components())
            if (detail::CachedCast<RaycastFilter>(component.get()) != nullptr && component->IsActiveAndEnabled())
                filters.emplace_back(component.get());
        for (const Ref<Component>& ref : filters) {
            Component* component = ref.Get();
            if (component == nullptr) continue;
            bool valid = true;  // a filter that fails with a null reference does not block
            World::Call(*component, "IsRaycastLocationValid", [&] {
                valid = detail::CachedCast<RaycastFilter>(component)->IsRaycastLocationValid(screenPoint);
            });
            if (!valid) return false;
        }
        if (const Canvas* canvas = owner.GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) break;
    }
    return true;
}

std::vector<GameObject*> UiSystem::HitCandidates(Vector2 screenPoint) {
    std::vector<GameObject*> candidates;  // in drawing order
    auto test = [&](GameObject& object, const ElementLayout& layout, const std::optional<Rect>& clip) {
        if (clip && !clip->Contains(screenPoint)) return;
        for (const auto& component : object.Components()) {
            const Graphic* graphic = detail::CachedCast<Graphic>(component.get());
            if (graphic != nullptr && graphic->raycastTarget && graphic->IsActiveAndEnabled() &&
                graphic->HitTest(screenPoint, layout)) {
                candidates.push_back(&object);
                return;
            }
        }
    };
    for (Canvas* canvas : RootCanvases()) VisitTree<false>(canvas->Owner(), canvas->RootLayout(), std::nullopt, test);
    return candidates;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 screenPoint) {
    const std::vector<GameObject*> candidates = HitCandidates(screenPoint);
    std::vector<GameObject*> hits;
    for (std::size_t i = candidates.size(); i-- > 0;)
        if (PassesFilters(*candidates[i], screenPoint)) hits.push_back(candidates[i]);
    return hits;
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) {
    // Top-most first; the filters below the first taker are not asked.
    const std::vector<GameObject*> candidates = HitCandidates(screenPoint);
    for (std::size_t i = candidates.size(); i-- > 0;)
        if (PassesFilters(*candidates[i], screenPoint)) return candidates[i];
    return nullptr;
}

// True when any touch or the mouse is over an element that takes raycasts. The mouse counts only
// once it has been seen; otherwise its initial zero position could report a hit on a device
// without one.
bool UiSystem::IsPointerOverUi() {
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Raycast(Input::GetTouch(i).position) != nullptr) return true;
    return mouseSeen_ && Raycast(Input::MousePosition()) != nullptr;
}

bool UiSystem::IsPointerOverUi(int pointerId) {
    if (pointerId == PointerEventData::MOUSE_POINTER_ID)
        return mouseSeen_ && Raycast(Input::MousePosition()) != nullptr;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // The touch carrying this finger id decides alone; an id that matches no current touch
        // gives false.
        if (touch.fingerId == pointerId) return Raycast(touch.position) != nullptr;
    }
    return false;
}

// The result points into the pointer's own state and lasts until Update erases that entry. A
// lifted finger therefore stays readable until the next Update.
const PointerEventData* UiSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() ? &it->second->data : nullptr;
}

// --- pointer events

bool UiSystem::MouseStandsInFor(const Touch& touch) const {
    const InputSystem* input = InputSystem::Current();
    if (input == nullptr || !input->MouseAsTouch()) return false;
    return touch.fingerId == 0 && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) &&
           touch.position == Input::MousePosition();
}

// The order matters: pointers come before text, so a press that moves the focus decides which
// field gets this frame's typing, and selectables refresh last, after the callbacks that may have
// changed them.
void UiSystem::Update() {
    Prune();
    // Erased before sampling, so a finger id that is used again starts with fresh state.
    std::erase_if(pointers_, [](const auto& entry) { return entry.second->ended; });
    for (auto& [id, state] : pointers_) state->seen = false;

    std::vector<PointerSample> samples;
    // At most one touch per frame is dropped in favour of the mouse; further matches are handled
    // as real fingers.
    bool mouseTouchSkipped = false;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (!mouseTouchSkipped && MouseStandsInFor(touch)) {  // the mouse pointer below covers it
            mouseTouchSkipped = true;
            continue;
        }
        PointerSample sample;
        sample.id = touch.fingerId;
        sample.position = touch.position;
        sample.delta = touch.deltaPosition;
        sample.pressed = touch.phase == TouchPhase::Began;
        sample.released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        sample.canceled = touch.phase == TouchPhase::Canceled;
        samples.push_back(sample);
    }
    const Vector2 mouse = Input::MousePosition();
    // A mouse at zero with no button activity is treated as absent. Once seen it stays seen, even
    // if it returns to zero.
    if (!mouseSeen_ && (mouse != Vector2::Zero() || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)))
        mouseSeen_ = true;
    if (mouseSeen_) {
        PointerSample sample;
        sample.id = PointerEventData::MOUSE_POINTER_ID;
        sample.finger = false;
        sample.position = mouse;
        // Read before this frame's samples are processed, so it still holds the last position: 120
        // then 125 gives a delta of 5. On the first sample there is no earlier position and the
        // delta is zero.
        const PointerEventData* before = Pointer(sample.id);
        sample.delta = before != nullptr ? mouse - before->position : Vector2::Zero();
        sample.pressed = Input::GetMouseButtonDown(0);
        sample.released = Input::GetMouseButtonUp(0);
        samples.push_back(sample);
    }

    for (const PointerSample& sample : samples) {
        // The first sample of an id creates its state; the unique_ptr keeps that state at a fixed
        // address while the map grows.
        std::unique_ptr<PointerState>& slot = pointers_[sample.id];
        if (!slot) {
            slot = std::make_unique<PointerState>();
            slot->data.pointerId = sample.id;
        }
        slot->seen = true;
        ProcessPointer(*slot, sample);
    }
    // A finger that vanished without being lifted (the system took it) ends without a click.
    for (auto& [id, state] : pointers_) {
        if (state->seen || state->ended || id == PointerEventData::MOUSE_POINTER_ID) continue;
        // The null hit and the refused click still send pointer up and end drag, so a handler that
        // saw the start of a press also sees its end.
        Release(*state, nullptr, false);
        UpdateHover(*state, nullptr);
        state->ended = true;
    }

    HandleTextEntry();
    RefreshSelectables();
}

// Handles one sample along one of three paths: press, release, or a plain move that may start or
// continue a drag. The hit test runs first and its result serves the whole path.
void UiSystem::ProcessPointer(PointerState& state, const PointerSample& sample) {
    PointerEventData& data = state.data;
    data.position = sample.position;
    data.delta = sample.delta;
    data.button = 0;
    GameObject* hit = Raycast(sample.position);

    if (sample.pressed) {
        // A landing finger has not travelled yet, so handlers see no movement with the press.
        data.delta = Vector2::Zero();
        data.pressPosition = sample.position;
        data.eligibleForClick = true;
        data.dragging = false;
        UpdateHover(state, hit);  // a finger comes onto the interface as it lands
        GameObject* press = FindHandler<PointerDownHandler>(hit);
        // An object that handles only clicks has no down handler, but it must still be remembered
        // as the press target or Release could not match it for a click.
        if (press == nullptr) press = FindHandler<PointerClickHandler>(hit);
        // A press anywhere but on the focused field ends its edit, before the press is handled.
        if (const InputField* field = focused_.Get(); field != nullptr && press != &field->Owner()) SetFocus(nullptr);
        if (GameObject* down = FindHandler<PointerDownHandler>(hit))
            Execute<PointerDownHandler>(*down, "OnPointerDown",
                                        [&](PointerDownHandler& handler) { handler.OnPointerDown(data); });
        data.pointerPress = press;
        data.rawPointerPress = hit;
        // Looked up separately from the press target, so the two may differ, as with a button
        // inside a list that drags.
        data.pointerDrag = FindHandler<DragHandler>(hit);
        state.pressed = true;
        return;
    }

    if (sample.released) {
        // Comes before the hover update, so the up and click handlers run while the object still
        // counts as hovered.
        Release(state, hit, !sample.canceled);
        if (sample.finger) {
            UpdateHover(state, nullptr);  // a lifted finger leaves whatever it was on
            state.ended = true;
        } else {
            // The mouse remains on screen after its button comes up, so it keeps hovering over
            // whatever is beneath it.
            UpdateHover(state, hit);
        }
        return;
    }

    UpdateHover(state, hit);
    if (!state.pressed) return;
    GameObject* drag = data.pointerDrag.Get();
    // Measured from the press position rather than from the last frame, so a slow movement adds up
    // to a drag, while a little jitter below the threshold leaves the press alone.
    if (drag != nullptr && !data.dragging && Vector2::Distance(sample.position, data.pressPosition) >= DRAG_THRESHOLD) {
        Execute<BeginDragHandler>(*drag, "OnBeginDrag", [&](BeginDragHandler& handler) { handler.OnBeginDrag(data); });
        // Set after OnBeginDrag, which therefore still sees `dragging` as false.
        data.dragging = true;
        // A drag taken by another object (a scrolling list under a button) ends the press there.
        GameObject* press = data.pointerPress.Get();
        // When the same object takes both press and drag, the press goes on, and a release over it
        // still clicks.
        if (press != drag) {
            if (press != nullptr)
                Execute<PointerUpHandler>(*press, "OnPointerUp",
                                          [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
    }
    // Read again because the callbacks above may have destroyed the target. The frame that starts
    // a drag also sends its first OnDrag, unless the delta is zero.
    drag = data.pointerDrag.Get();
    if (data.dragging && drag != nullptr && data.delta != Vector2::Zero())
        Execute<DragHandler>(*drag, "OnDrag", [&](DragHandler& handler) { handler.OnDrag(data); });
}

// Ends a press in a fixed order: pointer up, click, end drag. The fields are cleared only
// afterwards, so these handlers can still read the targets and the drag flag. With no press
// outstanding it sends nothing.
void UiSystem::Release(PointerState& state, GameObject* hit, bool allowClick) {
    PointerEventData& data = state.data;
    GameObject* press = data.pointerPress.Get();
    if (press != nullptr)
        Execute<PointerUpHandler>(*press, "OnPointerUp", [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
    // OnPointerUp may have destroyed the object, so the Ref is read again before the click.
    press = data.pointerPress.Get();
    // The click handler found under the pointer now must be the object that was pressed. Pressing
    // a button and sliding off before release gives it an up but no click.
    if (allowClick && press != nullptr && data.eligibleForClick && FindHandler<PointerClickHandler>(hit) == press)
        Execute<PointerClickHandler>(*press, "OnPointerClick",
                                     [&](PointerClickHandler& handler) { handler.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging)
        Execute<EndDragHandler>(*drag, "OnEndDrag", [&](EndDragHandler& handler) { handler.OnEndDrag(data); });
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    data.dragging = false;
    data.eligibleForClick = false;
    state.pressed = false;
}

// Compares the old and new ancestor chains and notifies only the difference. Moving from a button
// to a label in the same panel sends an exit to the button and an enter to the label; the panel,
// present in both chains, hears nothing.
void UiSystem::UpdateHover(PointerState& state, GameObject* hit) {
    PointerEventData& data = state.data;
    std::vector<Ref<GameObject>> chain = ChainFrom(hit);
    const std::vector<Ref<GameObject>> before = std::move(state.hovered);
    for (const Ref<GameObject>& ref : before)
        if (GameObject* object = ref.Get(); object != nullptr && !Holds(chain, object))
            Execute<PointerExitHandler>(*object, "OnPointerExit",
                                        [&](PointerExitHandler& handler) { handler.OnPointerExit(data); });
    // Changed between the two loops: exit handlers still see the object being left, enter handlers
    // the new one.
    data.pointerEnter = hit;
    state.hovered = chain;
    for (const Ref<GameObject>& ref : chain)
        if (GameObject* object = ref.Get(); object != nullptr && !Holds(before, object))
            Execute<PointerEnterHandler>(*object, "OnPointerEnter",
                                         [&](PointerEnterHandler& handler) { handler.OnPointerEnter(data); });
}

// --- text entry

void UiSystem::PushText(std::string_view utf8) {
    // Several calls between two updates join into one string, delivered in the order of arrival.
    pendingText_.append(utf8);
}

InputField* UiSystem::FocusedInputField() const {
    return focused_.Get();
}

void UiSystem::SetFocus(InputField* field) {
    InputField* previous = focused_.Get();
    // Focusing the field that already has focus does not end its edit.
    if (previous == field) return;
    // The focus moves before EndEdit runs, so code called from there finds the new focus, and
    // clearing the focus again from there returns at once instead of ending the edit twice.
    focused_.Reset(field);
    if (previous != nullptr) World::Call(*previous, "OnEndEdit", [&] { previous->EndEdit(); });
}

void UiSystem::HandleTextEntry() {
    // Taken even when no field has focus, so text typed beforehand is dropped rather than turning
    // up in the next field focused.
    const std::string typed = std::move(pendingText_);
    // A moved-from string has an unspecified value; clearing it makes sure nothing is delivered
    // twice.
    pendingText_.clear();
    InputField* field = focused_.Get();
    if (field == nullptr) return;
    // A field that stopped being interactable loses its focus, along with the text of this frame.
    if (!field->IsInteractable()) {
        SetFocus(nullptr);
        return;
    }
    if (!typed.empty()) World::Call(*field, "AppendText", [&] { field->AppendText(typed); });
    // AppendText may have moved or cleared the focus, so Backspace goes to whichever field holds
    // it now, after the typed text.
    field = focused_.Get();
    if (field != nullptr && Input::GetKeyDown(KeyCode::Backspace))
        World::Call(*field, "Backspace", [&] { field->Backspace(); });
    if (focused_.Get() != nullptr && Input::GetKeyDown(KeyCode::Return)) SetFocus(nullptr);
}

void UiSystem::RefreshSelectables() {
    // Walks a copy, since a Refresh may register or remove selectables and so change the vector.
    const std::vector<Ref<Selectable>> selectables = selectables_;
    for (const Ref<Selectable>& ref : selectables)
        if (Selectable* selectable = ref.Get(); selectable != nullptr && selectable->IsActiveAndEnabled())
            World::Call(*selectable, "Refresh", [&] { selectable->Refresh(); });
}

// --- drawing

const UiDrawList& UiSystem::DrawList() const {
    // The system itself is never const (the engine owns it); only the cache is refreshed here.
    if (drawListFrame_ != Time::FrameCount()) const_cast<UiSystem*>(this)->BuildDrawList();
    return *drawList_;
}

const UiDrawList& UiSystem::BuildDrawList() {
    // A glyph atlas cleared halfway leaves the texts drawn before it pointing at stale texels;
    // the list is then built again over the fresh atlas.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::uint64_t generation = Font::Default().AtlasGeneration();
        drawList_->Clear();
        UiGeometry geometry(*drawList_);
        ForEachElement([&](GameObject& object, const ElementLayout& layout, const std::optional<Rect>& clip) {
            geometry.SetClip(clip);
            for (Graphic* graphic : object.GetComponents<Graphic>())
                if (graphic->IsActiveAndEnabled())
                    World::Call(*graphic, "Populate", [&] { graphic->Populate(geometry, layout); });
        });
        if (Font::Default().AtlasGeneration() == generation) break;
    }
    drawListFrame_ = Time::FrameCount();
    return *drawList_;
}

// --- sprites

std::shared_ptr<const Texture> UiSystem::Sprite(std::string_view path) {
    // Keyed by the path as passed in, so two spellings of one file are loaded separately.
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    const Engine* engine = Engine::TryCurrent();
    // A relative path is resolved under the assets root, while an absolute one replaces the root,
    // as path joining does. Without an engine the path is used as given.
    const std::filesystem::path file =
        engine != nullptr ? engine->Settings().assetsRoot / std::string(path) : std::filesystem::path(path);
    std::string error;
    std::shared_ptr<Texture> texture = Texture::Load(file, &error);
    if (texture == nullptr) Log::Warning("UI", "sprite \"" + std::string(path) + "\" cannot be loaded: " + error);
    // A failed load is stored as null too, so a missing file is tried and logged once rather than
    // on every request.
    sprites_.emplace(std::string(path), texture);
    return texture;
}

}  // namespace engine
