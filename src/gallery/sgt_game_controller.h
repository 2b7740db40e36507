#pragma once

// The shooting gallery's game scene, "SGTGame". Sections of sgt_game_controller.cpp:
//   start      the level in force, the targets down, the ready effect
//   frame      rails, clock, crosshair, waves and keys
//   shooting   shots, reloading, hits and their credits
//   pause      pause, resume, the sound switch and leaving
//   end        game over, the final save

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gallery/gallery_rules.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "state/scene_names.h"

namespace casino {

class Button;
class GameObject;
class Image;
class Scene;
class SGTTarget;
class Text;

class SGTGameController : public Component {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::GALLERY_GAME;
    static constexpr std::string_view OBJECT_NAME = "GameController";
    static constexpr int TARGET_COUNT = 12;
    static constexpr int SHOT_MARKS = 6;
    static constexpr int BONUS_EFFECTS = 4;
    // Canvas units per world unit of the rails.
    static constexpr float UNIT = 100.0F;

    static constexpr std::string_view soundReload = "sgt_reload";
    static constexpr std::string_view soundLevelUp = "sgt_level_up";
    static constexpr std::string_view soundGameOver = "sgt_game_over";
    static constexpr std::string_view soundVictory = "sgt_victory";
    static constexpr std::string_view soundHit = "sgt_hit";
    static constexpr std::string_view soundShot = "ball_shot_1";

    // Tuning, in world units and seconds.
    float startDelay = 1.0F;
    float timeLeft = 30.0F;
    float movingSpeed = 2.0F;
    float leftEdge = -10.5F;
    float rightEdge = 10.5F;
    int maximumTargets = 5;
    float targetShowArea = 4.0F;
    float showDelay = 3.0F;
    float showDelayCount = 0.0F;
    float hideDelay = 2.0F;
    int ammo = 6;
    float ammoBarWidth = 42.0F;
    int hitTargetBonus = gallery::HIT_TARGET_BONUS;
    float gameSpeed = 1.0F;
    std::vector<gallery::Level> levels{gallery::Level{.scoreToNextLevel = 200, .timeBonus = 0.0F,
                                                      .maximumTargets = 5, .ammo = 6, .movingSpeed = 2.0F}};
    int currentLevel = 0;

    // The scene's objects, bound from Fields().
    std::array<GameObject*, TARGET_COUNT> movingTargets{};
    std::array<GameObject*, SHOT_MARKS> m_shots{};
    std::array<Text*, BONUS_EFFECTS> bonusEffect{};
    GameObject* crosshair = nullptr;
    // Clipping windows over a strip of rounds and a strip of empty casings.
    GameObject* ammoBar = nullptr;
    GameObject* ammoBarEmpty = nullptr;
    GameObject* gameCanvas = nullptr;
    GameObject* pauseCanvas = nullptr;
    GameObject* gameOverCanvas = nullptr;
    Text* readyGoEffect = nullptr;
    Text* m_scoreText = nullptr;
    Text* m_timeText = nullptr;
    Text* m_progressText = nullptr;
    Text* m_textCash = nullptr;
    Text* m_textScore = nullptr;
    Text* m_textGetCredits = nullptr;
    Button* m_soundButton = nullptr;

    static const BoundFields<SGTGameController>& Fields();
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The handlers of the scene's buttons and shooting area.
    void Shoot(Vec2 aimPoint);
    void Reload();
    void Pause();
    void Unpause();
    void ToggleSound();
    void Exit();
    void UpdateAmmo();
    // A standing target was hit at `hitPoint` (canvas units).
    void HitBonus(Vec2 hitPoint);

    bool isGameOver = false;
    bool isPaused = false;
    const gallery::GalleryRound& Round() const { return m_round; }
    const gallery::Magazine& Ammo() const { return m_magazine; }
    SGTTarget& Target(int index) const;
    // The targets standing and not hit.
    int StandingTargets() const;

private:
    void ApplyLevel(int level);
    void ShowTargets(int targetCount);
    void MoveTargets(float seconds);
    void GameOver();
    // The balance of the scene's credits goes to the server (and is kept on the device
    // until it arrives). Booked at every hit, at game over and on leaving.
    void SaveBalance();
    void DrawCash();
    void DrawSoundSwitch();
    Task HideShotMark(int mark);
    Task ReadyGo();

    gallery::GalleryRound m_round;
    gallery::Magazine m_magazine;
    std::array<SGTTarget*, TARGET_COUNT> m_targets{};
    std::array<int, TARGET_COUNT> m_railDirection{};
    std::array<float, TARGET_COUNT> m_targetX{};
    std::vector<GameObject*> m_found;
    int m_nextShot = 0;
    int m_nextBonus = 0;
    std::int64_t m_earned = 0;
    int m_shownSeconds = -1;
};

// Registers "SGTMenu" and "SGTGame" with their builders.
void RegisterGalleryScenes();
void BuildGalleryGameScene(Scene& scene);
void BuildGalleryMenuScene(Scene& scene);

} // namespace casino
