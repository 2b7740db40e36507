/*
 * Runs the blackjack table on screen. Buttons change m_round at once, and the PlayEvents task then
 * shows the resulting deal events one by one, with m_eventsShown marking how far the screen has
 * caught up. FinishedDealing either gives the controls back or schedules SettleRound, after which
 * the winnings count up, Sweep clears the felt and HardResetTable starts a new round. m_dealing
 * and m_sweeping hold off moves during the animations. OnStateChange redraws buttons, bets and
 * balance from the round, so it has to follow a change to either.
 */
#include "blackjack/blackjack_game.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "blackjack/blackjack_art.h"
#include "minigame/busy_overlay.h"
#include "minigame/connectivity_probe.h"
#include "net/data_mgr.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/random.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"
#include "state/scene_names.h"

namespace casino::blackjack {
namespace {

constexpr Vec2 CARD_SIZE{150.0F, 210.0F};
// Less than the card's width of 150, so neighbouring cards overlap and 64 pixels of the lower one
// stay visible.
constexpr float CARD_STEP = 64.0F;
constexpr float CARD_SLIDE_SECONDS = 0.28F;
constexpr float DEALER_CARD_PAUSE_SECONDS = 0.3F;
constexpr float SETTLE_DELAY_SECONDS = 0.5F;
constexpr float RESET_DELAY_SECONDS = 2.5F;
constexpr float COUNT_TICK_SECONDS = 0.01F;
constexpr float AUTO_REBET_DELAY_SECONDS = 1.0F;
// How far left the standard hand slides at a split; HardResetTable brings it back to 0.
constexpr float SPLIT_HAND_OFFSET = 330.0F;

constexpr Color RED_TOTAL = Color::Rgb255(255, 80, 70);

void PlaySound(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }

void Popup(std::string_view text, std::string_view title) {
    CommonMgr::Instance().ShowKenoPopupCoroutine(text, title);
    PlaySound("Notice_Show");
}

std::string Money(std::int64_t cents) { return FormatMoney(cents, MoneyStyle::DollarsWithSign); }

std::size_t SeatIndex(Seat seat) { return static_cast<std::size_t>(seat); }

// The table is indexed by the number of a PendingMove, so its order must follow that enum. A
// number outside the seven entries makes at() throw.
Move MoveOf(int pending) {
    constexpr std::array<Move, 7> MOVES{Move::Stand, Move::Hit, Move::Stand, Move::Double,
                                        Move::Split, Move::Insurance, Move::NoInsurance};
    return MOVES.at(static_cast<std::size_t>(pending));
}

} // namespace

// --- The purse ----------------------------------------------------------------------------

std::int64_t TablePurse::Cash() const { return CommonMgr::Instance().Cash(); }

// The balance stops at zero: taking 500 from 300 leaves 0, not -200.
void TablePurse::Take(std::int64_t amount) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(std::max<std::int64_t>(0, store.Cash() - amount));
    BookCashChange();
}

// An amount of zero returns early, so a round that pays nothing books no cash change.
void TablePurse::Give(std::int64_t amount) {
    if (amount == 0) {
        return;
    }
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + amount);
    BookCashChange();
}

// --- Bound views --------------------------------------------------------------------------

namespace {

std::string ChipName(std::size_t index) { return CHIP_NAMES.at(index); }

} // namespace

// The three tables differ only in the root of their paths and stand in the order standard hand,
// split hand, dealer. Any seat above 2 throws.
const BoundFields<HandViews>& HandViews::Fields(std::size_t seat) {
    static const std::array<BoundFields<HandViews>, 3> fields{{
        {{"Player/standardHand", &HandViews::hand},
         {"Player/standardHand/tableCards", &HandViews::m_cards},
         {"Player/standardHand/scorePanel", &HandViews::scorePanel},
         {"Player/standardHand/scorePanel/scoreOutput", &HandViews::scoreOutput},
         {"Player/standardHand/outcomePanel", &HandViews::outcomePanel},
         {"Player/standardHand/outcomePanel/outcomeText", &HandViews::outcomeText},
         {"Player/standardHand/splitArrow", &HandViews::splitArrow}},
        {{"Player/splitHand", &HandViews::hand},
         {"Player/splitHand/tableCards", &HandViews::m_cards},
         {"Player/splitHand/scorePanel", &HandViews::scorePanel},
         {"Player/splitHand/scorePanel/scoreOutput", &HandViews::scoreOutput},
         {"Player/splitHand/outcomePanel", &HandViews::outcomePanel},
         {"Player/splitHand/outcomePanel/outcomeText", &HandViews::outcomeText},
         {"Player/splitHand/splitArrow", &HandViews::splitArrow}},
        {{"Dealer", &HandViews::hand},
         {"Dealer/tableCards", &HandViews::m_cards},
         {"Dealer/scorePanel", &HandViews::scorePanel},
         {"Dealer/scorePanel/scoreOutput", &HandViews::scoreOutput},
         {"Dealer/outcomePanel", &HandViews::outcomePanel},
         {"Dealer/outcomePanel/outcomeText", &HandViews::outcomeText},
         {"Dealer/splitArrow", &HandViews::splitArrow}},
    }};
    return fields.at(seat);
}

