#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/handle.h"
#include "platform/engine/task.h"

namespace casino {

class Engine;
class GameObject;
class Tweens;
class Input;
class SceneManager;

// The base of every behaviour attached to an object: the scene controllers, the
// widgets and the views. The engine calls the hooks on the main thread:
//   Awake        when the component is added;
//   Start        once, before the first Update, in the first frame its object is active;
//   Update       every frame while the object is active and the component enabled;
//   FixedUpdate  at every fixed physics step (50 per second by default), likewise;
//   OnDestroy    when its object is destroyed (also when its scene is unloaded).
// The application notifications go to every active component.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *m_object; }
    Engine& GetEngine() const;
    Tweens& GetTweens() const;
    Input& GetInput() const;
    SceneManager& Scenes() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float deltaSeconds) { static_cast<void>(deltaSeconds); }
    virtual void FixedUpdate(float stepSeconds) { static_cast<void>(stepSeconds); }
    virtual void OnDestroy() {}
    // Going to the background (true) and coming back (false).
    virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }
    virtual void OnApplicationQuit() {}
    // The device's back key (Escape on the desktop).
    virtual void OnBackKey() {}

    // Named operations for delayed and repeating calls. Bind once (usually in Awake or
    // Start); Invoke by name later. Binding a name again replaces the operation.
    void Bind(std::string name, std::function<void()> operation);
    // Calls the bound operation `name` after `delaySeconds` of game time.
    void Invoke(std::string_view name, float delaySeconds);
    // Calls `operation` after the delay; it is still keyed by `name` for CancelInvoke.
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> operation);
    // Calls after `firstSeconds` (0 fires in this frame's scheduler pass) and then every
    // `periodSeconds`.
    void InvokeRepeating(std::string_view name, float firstSeconds, float periodSeconds);
    void InvokeRepeating(std::string_view name, float firstSeconds, float periodSeconds,
                         std::function<void()> operation);
    // Cancels every pending call of that name on this component.
    void CancelInvoke(std::string_view name);
    // Cancels every pending call on this component.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Runs a timed sequence owned by this component's object: it runs at once up to its
    // first wait, is resumed by the frame loop, and is destroyed with the object.
    TaskId StartTask(Task task);
    void StopTask(TaskId task);
    // Stops every sequence this component started.
    void StopAllTasks();

    // Used by the scheduler to find a bound operation; nullptr if none.
    const std::function<void()>* FindBound(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_object = nullptr;
    std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> m_bound;
    bool m_enabled = true;
    bool m_started = false;
    bool m_destroyed = false;
};

} // namespace casino
