#pragma once

// The jump runner's scene controller, "JumpRunnerScene". Sections of game_manager.cpp:
//   start      the labels parked, the intro, the free-play clock
//   run        the start, the taps, the pillars and their pay
//   contact    what the character touched, after the physics step
//   end        stop, completion and the effects
//   leaving    exit, the back key, quitting

#include <cstdint>
#include <string_view>
#include <vector>

#include "jump/jump_rules.h"
#include "minigame/counting.h"
#include "minigame/free_play_countdown.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics_types.h"
#include "platform/engine/task.h"
#include "state/scene_names.h"

namespace casino {
class Button;
class GameObject;
class Image;
class PhysicsWorld2D;
class Scene;
class Text;
struct ContactEvent;
} // namespace casino

namespace casino::jump {

class Pillar;
class Player;

class GameManager : public Component {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::JUMP_RUNNER;
    static constexpr std::string_view OBJECT_NAME = "GameManager";
    static constexpr std::string_view READY_TEXT = "START";
    static constexpr std::string_view NOT_READY_TEXT = "FREE Game is not ready.\nPlease, try later.";
    static constexpr std::string_view CONNECTION_REQUIRED =
        "Internet connection required.\nPlease, check internet connection.";
    static constexpr std::string_view QUIT_QUESTION = "Do you want to quit?";
    // Canvas units per world unit.
    static constexpr float UNIT = 96.0F;
    // The world's origin on the canvas: the ground is near the bottom of the screen.
    static constexpr float WORLD_Y = -160.0F;
    static constexpr float PLAYER_X = -3.0F;
    static constexpr float PLAYER_RADIUS = 0.36F;
    static constexpr float GROUND_TOP = -3.2F;
    static constexpr float GAP_CENTRE = 5.2F;
    static constexpr float GAP_HALF = 1.6F;
    static constexpr float PILLAR_WIDTH = 1.3F;
    static constexpr float PILLAR_LENGTH = 12.0F;
    // The character's mass for the jump (the jump gives 6 units a second), and gravity.
    static constexpr float PLAYER_MASS = 5.0F / 3.0F;
    static constexpr float GRAVITY = 24.5F;
    static constexpr float SLIDE_SECONDS = 0.4F;
    // The pillar template the scene registers: the two columns' pictures.
    static constexpr std::string_view PILLAR_TEMPLATE = "RunnerPillar";

    float spawnTime = SPAWN_SECONDS;
    bool isGameStart = false;
    bool isGameOver = false;
    bool m_isFreeTurnAvailable = false;

    // The scene's objects, bound from Fields().
    Player* player = nullptr;
    GameObject* startButton = nullptr;
    GameObject* readyLabel = nullptr;
    GameObject* overLabel = nullptr;
    GameObject* tabLabel = nullptr;
    Text* scoreLabel = nullptr;
    Text* oldScoreLabel = nullptr;
    Image* damageSprite = nullptr;
    GameObject* cam = nullptr;
    GameObject* m_pillars = nullptr;
    Button* m_btnExit = nullptr;
    Text* m_CreditsText = nullptr;
    Text* NextFreeTurnTimerText = nullptr;

    static const BoundFields<GameManager>& Fields();
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnApplicationQuit() override;

    // The handlers of the scene's buttons and of a tap.
    void Run_FreeGameButtonClick();
    void ClickedExit();
    void ReloadGame();
    void Tap();

    void ShowIntro();
    void StartGame();
    void StopGame();
    void CompleteGame();
    void AddScore();

    const RunnerRun& Run() const { return m_run; }
    int score() const { return m_run.Score(); }
    PhysicsWorld2D& World() const { return *m_world; }
    BodyHandle PlayerBody() const { return m_playerBody; }
    // The character's place in world units.
    Vec2 PlayerPosition() const;
    bool PlayerIsFalling() const;
    int PillarCount() const { return static_cast<int>(m_pillarList.size()); }
    // A pillar at world height -depth, `x` units across: the spawner's, or a test's.
    void SpawnPillar(float x, float depth);

private:
    enum class Ending { Stopped, Completed };
    void End(Ending ending);
    void OnJump();
    void StartPlayer();
    void OnContact(const ContactEvent& event);
    void MovePillars(float deltaSeconds);
    void DamageEffect();
    Task ShakeAndFlash();
    Task Spawner();
    Task ConnectInternetToServer();
    void ConnectInternetSuccess();
    void ConnectInternetFail();
    void TweenMove(GameObject& object, Vec3 from, Vec3 to);
    Task DelayActoin(float seconds, GameObject* object, Vec3 from, Vec3 to);
    void UpdateCashByAnimation(std::int64_t plus);
    void AddCashByAnimation();
    void UpdateFreeGameTimer(float deltaSeconds);
    void DrawCash(std::int64_t cents);
    void LogEvent(std::string_view name) const;

    PhysicsWorld2D* m_world = nullptr;
    BodyHandle m_playerBody;
    BodyHandle m_groundBody;
    std::vector<Pillar*> m_pillarList;
    RunnerRun m_run;
    FreePlayCountdown m_timer;
    CountingDisplay m_counter{STORE_DIVISORS};
    TaskId m_spawner{};
    Vec3 camPosition;
    Vec2 playerPosition;
    Vec3 posStartButton;
    Vec3 posReadyLabel;
    Vec3 posOverLabel;
    Vec3 posTabLabel;
};

// Registers "JumpRunnerScene" with its builder.
void RegisterJumpRunnerScene();
void BuildJumpRunnerScene(Scene& scene);

} // namespace casino::jump
