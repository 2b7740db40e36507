/*
 * Runs the slide puzzle from its menu through picture download, shuffle and play to the payout. A
 * play button passes a connectivity probe, StartGame fetches a picture, and DownloadPicture
 * charges the play and builds the tiles once that picture decodes. m_board holds the logical
 * position and the tile objects follow it: a move changes the board first, then moves the tile.
 * m_state decides which input counts, and m_playCharged tells a failed download whether to return
 * to the play or the menu. Reset must run before CreatePuzzle, because it stops the shuffle and
 * destroys the old tiles.
 */
#include "slide/game_controller.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "minigame/busy_overlay.h"
#include "minigame/connectivity_probe.h"
#include "net/data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/http_task.h"
#include "platform/services/platform.h"
#include "services/keno_store_mgr.h"
#include "services/scene_catalogue.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

using namespace slide;

namespace {

// The controller that awoke last, or nullptr once that one is destroyed.
GameController* g_instance = nullptr;

// Awake binds the timed steps under these names, and the Invoke and CancelInvoke calls find them
// by the same strings, so both sides must use the constants.
constexpr std::string_view kShuffleStep = "DoShufflePuzzleNoAni";
constexpr std::string_view kAddCash = "AddCashByAnimation";
constexpr std::string_view kReflashSlide = "ReflashSlide";
constexpr std::string_view kBuyLogName = "SLIDE_01";
// A drag shorter than this is not a slide.
constexpr float kDragSlideDistance = 30.0F;

void Play(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }
CommonMgr& Store() { return CommonMgr::Instance(); }

// Integer division drops the odd cents: 12,345 cents show as 123.
std::string PrizeText(std::int64_t cents) {
    // Whole dollars on the menu: "$1,000", or "1,000" beside the credit mark.
    const std::string amount = FormatGrouped(cents / 100);
    return Store().DOLLAR_HIDE == 0 ? "$" + amount : amount;
}

// Runs a request on the link's own object, so that it reaches the server even if the
// player leaves the puzzle before the answer.
template <typename Request>
void SendOnLink(std::string_view what, Request request) {
    DataMgr* const link = DataMgr::instance();
    // Without a link the request is dropped and only logged. The caller is not told, and what it
    // changed in CommonMgr stands.
    if (link == nullptr) {
        log::Error("Error : the slide puzzle cannot send {}: the server link is not running", what);
        return;
    }
    link->StartTask(request(*link));
}

} // namespace

// ---- TileController -----------------------------------------------------------------------

void TileController::SlideTo(Vec2 end, bool animated) {
    // An animated slide sets m_t to 0 and leaves the moving to Update, which reports the arrival.
    // A direct one places the tile at once with m_t at 1, so no TileSlideFinished follows. Both
    // keep the tile's z.
    const Vec3 at = Object().LocalPosition();
    startPosition = {at.x, at.y};
    endPosition = end;
    if (!animated) {
        m_t = 1.0F;
        Object().SetLocalPosition({end.x, end.y, at.z});
        return;
    }
    m_t = 0.0F;
}

void TileController::StopSlide() {
    if (IsSlidingNow()) {
        m_t = 1.0F;
        const Vec3 at = Object().LocalPosition();
        Object().SetLocalPosition({endPosition.x, endPosition.y, at.z});
    }
}

void TileController::Update(float deltaSeconds) {
    if (!IsSlidingNow()) {
        return;
    }
    // m_t is the share of the way covered, so moveSpeed is slides per second: at a speed of 4 a
    // slide takes 0.25 seconds whatever its length. The cap at 1 lands the tile exactly on its
    // target even after a long frame.
    m_t = std::min(1.0F, m_t + deltaSeconds * moveSpeed);
    const Vec3 at = Object().LocalPosition();
    const Vec2 now = startPosition + (endPosition - startPosition) * m_t;
    Object().SetLocalPosition({now.x, now.y, at.z});
    if (m_t >= 1.0F) {
        m_controller->TileSlideFinished(m_number);
    }
}

void TileController::OnPointerClick(const PointerEvent&) { m_controller->ClickTile(m_number); }

void TileController::OnEndDrag(const PointerEvent& event) {
    m_controller->DragTile(m_number, event.position - event.pressPosition);
}

