/*
 * Queues pointer, key and text events and, when ProcessQueue runs, turns them in order of arrival
 * into calls on handlers found in the scene tree or on the focused handler. A press record per
 * pointer carries state from Down through Move to Up, where it ends as a click, a drag or nothing.
 * Handlers are remembered as plain pointers beside a handle to the object that holds them, and the
 * handle is resolved first, so a destroyed holder gets no call. EndFrame clears the pressed keys
 * and has to come after the code that reads them.
 */
#include "platform/engine/input.h"

#include <array>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace casino {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 13> kNamedKeys{{
    {Key::Escape, "escape"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::Backspace, "backspace"},
    {Key::Tab, "tab"},
    {Key::Delete, "delete"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Home, "home"},
    {Key::End, "end"},
    {Key::Unknown, "unknown"},
}};

// KeyName returns views into these literals and the table above, so its results stay valid for the
// whole run.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

// The topmost blocking object under the point in the subtree, in drawing order.
void HitVisit(GameObject& object, const Affine& parent, Vec2 point, GameObject*& topmost) {
    // Skips the subtree as well, and with it destroyed objects, whose active flag is cleared.
    if (!object.IsActive()) {
        return;
    }
    // Passing the transform down costs one multiplication per object, where WorldTransform would
    // climb to the root each time.
    const Affine world = parent * object.LocalTransform();
    bool inside = false;
    bool computed = false;
    // The inverse is worked out at most once per object, and not at all for one that neither
    // blocks nor clips.
    const auto contains = [&] {
        if (!computed) {
            computed = true;
            inside = std::fabs(world.Determinant()) > 1e-12F && Rect{{}, object.Size()}.Contains(world.Inverse().Apply(point));
        }
        return inside;
    };
    if (object.Blocking() == InputBlocking::Block && contains()) {
        // Later visits overwrite earlier ones: children come after their parent and later siblings
        // after earlier ones, so the last hit is the one on top.
        topmost = &object;
    }
    // Outside a clipping rectangle the descendants cannot be hit, even where their own rectangles
    // reach beyond it.
    if (object.Clip() == Clipping::ClipChildren && !contains()) {
        return;
    }
    // Sorted before the walk so that hits follow the drawing order even if a depth has changed
    // since the last sort.
    object.SortChildrenByDepth();
    for (GameObject* child : object.Children()) {
        HitVisit(*child, world, point, topmost);
    }
}

// Climbs from the hit object to the nearest enabled handler that `accept` takes, so a press on a
// label inside a button reaches the button. `holder` is written only when a handler is found.
template <typename Predicate>
PointerHandler* FindHandlerUp(GameObject* from, GameObject** holder, Predicate accept) {
    for (GameObject* object = from; object != nullptr; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (!component->IsEnabled()) {
                continue;
            }
            if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler != nullptr && accept(*handler)) {
                if (holder != nullptr) {
                    *holder = object;
                }
                return handler;
            }
        }
    }
    return nullptr;
}

} // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [key, keyName] : kNamedKeys) {
        // Unknown is in the table for KeyName's sake; the name "unknown" gives no key here.
        if (key != Key::Unknown && keyName == name) {
            return key;
        }
    }
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            // Relies on the letters following one another in Key: 'c' is Key::A + 2. Both cases
            // give the same key, and KeyName returns the lower-case letter.
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
        }
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const auto& [named, keyName] : kNamedKeys) {
        if (named == key) {
            return keyName;
        }
    }
    const int value = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) {
        return kLetters.substr(static_cast<std::size_t>(value - static_cast<int>(Key::A)), 1);
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return kDigits.substr(static_cast<std::size_t>(value - static_cast<int>(Key::Digit0)), 1);
    }
    return "unknown";
}

Input::Input(Engine& engine) : m_engine(engine) {
    // Swapping and clearing keep the capacity of both queues, so a frame with up to 64 events need
    // not grow them.
    m_queue.reserve(64);
    m_processing.reserve(64);
    m_presses.reserve(8);
}

void Input::QueuePointerDown(Vec2 point, int pointer) { m_queue.push_back({Event::Kind::Down, point, pointer, 0.0F, Key::Unknown, {}}); }
void Input::QueuePointerMove(Vec2 point, int pointer) { m_queue.push_back({Event::Kind::Move, point, pointer, 0.0F, Key::Unknown, {}}); }
void Input::QueuePointerUp(Vec2 point, int pointer) { m_queue.push_back({Event::Kind::Up, point, pointer, 0.0F, Key::Unknown, {}}); }
void Input::QueueScroll(Vec2 point, float amount) { m_queue.push_back({Event::Kind::Scroll, point, 0, amount, Key::Unknown, {}}); }
void Input::QueueKey(Key key) { m_queue.push_back({Event::Kind::Key, {}, 0, 0.0F, key, {}}); }
void Input::QueueText(std::string_view text) { m_queue.push_back({Event::Kind::Text, {}, 0, 0.0F, Key::Unknown, std::string(text)}); }

