#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace casino {

class Engine;
class GameObject;

// Drives an engine on a virtual clock the way a player would, for the headless script
// runner and for scene tests: find objects by name, press them through the input system
// (so a disabled or covered button does not react), type, let time pass, and read back
// texts and visibility.
//
// Names resolve as Engine::FindObject does: the first object of that name in the loaded
// scenes, topmost scene first, preferring an active one; "A/B" is a B below an A.
class Driver {
public:
    explicit Driver(Engine& engine, double frameSeconds = 1.0 / 60.0);

    Engine& GetEngine() const { return m_engine; }
    double FrameSeconds() const { return m_frameSeconds; }
    GameObject* Find(std::string_view path) const;

    // Runs frames of the frame length.
    void Frames(int count);
    // Runs as many frames as `seconds` of game time take (at least one unless 0).
    void Wait(double seconds);

    // A press and release at the object's centre, then one frame. False if no object has
    // that name.
    bool Click(std::string_view path);
    // A press and release at a canvas point (origin at the centre, y up), then one frame.
    void ClickAt(Vec2 point);
    // A drag from one canvas point to another over `steps` frames.
    void Drag(Vec2 from, Vec2 to, int steps = 8);
    // A key press, then one frame.
    void PressKey(Key key);
    // Text typed into the focused input field, then one frame.
    void Type(std::string_view text);
    // Replaces the loaded scenes with the named one and runs a frame so it is built.
    // False for a name that is not registered.
    bool LoadScene(std::string_view name);

    // The object's text: its own text, else its input field's value, else the first text
    // below it (a button's caption). nullopt if there is no such object or no text.
    std::optional<std::string> TextOf(std::string_view path) const;
    // Active in the hierarchy; false for a name no loaded scene holds.
    bool IsActive(std::string_view path) const;
    // Whether a press handler on the object takes presses; nullopt for no such object.
    std::optional<bool> IsInteractable(std::string_view path) const;

    bool Screenshot(const std::string& path);
    // The canvas pixel at (x, y) from the top left, as 0xAARRGGBB, of a frame drawn now.
    std::uint32_t PixelAt(int x, int y);
    // The loaded scenes' object trees as JSON: name, path, active, interactable, text and
    // position of every object.
    std::string DumpJson() const;
    bool Dump(const std::string& path) const;

private:
    Engine& m_engine;
    double m_frameSeconds;
};

} // namespace casino
