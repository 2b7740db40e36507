/*
 * Runs the frame loop and keeps the lists of objects and components behind it. CreateObject hands
 * each object to the registry, while RegisterComponent stores bare pointers that DestroyNow clears
 * out before the objects go. Step turns the clock's reading into scaled game time and then runs
 * the stages in a fixed order. Work that arrives during a stage is put off, new pollers and starts
 * to the next frame and scheduled destruction to the flush, so the loops can walk their lists by
 * index. Pause, back key and quit share one walk over the active components.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/object_registry.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/task_runner.h"
#include "platform/engine/tween.h"
#include "platform/log.h"

namespace casino {

namespace {

// Set by the constructor and put back by the destructor, so engines must be destroyed in the
// reverse order of their creation.
Engine* g_engine = nullptr;

// A frame longer than this (a debugger stop, a suspended laptop) counts as this long,
// so timers and physics do not leap.
constexpr double kMaxSystemFrameSeconds = 0.25;
// Fixed steps per frame at most; beyond it the simulation slows down instead of
// spiralling.
constexpr int kMaxFixedSteps = 8;

} // namespace

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    m_previous = g_engine;
    g_engine = this;
    m_clock = m_options.clock;
    if (!m_clock) {
        if (m_options.display == Display::Window) {
            m_clock = std::make_shared<SystemClock>();
        } else {
            m_clock = std::make_shared<VirtualClock>();
        }
    }
    // Null for any other clock; Step and StepVirtual use this to tell virtual time from real time.
    m_virtualClock = dynamic_cast<VirtualClock*>(m_clock.get());
    m_objects = std::make_unique<ObjectRegistry>();
    // The registry is made current before the scene manager exists, so objects created from there
    // on find it in place.
    ObjectRegistry::SetCurrent(m_objects.get());
    m_scheduler = std::make_unique<Scheduler>();
    m_tasks = std::make_unique<TaskRunner>();
    m_tweens = std::make_unique<Tweens>();
    m_input = std::make_unique<Input>(*this);
    m_components.reserve(1024);
    m_pendingStart.reserve(256);
    m_startBatch.reserve(256);
    m_doomed.reserve(64);
    m_scenes = std::make_unique<SceneManager>(*this);
    // A window opens at once, while an offscreen canvas waits for the first call that needs it.
    if (m_options.display == Display::Window) {
        GetRenderer();
    }
}

Engine::~Engine() {
    // Tasks first: their frames may refer to the components that the scenes own.
    m_tasks->DestroyAll();
    m_scenes->UnloadAll();
    // A second sweep takes the tasks that were started during the unload.
    m_tasks->DestroyAll();
    m_scenes.reset();
    m_renderer.reset();
    // The previous engine comes back only after the scenes are gone, so code that runs during
    // their teardown still finds this one through Current.
    g_engine = m_previous;
    ObjectRegistry::SetCurrent(m_previous != nullptr ? &m_previous->Objects() : nullptr);
}

Engine* Engine::Current() { return g_engine; }

Renderer* Engine::GetRenderer() {
    if (!m_renderer && m_options.display != Display::None) {
        m_renderer = Renderer::Create(m_options.display, m_options);
        if (!m_renderer) {
            log::Error("the display could not be opened; drawing is off");
            // Changing the option stops later calls from trying again, and GetDisplay then reports
            // None as well.
            m_options.display = Display::None;
        }
    }
    return m_renderer.get();
}

// The registry owns the object; the parent's child list and the returned reference only point to
// it. With a parent, the new object takes over its active state, so one created below an inactive
// parent starts inactive.
GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& created = *object;
    created.m_handle = m_objects->Add(std::move(object));
    if (parent != nullptr) {
        created.m_parent = parent;
        parent->m_children.push_back(&created);
        parent->m_childOrderDirty = true;
        created.m_activeInHierarchy = parent->IsActive();
    }
    return created;
}

// The component goes on two lists: one for the walks of every frame, in order of registration, and
// one that it leaves once Start has run.
void Engine::RegisterComponent(Component& component) {
    m_components.push_back(&component);
    m_pendingStart.push_back(&component);
}

void Engine::Step() {
    const double now = m_clock->Now();
    // The first frame has no earlier reading to compare with and so has length 0.
    double delta = m_clockStarted ? now - m_lastClock : 0.0;
    m_clockStarted = true;
    m_lastClock = now;
    if (delta < 0.0) {
        delta = 0.0;
    }
    // A virtual clock is exempt, so a test may advance 5 s in one frame. On a real clock a gap of
    // 2 s counts as 0.25 s and the rest is dropped, since m_lastClock has already moved on.
    if (m_virtualClock == nullptr && delta > kMaxSystemFrameSeconds) {
        delta = kMaxSystemFrameSeconds;
    }
    m_unscaledDeltaTime = static_cast<float>(delta);
    // Only the scaled length feeds game time: at scale 0.5 a frame of 0.1 s has an unscaled delta
    // of 0.1 and adds 0.05 to m_time.
    delta *= static_cast<double>(m_timeScale);
    m_time += delta;
    m_deltaTime = static_cast<float>(delta);
    ++m_frame;

    if (m_renderer) {
        m_renderer->PumpEvents(*this);
    }
    m_scenes->ProcessRequests();
    m_input->ProcessQueue();
    RunPollers();
    // Starting comes before updating, so a component has its Start before its first Update, in the
    // same frame if it stays active and enabled.
    StartPendingComponents();
    UpdateComponents(m_deltaTime);
    FixedSteps(m_deltaTime);
    m_scheduler->Run(m_time);
    m_tasks->Run(m_time, m_frame);
    m_tweens->Run(m_deltaTime);
    // Destruction comes after the handlers, tasks and tweens and before drawing, so objects doomed
    // during the frame are gone from the picture.
    FlushDestroyed();
    m_input->EndFrame();
    // The state has changed since the last drawing, so SaveScreenshot must draw again unless the
    // window does so below.
    m_rendered = false;
    // Nothing is drawn while the window is minimised.
    if (m_options.display == Display::Window && !m_paused) {
        Render();
    }
}

void Engine::StepVirtual(double seconds) {
    assert(m_virtualClock != nullptr && "StepVirtual needs an engine on a virtual clock");
    if (m_virtualClock != nullptr) {
        // With assertions compiled out, an engine on another clock skips the advance and just runs
        // a frame.
        m_virtualClock->Advance(seconds);
    }
    Step();
}

void Engine::Run(std::uint64_t frameLimit) {
    using Steady = std::chrono::steady_clock;
    auto next = Steady::now();
    std::uint64_t frames = 0;
    while (!m_quitting && (frameLimit == 0 || frames < frameLimit)) {
        Step();
        ++frames;
        // Worked out anew for each frame, so a changed target rate takes effect in the running
        // loop.
        const auto period = std::chrono::duration_cast<Steady::duration>(
            std::chrono::duration<double>(1.0 / std::max(1, m_options.targetFrameRate)));
        // The deadline moves by whole periods rather than from the current time, so late wake-ups
        // do not add up. At 60 frames a second, lags up to about 67 ms are made up by frames
        // without sleep.
        next += period;
        const auto now = Steady::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > period * 4) {
            // Far behind (a long frame): start pacing afresh rather than racing to catch up.
            next = now;
        }
    }
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    m_options.targetFrameRate = std::clamp(framesPerSecond, 1, 1000);
}

void Engine::SetScreenSleep(ScreenSleep sleep) {
    if (Renderer* renderer = GetRenderer()) {
        renderer->SetScreenSleep(sleep == ScreenSleep::Allowed);
    }
}

template <typename Call>
void Engine::ForEachActiveComponent(Call call) {
    // The count is taken first, so components registered during a call are left out, and indexing
    // survives a vector that grows. The list must not shrink meanwhile: a call has to destroy
    // through ScheduleDestruction, not DestroyNow. m_started is not checked, so a component may be
    // notified before its Start.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        if (component->m_destroyed || !component->m_enabled || !component->Object().IsActive()) {
            continue;
        }
        call(*component);
    }
}

void Engine::NotifyPause(bool paused) {
    if (m_paused == paused) {
        return;
    }
    // Set before the calls, so a handler that asks IsPaused gets the new state.
    m_paused = paused;
    log::Info("{}", paused ? "the application goes to the background" : "the application comes back");
    ForEachActiveComponent([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Engine::NotifyBackKey() {
    m_backKeyTaken = false;
    std::vector<const Scene*> order;
    order.push_back(&Scenes().Persistent());
    const auto& loaded = Scenes().Loaded();
    for (auto scene = loaded.rbegin(); scene != loaded.rend(); ++scene) {
        order.push_back(scene->get());
    }
    // Makes one walk per scene, as the component list is in order of registration and not of
    // scenes. The walks go on after the key is taken; TakeBackKey is what keeps later components
    // from acting.
    for (const Scene* scene : order) {
        ForEachActiveComponent([scene](Component& component) {
            if (component.Object().OwnerScene() == scene) {
                component.OnBackKey();
            }
        });
    }
}

bool Engine::TakeBackKey() {
    if (m_backKeyTaken) {
        return false;
    }
    m_backKeyTaken = true;
    return true;
}

void Engine::Quit() {
    if (m_quitting) {
        return;
    }
    // Set before the handlers run, so a handler that calls Quit again returns at once instead of
    // starting a second round.
    m_quitting = true;
    log::Info("the application quits");
    ForEachActiveComponent([](Component& component) { component.OnApplicationQuit(); });
}

void Engine::GoToBackground() {
    // An open window is only minimised here; without one there is nothing to minimise, so the
    // pause is announced directly.
    if (m_options.display == Display::Window && m_renderer) {
        m_renderer->Minimize();
    } else {
        NotifyPause(true);
    }
}

std::uint64_t Engine::AddFramePoller(std::function<void()> poller) {
    const std::uint64_t id = m_nextPollerId++;
    m_pollers.push_back(Poller{id, std::move(poller)});
    return id;
}

// The entry is only marked with id 0, which is never handed out as ids start at 1. Erasing it here
// would shift the list under RunPollers when a poller removes itself.
void Engine::RemoveFramePoller(std::uint64_t id) {
    for (Poller& poller : m_pollers) {
        if (poller.id == id) {
            poller.id = 0;
        }
    }
}

void Engine::RunPollers() {
    // Pollers added during this pass first run in the next frame.
    const std::size_t count = m_pollers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_pollers[i].id != 0) {
            // A poller may add pollers, which can move the vector; keep the callable apart.
            std::function<void()> poll = std::move(m_pollers[i].poll);
            poll();
            m_pollers[i].poll = std::move(poll);
        }
    }
    // Marked entries can go now that no index into the list is in use.
    m_pollers.erase(std::remove_if(m_pollers.begin(), m_pollers.end(), [](const Poller& poller) { return poller.id == 0; }),
                    m_pollers.end());
}

void Engine::StartPendingComponents() {
    if (m_pendingStart.empty()) {
        return;
    }
    // After the swap, components registered by a Start collect in m_pendingStart and wait for the
    // next frame. Swapping also lets the two vectors reuse their storage.
    m_startBatch.swap(m_pendingStart);
    m_pendingStart.clear();
    for (Component* component : m_startBatch) {
        if (component->m_destroyed || component->m_started) {
            continue;
        }
        if (!component->Object().IsActive()) {
            // Kept for a later frame, so Start runs once the object is active. Being disabled does
            // not hold it back, as m_enabled is not checked here.
            m_pendingStart.push_back(component);
            continue;
        }
        component->m_started = true;
        component->Start();
    }
    m_startBatch.clear();
}

void Engine::UpdateComponents(float deltaSeconds) {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        if (component->m_destroyed || !component->m_started || !component->m_enabled ||
            !component->Object().IsActive()) {
            continue;
        }
        component->Update(deltaSeconds);
    }
}

// Saves up frame time and spends it in whole steps. With steps of 0.02 s and frames of 1/60 s, the
// first frame runs none, the second has 0.0333 s, runs one and keeps 0.0133 s. A step length of 0
// or less turns fixed updates off.
void Engine::FixedSteps(float deltaSeconds) {
    const double step = m_options.fixedStepSeconds;
    if (!(step > 0.0)) {
        return;
    }
    m_fixedAccumulator += static_cast<double>(deltaSeconds);
    int steps = 0;
    // The 1e-9 lets a sum count that rounding left just short of a full step.
    while (m_fixedAccumulator + 1e-9 >= step && steps < kMaxFixedSteps) {
        m_fixedAccumulator -= step;
        ++steps;
        const std::size_t count = m_components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = m_components[i];
            if (component->m_destroyed || !component->m_started || !component->m_enabled ||
                !component->Object().IsActive()) {
                continue;
            }
            component->FixedUpdate(static_cast<float>(step));
        }
    }
    // Time still owed is dropped: a frame of 0.25 s holds 12 steps of 0.02 s, runs 8 and forgets
    // the remaining 0.09 s.
    if (steps == kMaxFixedSteps) {
        m_fixedAccumulator = 0.0;
    }
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more objects; they join the list and go in the same flush.
    while (!m_doomed.empty()) {
        const ObjectHandle handle = m_doomed.back();
        m_doomed.pop_back();
        // Handles are kept instead of pointers because an object may be listed twice or have gone
        // with its parent; it then no longer resolves and is skipped.
        if (GameObject* object = m_objects->ResolveIncludingDestroyed(handle)) {
            DestroyNow(*object);
        }
    }
}

// Children hear OnDestroy before their parent. The flag is set before the call, so no component is
// told twice.
void Engine::DestroySubtree(GameObject& object) {
    for (GameObject* child : object.m_children) {
        DestroySubtree(*child);
    }
    for (const auto& component : object.m_components) {
        if (!component->m_destroyed) {
            component->m_destroyed = true;
            component->OnDestroy();
        }
    }
}

// The order matters: OnDestroy runs while the whole subtree still exists, then orphaned tasks are
// dropped and the bare component pointers cleared out, and only then are the objects removed.
void Engine::DestroyNow(GameObject& object) {
    object.MarkDestroyed();
    DestroySubtree(object);
    m_tasks->DropOrphans();
    CompactComponents();
    object.DetachFromParent();
    // Children first, so no object outlives its parent's slot.
    std::vector<GameObject*> order;
    order.push_back(&object);
    // Lists each parent before its children, level by level: A with children B and C, and D below
    // B, gives A, B, C, D, which is removed as D, C, B, A.
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (GameObject* child : order[i]->m_children) {
            order.push_back(child);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->m_children.clear();
        m_objects->Remove((*it)->Handle());
    }
}

// The remaining components keep their relative order, and with it their update order.
void Engine::CompactComponents() {
    const auto gone = [](const Component* component) { return component->m_destroyed; };
    m_components.erase(std::remove_if(m_components.begin(), m_components.end(), gone), m_components.end());
    m_pendingStart.erase(std::remove_if(m_pendingStart.begin(), m_pendingStart.end(), gone), m_pendingStart.end());
}

GameObject* Engine::FindObject(std::string_view path) const {
    // Topmost first: the persistent scene, then the loaded scenes from the last loaded.
    const auto& loaded = m_scenes->Loaded();
    // The first pass covers every scene before the second begins, so an active object in a lower
    // scene wins over an inactive one in the topmost.
    for (const Preference preference : {Preference::ActiveOnly, Preference::Any}) {
        if (GameObject* found = FindInTree(m_scenes->Persistent().Root(), path, preference)) {
            return found;
        }
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
            if ((*it)->IsUnloading()) {
                continue;
            }
            if (GameObject* found = FindInTree((*it)->Root(), path, preference)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Runs opposite to FindObject's search, so what is drawn on top is also found first.
void Engine::ForEachSceneRoot(const std::function<void(GameObject&)>& visit) const {
    for (const auto& scene : m_scenes->Loaded()) {
        visit(scene->Root());
    }
    visit(m_scenes->Persistent().Root());
}

bool Engine::Render() {
    Renderer* renderer = GetRenderer();
    if (renderer == nullptr) {
        return false;
    }
    renderer->DrawFrame(*this);
    m_rendered = true;
    return true;
}

bool Engine::SaveScreenshot(const std::string& path) {
    Renderer* renderer = GetRenderer();
    if (renderer == nullptr) {
        return false;
    }
    // Draws only if nothing was drawn since the last step; changes made after that drawing are not
    // in the picture unless Render is called first.
    if (!m_rendered) {
        Render();
    }
    return renderer->SavePng(path);
}

} // namespace casino