void Input::ProcessQueue() {
    if (m_queue.empty()) {
        return;
    }
    // Handlers run during the loop may queue more events. Those land in the other vector, wait for
    // the next call and do not disturb this iteration.
    m_processing.swap(m_queue);
    for (Event& event : m_processing) {
        switch (event.kind) {
        case Event::Kind::Down: Down(event.point, event.pointer); break;
        case Event::Kind::Move: Move(event.point, event.pointer); break;
        case Event::Kind::Up: Up(event.point, event.pointer); break;
        case Event::Kind::Scroll: Scroll(event.point, event.amount); break;
        case Event::Kind::Key: KeyDown(event.key); break;
        case Event::Kind::Text:
            // Text that arrives with nothing focused is dropped.
            if (FocusHandler* focus = Focused()) {
                focus->OnFocusedText(event.text);
            }
            break;
        }
    }
    m_processing.clear();
}

void Input::EndFrame() {
    for (bool& pressed : m_pressed) {
        pressed = false;
    }
}

bool Input::IsPointerDown() const {
    for (const Press& press : m_presses) {
        if (press.down) {
            return true;
        }
    }
    return false;
}

GameObject* Input::HitTest(Vec2 point) const {
    GameObject* topmost = nullptr;
    // `topmost` is carried across the scene roots, so a hit in a later root replaces one in an
    // earlier root.
    m_engine.ForEachSceneRoot([&](GameObject& root) { HitVisit(root, Affine{}, point, topmost); });
    return topmost;
}

PointerHandler* Input::HandlerAt(Vec2 point, GameObject** holder) const {
    GameObject* hit = HitTest(point);
    if (hit == nullptr) {
        return nullptr;
    }
    // The search goes up from the topmost blocking object and not to whatever lies beneath it, so
    // an overlay without a handler yields nullptr even above a button.
    return FindHandlerUp(hit, holder, [](const PointerHandler&) { return true; });
}

Input::Press* Input::FindPress(int pointer) {
    for (Press& press : m_presses) {
        if (press.pointer == pointer) {
            return &press;
        }
    }
    // Up clears `down` but keeps the entry, so each pointer id has one record that is used again.
    // Adding an entry may move the others, so the returned pointer must not be kept.
    m_presses.push_back(Press{});
    m_presses.back().pointer = pointer;
    return &m_presses.back();
}

void Input::Down(Vec2 point, int pointer) {
    m_pointerPosition = point;
    Press& press = *FindPress(pointer);
    // Wipes what the pointer's previous press left, such as its drag handler.
    press = Press{};
    press.pointer = pointer;
    press.down = true;
    press.pressPosition = point;
    press.lastPosition = point;

    GameObject* hit = HitTest(point);
    GameObject* holder = nullptr;
    PointerHandler* handler = hit != nullptr ? FindHandlerUp(hit, &holder, [](const PointerHandler&) { return true; }) : nullptr;

    // A press anywhere but on the focused field ends its edit.
    if (FocusHandler* focus = Focused(); focus != nullptr && dynamic_cast<FocusHandler*>(handler) != focus) {
        ClearFocus();
    }
    if (hit != nullptr) {
        GameObject* dragHolder = nullptr;
        // Looked up apart from the press handler: with a button inside a draggable list the button
        // gets the press, and the list is remembered in case the pointer starts to move.
        if (PointerHandler* drag = FindHandlerUp(hit, &dragHolder, [](const PointerHandler& h) { return h.TakesDrag(); })) {
            press.dragHandler = drag;
            press.dragHolder = dragHolder->Handle();
        }
    }
    // The search also stops at a handler that is not interactable, so a disabled button swallows
    // the press instead of passing it to its parent.
    if (handler != nullptr && handler->IsInteractable()) {
        press.pressHandler = handler;
        press.pressHolder = holder->Handle();
        handler->OnPointerDown(PointerEvent{point, point, {}, pointer, holder});
    }
}