// ---- frame --------------------------------------------------------------------------------

GameController* GameController::Instance() { return g_instance; }

void GameController::Awake() {
    g_instance = this;
    Bind(std::string(kShuffleStep), [this] { ShuffleStep(); });
    Bind(std::string(kAddCash), [this] { AddCashByAnimation(); });
    Bind(std::string(kReflashSlide), [this] { ReflashSlide(); });
}

void GameController::Start() {
    m_state = State::Menu;
    ShowScreen(false);
    UpdateAvailableGameCnt();
    ShowCoins(Store().Cash());
    // Buying stays closed and the price reads WAIT_TEXT until OnInitialized is called. Both are
    // set before InitializeCatalogue, so that an answer arriving during that call is not
    // overwritten.
    m_validItem = false;
    m_PriceText->SetText(WAIT_TEXT);
    InitializeCatalogue(*this, {{std::string(ID_SLIDE_ITEM_01), "Slide puzzle: 3 plays", std::string(PRICE_TEXT)}});

    const bool dollars = Store().DOLLAR_HIDE == 0;
    m_WinPriceFree->SetText(PrizeText(FREE_REWARD_CENTS));
    // This prize is the total of all plays in a pack, while the one at the top is for a single
    // play.
    m_WinPricePaid->SetText(PrizeText(PAID_REWARD_CENTS * PLAYS_PER_PACK));
    m_WinPricePaidTop->SetText(PrizeText(PAID_REWARD_CENTS));
    // The credit marks appear only when PrizeText leaves out the dollar sign.
    SetShown(m_CreditUnitFree, !dollars);
    SetShown(m_CreditUnitPaid, !dollars);
}

void GameController::Update(float deltaSeconds) {
    // CheckGameOver also sets the state to Menu, so the countdown keeps running behind the solved
    // picture.
    if (m_state == State::Menu) {
        const std::string text = StepFreePlayCountdown(m_countdown, Store().SLIDE_TIME_LEFT_SEC, deltaSeconds);
        m_isFreeTurnAvailable = m_countdown.m_available;
        NextFreeTurnTimerText->SetText(m_isFreeTurnAvailable ? READY_TEXT : std::string_view(text));
    }
    if (m_state == State::Play) {
        // The clock starts on the first playing frame.
        if (startTime == 0.0) {
            // A startTime of 0.0 means the clock has not started; Reset and the end of the shuffle
            // put it back to that.
            startTime = GetEngine().Time();
        }
        currentTime = GetEngine().Time() - startTime;
        textTime->SetText(PlayTimeText(currentTime));
    }
    const SolverJob::Status solver = m_solver.Poll();
    // The search for the shortest solution can outlast the play, so the result line is written
    // again when its status changes. ShowResultMoves stores the status it showed, which keeps this
    // from running on every frame.
    if (m_solved && solver != m_shownSolver) {
        ShowResultMoves();
    }
}

// ---- menu ---------------------------------------------------------------------------------

void GameController::SP_FreeGameButtonClick() {
    Play("ButtonClick");
    m_nButonClickIndex = 0;
    m_RewardText->SetText(PrizeText(FREE_REWARD_CENTS));
    StartTask(ConnectInternetToServer(0));
}

void GameController::SP_PaidGameButtonClick() {
    Play("ButtonClick");
    m_nButonClickIndex = 1;
    m_RewardText->SetText(PrizeText(PAID_REWARD_CENTS));
    StartTask(ConnectInternetToServer(1));
}

void GameController::SP_BuyButtonClick() {
    Play("ButtonClick");
    if (!m_validItem) {
        ShowNotice(NOT_ON_SALE_TEXT);
        return;
    }
    m_nButonClickIndex = 2;
    StartTask(ConnectInternetToServer(2));
}

Task GameController::ConnectInternetToServer(int buttonIndex) {
    m_LoadingPanel->Show();
    const bool online = co_await ConnectivityProbe();
    m_LoadingPanel->Hide();
    if (!online) {
        Store().internet_connect = false;
        ShowNotice(CONNECTION_TEXT);
        co_return;
    }
    // Set again from the coroutine's own parameter, because another press during the probe could
    // have changed the shared index.
    m_nButonClickIndex = buttonIndex;
    ConnectInternetSuccess();
}

