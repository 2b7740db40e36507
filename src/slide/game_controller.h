#pragma once

// The slide puzzle's scene controller. Sections of game_controller.cpp:
//   frame       the free-play countdown, the play clock, the texts, the optimal answer
//   menu        free and paid plays, the probe, the pack
//   play        the picture, the tiles, the shuffle, the slides, the solve
//   purchases   the pack of three paid plays
//   leaving     the menu, the lobby, the back key

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "minigame/counting.h"
#include "minigame/free_play_countdown.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/sprite.h"
#include "platform/engine/task.h"
#include "platform/services/purchase_service.h"
#include "slide/slide_rules.h"
#include "slide/solver_job.h"
#include "state/scene_names.h"

namespace casino {

class BusyOverlay;
class Button;
class GameController;
class GameObject;
class Image;
class Scene;
class Text;

// The puzzle's state, as the game has always numbered it.
struct GameStateSP {
    enum class State { Menu = 0, Play = 1, Shuffle = 2, Solved = 3 };
};

// One tile: its slide into the gap, animated or at once, and the taps and drags on it.
class TileController : public Component, public PointerHandler {
public:
    static constexpr float DEFAULT_MOVE_SPEED = 8.0F;

    TileController(GameController& controller, int number) : m_controller(&controller), m_number(number) {}

    int Number() const { return m_number; }
    // Moves the tile to `end` (grid-local), over an eighth of a second or at once.
    void SlideTo(Vec2 end, bool animated);
    void StopSlide();
    bool IsSlidingNow() const { return m_t < 1.0F; }

    void Update(float deltaSeconds) override;
    void OnPointerClick(const PointerEvent& event) override;
    bool TakesDrag() const override { return true; }
    void OnEndDrag(const PointerEvent& event) override;

    float moveSpeed = DEFAULT_MOVE_SPEED;

private:
    GameController* m_controller;
    int m_number;
    Vec2 startPosition;
    Vec2 endPosition;
    float m_t = 1.0F;
};

class GameController : public Component {
public:
    using State = GameStateSP::State;

    static constexpr std::string_view SCENE_NAME = scene_names::SLIDE_PUZZLE;
    static constexpr std::string_view OBJECT_NAME = "GameController";
    static constexpr std::string_view ID_SLIDE_ITEM_01 = "com.halvern.vp.slide_item1";
    static constexpr std::string_view PRICE_TEXT = "$2.99";
    static constexpr std::string_view WAIT_TEXT = "WAIT";
    static constexpr std::string_view NOTICE_TITLE = "NOTICE";
    static constexpr std::string_view READY_TEXT = "READY";
    static constexpr std::string_view NOT_READY_TEXT = "FREE Game is not ready.\nPlease, try later.";
    static constexpr std::string_view NOT_ON_SALE_TEXT = "Item is not on sale.\nPlease, try later.";
    static constexpr std::string_view TRY_AGAIN_TEXT = "Try, again.";
    static constexpr std::string_view CONNECTION_TEXT = "Internet connection required.\nPlease, check internet connection.";
    static constexpr std::string_view PICTURE_FAILED_TEXT =
        "The puzzle picture could not be loaded.\nYour play was not used.";
    static constexpr std::string_view OPTIMAL_UNKNOWN_TEXT = "optimal unknown";
    static constexpr float GRID_SIDE = 760.0F;
    static constexpr float SHUFFLE_STEP_SECONDS = 0.05F;
    static constexpr float PICTURE_TIMEOUT_SECONDS = 15.0F;
    static constexpr float COUNT_TICK_SECONDS = 0.01F;

    // The one controller of the open puzzle, or nullptr.
    static GameController* Instance();

    // The scene's objects, bound from Fields() once the scene is built.
    GameObject* mainmenuPanel = nullptr;
    GameObject* gamePanel = nullptr;
    GameObject* puzzleGrid = nullptr;
    BusyOverlay* m_LoadingPanel = nullptr;
    Image* m_ImagePuzzleOrigin = nullptr;
    Text* textTime = nullptr;
    Text* textMoves = nullptr;
    Text* CurrentCoinsText = nullptr;
    Text* NextFreeTurnTimerText = nullptr;
    Text* SPAvailibleText = nullptr;
    Text* m_PriceText = nullptr;
    Text* m_RewardText = nullptr;
    Button* m_BuyButton = nullptr;
    Button* m_PlayPaidButton = nullptr;
    Button* m_FreeGameButton = nullptr;
    Button* m_3x3Button = nullptr;
    Button* m_4x4Button = nullptr;
    Button* m_RestartButton = nullptr;
    Button* m_TopExitButton = nullptr;
    GameObject* m_ResultText = nullptr;
    Text* m_ResultMovesText = nullptr;
    Text* m_ResultRewardText = nullptr;
    Text* m_WinPriceFree = nullptr;
    Text* m_WinPricePaid = nullptr;
    Text* m_WinPricePaidTop = nullptr;
    GameObject* m_CreditUnitFree = nullptr;
    GameObject* m_CreditUnitPaid = nullptr;
    static const BoundFields<GameController>& Fields();