// Pairs object names with members. The two need not be spelled alike: "TotalBetText" goes with
// m_totalBetText, and the chips get one name per index from ChipName.
const BoundFields<BlackjackGame>& BlackjackGame::Fields() {
    static const BoundFields<BlackjackGame> fields{
        {"dealButton", &BlackjackGame::dealButton},
        {"standButton", &BlackjackGame::standButton},
        {"doubleDownButton", &BlackjackGame::doubleDownButton},
        {"splitButton", &BlackjackGame::splitButton},
        {"clearButton", &BlackjackGame::clearButton},
        {"m_hintButton", &BlackjackGame::m_hintButton},
        {"m_warnButton", &BlackjackGame::m_warnButton},
        {&BlackjackGame::m_chips, &ChipName},
        {"insurancePanel", &BlackjackGame::insurancePanel},
        {"m_insuranceText", &BlackjackGame::m_insuranceText},
        {"gameOverPanel", &BlackjackGame::gameOverPanel},
        {"gameOverText", &BlackjackGame::gameOverText},
        {"m_winTitleText", &BlackjackGame::m_winTitleText},
        {"creditsText", &BlackjackGame::creditsText},
        {"imgTotalBet", &BlackjackGame::imgTotalBet},
        {"imgSplitBet", &BlackjackGame::imgSplitBet},
        {"TotalBetText", &BlackjackGame::m_totalBetText},
        {"SplitBetText", &BlackjackGame::m_splitBetText},
        {"m_statusText", &BlackjackGame::m_statusText},
        {"m_hintPanel", &BlackjackGame::m_hintPanel},
        {"m_hintText", &BlackjackGame::m_hintText},
        {"m_hintValues", &BlackjackGame::m_hintValues},
        {"m_mistakePanel", &BlackjackGame::m_mistakePanel},
        {"m_mistakeText", &BlackjackGame::m_mistakeText},
        {"m_LoadingPanel", &BlackjackGame::m_LoadingPanel},
        {"discardPile", &BlackjackGame::discardPile},
        {"chipTray", &BlackjackGame::chipTray},
        {"m_shoe", &BlackjackGame::m_shoe},
    };
    return fields;
}

// --- Start and reset ------------------------------------------------------------------------

BlackjackGame::BlackjackGame() = default;

void BlackjackGame::Awake() {
    // Invoke, InvokeRepeating and CancelInvoke below refer to these functions by string, so a name
    // changed here must change there too. "Delay_PlayerIsFinished" is the one that leads to
    // SettleRound.
    Bind("AutoRebetCredit", [this] { AutoRebetCredit(); });
    Bind("Delay_PlayerIsFinished", [this] { SettleRound(); });
    Bind("AddCashByAnimation", [this] { AddCashByAnimation(); });
    Bind("ResetOnGameEnd", [this] { ResetOnGameEnd(); });
}

void BlackjackGame::Start() {
    // The badges' places must be noted before the reset, which moves the badges to m_badgeHome,
    // and before a sweep carries them to the tray.
    m_badgeHome = {imgTotalBet->LocalPosition(), imgSplitBet->LocalPosition()};
    // The table starts with the hard reset alone: a start-up sweep would sweep away a
    // round dealt in its first seconds.
    HardResetTable();
}

// Puts the table back to an empty betting state at once, without animation. It undoes what a round
// leaves behind: cards, panels, the standard hand's shift after a split and the badges' trip to
// the tray.
void BlackjackGame::HardResetTable() {
    for (std::size_t seat = 0; seat < m_hands.size(); ++seat) {
        HandViews& views = m_hands[seat];
        for (GameObject* card : views.m_cards->Children()) {
            card->Destroy();
        }
        views.outcomePanel->SetActive(false);
        views.splitArrow->SetActive(false);
        views.scorePanel->SetActive(false);
        m_shownCards[seat].clear();
    }
    m_hands[SeatIndex(Seat::Standard)].hand->SetLocalPosition(Vec2{0.0F, 0.0F});
    m_holeShown = false;
    // This count indexes the round's event list, so it starts over with the new round; a stale
    // count would make PlayEvents skip the first cards.
    m_eventsShown = 0;
    // FinishedDealing leaves the buttons switched off ahead of a settlement, and nothing in
    // between switches them on again.
    m_buttonsEnabled = true;
    imgTotalBet->SetLocalPosition(m_badgeHome[0]);
    imgSplitBet->SetLocalPosition(m_badgeHome[1]);
    m_round.NewRound(Random::Instance());
    gameOverPanel->SetActive(false);
    imgTotalBet->SetActive(false);
    imgSplitBet->SetActive(false);
    OnStateChange();
    // Repeats the last dealt stake only if the purse can pay it: with 300 left after a bet of 500,
    // nothing is scheduled. Before the first deal m_lastBetCredit should be zero, which also skips
    // it.
    if (m_lastBetCredit > 0 && m_purse.Cash() >= m_lastBetCredit) {
        Invoke("AutoRebetCredit", AUTO_REBET_DELAY_SECONDS);
    }
}