void GameController::ConnectInternetSuccess() {
    switch (m_nButonClickIndex) {
    case 2:
        BuyProductID(ID_SLIDE_ITEM_01);
        return;
    case 1:
        // UpdateAvailableGameCnt shows the paid button only while plays are left, so an empty
        // count here just leaves the menu as it is.
        if (Store().SP_AvailableCount <= 0) {
            return;
        }
        StartGame(PlayKind::Paid, false);
        return;
    default:
        // Checked after the probe and not at the press, so the answer is that of the moment the
        // game would start.
        if (!m_isFreeTurnAvailable) {
            Play("Notice_Show");
            ShowNotice(NOT_READY_TEXT);
            return;
        }
        StartGame(PlayKind::Free, false);
        return;
    }
}

// ---- play ---------------------------------------------------------------------------------

void GameController::StartGame(PlayKind kind, bool charged) {
    if (m_state == State::Shuffle) {
        return;
    }
    difficulty = kind;
    m_state = State::Shuffle;
    m_LoadingPanel->Show(PICTURE_TIMEOUT_SECONDS, [this] { PictureFailed(); });
    // The handle is kept so that PictureFailed, which the panel's timeout calls, can stop the
    // download.
    m_downloadTask = StartTask(DownloadPicture(charged));
}

Task GameController::DownloadPicture(bool charged) {
    DataMgr* const link = DataMgr::instance();
    if (link == nullptr) {
        log::Error("Error : the slide puzzle has no server link to fetch its picture from");
        PictureFailed();
        co_return;
    }
    const auto index = static_cast<std::size_t>(Random::Instance().Range(0, ServerAddresses::SLIDE_PICTURE_COUNT));
    const HttpResult reply = co_await AwaitGet(Platform::Instance().Http(), link->urlWebSlideMini[index]);
    // The handle is dropped before the checks below, because PictureFailed stops the task it finds
    // there, and that would be this very coroutine.
    m_downloadTask.reset();
    // The status is checked as well, so that the body of an error page is not handed to the
    // decoder.
    if (!reply.IsSuccess() || reply.m_status >= 400) {
        log::Error("Error : the slide puzzle picture did not come: {} (status {})", reply.m_error, reply.m_status);
        PictureFailed();
        co_return;
    }
    // The rising serial gives every picture a name of its own; CreatePuzzle passes the same number
    // on for the names of the slices.
    const std::string name = fmt::format("slide-picture-{}", ++m_downloads);
    // The body is passed as raw bytes with its length, since picture data may contain zero bytes.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.m_text.data());
    const Sprite picture = DecodeSprite(name, {bytes, reply.m_text.size()});
    if (!picture) {
        PictureFailed();
        co_return;
    }
    m_LoadingPanel->Hide();
    // The play is charged only now that there is a puzzle to play.
    if (!charged) {
        ChargePlay();
    }
    // The chosen size takes effect only now. Until the new picture is here, the old tiles may
    // still be on the board, and CellPosition has to keep measuring them by their own size if the
    // download fails.
    puzzleSize = m_SlicePiece;
    Reset();
    ShowScreen(true);
    CreatePuzzle(picture);
}

void GameController::PictureFailed() {
    // On a timeout the request is still under way, and stopping it keeps a late answer from
    // building a puzzle after the player was told that it failed.
    if (m_downloadTask) {
        StopTask(*m_downloadTask);
        m_downloadTask.reset();
    }
    m_LoadingPanel->Hide();
    ShowNotice(PICTURE_FAILED_TEXT);
    // A new picture asked for during a play leaves that play as it was; from the menu
    // nothing was charged.
    m_state = m_playCharged ? State::Play : State::Menu;
}

void GameController::ChargePlay() {
    CommonMgr& store = Store();
    if (difficulty == PlayKind::Paid) {
        store.SP_AvailableCount -= 1;
        // The server is sent the new total and not the difference; the lambda holds its own copy
        // of it.
        const int count = store.SP_AvailableCount;
        SendOnLink("the paid plays", [count](DataMgr& link) { return link.Save_QV_SPGameCnt(count); });
    } else {
        SendOnLink("the free play", [](DataMgr& link) { return link.Set_QV_BonusSlideTime(); });
        // The wait starts again on the device at once, without waiting for the server's answer,
        // and the fresh countdown drops what was left of the old one.
        store.SLIDE_TIME_LEFT_SEC = FREE_PLAY_SECONDS;
        m_isFreeTurnAvailable = false;
        m_countdown = FreePlayCountdown{};
    }
    // From here until CheckGameOver clears it, a failed picture change returns to the play instead
    // of the menu.
    m_playCharged = true;
    ShowCoins(store.Cash());
}

