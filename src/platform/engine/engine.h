#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace casino {

class Clock;
class Component;
class GameObject;
class Input;
class ObjectRegistry;
class Renderer;
class Scene;
class SceneManager;
class Scheduler;
class TaskRunner;
class Tweens;
class VirtualClock;

// Where frames go: nowhere (logic only, for unit tests), into an offscreen 1920x1080
// canvas (headless runs and screenshots), or into a window, letterboxed.
enum class Display { None, Offscreen, Window };
enum class ScreenSleep { Allowed, Never };

struct EngineOptions {
    Display display = Display::None;
    // Null: a virtual clock unless the display is a window, which uses the system clock.
    std::shared_ptr<Clock> clock;
    int targetFrameRate = 60;
    double fixedStepSeconds = 1.0 / 50.0;
    std::string windowTitle = "casino";
    int windowWidth = 1280;
    int windowHeight = 720;
    // A window opens filling the desktop. F11 and Alt+Enter toggle it; each change is
    // told to the callback (if any) so that the choice can be remembered.
    bool fullscreen = false;
    std::function<void(bool)> fullscreenChanged;
};

// The frame loop and the owner of everything in it. One engine runs at a time; handles
// resolve against the engine that is running.
//
// A frame: read the clock once; take the window's events; carry out scene loads and
// unloads; deliver input; run the frame pollers; Start new components; Update; the fixed
// steps; the scheduler; the tasks; the tweens; destroy what was marked; draw.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; nullptr if none.
    static Engine* Current();

    SceneManager& Scenes() const { return *m_scenes; }
    Scheduler& GetScheduler() const { return *m_scheduler; }
    TaskRunner& Tasks() const { return *m_tasks; }
    Tweens& GetTweens() const { return *m_tweens; }
    Input& GetInput() const { return *m_input; }
    ObjectRegistry& Objects() const { return *m_objects; }
    // The renderer, created on first use for an offscreen or window display; nullptr for
    // Display::None.
    Renderer* GetRenderer();
    Display GetDisplay() const { return m_options.display; }

    // Game time in seconds since the engine started, the last frame's length and the
    // number of frames stepped.
    double Time() const { return m_time; }
    float DeltaTime() const { return m_deltaTime; }
    // The frame's length before the time scale.
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // Game time runs at this rate (0 pauses it): the handlers' frame time, the fixed
    // steps, delayed calls, waits and tweens all follow it. Input still flows.
    void SetTimeScale(float scale) { m_timeScale = scale > 0.0F ? scale : 0.0F; }
    float TimeScale() const { return m_timeScale; }
    std::uint64_t FrameCount() const { return m_frame; }
    // The clock's reading at the start of this frame: monotonic, and neither scaled nor
    // paused with game time, so a deadline kept on it passes in every scene.
    double ClockTime() const { return m_lastClock; }

    // Runs one frame at the clock's time.
    void Step();
    // Advances the virtual clock by `seconds` and runs one frame. Only for virtual clocks.
    void StepVirtual(double seconds);
    VirtualClock* GetVirtualClock() const { return m_virtualClock; }
    // Runs frames paced to the target frame rate until quitting, or until `frameLimit`
    // frames have run when it is not 0.
    void Run(std::uint64_t frameLimit = 0);

    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return m_options.targetFrameRate; }
    void SetFixedStep(double seconds) { m_options.fixedStepSeconds = seconds; }
    double FixedStep() const { return m_options.fixedStepSeconds; }
    void SetScreenSleep(ScreenSleep sleep);

    // Application notifications. On the desktop, minimising the window is going to the
    // background, restoring it is coming back and closing it is quitting.
    void NotifyPause(bool paused);
    // Hands the back key to the active components, the persistent scene's first and then
    // those of the loaded scenes from the topmost down, so that a popup or a panel on top
    // hears it before the scene below. A component that acts on the key calls
    // TakeBackKey first and acts only when it returns true: one press closes one thing.
    void NotifyBackKey();
    // True for the first caller during a back-key delivery, false for every later one.
    bool TakeBackKey();
    // Tells every component that the application quits, then ends Run.
    void Quit();
    bool IsQuitting() const { return m_quitting; }
    bool IsPaused() const { return m_paused; }
    // Sends the application to the background (minimises the window).
    void GoToBackground();

    // Functions run once per frame before the handlers, for services that poll (the HTTP
    // client's transfers, for example). Returns an id for RemoveFramePoller.
    std::uint64_t AddFramePoller(std::function<void()> poller);
    void RemoveFramePoller(std::uint64_t id);

    // The first object of that name (or "A/B" path) in the loaded scenes, topmost scene
    // first, preferring an active one.
    GameObject* FindObject(std::string_view path) const;

    // Draws the loaded scenes now. False without a display.
    bool Render();
    // Saves the last drawn frame (drawing one first if none was) as a PNG.
    bool SaveScreenshot(const std::string& path);

    // Used by objects and components.
    GameObject& CreateObject(std::string name, GameObject* parent);
    void RegisterComponent(Component& component);
    void ScheduleDestruction(GameObject& object) { m_doomed.push_back(object.Handle()); }
    void DestroyNow(GameObject& object);
    // Visits the drawing order of the loaded scenes (bottom scene first, persistent last).
    void ForEachSceneRoot(const std::function<void(GameObject&)>& visit) const;

private:
    void StartPendingComponents();
    void UpdateComponents(float deltaSeconds);
    void FixedSteps(float deltaSeconds);
    void RunPollers();
    void FlushDestroyed();
    void DestroySubtree(GameObject& object);
    void CompactComponents();
    template <typename Call>
    void ForEachActiveComponent(Call call);

    EngineOptions m_options;
    std::shared_ptr<Clock> m_clock;
    VirtualClock* m_virtualClock = nullptr;
    std::unique_ptr<ObjectRegistry> m_objects;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<TaskRunner> m_tasks;
    std::unique_ptr<Tweens> m_tweens;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<Component*> m_components;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_startBatch;
    std::vector<ObjectHandle> m_doomed;
    struct Poller {
        std::uint64_t id;
        std::function<void()> poll;
    };
    std::vector<Poller> m_pollers;
    std::uint64_t m_nextPollerId = 1;
    double m_time = 0.0;
    double m_lastClock = 0.0;
    double m_fixedAccumulator = 0.0;
    float m_deltaTime = 0.0F;
    float m_unscaledDeltaTime = 0.0F;
    float m_timeScale = 1.0F;
    std::uint64_t m_frame = 0;
    bool m_clockStarted = false;
    bool m_componentsDirty = false;
    bool m_quitting = false;
    bool m_backKeyTaken = false;
    bool m_paused = false;
    bool m_rendered = false;
    Engine* m_previous = nullptr;
};

} // namespace casino