    int puzzleSize = slide::MIN_SIZE;
    int m_SlicePiece = slide::MIN_SIZE;
    slide::PlayKind difficulty = slide::PlayKind::Free;
    // The last menu action: 0 free play, 1 paid play, 2 buy.
    int m_nButonClickIndex = 0;
    bool m_isFreeTurnAvailable = false;
    bool m_validItem = false;
    int currentMoves = 0;
    double currentTime = 0.0;

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnDestroy() override;

    // The menu.
    void SP_FreeGameButtonClick();
    void SP_PaidGameButtonClick();
    void SP_BuyButtonClick();
    // The play screen: a new picture and shuffle of that size, or of the same size; no
    // new charge, and only before the puzzle is solved.
    void SP_3x3ButtonClick();
    void SP_4x4ButtonClick();
    void RestartGame();
    void ToMainMenu();
    void ExitToLobby();

    // A tap (or a drag towards the gap) on tile `number`: it slides when the gap is next
    // to it and nothing else is sliding.
    void ClickTile(int number);
    void DragTile(int number, Vec2 dragged);
    void TileSlideFinished(int number);

    // The purchase service's answers.
    void OnInitialized(PurchaseService& controller);
    void OnInitializeFailed(const std::string& error);
    PurchaseProcessing ProcessPurchase(const PurchaseReceipt& args);
    void OnPurchaseFailed(const std::string& product, PurchaseFailureReason failureReason);

    State GetState() const { return m_state; }
    bool IsSolved() const { return m_solved; }
    const slide::Board& Board() const { return m_board; }
    // The tiles the shuffle moved, in order; undoing them in reverse solves the board.
    const std::vector<int>& ShuffleMoves() const { return m_shuffleMoves; }
    float TileSize() const { return GRID_SIDE / static_cast<float>(puzzleSize); }
    Vec2 CellPosition(int cell) const;

private:
    Task ConnectInternetToServer(int buttonIndex);
    void ConnectInternetSuccess();
    // Starts a play of `kind`: the picture first; the play is charged once it has come.
    void StartGame(slide::PlayKind kind, bool charged);
    Task DownloadPicture(bool charged);
    void PictureFailed();
    void ChargePlay();
    void CreatePuzzle(const Sprite& picture);
    void ClearTiles();
    void Reset();
    void ShuffleStep();
    void CheckGameOver();
    void ShowSolvedImage();
    void UpdateCashByAnimation(std::int64_t plus);
    void AddCashByAnimation();
    void UpdateAvailableGameCnt();
    void ShowCoins(std::int64_t cents);
    void ShowPlayButtons(bool playing);
    void ShowResultMoves();
    void BuyProductID(std::string_view productId);
    void ReflashSlide();
    void ShowScreen(bool game);
    static void ShowNotice(std::string_view text);
    // The controller of the tile with `number` (1 to 15).
    TileController& TileOf(int number) const;

    State m_state = State::Menu;
    slide::Board m_board;
    std::vector<int> m_shuffleMoves;
    std::size_t m_shuffleIndex = 0;
    std::vector<GameObject*> m_tiles;
    bool m_isSliding = false;
    bool m_solved = false;
    // The current play has been charged and not yet solved.
    bool m_playCharged = false;
    bool m_buying = false;
    double startTime = 0.0;
    int m_downloads = 0;
    std::optional<TaskId> m_downloadTask;
    FreePlayCountdown m_countdown;
    CountingDisplay m_counter{STORE_DIVISORS};
    slide::SolverJob m_solver;
    slide::SolverJob::Status m_shownSolver = slide::SolverJob::Status::Idle;
    PurchaseService* m_StoreController = nullptr;
};

// The picture cut for a puzzle of `size` tiles a side: its centred square (so that a
// picture wider than tall, or taller than wide, is never read outside), then the size*size
// tiles of that square in reading order. `serial` keeps the names of each cut apart.
struct SlicedPicture {
    Sprite m_whole;
    std::vector<Sprite> m_tiles;
};
SlicedPicture SlicePicture(const Sprite& picture, int size, int serial);

// Registers "SlidePuzzleGame" with its builder.
void RegisterSlidePuzzleScene();
void BuildSlidePuzzleScene(Scene& scene);

} // namespace casino