// Cells count row by row from the top left, and the grid is centred on the origin with y upwards.
// With 3 tiles a side `half` is 1, so cell 0 lies at (-1, 1) and cell 5, column 2 of row 1, at (1,
// 0), in tile sizes. With 4 a side `half` is 1.5 and cell 0 lies at (-1.5, 1.5).
Vec2 GameController::CellPosition(int cell) const {
    const float half = static_cast<float>(puzzleSize - 1) * 0.5F;
    const float size = TileSize();
    return {(static_cast<float>(cell % puzzleSize) - half) * size, (half - static_cast<float>(cell / puzzleSize)) * size};
}

SlicedPicture SlicePicture(const Sprite& picture, int size, int serial) {
    // Trimmed to a multiple of the tiles a side, so that every tile is square.
    const PixelRect centred = CentredSquare(picture->width, picture->height);
    // A centred square of 500 cut for 3 tiles a side gives 500 / 3 * 3 = 498, and the trim of 1
    // takes the spare pixels from both edges.
    const int side = centred.width / size * size;
    const int trim = (centred.width - side) / 2;
    const PixelRect square{centred.x + trim, centred.y + trim, side, side};
    SlicedPicture sliced{CropSprite(picture, square, fmt::format("slide-{}-whole", serial)), {}};
    for (int cell = 0; cell < size * size; ++cell) {
        sliced.m_tiles.push_back(CropSprite(picture, GridCell(square, size, size, cell % size, cell / size),
                                            fmt::format("slide-{}-tile-{}", serial, cell + 1)));
    }
    return sliced;
}

void GameController::CreatePuzzle(const Sprite& picture) {
    const int n = puzzleSize;
    SlicedPicture sliced = SlicePicture(picture, n, m_downloads);
    m_ImagePuzzleOrigin->SetSprite(sliced.m_whole);
    const float size = TileSize();
    // The tiles are laid out solved, number 1 in cell 0 and so on, and ShuffleStep then mixes them
    // by sliding. Since a slide can be undone, a board reached this way can be solved.
    m_board = SolvedBoard(n);
    m_tiles.clear();
    for (int number = 1; number <= n * n; ++number) {
        const int cell = number - 1;
        const Vec2 at = CellPosition(cell);
        // Each tile is 4 units smaller than its cell, which leaves a thin line between neighbours.
        Image& image = AddImage(*puzzleGrid, fmt::format("Number_{}", number),
                                {.position = at, .size = {size - 4.0F, size - 4.0F}},
                                sliced.m_tiles[static_cast<std::size_t>(cell)]);
        GameObject& tile = image.Object();
        tile.SetInputBlocking(InputBlocking::Block);
        tile.AddComponent<TileController>(*this, number);
        AddText(tile, "Number Text", {.position = {-size * 0.5F + 34.0F, size * 0.5F - 28.0F}, .size = {60.0F, 44.0F}},
                std::to_string(number),
                {.fontSize = 30, .weight = FontWeight::Bold, .outline = Color::Rgb255(0, 0, 0, 200), .outlineWidth = 2},
                Color::White().WithAlpha(0.8F));
        // The last number, 9 or 16 on the two board sizes, stands for the gap. Its tile is hidden
        // but stays in m_tiles, so that ShowSolvedImage can complete the picture with it.
        tile.SetActive(number != n * n);
        m_tiles.push_back(&tile);
    }
    m_shuffleMoves = slide::ShuffleMoves(n, Random::Instance());
    m_shuffleIndex = 0;
    m_state = State::Shuffle;
    ShowPlayButtons(true);
    InvokeRepeating(kShuffleStep, 0.0F, SHUFFLE_STEP_SECONDS);
}

void GameController::ClearTiles() {
    for (GameObject* tile : m_tiles) {
        tile->Destroy();
    }
    m_tiles.clear();
}