void Input::Move(Vec2 point, int pointer) {
    const Vec2 last = m_pointerPosition;
    m_pointerPosition = point;
    Press* press = nullptr;
    for (Press& candidate : m_presses) {
        if (candidate.pointer == pointer && candidate.down) {
            press = &candidate;
        }
    }
    if (press == nullptr) {
        // Pointers other than 0 have no hover.
        if (pointer == 0) {
            UpdateHover(point);
        }
        return;
    }
    // Measured from this press's own last point, because m_pointerPosition is shared by all
    // pointers.
    const Vec2 delta = point - press->lastPosition;
    press->lastPosition = point;
    static_cast<void>(last);
    GameObject* dragHolder = press->dragHolder.Get();
    // The object being dragged may have been destroyed since the last event; without its handler
    // no drag starts or goes on.
    if (dragHolder == nullptr) {
        press->dragHandler = nullptr;
    }
    // The distance is taken from where the press began, so a slow movement in small steps still
    // adds up to a drag.
    if (!press->dragging && press->dragHandler != nullptr &&
        (point - press->pressPosition).Length() >= kDragThreshold) {
        press->dragging = true;
        // The drag takes over: the pressed handler is released with OnPointerUp and then
        // forgotten, so no click can follow. A handler that takes both press and drag gets no such
        // release.
        if (GameObject* pressHolder = press->pressHolder.Get(); pressHolder != nullptr && press->pressHandler != nullptr &&
                                                                press->pressHandler != press->dragHandler) {
            press->pressHandler->OnPointerUp(PointerEvent{point, press->pressPosition, delta, pointer, pressHolder});
        }
        press->pressHandler = nullptr;
        press->dragHandler->OnBeginDrag(PointerEvent{point, press->pressPosition, delta, pointer, dragHolder});
    }
    // The move that starts the drag comes through here too, so OnBeginDrag is followed at once by
    // OnDrag with the same delta.
    if (press->dragging && press->dragHandler != nullptr) {
        press->dragHandler->OnDrag(PointerEvent{point, press->pressPosition, delta, pointer, dragHolder});
    }
}

void Input::Up(Vec2 point, int pointer) {
    m_pointerPosition = point;
    Press* press = nullptr;
    for (Press& candidate : m_presses) {
        if (candidate.pointer == pointer && candidate.down) {
            press = &candidate;
        }
    }
    if (press == nullptr) {
        return;
    }
    press->down = false;
    // A drag ends without a click, even when its holder is gone.
    if (press->dragging) {
        if (GameObject* dragHolder = press->dragHolder.Get(); dragHolder != nullptr && press->dragHandler != nullptr) {
            press->dragHandler->OnEndDrag(PointerEvent{point, press->pressPosition, {}, pointer, dragHolder});
        }
        return;
    }
    GameObject* pressHolder = press->pressHolder.Get();
    PointerHandler* handler = press->pressHandler;
    if (pressHolder == nullptr || handler == nullptr) {
        return;
    }
    const PointerEvent event{point, press->pressPosition, {}, pointer, pressHolder};
    handler->OnPointerUp(event);
    GameObject* releaseHolder = nullptr;
    // Checked after OnPointerUp, which may have disabled, hidden or destroyed the object.
    // Releasing over a different handler, as after sliding off a button, gives no click.
    if (HandlerAt(point, &releaseHolder) == handler && handler->IsInteractable() && pressHolder->IsActive()) {
        handler->OnPointerClick(event);
    }
}

void Input::Scroll(Vec2 point, float amount) {
    GameObject* hit = HitTest(point);
    if (hit == nullptr) {
        return;
    }
    // The wheel goes to the nearest handler that takes drags, so scrolling over a button inside a
    // list moves the list.
    if (PointerHandler* handler = FindHandlerUp(hit, nullptr, [](const PointerHandler& h) { return h.TakesDrag(); })) {
        handler->OnScroll(amount);
    }
}

void Input::UpdateHover(Vec2 point) {
    GameObject* holder = nullptr;
    PointerHandler* handler = HandlerAt(point, &holder);
    // If the hovered object is gone it counts as no hover, and OnPointerExit is not called on it.
    PointerHandler* previous = m_hoverHolder.Get() != nullptr ? m_hoverHandler : nullptr;
    if (handler == previous) {
        return;
    }
    if (previous != nullptr) {
        previous->OnPointerExit();
    }
    m_hoverHandler = handler;
    m_hoverHolder = holder != nullptr ? holder->Handle() : ObjectHandle{};
    if (handler != nullptr) {
        handler->OnPointerEnter();
    }
}

void Input::KeyDown(Key key) {
    // Recorded before the focus sees the key, so a key that a text field uses still counts as
    // pressed this frame.
    m_pressed[static_cast<int>(key)] = true;
    // Escape is not offered to the focused handler and goes to the engine as the back key.
    if (FocusHandler* focus = Focused(); focus != nullptr && key != Key::Escape && focus->OnFocusedKey(key)) {
        return;
    }
    if (key == Key::Escape) {
        m_engine.NotifyBackKey();
    }
}

void Input::SetFocus(GameObject& holder, FocusHandler& handler) {
    // Focusing the same handler again must not end its edit. For a different one, the old handler
    // hears of its loss before the new one is stored.
    if (Focused() == &handler) {
        return;
    }
    ClearFocus();
    m_focus = &handler;
    m_focusHolder = holder.Handle();
}

void Input::ClearFocus() {
    FocusHandler* focus = Focused();
    // Cleared before the callback, so inside OnFocusLost nothing is focused any more and a further
    // ClearFocus does nothing.
    m_focus = nullptr;
    m_focusHolder = {};
    if (focus != nullptr) {
        focus->OnFocusLost();
    }
}

// A destroyed holder counts as no focus, so the stale pointer is not handed out.
FocusHandler* Input::Focused() const { return m_focusHolder.Get() != nullptr ? m_focus : nullptr; }

} // namespace casino
