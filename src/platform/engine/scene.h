#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace casino {

class Engine;
class GameObject;
class Scene;

// Builds a scene's objects and attaches its controller. Registered once by name.
using SceneBuilder = std::function<void(Scene&)>;

enum class LoadMode { Replace, Additive };

// The process-wide table of scenes by name.
class SceneRegistry {
public:
    // Registering a name again replaces its builder.
    static void Register(std::string name, SceneBuilder builder);
    static bool Has(std::string_view name);
    static const SceneBuilder* Find(std::string_view name);
    static std::vector<std::string> Names();
};

// A loaded scene: a root object named after the scene, holding the scene's objects.
class Scene {
public:
    Scene(std::string name, GameObject& root) : m_name(std::move(name)), m_root(&root) {}

    const std::string& Name() const { return m_name; }
    GameObject& Root() const { return *m_root; }
    // The first object of that name (or "A/B" path) in the scene, preferring an active one.
    GameObject* Find(std::string_view path) const;
    bool IsUnloading() const { return m_unloading; }

private:
    friend class SceneManager;
    std::string m_name;
    GameObject* m_root;
    bool m_unloading = false;
};

// Loads and unloads scenes. Loads and unloads are carried out at the start of the next
// frame, before any handler runs, so that the code asking for them (often a handler of
// the scene that goes away) finishes first.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Replaces every loaded scene, or loads on top of them. False, after logging, for a
    // name that is not registered. Replacing the scenes sets the time scale back to 1.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Replace);
    // The same, returning at once; `onLoaded` runs once the scene has been built.
    bool LoadSceneAsync(std::string_view name, LoadMode mode, std::function<void(Scene&)> onLoaded);
    // Unloads the topmost loaded scene of that name. False if none is loaded.
    bool UnloadScene(std::string_view name, std::function<void()> onUnloaded = {});
    bool UnloadScene(Scene& scene, std::function<void()> onUnloaded = {});

    // Loaded scenes from the bottom (the first loaded) to the top.
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return m_scenes; }
    Scene* Find(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return Find(name) != nullptr; }
    bool HasPendingRequests() const { return !m_requests.empty(); }

    // The scene of objects that survive scene changes; drawn over the others.
    Scene& Persistent() const { return *m_persistent; }
    // Moves an object (with its subtree and local transform) into the persistent scene.
    void MakePersistent(GameObject& object);

    // Carries out the queued loads and unloads; the engine calls it at the start of a frame.
    void ProcessRequests();
    // Unloads everything, the persistent scene too; used when the engine shuts down.
    void UnloadAll();

private:
    struct Request {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string name;
        LoadMode mode = LoadMode::Replace;
        Scene* scene = nullptr;
        std::function<void(Scene&)> onLoaded;
        std::function<void()> onUnloaded;
    };
    void Unload(Scene& scene);
    Scene& Build(const std::string& name, const SceneBuilder& builder);

    Engine& m_engine;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    std::vector<Request> m_requests;
};

} // namespace casino