void GameController::Reset() {
    // A shuffle step still due would look up tiles that ClearTiles destroys below, so the timer is
    // cancelled first.
    CancelInvoke(kShuffleStep);
    m_solver.Stop();
    m_shownSolver = SolverJob::Status::Idle;
    startTime = 0.0;
    currentTime = 0.0;
    currentMoves = 0;
    textTime->SetText("00:00");
    textMoves->SetText("MOVES 0");
    m_isSliding = false;
    m_solved = false;
    SetShown(m_ResultText, false);
    ClearTiles();
}

void GameController::ShuffleStep() {
    if (m_shuffleIndex < m_shuffleMoves.size()) {
        const int number = m_shuffleMoves[m_shuffleIndex++];
        const int cell = m_board.CellOf(number);
        // The gap has to be read before Slide, which moves it to where the tile was. On a solved
        // board of 3 a side, tile 8 is in cell 7 and the gap in cell 8: the tile goes to the
        // position of cell 8, and cell 7 becomes the gap.
        const int gap = m_board.GapCell();
        Slide(m_board, cell);
        TileOf(number).SlideTo(CellPosition(gap), false);
        Play("ButtonClick");
    }
    // Tested in the same call as the last move, so play begins without another wait, and an empty
    // list of moves goes straight to play.
    if (m_shuffleIndex >= m_shuffleMoves.size()) {
        CancelInvoke(kShuffleStep);
        m_state = State::Play;
        startTime = 0.0;
        // The solver gets the board before the player's first move, so its count can be compared
        // with the player's own.
        m_solver.Start(m_board);
    }
}

void GameController::ClickTile(int number) {
    // One tile moves at a time: a press during a slide is dropped and not queued.
    if (m_state != State::Play || m_isSliding) {
        return;
    }
    const int cell = m_board.CellOf(number);
    const int gap = m_board.GapCell();
    if (!Slide(m_board, cell)) {
        return;
    }
    // m_board already holds the move. The flag stays up until TileSlideFinished, which counts the
    // move and checks for the win, so the result appears only after the tile has arrived.
    m_isSliding = true;
    Play("ButtonClick");
    TileOf(number).SlideTo(CellPosition(gap), true);
}

// Numbers start at 1 and the list at 0, so the tile numbered 1 is m_tiles[0].
TileController& GameController::TileOf(int number) const {
    // Every tile is built with its controller; one without is a builder's mistake.
    TileController* tile = m_tiles[static_cast<std::size_t>(number - 1)]->GetComponent<TileController>();
    if (tile == nullptr) {
        throw std::logic_error("slide puzzle: a tile has no controller");
    }
    return *tile;
}

void GameController::DragTile(int number, Vec2 dragged) {
    // The longer axis decides: a drag of (20, 25) stays under 30 and is ignored, while (35, -10)
    // passes and counts as Right.
    if (std::max(std::abs(dragged.x), std::abs(dragged.y)) < kDragSlideDistance) {
        return;
    }
    const std::optional<Direction> direction = SlideDirection(m_board, m_board.CellOf(number));
    // A tile without a direction is not placed to slide into the gap, so there is nothing to
    // compare the drag with.
    if (!direction) {
        return;
    }
    // The drag's main axis must point at the gap.
    const bool horizontal = std::abs(dragged.x) > std::abs(dragged.y);
    const Direction wanted = horizontal ? (dragged.x > 0.0F ? Direction::Right : Direction::Left)
                                        : (dragged.y > 0.0F ? Direction::Up : Direction::Down);
    if (wanted == *direction) {
        // Going through ClickTile gives a drag the same checks of state and running slide as a
        // click.
        ClickTile(number);
    }
}

void GameController::TileSlideFinished(int) {
    m_isSliding = false;
    if (m_state == State::Play) {
        ++currentMoves;
        textMoves->SetText(fmt::format("MOVES {}", currentMoves));
        CheckGameOver();
    }
}

void GameController::CheckGameOver() {
    if (m_state != State::Play || !m_board.IsSolved()) {
        return;
    }
    // Leaving Play stops the clock and refuses further moves. m_solved then tells this result
    // screen apart from the real menu, which shares the state, and the play counts as used up.
    m_state = State::Menu;
    m_solved = true;
    m_playCharged = false;
    ShowSolvedImage();
    UpdateCashByAnimation(RewardCents(difficulty));
}