void BlackjackGame::AutoRebetCredit() {
    // Checks again, because the phase, the bet or the balance may have changed during the delay.
    if (m_round.CurrentPhase() != Phase::Betting || m_round.CurrentBet() > 0 || m_purse.Cash() < m_lastBetCredit) {
        return;
    }
    PlaySound("Button_Bet");
    m_round.AddBet(m_lastBetCredit);
    OnStateChange();
}

void BlackjackGame::ResetTable() {
    gameOverPanel->SetActive(false);
    for (HandViews& views : m_hands) {
        views.scorePanel->SetActive(false);
    }
    StartTask(Sweep());
}

// The sweep: the bets go to the tray, then after a pause the cards fly to the discard
// pile, and the hard reset follows.
Task BlackjackGame::Sweep() {
    // Set before OnStateChange, which then switches the buttons off and leaves the badges'
    // visibility to the sweep.
    m_sweeping = true;
    OnStateChange();
    PlaySound("bj_fiche_collect");
    for (GameObject* badge : {imgTotalBet, imgSplitBet}) {
        if (badge->IsActive()) {
            // The tween works on local positions, so the tray's place is taken relative to the
            // badge's parent: a tray at x 900 under a parent at x 200 gives 700.
            const Vec2 tray = chipTray->WorldPosition() - badge->Parent()->WorldPosition();
            GetTweens().MoveTo(*badge, {tray.x, tray.y, 0.0F}, CARD_SLIDE_SECONDS,
                               {.ease = Ease::InQuad, .onComplete = [badge] { badge->SetActive(false); }});
        }
    }
    co_await Wait(SWEEP_DELAY_SECONDS);
    for (HandViews& views : m_hands) {
        const Vec2 target = discardPile->WorldPosition() - views.m_cards->WorldPosition();
        for (GameObject* card : views.m_cards->Children()) {
            // Keeps each card's own z, so the overlap order holds during the flight.
            GetTweens().MoveTo(*card, {target.x, target.y, card->LocalPosition().z}, CARD_SLIDE_SECONDS,
                               {.ease = Ease::InQuad});
        }
    }
    // The extra 0.05 seconds lets the slides end before HardResetTable destroys the cards they
    // move.
    co_await Wait(CARD_SLIDE_SECONDS + 0.05F);
    // Cleared before the reset, whose OnStateChange would otherwise keep the chips off and the
    // status line empty for the new round.
    m_sweeping = false;
    HardResetTable();
}

void BlackjackGame::LeaveTable() {
    // Leaving never eats a stake: a bet with no cards is given back, and a round in play
    // is stood out and paid.
    CancelInvoke();
    m_round.FinishForLeaving();
    m_LoadingPanel->Show();
    LoadGameScene(scene_names::LOBBY);
}

void BlackjackGame::OnApplicationQuit() { m_round.FinishForLeaving(); }

// This can run after LeaveTable has already finished the round, so FinishForLeaving has to bear a
// second call without paying again.
void BlackjackGame::OnDestroy() { m_round.FinishForLeaving(); }

void BlackjackGame::Update(float) {
    CommonMgr& store = CommonMgr::Instance();
    // The flag in the shared store asks for a redraw of the balance. It is lowered here, so one
    // request causes one redraw.
    if (store.reflash_cash) {
        store.reflash_cash = false;
        OnStateChange();
    }
}

// --- Buttons ----------------------------------------------------------------------------

void BlackjackGame::Deal() {
    PlaySound("ButtonClick");
    if (!IsNetworkReachable()) {
        // The bet goes back to the balance before the table is left.
        CommonMgr::Instance().internet_connect = false;
        LeaveTable();
        return;
    }
    // One button serves for both DEAL and HIT. In the player's turn a press is a hit and goes
    // through the mistake warning like the other moves.
    if (m_round.CurrentPhase() == Phase::PlayerTurn) {
        if (!WarnBefore(PendingMove::Hit)) {
            RunMove(PendingMove::Hit);
        }
        return;
    }
    if (m_round.CurrentPhase() != Phase::Betting || m_round.CurrentBet() <= 0 || IsBusy()) {
        return;
    }
    CancelInvoke("AutoRebetCredit");
    // Noted before the cards are dealt, so a later double or split does not raise the stake that
    // AutoRebetCredit repeats.
    m_lastBetCredit = m_round.CurrentBet();
    m_round.Deal();
    AfterMove();
}

// The move buttons share this pattern: WarnBefore returns true when it has opened the question and
// stored the move, and MistakeGoOn runs it later. On false the move runs at once.
void BlackjackGame::Stand() {
    PlaySound("ButtonClick");
    if (!WarnBefore(PendingMove::Stand)) {
        RunMove(PendingMove::Stand);
    }
}

