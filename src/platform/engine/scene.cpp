/*
 * Queues scene loads and unloads and carries them out in order, once a frame. A process-wide table
 * maps scene names to builder functions. For a load, ProcessRequests looks the name up, creates a
 * root object, wraps it in a Scene and hands that to the builder. Loaded scenes sit in m_scenes
 * from bottom to top, while the persistent scene is held apart, so replacing or searching the
 * loaded scenes does not touch it.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace casino {

namespace {

// The table is built on first use, so a registration made during static initialization works
// whatever order the files are initialized in. std::less<> lets a string_view be looked up without
// making a string.
std::map<std::string, SceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}

constexpr std::string_view kPersistentName = "Persistent";

} // namespace

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneRegistry::Has(std::string_view name) { return Builders().find(name) != Builders().end(); }

// The pointer refers into the map, whose nodes do not move, so it stays valid when other names are
// registered.
const SceneBuilder* SceneRegistry::Find(std::string_view name) {
    const auto found = Builders().find(name);
    return found != Builders().end() ? &found->second : nullptr;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders()) {
        names.push_back(name);
    }
    return names;
}

// Searches the tree twice: an active match anywhere wins over an inactive one that comes earlier,
// and the second search runs only when no active object matches.
GameObject* Scene::Find(std::string_view path) const {
    if (GameObject* active = FindInTree(*m_root, path, Preference::ActiveOnly)) {
        return active;
    }
    return FindInTree(*m_root, path, Preference::Any);
}

// Creates an object through the engine straight away, so the engine must be able to create objects
// before it constructs its scene manager.
SceneManager::SceneManager(Engine& engine) : m_engine(engine) {
    GameObject& root = engine.CreateObject(std::string(kPersistentName), nullptr);
    m_persistent = std::make_unique<Scene>(std::string(kPersistentName), root);
    root.m_rootOf = m_persistent.get();
}

SceneManager::~SceneManager() = default;

// True means the load was queued; IsLoaded does not see the scene until ProcessRequests has run.
bool SceneManager::LoadScene(std::string_view name, LoadMode mode) { return LoadSceneAsync(name, mode, {}); }

bool SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode, std::function<void(Scene&)> onLoaded) {
    if (!SceneRegistry::Has(name)) {
        log::Error("there is no scene called \"{}\"", name);
        return false;
    }
    Request request;
    request.kind = Request::Kind::Load;
    // The name is copied because the request outlives this call, and the caller's view may not.
    request.name.assign(name);
    request.mode = mode;
    request.onLoaded = std::move(onLoaded);
    m_requests.push_back(std::move(request));
    return true;
}

// Skipping scenes already marked lets two calls in one frame take two stacked scenes of the same
// name, the upper one first.
bool SceneManager::UnloadScene(std::string_view name, std::function<void()> onUnloaded) {
    for (auto it = m_scenes.rbegin(); it != m_scenes.rend(); ++it) {
        if ((*it)->Name() == name && !(*it)->m_unloading) {
            return UnloadScene(**it, std::move(onUnloaded));
        }
    }
    log::Warn("unload of the scene \"{}\", which is not loaded", name);
    return false;
}

bool SceneManager::UnloadScene(Scene& scene, std::function<void()> onUnloaded) {
    if (&scene == m_persistent.get() || scene.m_unloading) {
        return false;
    }
    // Marked at once, so that Find and a repeated unload pass the scene over while its objects
    // wait for the next ProcessRequests.
    scene.m_unloading = true;
    Request request;
    request.kind = Request::Kind::Unload;
    request.scene = &scene;
    request.onUnloaded = std::move(onUnloaded);
    m_requests.push_back(std::move(request));
    return true;
}

Scene* SceneManager::Find(std::string_view name) const {
    for (auto it = m_scenes.rbegin(); it != m_scenes.rend(); ++it) {
        if ((*it)->Name() == name && !(*it)->m_unloading) {
            return it->get();
        }
    }
    return nullptr;
}

void SceneManager::MakePersistent(GameObject& object) {
    if (object.OwnerScene() == m_persistent.get()) {
        return;
    }
    object.SetParent(m_persistent->Root());
}

void SceneManager::ProcessRequests() {
    // Requests made while these run (a builder or a completion loading another scene)
    // wait for the next frame.
    std::vector<Request> requests = std::move(m_requests);
    // A moved-from vector is valid but its content is unspecified; clearing it guarantees an empty
    // queue for new requests.
    m_requests.clear();
    for (Request& request : requests) {
        if (request.kind == Request::Kind::Unload) {
            const auto found = std::find_if(m_scenes.begin(), m_scenes.end(),
                                            [&](const auto& scene) { return scene.get() == request.scene; });
            if (found != m_scenes.end()) {
                // The objects go before the Scene is freed, because the root's m_rootOf points at
                // it.
                Unload(**found);
                m_scenes.erase(found);
            }
            if (request.onUnloaded) {
                request.onUnloaded();
            }
            continue;
        }
        const SceneBuilder* builder = SceneRegistry::Find(request.name);
        if (builder == nullptr) {
            log::Error("there is no scene called \"{}\"", request.name);
            continue;
        }
        if (request.mode == LoadMode::Replace) {
            // A scene that paused the game by stopping time must not leave the next one
            // frozen. A scene loaded on top keeps the time scale: a popup over a paused
            // game leaves it paused.
            m_engine.SetTimeScale(1.0F);
            while (!m_scenes.empty()) {
                Unload(*m_scenes.back());
                m_scenes.pop_back();
            }
        }
        Scene& scene = Build(request.name, *builder);
        if (request.onLoaded) {
            request.onLoaded(scene);
        }
    }
}

// The scene is listed and tied to its root before the builder runs, so the builder can already
// find it through the manager. The reference stays good when m_scenes grows, since the vector
// holds pointers.
Scene& SceneManager::Build(const std::string& name, const SceneBuilder& builder) {
    GameObject& root = m_engine.CreateObject(name, nullptr);
    root.SetSize({1920.0F, 1080.0F});
    m_scenes.push_back(std::make_unique<Scene>(name, root));
    Scene& scene = *m_scenes.back();
    root.m_rootOf = &scene;
    log::Info("scene \"{}\" loaded", name);
    builder(scene);
    return scene;
}

void SceneManager::Unload(Scene& scene) {
    // Scenes removed by a replacing load never passed through UnloadScene, so the mark is set here
    // as well, before their objects are destroyed.
    scene.m_unloading = true;
    m_engine.DestroyNow(scene.Root());
}

// Queued requests are dropped without running their completions. The persistent scene goes last,
// and Persistent() must not be called afterwards.
void SceneManager::UnloadAll() {
    m_requests.clear();
    while (!m_scenes.empty()) {
        Unload(*m_scenes.back());
        m_scenes.pop_back();
    }
    if (m_persistent) {
        m_engine.DestroyNow(m_persistent->Root());
        m_persistent.reset();
    }
}

} // namespace casino
