#pragma once

// The memory-tiles game's scene controller. Sections of game_manager_br.cpp:
//   frame         the free-turn clock and the displays
//   run           start, the patterns, the taps, the levels and the end of a run
//   payout        the score into the balance and to the server, once per run
//   leaving       exit, settings, end game, the back key, quitting
//   views         tiles, board and panels

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"
#include "minigame/free_play_countdown.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/task.h"
#include "state/scene_names.h"
#include "tiles/memory_tiles_rules.h"

namespace casino {

class Animation;
class Button;
class GameObject;
class Image;
class Scene;
class Text;

// The controller's game state; the values are the ones the game has always used.
enum class GameState { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };

class GameManagerBR : public Component {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::MEMORY_TILES;
    static constexpr std::string_view OBJECT_NAME = "GameManagerBR";
    static constexpr std::string_view NOT_READY_TEXT = "FREE Game is not ready.\nPlease, try later.";
    static constexpr std::string_view NOTICE_TITLE = "NOTICE";
    static constexpr std::string_view GAME_OVER_TITLE = "GAME OVER";

    static constexpr int targetFrameRate = 30;
    static constexpr float disappearTime = 0.8F;
    static constexpr float appearAfter = 0.8F;
    static constexpr float changePicAfter = 0.8F;
    static constexpr float resetLevel = 0.4F;
    static constexpr float pulseSeconds = 0.1F;
    static constexpr float dieAfter = 1.2F;
    static constexpr float gameOverViewAfter = 1.0F;
    // The board leaves to the right and comes back from the left.
    static constexpr float boardOutX = 1400.0F;
    static constexpr float boardInX = -1400.0F;

    // The scene's objects, bound from Fields() once the scene is built.
    GameObject* m_board = nullptr;
    Animation* m_boardAnimation = nullptr;
    std::array<Button*, memory_tiles::MAX_TILES> m_tiles{};
    // The faces of the tiles: covered, lit or found, and tinted on a wrong tap.
    std::array<Image*, memory_tiles::MAX_TILES> m_tileImages{};
    Image* m_checkParticle = nullptr;
    Button* m_startButton = nullptr;
    Button* m_exitButton = nullptr;
    Button* m_settingsButton = nullptr;
    Button* m_endGameButton = nullptr;
    Text* m_levelText = nullptr;
    Text* m_remainedText = nullptr;
    Text* m_scoreText = nullptr;
    Text* m_bestScoreText = nullptr;
    Text* m_freeTurnTimerText = nullptr;
    GameObject* m_congratulationPanel = nullptr;
    Text* m_congratulationTitle = nullptr;
    Text* m_creditText = nullptr;
    Button* m_congratulationOkButton = nullptr;

    bool m_bJokerGamePlaying = false;
    bool m_isFreeTurnAvailable = false;
    // The best score, kept on the device under BEST_SCORE_KEY.
    static constexpr std::string_view BEST_SCORE_KEY = "BRAIN_BEST_SCORE_KEY";
    int m_bestScore = 0;
    // The games ended with END GAME in this run of the program.
    static int s_finishedGames;

    static const BoundFields<GameManagerBR>& Fields();
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The buttons.
    void StartGame();
    void ClickedExit();
    void ClickedSettings();
    void EndGame();
    void ClickedCongratulationOk();
    void ClickedTile(int tile);

    GameState State() const { return m_state; }
    const memory_tiles::MemoryTilesRun& Run() const { return m_run; }
    bool CanClick() const { return m_canClick; }

private:
    void SetState(GameState state);
    Task ShowPattern(float delay);
    Task LevelDone(memory_tiles::TapResult result);
    Task Fail(int tile);
    Task PulseTile(int tile);
    Task ShowGameOverView();

    // Pays the run's score once: the balance, the server and the lobby's refresh. The
    // congratulation panel shows what was paid unless the player is leaving.
    enum class PayoutView { Panel, None };
    void PayOut(PayoutView view);
    void LeaveToLobby();

    void LayoutTiles(int gridWidth);
    void ResetTiles();
    void ShowTile(int tile, bool opened);
    void UpdateDisplays();
    void ShowIdleButtons(bool shown);

    memory_tiles::MemoryTilesRun m_run;
    // Starts with an empty second, so a clock of 3725 s reads 01:02:05 until a whole
    // second has passed rather than losing a second on the scene's first frame.
    FreePlayCountdown m_timer{.m_elapsed = 0.0F};
    GameState m_state = GameState::Prepare;
    bool m_canClick = false;
    int m_shownGridWidth = 0;
    int m_shownScore = -1;
    int m_shownRemaining = -1;
};

// Registers "BrainMain" with its builder.
void RegisterBrainMainScene();
void BuildBrainMainScene(Scene& scene);

} // namespace casino