void BlackjackGame::DoubleDown() {
    PlaySound("ButtonClick");
    if (!WarnBefore(PendingMove::Double)) {
        RunMove(PendingMove::Double);
    }
}

void BlackjackGame::Split() {
    PlaySound("ButtonClick");
    if (!WarnBefore(PendingMove::Split)) {
        RunMove(PendingMove::Split);
    }
}

void BlackjackGame::InsuranceYes() {
    PlaySound("Button_Bet");
    if (!WarnBefore(PendingMove::Insurance)) {
        RunMove(PendingMove::Insurance);
    }
}

void BlackjackGame::InsuranceNo() {
    PlaySound("ButtonClick");
    if (!WarnBefore(PendingMove::NoInsurance)) {
        RunMove(PendingMove::NoInsurance);
    }
}

// Carries out a move that has passed the warning. A press during an animation is dropped, not
// queued, and a refused move returns before AfterMove, so no dealing starts.
void BlackjackGame::RunMove(PendingMove move) {
    if (IsBusy()) {
        return;
    }
    Refusal refusal = Refusal::NotAllowed;
    switch (move) {
    case PendingMove::Hit:
        refusal = m_round.Hit();
        break;
    case PendingMove::Stand:
        refusal = m_round.Stand();
        break;
    case PendingMove::Double:
        refusal = m_round.DoubleDown();
        break;
    case PendingMove::Split:
        refusal = m_round.Split();
        break;
    case PendingMove::Insurance:
    case PendingMove::NoInsurance:
        insurancePanel->SetActive(false);
        refusal = m_round.AnswerInsurance(move == PendingMove::Insurance);
        // Too little money for insurance shows the notice but must not hold up the round, so the
        // refusal is cleared and AfterMove still runs.
        if (refusal == Refusal::NotEnoughCredits) {
            // The round goes on without insurance.
            Refuse(refusal);
            refusal = Refusal::None;
        }
        break;
    case PendingMove::None:
        return;
    }
    if (refusal != Refusal::None) {
        Refuse(refusal);
        return;
    }
    AfterMove();
}

void BlackjackGame::OnClickedChip(int betIndex) {
    if (betIndex < 0 || betIndex >= static_cast<int>(CHIP_VALUES.size())) {
        return;
    }
    if (m_round.CurrentPhase() != Phase::Betting || IsBusy()) {
        return;
    }
    const std::int64_t value = CHIP_VALUES[static_cast<std::size_t>(betIndex)];
    // Only this chip's value is compared with the purse: with 300 left, a chip of 500 brings the
    // notice and the bet stays as it was.
    if (m_purse.Cash() < value) {
        Popup(NOT_ENOUGH_CREDITS, "NOTICE");
        return;
    }
    PlaySound("Button_Bet");
    // The player is now betting by hand, so the pending repeat of the last stake is called off.
    CancelInvoke("AutoRebetCredit");
    m_round.AddBet(value);
    OnStateChange();
}

void BlackjackGame::ClearBet() {
    PlaySound("ButtonClick");
    // Without this, a repeat still pending would find an empty bet and put the old stake back just
    // after the player cleared it.
    CancelInvoke("AutoRebetCredit");
    m_round.ClearBet();
    OnStateChange();
}

void BlackjackGame::ClickedExitButton() {
    PlaySound("ButtonClick");
    LeaveTable();
}

void BlackjackGame::OnBackKey() {
    // A popup on top (the quit question itself) hears the key first and takes it; asking
    // again here would open the question anew the moment Escape closed it.
    if (!GetEngine().TakeBackKey()) {
        return;
    }
    // The order follows what lies on top. The warning can open while the insurance question is
    // still up, so the key first cancels the warning, and only a later press answers the question
    // with no.
    if (m_mistakePanel->IsActive()) {
        MistakeCancel();
    } else if (m_hintPanel->IsActive()) {
        m_hintPanel->SetActive(false);
    } else if (insurancePanel->IsActive()) {
        InsuranceNo();
    } else {
        Popup(QUIT_QUESTION, KenoPopupMgr::QUIT_TITLE);
    }
}

// Only a shortage of credits gets a popup; other refusals pass silently.
void BlackjackGame::Refuse(Refusal refusal) {
    if (refusal == Refusal::NotEnoughCredits) {
        Popup(NOT_ENOUGH_CREDITS, "NOTICE");
    }
}

// An open mistake question counts as busy too, so no other move can slip in while one waits for
// its answer.
bool BlackjackGame::IsBusy() const { return m_dealing || m_sweeping || m_mistakePanel->IsActive(); }

// --- Dealing --------------------------------------------------------------------------------

void BlackjackGame::AfterMove() {
    SetEnabled(false);
    // A running PlayEvents rereads the list's size on each pass and picks up new events itself. A
    // second task would share m_eventsShown with it and mix up the animations.
    if (!m_dealing) {
        StartTask(PlayEvents());
    }
}