void GameController::ShowSolvedImage() {
    // The hidden last tile fills the gap and the numbers go blank, so the tiles together show the
    // whole picture.
    for (GameObject* tile : m_tiles) {
        tile->SetActive(true);
        tile->Find("Number Text")->GetComponent<Text>()->SetText("");
    }
    Play("Scratch_win");
    ShowPlayButtons(false);
    SetShown(m_ResultText, true);
    m_ResultRewardText->SetText("+" + PrizeText(RewardCents(difficulty)));
    ShowResultMoves();
    Store().reflash_cash = true;
}

// Runs once when the puzzle is solved and again from Update when the solver's status changes. The
// dots stand while the search goes on; a search that found no number, or never ran, gives
// OPTIMAL_UNKNOWN_TEXT.
void GameController::ShowResultMoves() {
    m_shownSolver = m_solver.Poll();
    std::string optimal = "OPTIMAL ...";
    if (m_shownSolver == SolverJob::Status::Found) {
        optimal = fmt::format("OPTIMAL {}", m_solver.Moves());
    } else if (m_shownSolver == SolverJob::Status::Unknown || m_shownSolver == SolverJob::Status::Idle) {
        optimal = std::string(OPTIMAL_UNKNOWN_TEXT);
    }
    m_ResultMovesText->SetText(fmt::format("MOVES {}  \u2022  {}", currentMoves, optimal));
}

void GameController::UpdateCashByAnimation(std::int64_t plus) {
    CommonMgr& store = Store();
    // The counter is started before SetCash, while Cash() is still the old amount. With 5,000
    // cents and a prize of 1,000 it counts from 5,000 to 6,000; the other way round it would run
    // from 6,000 to 7,000.
    m_counter.Start(store.Cash(), store.Cash() + plus);
    store.SetCash(store.Cash() + plus);
    // Kept on the device at once and sent to the server until it is acknowledged.
    BookCashChange();
    // Only the display counts up. The cash is already booked, so leaving during the animation
    // costs the player nothing.
    InvokeRepeating(kAddCash, COUNT_TICK_SECONDS, COUNT_TICK_SECONDS);
}

void GameController::AddCashByAnimation() {
    // A false Tick ends the timer, but the value is still shown below, so the last amount is not
    // skipped.
    if (!m_counter.Tick()) {
        CancelInvoke(kAddCash);
    }
    ShowCoins(m_counter.Shown());
}

void GameController::ShowCoins(std::int64_t cents) { CurrentCoinsText->SetText(FormatMoney(cents, MoneyStyle::DollarsWithSign)); }

// A count below zero reads as 0. The buy and the paid play button exclude each other, and buying
// stays disabled while a purchase is under way.
void GameController::UpdateAvailableGameCnt() {
    const int count = Store().SP_AvailableCount;
    SPAvailibleText->SetText(std::to_string(std::max(count, 0)));
    SetShown(m_BuyButton, count <= 0);
    m_BuyButton->SetInteractable(!m_buying);
    SetShown(m_PlayPaidButton, count > 0);
}

void GameController::ShowPlayButtons(bool playing) {
    SetShown(m_3x3Button, playing);
    SetShown(m_4x4Button, playing);
    SetShown(m_RestartButton, playing);
    SetShown(m_TopExitButton, !playing);
}

void GameController::ShowScreen(bool game) {
    SetShown(mainmenuPanel, !game);
    SetShown(gamePanel, game);
}

void GameController::SP_3x3ButtonClick() {
    Play("ButtonClick");
    // Only a play under way takes a new picture, at no new charge; a solved one is over.
    if (m_state != State::Play || m_solved) {
        return;
    }
    m_SlicePiece = 3;
    StartGame(difficulty, true);
}

void GameController::SP_4x4ButtonClick() {
    Play("ButtonClick");
    if (m_state != State::Play || m_solved) {
        return;
    }
    m_SlicePiece = 4;
    StartGame(difficulty, true);
}

// Picks a picture anew at the size last chosen, under the charge already made; it does not put the
// present board back to its start.
void GameController::RestartGame() {
    if (m_state != State::Play || m_solved) {
        return;
    }
    StartGame(difficulty, true);
}

