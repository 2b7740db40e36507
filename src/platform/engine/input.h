#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace casino {

class Engine;
class GameObject;

enum class Key {
    Unknown, Escape, Enter, Space, Backspace, Tab, Delete, Left, Right, Up, Down, Home, End,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Digit9) + 1;

// "escape", "enter", "space", "backspace", "tab", "delete", "left", ..., "a".."z", "0".."9".
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct PointerEvent {
    Vec2 position;      // canvas point now
    Vec2 pressPosition; // canvas point of the press
    Vec2 delta;         // movement since the last event of this pointer
    int pointer = 0;    // 0 for the mouse, 1 + finger index for touches
    GameObject* target = nullptr; // the object whose handler receives the event
};

// The pointer side of a component: the topmost blocking object under a press delivers
// the press to the first handler on it or its parents. A handler that is not
// interactable still receives nothing and still swallows the press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool IsInteractable() const { return true; }
    virtual void OnPointerDown(const PointerEvent& event) { static_cast<void>(event); }
    virtual void OnPointerUp(const PointerEvent& event) { static_cast<void>(event); }
    // A press and release on the same handler, without a drag in between.
    virtual void OnPointerClick(const PointerEvent& event) { static_cast<void>(event); }
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    // A handler that takes drags (a scroll list, a paged list) receives them from presses
    // that began on it or on anything inside it, once the pointer has moved past the drag
    // threshold; the inner handler's press is then abandoned without a click.
    virtual bool TakesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent& event) { static_cast<void>(event); }
    virtual void OnDrag(const PointerEvent& event) { static_cast<void>(event); }
    virtual void OnEndDrag(const PointerEvent& event) { static_cast<void>(event); }
    virtual void OnScroll(float amount) { static_cast<void>(amount); }
};

// The receiver of keys and typed text while it has the keyboard focus (an input field).
class FocusHandler {
public:
    virtual ~FocusHandler() = default;
    // True if the key was used.
    virtual bool OnFocusedKey(Key key) = 0;
    virtual void OnFocusedText(std::string_view text) = 0;
    virtual void OnFocusLost() = 0;
};

// Pointer, touch and keyboard input. Window events and the script driver queue events;
// the frame loop delivers them at the start of a frame, in order.
class Input {
public:
    explicit Input(Engine& engine);

    // Canvas points: origin at the centre, y up.
    void QueuePointerDown(Vec2 point, int pointer = 0);
    void QueuePointerMove(Vec2 point, int pointer = 0);
    void QueuePointerUp(Vec2 point, int pointer = 0);
    void QueueScroll(Vec2 point, float amount);
    void QueueKey(Key key);
    void QueueText(std::string_view text);

    void ProcessQueue();
    // Forgets this frame's key presses; the engine calls it at the end of a frame.
    void EndFrame();

    // The key was pressed in this frame.
    bool WasPressed(Key key) const { return m_pressed[static_cast<int>(key)]; }
    Vec2 PointerPosition() const { return m_pointerPosition; }
    bool IsPointerDown() const;

    // The topmost active blocking object whose rectangle holds the point (clipped by its
    // clipping ancestors), or nullptr.
    GameObject* HitTest(Vec2 point) const;
    // The handler that a press at the point goes to, and the object that holds it.
    PointerHandler* HandlerAt(Vec2 point, GameObject** holder) const;

    void SetFocus(GameObject& holder, FocusHandler& handler);
    void ClearFocus();
    FocusHandler* Focused() const;
    bool HasFocus(const FocusHandler& handler) const { return Focused() == &handler; }

    // Presses move less than this (in canvas units) before a drag starts.
    static constexpr float kDragThreshold = 12.0F;

private:
    struct Event {
        enum class Kind { Down, Move, Up, Scroll, Key, Text } kind = Kind::Down;
        Vec2 point;
        int pointer = 0;
        float amount = 0.0F;
        Key key = Key::Unknown;
        std::string text;
    };
    struct Press {
        bool down = false;
        int pointer = 0;
        Vec2 pressPosition;
        Vec2 lastPosition;
        ObjectHandle pressHolder;
        PointerHandler* pressHandler = nullptr;
        ObjectHandle dragHolder;
        PointerHandler* dragHandler = nullptr;
        bool dragging = false;
    };
    void Down(Vec2 point, int pointer);
    void Move(Vec2 point, int pointer);
    void Up(Vec2 point, int pointer);
    void Scroll(Vec2 point, float amount);
    void KeyDown(Key key);
    Press* FindPress(int pointer);
    void UpdateHover(Vec2 point);

    Engine& m_engine;
    std::vector<Event> m_queue;
    std::vector<Event> m_processing;
    std::vector<Press> m_presses;
    bool m_pressed[kKeyCount] = {};
    Vec2 m_pointerPosition;
    ObjectHandle m_hoverHolder;
    PointerHandler* m_hoverHandler = nullptr;
    ObjectHandle m_focusHolder;
    FocusHandler* m_focus = nullptr;
};

} // namespace casino