Task BlackjackGame::PlayEvents() {
    m_dealing = true;
    while (m_eventsShown < m_round.Events().size()) {
        // The event is copied and the counter advanced before the wait, so nothing held across it
        // refers into the round's list, which may change meanwhile.
        const DealEvent event = m_round.Events()[m_eventsShown++];
        co_await PlayEvent(event);
    }
    // Lowered before FinishedDealing, because OnStateChange and AdviceAvailable both read it and
    // would keep the buttons and the hint off.
    m_dealing = false;
    FinishedDealing();
}

// Skips cards that are marked destroyed but still in the child list, so the count gives the next
// free card number.
int BlackjackGame::CardCount(GameObject& handCards) {
    int count = 0;
    for (const GameObject* card : handCards.Children()) {
        count += card->IsDestroyed() ? 0 : 1;
    }
    return count;
}

// Places a hand's cards side by side, centred on the hand, each a step to the right of
// and above the one before.
void BlackjackGame::LayOutHand(Seat seat, float seconds) {
    GameObject& parent = *m_hands[SeatIndex(seat)].m_cards;
    std::vector<GameObject*> cards;
    for (GameObject* card : parent.Children()) {
        if (!card->IsDestroyed()) {
            cards.push_back(card);
        }
    }
    const auto count = static_cast<float>(cards.size());
    // Up to six cards keep the full step of 64. Beyond that the step shrinks so the row stays
    // under 384 plus a card's width: eight cards get 64 * 6 / 8 = 48.
    const float step = count > 6 ? CARD_STEP * 6.0F / count : CARD_STEP;
    // The total sits just left of the first card.
    const float left = -(count - 1.0F) / 2.0F * step - CARD_SIZE.x / 2.0F;
    // With two cards the row's left edge is -32 - 75 = -107, which puts the panel at x = -165.
    m_hands[SeatIndex(seat)].scorePanel->SetLocalPosition(Vec2{left - 58.0F, 50.0F});
    for (std::size_t index = 0; index < cards.size(); ++index) {
        const float x = (static_cast<float>(index) - (count - 1.0F) / 2.0F) * step;
        // Two cards stand at x = -32 and 32. Each later card is 4 higher and 0.01 lower in z,
        // which separates the overlapping cards in depth.
        const Vec3 place{x, static_cast<float>(index) * 4.0F, -static_cast<float>(index) * 0.01F};
        if (seconds <= 0.0F) {
            cards[index]->SetLocalPosition(place);
        } else {
            GetTweens().MoveTo(*cards[index], place, seconds, {.ease = Ease::OutCubic});
        }
    }
}

Task BlackjackGame::PlayEvent(DealEvent event) {
    HandViews& views = m_hands[SeatIndex(event.seat)];
    switch (event.kind) {
    case DealEvent::Kind::Card: {
        // The number becomes part of the card's name, by which the reveal and the split find
        // "m_Card[1]". After a split the standard hand counts one card again, so its next card
        // takes the freed name.
        const int index = CardCount(*views.m_cards);
        const Vec2 from = m_shoe->WorldPosition() - views.m_cards->WorldPosition();
        Image& card = AddImage(*views.m_cards, fmt::format("m_Card[{}]", index), {.position = from, .size = CARD_SIZE},
                               event.faceDown ? blackjack_art::CardBack() : blackjack_art::CardFace(event.card));
        (void)card;
        PlaySound("bj_slide");
        LayOutHand(event.seat, CARD_SLIDE_SECONDS);
        co_await Wait(CARD_SLIDE_SECONDS);
        // Added only after the slide, so the total changes when the card lands and not when it
        // leaves the shoe.
        m_shownCards[SeatIndex(event.seat)].push_back(event.card);
        ShowTotals();
        // From the dealer's third card on, a further 0.3 seconds follows the slide of 0.28, so the
        // draws can be followed one at a time.
        if (event.seat == Seat::Dealer && index >= 2) {
            co_await Wait(DEALER_CARD_PAUSE_SECONDS);
        }
        break;
    }
    case DealEvent::Kind::RevealHole: {
        PlaySound("carddrop");
        GameObject* hole = views.m_cards->FindChild("m_Card[1]");
        if (hole != nullptr) {
            // Turns the card over by narrowing it to nothing, changing the picture while it has no
            // width and widening it again, 0.12 seconds each way.
            co_await GetTweens().ScaleTo(*hole, {0.0F, 1.0F, 1.0F}, 0.12F);
            if (auto* image = hole->GetComponent<Image>()) {
                image->SetSprite(blackjack_art::CardFace(event.card));
            }
            co_await GetTweens().ScaleTo(*hole, {1.0F, 1.0F, 1.0F}, 0.12F);
        }
        // Must be set before ShowTotals, which leaves the hole card out of the dealer's total
        // until then.
        m_holeShown = true;
        ShowTotals();
        co_await Wait(DEALER_CARD_PAUSE_SECONDS);
        break;
    }
    case DealEvent::Kind::MoveToSplit: {
        // The standard hand's second card becomes the split hand's first, and the two
        // hands move apart.
        HandViews& standard = m_hands[SeatIndex(Seat::Standard)];
        if (GameObject* moved = standard.m_cards->FindChild("m_Card[1]")) {
            moved->Destroy();
        }
        // Keeps the shown cards in step with the picture; the same card joins the split hand's
        // list once its slide is over.
        m_shownCards[SeatIndex(Seat::Standard)].pop_back();
        GetTweens().MoveTo(*standard.hand, {-SPLIT_HAND_OFFSET, 0.0F, 0.0F}, CARD_SLIDE_SECONDS,
                           {.ease = Ease::OutCubic});
        LayOutHand(Seat::Standard, CARD_SLIDE_SECONDS);
        // CARD_STEP / 2 = 32 is where LayOutHand had put the second of two cards, so the new card
        // starts where the destroyed one lay and the move looks unbroken.
        const Vec2 from = standard.m_cards->WorldPosition() + Vec2{CARD_STEP / 2.0F, 0.0F} -
                          views.m_cards->WorldPosition();
        AddImage(*views.m_cards, "m_Card[0]", {.position = from, .size = CARD_SIZE},
                 blackjack_art::CardFace(event.card));
        LayOutHand(Seat::Split, CARD_SLIDE_SECONDS);
        PlaySound("bj_slide");
        co_await Wait(CARD_SLIDE_SECONDS);
        m_shownCards[SeatIndex(Seat::Split)].push_back(event.card);
        ShowTotals();
        break;
    }
    }
}