// ---- purchases ----------------------------------------------------------------------------

void GameController::OnInitialized(PurchaseService& controller) {
    log::Info("=====================> OnInitialized: PASS");
    m_StoreController = &controller;
    m_validItem = true;
    m_PriceText->SetText(PRICE_TEXT);
}

// m_validItem and the price text stay as they were, so after a failed first opening the buy button
// answers with NOT_ON_SALE_TEXT.
void GameController::OnInitializeFailed(const std::string& error) {
    log::Info("OnInitializeFailed InitializationFailureReason:{}", error);
}

void GameController::BuyProductID(std::string_view productId) {
    if (m_validItem && m_StoreController != nullptr) {
        const std::optional<ProductInfo> product = m_StoreController->FindProduct(productId);
        if (product && product->m_availableToPurchase) {
            log::Info("Purchasing product asychronously: '{}'", product->m_id);
            // Set before Purchase, so that an answer arriving during the call finds the flag up
            // and can clear it. ProcessPurchase and OnPurchaseFailed both do so.
            m_buying = true;
            m_BuyButton->SetInteractable(false);
            m_StoreController->Purchase(product->m_id);
            return;
        }
    }
    ShowNotice(TRY_AGAIN_TEXT);
}

PurchaseProcessing GameController::ProcessPurchase(const PurchaseReceipt& args) {
    m_buying = false;
    m_BuyButton->SetInteractable(true);
    if (args.m_productId != ID_SLIDE_ITEM_01) {
        return PurchaseProcessing::Complete;
    }
    CommonMgr& store = Store();
    // The plays are added before Complete is returned, because that answer tells the service that
    // the buyer has received the goods and the purchase can be closed.
    store.SP_AvailableCount = PlaysAfterPurchase(store.SP_AvailableCount);
    const int count = store.SP_AvailableCount;
    SendOnLink("the paid plays", [count](DataMgr& link) { return link.Save_QV_SPGameCnt(count); });
    if (store.m_bFlurryLogTest) {
        const std::string text = fmt::format("$2.99:AddSlideCnt({})", count);
        SendOnLink("the purchase log", [&text](DataMgr& link) { return link.Save_QV_BuyItem(kBuyLogName, text); });
    }
    // The count in the store has already changed; the menu's number and buttons follow half a
    // second later.
    Invoke(kReflashSlide, 0.5F);
    ShowNotice(PurchaseDoneText(fmt::format("{} plays", PLAYS_PER_PACK)));
    return PurchaseProcessing::Complete;
}

void GameController::ReflashSlide() {
    Play("SpinCollect");
    UpdateAvailableGameCnt();
}

void GameController::OnPurchaseFailed(const std::string& product, PurchaseFailureReason failureReason) {
    log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product, ToString(failureReason));
    m_buying = false;
    m_BuyButton->SetInteractable(true);
    ShowNotice(PurchaseFailedText(failureReason));
}

// ---- leaving ------------------------------------------------------------------------------

void GameController::ToMainMenu() {
    Play("ButtonClick");
    m_state = State::Menu;
    // Reset leaves the kAddCash timer alone, so a prize still counting up goes on doing so in the
    // menu.
    Reset();
    ShowScreen(false);
    UpdateAvailableGameCnt();
}

void GameController::ExitToLobby() {
    Play("ButtonClick");
    LoadGameScene(scene_names::LOBBY);
}

void GameController::OnBackKey() {
    // TakeBackKey stands first so that the key is used up even while the loading panel is shown.
    if (!GetEngine().TakeBackKey() || m_LoadingPanel->IsShown()) {
        return;
    }
    if (!gamePanel->IsActiveSelf()) {
        ExitToLobby();
    } else if (m_solved) {
        ToMainMenu();
    }
    // During an unsolved play the key is taken and ignored: a stray press never throws
    // away a play that was paid for.
}

void GameController::OnDestroy() {
    m_solver.Stop();
    // A newer controller may have taken the pointer in its Awake, and the end of an older one must
    // not clear it.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void GameController::ShowNotice(std::string_view text) { Store().ShowKenoPopupCoroutine(text, NOTICE_TITLE); }

} // namespace casino
