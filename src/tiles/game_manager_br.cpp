/*
 * Runs one free memory game at a time: starting it spends the free turn, then a chain of
 * coroutines shows a pattern, hides it and opens the board to taps. MemoryTilesRun judges a tap,
 * and the result leads either to LevelDone, which slides in the next grid and shows a new pattern,
 * or to Fail, which reveals the missed tiles. m_canClick keeps taps out while those animations
 * play. The ways out of a run meet in PayOut, which returns at once when the run is already paid.
 * Update refreshes the score and remaining texts when the run's numbers differ from those last
 * shown.
 */
#include "tiles/game_manager_br.h"

#include <string>

#include "net/data_mgr.h"
#include "platform/engine/animation.h"
#include "platform/engine/ui.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/platform.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "tiles/tiles_art.h"

namespace casino {

using namespace memory_tiles;

namespace {

constexpr std::string_view kMusic = "tiles_music";

void Play(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }

} // namespace

// Two names appear twice on purpose: "m_board" fills both the object and its Animation, and
// "m_tiles" fills both the buttons and their images. Renaming one of a pair would split the two
// members. The table is built on the first call and shared afterwards.
const BoundFields<GameManagerBR>& GameManagerBR::Fields() {
    using G = GameManagerBR;
    static const BoundFields<G> fields{
        {"m_board", &G::m_board},
        {"m_board", &G::m_boardAnimation},
        {"m_tiles", &G::m_tiles},
        {"m_tiles", &G::m_tileImages},
        {"m_checkParticle", &G::m_checkParticle},
        {"m_startButton", &G::m_startButton},
        {"m_exitButton", &G::m_exitButton},
        {"m_settingsButton", &G::m_settingsButton},
        {"m_endGameButton", &G::m_endGameButton},
        {"m_levelText", &G::m_levelText},
        {"m_remainedText", &G::m_remainedText},
        {"m_scoreText", &G::m_scoreText},
        {"m_bestScoreText", &G::m_bestScoreText},
        {"m_freeTurnTimerText", &G::m_freeTurnTimerText},
        {"m_congratulationPanel", &G::m_congratulationPanel},
        {"m_congratulationTitle", &G::m_congratulationTitle},
        {"m_creditText", &G::m_creditText},
        {"m_congratulationOkButton", &G::m_congratulationOkButton},
    };
    return fields;
}

int GameManagerBR::s_finishedGames = 0;

// ---- frame ------------------------------------------------------------------------------

void GameManagerBR::Start() {
    Engine::Current()->SetTargetFrameRate(targetFrameRate);
    // A missing key reads as 0, and a negative stored value is raised to 0.
    m_bestScore = std::max(0, Platform::Instance().Store().GetInt(BEST_SCORE_KEY, 0));
    // A fresh run is Idle and already counts as paid, so leaving before the first game makes
    // PayOut and OnDestroy do nothing.
    m_run = {};
    SetState(GameState::Prepare);
    ShowIdleButtons(true);
    SetShown(m_congratulationPanel, false);
    SetShown(m_endGameButton, false);
    SetShown(m_levelText, false);
    SetShown(m_remainedText, false);
    SetShown(m_checkParticle, false);
    m_bJokerGamePlaying = false;
    // The idle screen shows the covered 3 by 3 grid that the first level will use.
    LayoutTiles(FIRST_GRID_WIDTH);
    ResetTiles();
    UpdateDisplays();
}

void GameManagerBR::Update(float deltaSeconds) {
    CommonMgr& store = CommonMgr::Instance();
    // The clock is stepped first and availability is read from it afterwards, so the text and the
    // check in StartGame follow the same result.
    const std::string countdown = StepFreePlayCountdown(m_timer, store.JUMP_TIME_LEFT_SEC, deltaSeconds);
    m_isFreeTurnAvailable = m_timer.m_available;
    m_freeTurnTimerText->SetText(m_isFreeTurnAvailable ? std::string_view(FREE_TURN_READY_TEXT) : countdown);
    UpdateDisplays();
}

// Rewrites a text when its number has changed since the last call. The cached values begin at -1,
// which no score or remaining count equals, so the first call fills the texts in.
void GameManagerBR::UpdateDisplays() {
    if (m_run.Score() != m_shownScore) {
        m_shownScore = m_run.Score();
        m_scoreText->SetText(std::to_string(m_shownScore));
        // The larger of the two is shown, so a record climbs on screen during the run, before
        // PayOut stores it in m_bestScore.
        m_bestScoreText->SetText(std::to_string(std::max(m_bestScore, m_shownScore)));
    }
    if (m_run.Remaining() != m_shownRemaining) {
        m_shownRemaining = m_run.Remaining();
        m_remainedText->SetText("TILES LEFT " + std::to_string(m_shownRemaining));
    }
}

// ---- run --------------------------------------------------------------------------------

void GameManagerBR::StartGame() {
    Play("ButtonClick");
    // A second start during a run is refused with the same notice as a free turn that is still
    // waiting.
    if (!m_isFreeTurnAvailable || m_bJokerGamePlaying) {
        Play("Notice_Show");
        CommonMgr::Instance().ShowKenoPopupCoroutine(NOT_READY_TEXT, NOTICE_TITLE);
        return;
    }
    // The restart of the clock runs on the link's own object: it must reach the server
    // even if the player leaves before it is answered.
    if (DataMgr* link = DataMgr::instance()) {
        link->StartTask(link->Set_QV_JumpGameTime());
    } else {
        log::Error("memory tiles: there is no server link, so the free turn is not recorded on the server");
    }
    CommonMgr::Instance().JUMP_TIME_LEFT_SEC = FREE_TURN_SECONDS;
    // Cleared here rather than left to the next Update, so the turn counts as spent from this
    // moment.
    m_isFreeTurnAvailable = false;
    m_timer = FreePlayCountdown{};

    SetState(GameState::Playing);
    m_bJokerGamePlaying = true;
    JSAudioManager::PlayBGM(kMusic);
    // The run must start before the lines below: it puts the level back to 0, which gives
    // GridWidth its 3, and ShowPattern gives up unless the run is playing.
    m_run.Start();
    m_levelText->SetText(LevelText(0));
    SetShown(m_levelText, true);
    ShowIdleButtons(false);
    SetShown(m_endGameButton, true);
    LayoutTiles(m_run.GridWidth());
    ResetTiles();
    StartTask(ShowPattern(appearAfter));
}

// Lights the level's tiles for changePicAfter seconds, covers them and then opens the board to
// taps. The player can end the run during a wait, so the run's state is checked again after each
// one before anything on the board is touched.
Task GameManagerBR::ShowPattern(float delay) {
    co_await Wait(delay);
    if (!m_run.IsPlaying()) {
        co_return;
    }
    const int width = m_run.GridWidth();
    // Level 0 draws 3 of 9 tiles and level 9 draws 6 of 36. From here the run would accept taps,
    // but m_canClick is still false, so tapping a lit tile does nothing.
    m_run.SetPattern(PickPattern(Random::Instance(), TilesToFind(m_run.Level()), width * width));
    const TilePattern& pattern = m_run.Pattern();
    for (int i = 0; i < pattern.m_count; ++i) {
        const int tile = pattern.m_tiles[static_cast<std::size_t>(i)];
        ShowTile(tile, true);
        StartTask(PulseTile(tile));
    }
    co_await Wait(changePicAfter);
    if (!m_run.IsPlaying()) {
        co_return;
    }
    for (int i = 0; i < pattern.m_count; ++i) {
        const int tile = pattern.m_tiles[static_cast<std::size_t>(i)];
        ShowTile(tile, false);
        StartTask(PulseTile(tile));
    }
    // Taps open after one pulse step, when the covered tiles have shrunk and start to grow back.
    co_await Wait(pulseSeconds);
    if (m_run.IsPlaying()) {
        m_canClick = true;
        SetShown(m_remainedText, true);
    }
}

// Lets the run judge the tap and then shows the outcome. By the time Tap returns, the score, level
// and state have already moved on, so the code below must not assume they still describe the board
// on screen.
void GameManagerBR::ClickedTile(int tile) {
    if (!m_canClick || !m_bJokerGamePlaying) {
        return;
    }
    const TapResult result = m_run.Tap(tile);
    switch (result) {
    case TapResult::Ignored:
    case TapResult::AlreadyFound:
        return;
    case TapResult::Wrong:
        // Taps are closed before the failure animation starts; LevelDone gets the same treatment
        // below.
        m_canClick = false;
        SetShown(m_remainedText, false);
        StartTask(Fail(tile));
        return;
    case TapResult::Found:
    case TapResult::LevelCompleted:
    case TapResult::RunCompleted:
        break;
    }
    ShowTile(tile, true);
    // The width on screen is used, not the run's. Finding the last tile of level 1 has already
    // raised the run to level 2 and a width of 4, while the tiles still lie in a grid of 3.
    const TilePosition at = TileCentre(tile, m_shownGridWidth);
    m_checkParticle->Object().SetLocalPosition({at.x, at.y, -2.0F});
    // The previous fade left the mark at alpha 0, so it is made opaque again before the new fade.
    m_checkParticle->SetAlpha(1.0F);
    SetShown(m_checkParticle, true);
    GetTweens().FadeTo(*m_checkParticle, 0.0F, 0.5F, {.ease = Ease::InQuad});
    StartTask(PulseTile(tile));
    Play("correct");
    if (result != TapResult::Found) {
        m_canClick = false;
        SetShown(m_remainedText, false);
        StartTask(LevelDone(result));
    }
}

// Shrinks the tile to half size and back, 0.1 s each way. ResetTiles cancels these tweens and
// restores the full size.
Task GameManagerBR::PulseTile(int tile) {
    GameObject& object = m_tiles[static_cast<std::size_t>(tile)]->Object();
    co_await GetTweens().ScaleTo(object, {0.5F, 0.5F, 1.0F}, pulseSeconds);
    co_await GetTweens().ScaleTo(object, {1.0F, 1.0F, 1.0F}, pulseSeconds);
}

// Plays the change to the next level, or ends the run after the tenth. The tap has already
// advanced the run, so Level() and GridWidth() describe the coming level here: after level 0 the
// text becomes "LEVEL 2".
Task GameManagerBR::LevelDone(TapResult result) {
    co_await Wait(resetLevel);
    Play("levelComplete");
    m_levelText->SetText(LevelText(m_run.Level()));
    if (result == TapResult::RunCompleted) {
        Play("rewarded");
        m_levelText->SetText(COMPLETED_TEXT);
        // A completed run leaves before the board moves, so the last grid stays behind the panel.
        PayOut(PayoutView::Panel);
        co_return;
    }
    ResetTiles();
    // Only y and z are kept from the current position; the board comes back to rest at x = 0.
    const Vec3 home = m_board->LocalPosition();
    co_await GetTweens().MoveTo(*m_board, {boardOutX, home.y, home.z}, disappearTime / 2, {.ease = Ease::InQuad});
    // The grid grows while the board is out of sight.
    LayoutTiles(m_run.GridWidth());
    // The tiles are covered once more after the new layout, before the board slides back in.
    ResetTiles();
    m_board->SetLocalPosition({boardInX, home.y, home.z});
    co_await GetTweens().MoveTo(*m_board, {0.0F, home.y, home.z}, disappearTime / 2, {.ease = Ease::OutQuad});
    // The slide out and in has already used disappearTime, so the extra delay is 0.8 - 0.8 = 0 s
    // with the present constants.
    co_await ShowPattern(appearAfter - disappearTime);
}

// Shows the wrong tap, then the tiles still to find, and pays dieAfter seconds after the tap. It
// relies on Tap leaving the pattern and the found marks in place on a wrong tile.
Task GameManagerBR::Fail(int tile) {
    m_boardAnimation->Play(tiles_art::SHAKING_CLIP);
    StartTask(PulseTile(tile));
    Play("wrong");
    m_tileImages[static_cast<std::size_t>(tile)]->SetColor(tiles_art::kWrongSelectionColor);
    co_await Wait(pulseSeconds);
    // The tiles the player missed are shown.
    const TilePattern& pattern = m_run.Pattern();
    for (int i = 0; i < pattern.m_count; ++i) {
        const int target = pattern.m_tiles[static_cast<std::size_t>(i)];
        if (!m_run.IsFound(target)) {
            ShowTile(target, true);
            StartTask(PulseTile(target));
        }
    }
    // The first wait is taken off, so both together last 1.2 s. If the player ends the run or
    // leaves meanwhile, the run is already paid and the PayOut below returns early.
    co_await Wait(dieAfter - pulseSeconds);
    // Die.
    PayOut(PayoutView::Panel);
}

// ---- payout -----------------------------------------------------------------------------

void GameManagerBR::PayOut(PayoutView view) {
    // Several routes can reach this for the same run, such as END GAME during Fail's wait. The
    // first one pays and later ones change nothing, not even the panel.
    if (m_run.IsPaid()) {
        return;
    }
    // A run still in progress becomes Failed, while a Completed one keeps its state, which picks
    // the panel's title below.
    m_run.Abandon();
    const int score = m_run.Score();
    const std::int64_t cents = m_run.TakePayout();
    m_bJokerGamePlaying = false;
    m_canClick = false;
    if (score > m_bestScore) {
        m_bestScore = score;
        // Written now and flushed with the player's other settings.
        Platform::Instance().Store().SetInt(BEST_SCORE_KEY, score);
    }
    // No score equals -1, so the next UpdateDisplays writes the score and the best score again.
    m_shownScore = -1;

    CommonMgr& store = CommonMgr::Instance();
    // A score of 7 adds 700 cents. The balance is changed before the change is booked.
    store.SetCash(store.Cash() + cents);
    // Kept on the device at once and sent from the link's persistent object, so leaving
    // the scene, quitting or a dead server loses nothing.
    BookCashChange();
    store.reflash_cash = true;

    // With None the panel and the music are left alone, so callers that are leaving stop the music
    // themselves.
    if (view == PayoutView::Panel) {
        JSAudioManager::StopBGM();
        SetShown(m_endGameButton, false);
        SetShown(m_remainedText, false);
        m_congratulationTitle->SetText(m_run.State() == RunState::Completed ? COMPLETED_TEXT : GAME_OVER_TITLE);
        m_creditText->SetText(CreditText(score));
        SetShown(m_congratulationPanel, true);
        SetState(GameState::PreGameOver);
    }
}

// ---- leaving ----------------------------------------------------------------------------

void GameManagerBR::LeaveToLobby() {
    // The payout comes before the scene load, so a run in progress is settled while this
    // controller still exists.
    PayOut(PayoutView::None);
    JSAudioManager::StopBGM();
    LoadGameScene(scene_names::LOBBY);
}

void GameManagerBR::ClickedExit() {
    Play("ButtonClick");
    LeaveToLobby();
}

// Settings also leads to the lobby, and a run in progress is paid on the way.
void GameManagerBR::ClickedSettings() {
    Play("ButtonClick");
    LeaveToLobby();
}

void GameManagerBR::EndGame() {
    Play("ButtonClick");
    JSAudioManager::StopBGM();
    PayOut(PayoutView::Panel);
    // Must follow PayOut, which sets PreGameOver; ShowGameOverView looks for GameOver.
    SetState(GameState::GameOver);
    ++s_finishedGames;
    StartTask(ShowGameOverView());
}

Task GameManagerBR::ShowGameOverView() {
    co_await Wait(gameOverViewAfter);
    // Pressing OK within the second sets the state back to Prepare, and the board then stays
    // visible.
    if (m_state == GameState::GameOver) {
        SetShown(m_board, false);
        SetShown(m_remainedText, false);
    }
}

void GameManagerBR::ClickedCongratulationOk() {
    Play("ButtonClick");
    SetShown(m_congratulationPanel, false);
    // ShowGameOverView may have hidden the board, so it is shown again for the idle screen.
    SetShown(m_board, true);
    SetShown(m_levelText, false);
    SetState(GameState::Prepare);
    ShowIdleButtons(true);
    LayoutTiles(FIRST_GRID_WIDTH);
    ResetTiles();
}

// With the result panel open the key acts as OK; otherwise it leaves for the lobby, even in the
// middle of a run, which is then paid.
void GameManagerBR::OnBackKey() {
    // A notice on top hears the key first and takes it.
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    if (m_congratulationPanel->IsActiveSelf()) {
        ClickedCongratulationOk();
        return;
    }
    ClickedExit();
}

void GameManagerBR::OnApplicationQuit() {
    // The payout is kept on the device at once, whatever the store saved before.
    PayOut(PayoutView::None);
}

void GameManagerBR::OnDestroy() {
    // The scene can go without any button (another scene replaced it): the score of an
    // unfinished run is still paid.
    if (!m_run.IsPaid() && CommonMgr::Exists()) {
        // PayOut writes the balance through CommonMgr, hence the check that it still exists. None
        // skips the scene's texts and panels, which may be going away too.
        PayOut(PayoutView::None);
    }
}

// ---- views ------------------------------------------------------------------------------

void GameManagerBR::SetState(GameState state) { m_state = state; }

void GameManagerBR::ShowIdleButtons(bool shown) {
    SetShown(m_startButton, shown);
    SetShown(m_exitButton, shown);
}

// The scene holds 36 tiles for the widest grid. The first gridWidth * gridWidth are placed and
// sized, and the rest are switched off: a grid of 4 uses tiles 0 to 15.
void GameManagerBR::LayoutTiles(int gridWidth) {
    m_shownGridWidth = gridWidth;
    const float cell = CellSize(gridWidth);
    for (int tile = 0; tile < MAX_TILES; ++tile) {
        GameObject& object = m_tiles[static_cast<std::size_t>(tile)]->Object();
        const bool used = tile < gridWidth * gridWidth;
        object.SetActive(used);
        if (used) {
            const TilePosition at = TileCentre(tile, gridWidth);
            object.SetLocalPosition({at.x, at.y, 0.0F});
            object.SetSize({cell, cell});
        }
    }
}

void GameManagerBR::ResetTiles() {
    for (int tile = 0; tile < MAX_TILES; ++tile) {
        ShowTile(tile, false);
        GameObject& object = m_tiles[static_cast<std::size_t>(tile)]->Object();
        // Tweens are cancelled before the scale is set, so a pulse cut short cannot leave a tile
        // shrunken.
        GetTweens().CancelAll(object);
        object.SetLocalScale({1.0F, 1.0F, 1.0F});
    }
}

void GameManagerBR::ShowTile(int tile, bool opened) {
    Image* image = m_tileImages[static_cast<std::size_t>(tile)];
    image->SetSprite(opened ? tiles_art::OpenedTile() : tiles_art::CoveredTile());
    // White also removes the tint that Fail puts on a wrongly tapped tile.
    image->SetColor(Color::White());
}

} // namespace casino