void BlackjackGame::FinishedDealing() {
    SetEnabled(true);
    ShowTotals();
    switch (m_round.CurrentPhase()) {
    case Phase::Insurance:
        // With a natural, insurance comes to an even payout either way. On a bet of 10, an
        // insurance of 5 wins 10 while the hands tie, or is lost against a win of 15, which also
        // leaves 10.
        m_insuranceText->SetText(m_round.PlayerHasNatural() ? "Would you like even money?"
                                                            : "Would you like insurance?");
        insurancePanel->SetActive(true);
        break;
    case Phase::ReadyToSettle:
        // Takes back the enabling above, so no button works in the half second before the
        // settlement.
        SetEnabled(false);
        Invoke("Delay_PlayerIsFinished", SETTLE_DELAY_SECONDS);
        break;
    default:
        break;
    }
    for (const Seat seat : {Seat::Standard, Seat::Split}) {
        // The arrow shows only in a split game during the player's turn, and only over the hand
        // that plays now.
        const bool marked = m_round.SplitGame() && m_round.CurrentPhase() == Phase::PlayerTurn &&
                            m_round.CurrentSeat() == seat;
        m_hands[SeatIndex(seat)].splitArrow->SetActive(marked);
    }
    OnStateChange();
    RefreshHint();
}

// --- Settlement -----------------------------------------------------------------------------

void BlackjackGame::SettleRound() {
    // The call arrives after a delay, and the round may have been finished by leaving in the
    // meantime; it must not be settled twice.
    if (m_round.CurrentPhase() != Phase::ReadyToSettle) {
        return;
    }
    const Settlement& result = m_round.Settle();
    for (const Seat seat : {Seat::Standard, Seat::Split}) {
        HandViews& views = m_hands[SeatIndex(seat)];
        const char* label = OutcomeLabel(result.outcomes[SeatIndex(seat)]);
        views.outcomeText->SetText(label);
        // An outcome with an empty label hides the panel, so a seat with nothing to report shows
        // none.
        views.outcomePanel->SetActive(label[0] != '\0');
        views.splitArrow->SetActive(false);
    }
    PlaySound(result.winType == WinType::Win ? "bj_win" : "Match_Fail");
    m_hintPanel->SetActive(false);
    OnStateChange();
    ShowOutcomeText();
}

void BlackjackGame::ShowOutcomeText() {
    const Settlement& result = m_round.LastSettlement();
    // With nothing won there is no count-up, so the reset is scheduled straight away; otherwise
    // AddCashByAnimation schedules it at the end of the count.
    if (result.totalWinnings <= 0) {
        gameOverPanel->SetActive(false);
        Invoke("ResetOnGameEnd", RESET_DELAY_SECONDS);
        return;
    }
    PlaySound("coin_add");
    m_winTitleText->SetText(WinningsTitle(result.winType, result.insurancePaid));
    m_counter.Start(0, result.totalWinnings);
    gameOverText->SetText(Money(0));
    gameOverPanel->SetActive(true);
    InvokeRepeating("AddCashByAnimation", COUNT_TICK_SECONDS, COUNT_TICK_SECONDS);
}

// Moves only the displayed figure one step on; the purse is not touched here. The text is set
// before the end is tested, so the last figure is shown too.
void BlackjackGame::AddCashByAnimation() {
    const bool counting = m_counter.Tick();
    gameOverText->SetText(Money(m_counter.Shown()));
    if (!counting) {
        // The repeating call has to stop first, or each further tick would schedule another reset.
        CancelInvoke("AddCashByAnimation");
        Invoke("ResetOnGameEnd", RESET_DELAY_SECONDS);
    }
}

