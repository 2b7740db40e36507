/*
 * Steers an engine from code as a player would: input is queued on the engine's Input and a
 * virtual frame is then stepped, because the queue is processed inside Engine::Step. Waiting is
 * turned into whole frames too, so no real time is slept. The reading methods look the object up
 * by path on each call and keep no pointer to it, so an object destroyed between calls does no
 * harm. The engine is borrowed, must outlive the driver and needs a virtual clock.
 */
#include "platform/engine/driver.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input_field.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/log.h"

namespace casino {

namespace {

// The first component that is a PointerHandler decides; later ones are not asked. nullopt means
// that there is no handler at all, which the callers here turn into false.
std::optional<bool> InteractableOf(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (const auto* handler = dynamic_cast<const PointerHandler*>(component.get())) {
            return component->IsEnabled() && handler->IsInteractable();
        }
    }
    return std::nullopt;
}

// An input field is asked before the children, so it yields its value and not the string of a Text
// below it.
std::optional<std::string> TextOfObject(const GameObject& object) {
    if (const auto* text = object.GetComponent<Text>()) {
        return text->String();
    }
    if (const auto* field = object.GetComponent<InputField>()) {
        return field->Value();
    }
    if (const auto* text = object.GetComponentInChildren<Text>()) {
        return text->String();
    }
    return std::nullopt;
}

// Unlike TextOfObject, this records only the object's own text: a button's caption appears in its
// child's node, and null sets "no text" apart from an empty one.
nlohmann::json DumpObject(const GameObject& object) {
    nlohmann::json node;
    node["name"] = object.Name();
    node["path"] = object.Path();
    node["active"] = object.IsActive();
    node["interactable"] = InteractableOf(object).value_or(false);
    if (const auto* text = object.GetComponent<Text>()) {
        node["text"] = text->String();
    } else if (const auto* field = object.GetComponent<InputField>()) {
        node["text"] = field->Value();
    } else {
        node["text"] = nullptr;
    }
    const Vec3 position = object.LocalPosition();
    node["position"] = {position.x, position.y, position.z};
    const Vec2 world = object.WorldPosition();
    node["world"] = {world.x, world.y};
    nlohmann::json children = nlohmann::json::array();
    for (const GameObject* child : object.Children()) {
        // An object is marked destroyed before it is detached, so the tree can still hold some
        // that are on their way out.
        if (!child->IsDestroyed()) {
            children.push_back(DumpObject(*child));
        }
    }
    node["children"] = std::move(children);
    return node;
}

} // namespace

Driver::Driver(Engine& engine, double frameSeconds) : m_engine(engine), m_frameSeconds(frameSeconds) {}

GameObject* Driver::Find(std::string_view path) const { return m_engine.FindObject(path); }

void Driver::Frames(int count) {
    // Quitting is checked before each frame, so a quit in one frame drops the rest of the count.
    for (int i = 0; i < count && !m_engine.IsQuitting(); ++i) {
        m_engine.StepVirtual(m_frameSeconds);
    }
}

void Driver::Wait(double seconds) {
    // The negated test turns away NaN as well as zero and negative times.
    if (!(seconds > 0.0)) {
        return;
    }
    // The small allowance keeps 1 s at 1/60 s from turning into 61 frames.
    const auto frames = static_cast<int>(std::ceil(seconds / m_frameSeconds - 1e-6));
    // A started frame counts as a whole one: 0.02 s at 1/60 s is 1.2 frames and runs 2. The
    // minimum of one covers waits so short that the allowance brings them to 0.
    Frames(std::max(1, frames));
}

bool Driver::Click(std::string_view path) {
    const GameObject* object = Find(path);
    if (object == nullptr) {
        return false;
    }
    // Only the position comes from the object, so true means that it was found, not that it
    // reacted to the press.
    ClickAt(object->WorldPosition());
    return true;
}

void Driver::ClickAt(Vec2 point) {
    Input& input = m_engine.GetInput();
    input.QueuePointerDown(point);
    input.QueuePointerUp(point);
    Frames(1);
}

// Takes steps + 2 frames, as the press and the release have their own. With 4 steps t is 0.25,
// 0.5, 0.75 and 1, so the pointer reaches the target before it is released.
void Driver::Drag(Vec2 from, Vec2 to, int steps) {
    Input& input = m_engine.GetInput();
    steps = std::max(1, steps);
    input.QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.QueuePointerMove(Vec2{Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)});
        Frames(1);
    }
    input.QueuePointerUp(to);
    Frames(1);
}

void Driver::PressKey(Key key) {
    m_engine.GetInput().QueueKey(key);
    Frames(1);
}

void Driver::Type(std::string_view text) {
    m_engine.GetInput().QueueText(text);
    Frames(1);
}

bool Driver::LoadScene(std::string_view name) {
    if (!m_engine.Scenes().LoadScene(name)) {
        return false;
    }
    // Scene requests are carried out at the start of a step, so the new scene can be searched only
    // after this frame.
    Frames(1);
    return true;
}

std::optional<std::string> Driver::TextOf(std::string_view path) const {
    const GameObject* object = Find(path);
    return object != nullptr ? TextOfObject(*object) : std::nullopt;
}

bool Driver::IsActive(std::string_view path) const {
    const GameObject* object = Find(path);
    return object != nullptr && object->IsActive();
}

std::optional<bool> Driver::IsInteractable(std::string_view path) const {
    const GameObject* object = Find(path);
    if (object == nullptr) {
        return std::nullopt;
    }
    // A found object without a handler gives false, which keeps nullopt for a missing object.
    return InteractableOf(*object).value_or(false);
}

bool Driver::Screenshot(const std::string& path) {
    if (!m_engine.Render()) {
        log::Error("no display to take a screenshot from");
        return false;
    }
    return m_engine.SaveScreenshot(path);
}

std::uint32_t Driver::PixelAt(int x, int y) {
    Renderer* renderer = m_engine.GetRenderer();
    // Without a display the result is 0, which cannot be told from a pixel of that value.
    if (renderer == nullptr || !m_engine.Render()) {
        return 0;
    }
    return renderer->PixelAt(x, y);
}

std::string Driver::DumpJson() const {
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& scene : m_engine.Scenes().Loaded()) {
        scenes.push_back({{"scene", scene->Name()}, {"root", DumpObject(scene->Root())}});
    }
    // The persistent scene goes last, which keeps the list in drawing order.
    const Scene& persistent = m_engine.Scenes().Persistent();
    scenes.push_back({{"scene", persistent.Name()}, {"root", DumpObject(persistent.Root())}});
    return nlohmann::json{{"frame", m_engine.FrameCount()}, {"time", m_engine.Time()}, {"scenes", scenes}}.dump(2);
}

bool Driver::Dump(const std::string& path) const {
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        log::Error("the dump could not be written to {}", path);
        return false;
    }
    out << DumpJson() << '\n';
    return static_cast<bool>(out);
}

} // namespace casino