void BlackjackGame::ResetOnGameEnd() { ResetTable(); }

// --- States -------------------------------------------------------------------------------

void BlackjackGame::SetButton(Button* button, bool enabled) { button->SetInteractable(enabled); }

void BlackjackGame::SetEnabled(bool enabled) {
    m_buttonsEnabled = enabled;
    OnStateChange();
}

// Derives the whole display from the round and the three flags, so it can be called at any time
// and as often as needed. It changes neither the bet nor the phase.
void BlackjackGame::OnStateChange() {
    const Phase phase = m_round.CurrentPhase();
    const bool betting = phase == Phase::Betting && !m_sweeping;
    const bool placing = betting && m_round.CurrentBet() > 0;
    const bool enabled = m_buttonsEnabled && !m_dealing && !m_sweeping;
    // The phase is tested first, so the current hand is asked only during the player's turn. STAND
    // uses the same condition as HIT.
    const bool canHit = phase == Phase::PlayerTurn && m_round.CurrentHand().CanHit();

    for (Button* chip : m_chips) {
        SetButton(chip, betting && enabled);
    }
    if (phase == Phase::Betting) {
        dealButton->SetCaption("Deal");
        SetButton(dealButton, placing && enabled);
    } else {
        dealButton->SetCaption("Hit");
        SetButton(dealButton, canHit && enabled);
    }
    SetButton(standButton, canHit && enabled);
    SetButton(doubleDownButton, m_round.CanDoubleDown() && enabled);
    SetButton(splitButton, m_round.CanSplit() && enabled);
    // CLEAR takes STAND's place while a bet waits to be dealt.
    const bool betWaiting = phase == Phase::Betting && m_round.CurrentBet() > 0;
    SetShown(*clearButton, betWaiting);
    SetShown(*standButton, !betWaiting);
    SetButton(clearButton, placing && enabled);
    // Depends on the dealing and the phase alone, not on m_buttonsEnabled.
    SetButton(m_hintButton, AdviceAvailable());

    creditsText->SetText(Money(m_purse.Cash()));
    if (!m_sweeping) {
        // The sweep slides the badges to the tray and hides them itself.
        SetShown(imgTotalBet, m_round.CurrentBet() > 0);
        SetShown(imgSplitBet, m_round.SplitBet() > 0);
    }
    m_totalBetText->SetText(m_round.CurrentBet() > 0 ? Money(m_round.CurrentBet()) : "");
    m_splitBetText->SetText(m_round.SplitBet() > 0 ? Money(m_round.SplitBet()) : "");
    ShowStatus();
}

void BlackjackGame::ShowTotals() {
    for (std::size_t seat = 0; seat < m_hands.size(); ++seat) {
        std::span<const CardData> cards = m_shownCards[seat];
        // While the hole card is face down only the first card counts: a ten with a hidden seven
        // shows 10, and 17 after the reveal. The totals come from m_shownCards because the round
        // is already ahead of the animation.
        if (seat == SeatIndex(Seat::Dealer) && !m_holeShown && cards.size() >= 2) {
            cards = cards.first(1);
        }
        const HandValue value = Evaluate(cards);
        HandViews& views = m_hands[seat];
        // An empty hand totals 0 and gets no panel.
        views.scorePanel->SetActive(value.total > 0 && !m_sweeping);
        views.scoreOutput->SetText(std::to_string(value.total));
        views.scoreOutput->SetColor(value.total > BLACKJACK ? RED_TOTAL : Color::White());
    }
}

void BlackjackGame::ShowStatus() {
    std::string status;
    switch (m_round.CurrentPhase()) {
    case Phase::Betting:
        status = m_sweeping ? "" : (m_round.CurrentBet() > 0 ? "PRESS DEAL" : "PLACE YOUR BET");
        break;
    case Phase::Insurance:
        status = "DEALER SHOWS AN ACE";
        break;
    case Phase::PlayerTurn:
        status = m_dealing ? "" : (m_round.SplitGame() && m_round.CurrentSeat() == Seat::Split ? "SPLIT HAND: YOUR MOVE"
                                                                                                 : "YOUR MOVE");
        break;
    case Phase::ReadyToSettle:
    case Phase::Settled:
        status = "";
        break;
    }
    // Applies to all phases: the round has already moved on while the cards still slide, so a
    // prompt would come too early.
    if (m_dealing) {
        status.clear();
    }
    m_statusText->SetText(status);
}

// --- Hint --------------------------------------------------------------------------------

bool BlackjackGame::AdviceAvailable() const {
    const Phase phase = m_round.CurrentPhase();
    return !m_dealing && (phase == Phase::PlayerTurn || phase == Phase::Insurance);
}

// Describes the current hand to the engine and returns its valuation of the moves. The callers
// check AdviceAvailable first, as the dealer's first card must exist.
Advice BlackjackGame::ComputeAdvice() {
    const std::vector<CardData>& hand = m_round.CurrentHand().cards;
    const std::vector<CardData> unseen = m_round.UnseenCards();
    Situation situation{hand, m_round.DealerCards()[0].GetValue(), CountCards(unseen)};
    const bool question = m_round.CurrentPhase() == Phase::Insurance;
    // Doubling or splitting needs a second stake as large as the hand's bet. With a bet of 200 and
    // 150 in the purse, neither is offered to the engine.
    const bool covers = m_purse.Cash() >= m_round.CurrentHand().bet;
    situation.insuranceQuestion = question;
    // During the insurance question the free functions judge the cards alone, because the double
    // or split would only come after the answer.
    situation.canDouble = covers && (question ? blackjack::CanDoubleDown(hand) : m_round.CanDoubleDown());
    situation.canSplit = covers && (question ? blackjack::CanSplit(hand) : m_round.CanSplit());
    situation.splitHand = m_round.CurrentSeat() == Seat::Split;
    return m_engine.Evaluate(situation);
}

void BlackjackGame::RefreshHint() {
    if (!m_hintPanel->IsActive()) {
        return;
    }
    // Once the turn is over the panel closes itself instead of showing advice for a hand that is
    // no longer played.
    if (!AdviceAvailable()) {
        m_hintPanel->SetActive(false);
        return;
    }
    m_advice = ComputeAdvice();
    // Names and values go in two columns of one box, the values right-aligned: padding
    // with spaces cannot line them up in a proportional font.
    std::string names = fmt::format("BEST: {}\n", MoveName(m_advice.Best().move));
    // The empty first line stands beside "BEST: ..." and both columns then leave a blank line, so
    // the first value lines up with the first move.
    std::string values = "\n";
    for (const MoveValue& move : m_advice.Moves()) {
        names += fmt::format("\n{}", MoveName(move.move));
        // Values are fractions of the bet, so -0.054 is shown as "-5.4%", and gains carry a plus
        // sign.
        values += fmt::format("\n{:+.1f}%", 100.0 * move.value);
    }
    m_hintText->SetText(names);
    m_hintValues->SetText(values);
}

void BlackjackGame::ClickedHint() {
    PlaySound("ButtonClick");
    if (m_hintPanel->IsActive()) {
        m_hintPanel->SetActive(false);
        return;
    }
    if (!AdviceAvailable()) {
        return;
    }
    // The panel has to be active first, since RefreshHint returns at once on a hidden one.
    m_hintPanel->SetActive(true);
    RefreshHint();
}

void BlackjackGame::ClickedMistakeWarning() {
    PlaySound("ButtonClick");
    CommonMgr& store = CommonMgr::Instance();
    // Any stored value other than 0 counts as on, and the switch writes only 0 or 1.
    store.SetBlackjackMistakeWarning(store.BlackjackMistakeWarning() != 0 ? 0 : 1);
    m_warnButton->SetCaption(store.BlackjackMistakeWarning() != 0 ? "WARN: ON" : "WARN: OFF");
}

// Returns true when the move is held back behind a question and the caller must not run it. It
// returns false when the warning is off, no advice applies, the table is busy or the move is good
// enough.
bool BlackjackGame::WarnBefore(PendingMove move) {
    if (CommonMgr::Instance().BlackjackMistakeWarning() == 0 || !AdviceAvailable() || IsBusy()) {
        return false;
    }
    m_advice = ComputeAdvice();
    Move chosen = MoveOf(static_cast<int>(move));
    // With a natural the same two buttons mean even money, so the move is renamed before its cost
    // is looked up.
    if (m_round.PlayerHasNatural() && (chosen == Move::Insurance || chosen == Move::NoInsurance)) {
        chosen = chosen == Move::Insurance ? Move::EvenMoney : Move::NoEvenMoney;
    }
    const double cost = m_advice.Cost(chosen);
    // A cost equal to the threshold still passes without a question. One above it is shown as a
    // share of the bet: 0.032 reads "3.2%".
    if (cost <= MISTAKE_THRESHOLD) {
        return false;
    }
    m_pendingMove = move;
    m_mistakeText->SetText(fmt::format("{} gives up {:.1f}% of the bet.\n{} is the better move.", MoveName(chosen),
                                       100.0 * cost, MoveName(m_advice.Best().move)));
    m_mistakePanel->SetActive(true);
    OnStateChange();
    return true;
}

void BlackjackGame::MistakeGoOn() {
    PlaySound("ButtonClick");
    // Closed before RunMove, because IsBusy counts the open panel and the move would be dropped.
    m_mistakePanel->SetActive(false);
    // Copied before the field is cleared. RunMove is called directly, so the same move does not
    // raise the question again.
    const PendingMove move = m_pendingMove;
    m_pendingMove = PendingMove::None;
    RunMove(move);
}

// Only the stored move is dropped. The round was not touched, so the player can choose again.
void BlackjackGame::MistakeCancel() {
    PlaySound("ButtonClick");
    m_mistakePanel->SetActive(false);
    m_pendingMove = PendingMove::None;
    OnStateChange();
}

} // namespace casino::blackjack
