// Sections: bound views and operations; entry and exit; colour or suit; history; high
// card.

#include "poker/table/table_double_up.h"

#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "platform/random.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/card_object.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr float kGuessRevealSeconds = 0.8F;
// The high-card delays form a chain of Invoke calls. A won game takes 0.5 + 1.1 + 0.15 + 0.15 +
// 1.0 = 2.9 seconds from the pick to the close; a lost one takes 2.8, because its first pause is
// 1.0. The table's controls stay held for that time.
constexpr float kHighCardResultSeconds = 0.5F;
constexpr float kHighCardWinPause = 1.1F;
constexpr float kHighCardLosePause = 1.0F;
constexpr float kHighCardRevealStep = 0.15F;
constexpr float kHighCardClosePause = 1.0F;

std::string Money(std::int64_t cents) { return FormatMoney(cents, MoneyStyle::DollarsWithoutSign); }

void PlaySound(std::string_view clip) { JSAudioManager::PlaySoundEffect(clip); }

} // namespace

// ---- bound views and operations -----------------------------------------------------

const BoundFields<TableDoubleUp>& TableDoubleUp::Fields() {
    // Each group starts with the flag for the views it binds. Code that serves both tables tests
    // the flag before it touches a panel, since the pointers of a group the table does not have
    // stay null.
    static const BoundFields<TableDoubleUp> fields{
        {&TableDoubleUp::m_hasColourGameViews,
         {
             {"m_DoubleUpPanel", &TableDoubleUp::m_DoubleUpPanel},
             {"m_btnBlackDU", &TableDoubleUp::m_btnBlackDU},
             {"m_btnRedDU", &TableDoubleUp::m_btnRedDU},
             {"m_btnSpadeDU", &TableDoubleUp::m_btnSpadeDU},
             {"m_btnHeartDU", &TableDoubleUp::m_btnHeartDU},
             {"m_btnDiamondDU", &TableDoubleUp::m_btnDiamondDU},
             {"m_btnClovaDU", &TableDoubleUp::m_btnClovaDU},
             {"m_btnExitDU", &TableDoubleUp::m_btnExitDU},
             {"m_btnTakeDU", &TableDoubleUp::m_btnTakeDU},
             {"m_textBetDU", &TableDoubleUp::m_textBetDU},
             {"m_text2WinDU", &TableDoubleUp::m_text2WinDU},
             {"m_text4WinDU", &TableDoubleUp::m_text4WinDU},
             {"m_textCashDU", &TableDoubleUp::m_textCashDU},
             {"m_textGameResultDU", &TableDoubleUp::m_textGameResultDU},
             {"m_Card1DU", &TableDoubleUp::m_Card1DU},
             {"m_Card2DU", &TableDoubleUp::m_Card2DU},
             {"m_Card3DU", &TableDoubleUp::m_Card3DU},
             {"m_Card4DU", &TableDoubleUp::m_Card4DU},
             {"m_Card5DU", &TableDoubleUp::m_Card5DU},
             {"m_CardBigDU", &TableDoubleUp::m_CardBigDU},
         }},
        {&TableDoubleUp::m_hasHighCardViews,
         {
             {"m_DoubleUpHighPanel", &TableDoubleUp::m_DoubleUpHighPanel},
         }},
    };
    return fields;
}

void TableDoubleUp::Awake() {
    // Invoke finds these operations by name, so each string must match the one passed to Invoke
    // further down. The two reveal names carry the outcome of the guess, as the delayed call is
    // given no argument.
    Bind("ResultHighGame", [this] { ResultHighGame(); });
    Bind("ShowAllHighCard1", [this] { ShowAllHighCard1(); });
    Bind("ShowAllHighCard2", [this] { ShowAllHighCard2(); });
    Bind("ShowAllHighCard3", [this] { ShowAllHighCard3(); });
    Bind("CloseHighCardGame", [this] { CloseHighCardGame(); });
    Bind("DUWinReveal", [this] { RevealDoubleUpResult(true); });
    Bind("DULoseReveal", [this] { RevealDoubleUpResult(false); });
}

// ---- entry and exit -------------------------------------------------------------------

void TableDoubleUp::DoubleUpButtonClicked() {
    // With a round win of 500 cents the first press stakes 500. After one ladder win the
    // multiplier is 2, so the next press stakes 1000, the sum CloseHighCardGame has just paid
    // back.
    const std::int64_t win = m_table->LastWinCents();
    if (win <= 0) {
        return;
    }
    // The stake leaves the balance, so the balance must hold all of it; in the high-card
    // ladder that is the win times the ladder's multiplier.
    const std::int64_t stake = m_table->IsMultiHand() ? win * m_nHighWinMulti : win;
    // A balance equal to the stake is enough: 500 against 500 opens the game and leaves 0.
    if (m_table->Balance() < stake) {
        return;
    }
    // A win still counting up on the balance ends here, as at DEAL, so that the top bar
    // and the panel show the same balance.
    m_table->StopCashCount();
    if (m_table->IsMultiHand()) {
        m_bDoubleHighGame = true;
        ShowDoubleUpHighPanel(stake);
    } else {
        ShowDoubleUpPanel(stake);
    }
}

// The title is put back when a ladder was started in this round, since the high-card game writes
// its prompt and its results there. Otherwise the title is left alone.
void TableDoubleUp::BeforeDeal() {
    if (m_table->IsMultiHand() && m_bDoubleHighGame) {
        m_bDoubleHighGame = false;
        m_table->SetTitle(PokerHandsManager::GetModeName());
    }
    // Without this reset a new round's win would be staked at the old ladder's multiplier: after
    // two ladder wins, a fresh win of 300 would be staked as 1200.
    m_nHighWinMulti = 1;
}

bool TableDoubleUp::IsDoubleUpOpen() const {
    // The flag comes first in each pair, so that the panel pointer a table lacks is not followed.
    return (m_hasColourGameViews && m_DoubleUpPanel->IsActiveSelf()) ||
           (m_hasHighCardViews && m_DoubleUpHighPanel->IsActiveSelf());
}

// m_BetDU already holds the outcome of a pick whose reveal is still running, so the sum booked
// here is right in the middle of a reveal too. Clearing it makes a second call do nothing.
void TableDoubleUp::SettleOpenDoubleUp() {
    if (!IsDoubleUpOpen() || m_BetDU <= 0) {
        return;
    }
    m_table->SettleIntoBalance(m_BetDU);
    m_BetDU = 0;
}

bool TableDoubleUp::TakeBackKey() {
    if (!IsDoubleUpOpen()) {
        return false;
    }
    // EXIT is disabled from StartGuess until RevealDoubleUpResult, so a back key pressed while the
    // card turns is used up without closing the panel.
    if (m_hasColourGameViews && m_DoubleUpPanel->IsActiveSelf() && m_btnExitDU->IsInteractable()) {
        ClickedCloseDoubleUpPanel();
    }
    return true;
}

// ---- colour or suit -------------------------------------------------------------------

void TableDoubleUp::EnableDoubleUpPicks(ButtonState state) {
    for (Button* button : {m_btnBlackDU, m_btnRedDU, m_btnSpadeDU, m_btnHeartDU, m_btnDiamondDU, m_btnClovaDU}) {
        m_table->EnableGameButton(button, state);
    }
}

// Opens the colour-or-suit game. m_BetDU is set before the stake texts are written from it, and
// the controls held at the end are given back by ReturnToIdle when the panel closes.
void TableDoubleUp::ShowDoubleUpPanel(std::int64_t BetDoubleUp) {
    PlaySound("RedeemCash");
    m_BetDU = BetDoubleUp;
    m_nSelectCardType = 0;
    m_btnExitDU->Object().SetActive(true);
    // The suit buttons open and close with the colour buttons, so a suit guess is offered
    // on every guess, not only on the first.
    EnableDoubleUpPicks(ButtonState::Enabled);
    m_table->EnableGameButton(m_btnExitDU, ButtonState::Enabled);
    m_table->EnableGameButton(m_btnTakeDU, ButtonState::Enabled);
    m_textGameResultDU->Object().SetActive(true);
    m_textGameResultDU->SetText("");
    WriteDoubleUpStakeTexts();
    DUCardUpdate();
    m_CardBigDU->ShowBack();
    m_table->TakeFromBalance(m_BetDU);
    // Written after the stake has been taken, so the panel shows what is left: a balance of 2000
    // with a stake of 500 reads as 1500.
    m_textCashDU->SetText(Money(m_table->Balance()));
    SetShown(m_CardsPanel, false);
    SetShown(m_DoubleUpPanel, true);
    m_table->HoldTableControls();
}

void TableDoubleUp::WriteDoubleUpStakeTexts() {
    m_textBetDU->SetText(Money(m_BetDU));
    // PlayGuess multiplies the stake by these same factors, so the amounts promised here are what
    // m_BetDU becomes on a win.
    m_text2WinDU->SetText(Money(m_BetDU * COLOUR_WIN_FACTOR));
    m_text4WinDU->SetText(Money(m_BetDU * SUIT_WIN_FACTOR));
}

void TableDoubleUp::ClickedDUBlack() { PickColour(ColourGuess::Black); }
void TableDoubleUp::ClickedDURed() { PickColour(ColourGuess::Red); }
void TableDoubleUp::ClickedDUSpade() { PickSuit(CardInfoData::SPADE_TYPE); }
void TableDoubleUp::ClickedDUHeart() { PickSuit(CardInfoData::HEART_TYPE); }
void TableDoubleUp::ClickedDUDiamond() { PickSuit(CardInfoData::DIAMOND_TYPE); }
void TableDoubleUp::ClickedDUClova() { PickSuit(CardInfoData::CLOVER_TYPE); }

void TableDoubleUp::PickColour(ColourGuess guess) {
    // StartGuess comes first because it turns the big card down; PlayGuess then gives that card
    // its new face and turns it up.
    StartGuess();
    PlayGuess(DrawColourGuess(guess, Random::Instance()), COLOUR_WIN_FACTOR);
}

void TableDoubleUp::PickSuit(int suit) {
    StartGuess();
    PlayGuess(DrawSuitGuess(suit, Random::Instance()), SUIT_WIN_FACTOR);
}

// Locks the panel for the length of one guess. If the picks stayed live, a second click could
// multiply or clear the stake before the first result was shown, and a live EXIT would pay the
// result out ahead of its reveal.
void TableDoubleUp::StartGuess() {
    PlaySound("poker_card");
    EnableDoubleUpPicks(ButtonState::Disabled);
    m_table->EnableGameButton(m_btnExitDU, ButtonState::Disabled);
    m_table->EnableGameButton(m_btnTakeDU, ButtonState::Disabled);
    // The last guess's result would otherwise stand over the card while this one turns.
    m_textGameResultDU->SetText("");
    m_CardBigDU->ShowBack();
}

void TableDoubleUp::PlayGuess(const DoubleUpResult& result, std::int64_t factor) {
    // The guess is decided here and the reveal only shows it, so a table that closes while
    // the card turns settles what the guess won, and nothing of a stake it lost.
    m_BetDU = result.won ? m_BetDU * factor : 0;
    // Kept for RevealDoubleUpResult, which runs later and adds this suit to the history.
    m_nSelectCardType = result.suit;
    // Rank 1 is the ace, so the card shown differs from guess to guess by its suit alone.
    m_CardBigDU->SetCardInfoData(CardInfoData(result.suit, 1));
    m_CardBigDU->ShowFrontDoubleUpCard();
    Invoke(result.won ? "DUWinReveal" : "DULoseReveal", kGuessRevealSeconds);
}

// Ends a guess that PlayGuess has already decided. The history is extended here and not at the
// draw, so the row of past suits does not give the result away while the card turns.
void TableDoubleUp::RevealDoubleUpResult(bool won) {
    PlaySound(won ? "Scratch_win" : "p1_DoubleUpFail");
    // After a loss the stake is 0, so the picks stay disabled and the player can just leave the
    // panel.
    if (won) {
        EnableDoubleUpPicks(ButtonState::Enabled);
    }
    DoubleUpHistory history = LoadDoubleUpHistory();
    PushDoubleUpHistory(history, m_nSelectCardType);
    StoreDoubleUpHistory(history);
    // DUCardUpdate reads the history back from the store, so it has to follow
    // StoreDoubleUpHistory.
    DUCardUpdate();
    m_CardBigDU->ShowBack();
    m_table->EnableGameButton(m_btnExitDU, ButtonState::Enabled);
    m_table->EnableGameButton(m_btnTakeDU, ButtonState::Enabled);
    if (won) {
        // Converts cents to whole credits, dropping a remainder: 1000 cents at 25 cents a credit
        // give 40. A credit value of 0 gives 0 instead of a division by zero.
        const std::int64_t credits = m_table->CreditCents() > 0 ? m_BetDU / m_table->CreditCents() : 0;
        m_table->UpdateTotalWinAmountLabel(std::to_string(credits));
        // The doubled stake is what the next guess plays for.
        WriteDoubleUpStakeTexts();
        m_textGameResultDU->SetText("YOU WIN");
    } else {
        m_table->UpdateTotalWinAmountLabel("0");
        m_textGameResultDU->SetText("YOU LOSE");
    }
}

// Collects what the guesses have left, which is 0 after a loss. The stake is cleared once paid, so
// SettleOpenDoubleUp cannot book it again.
void TableDoubleUp::ClickedCloseDoubleUpPanel() {
    PlaySound("poker_card");
    m_table->PayIntoBalance(m_BetDU);
    m_BetDU = 0;
    // The round's win has now been played, so it is not offered as a stake a second time.
    m_table->EnableDoubleUpButton(ButtonState::Disabled);
    m_textGameResultDU->Object().SetActive(false);
    SetShown(m_CardsPanel, true);
    SetShown(m_DoubleUpPanel, false);
    m_table->ReturnToIdle();
}

// ---- history --------------------------------------------------------------------------

DoubleUpHistory TableDoubleUp::LoadDoubleUpHistory() {
    const CommonMgr& store = CommonMgr::Instance();
    // The position in the history is the number of the record less one, and StoreDoubleUpHistory
    // must keep the same order, or the suits would change places with each save.
    return {store.VPCard1RecordDU(), store.VPCard2RecordDU(), store.VPCard3RecordDU(), store.VPCard4RecordDU(),
            store.VPCard5RecordDU()};
}

void TableDoubleUp::StoreDoubleUpHistory(const DoubleUpHistory& history) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetVPCard1RecordDU(history[0]);
    store.SetVPCard2RecordDU(history[1]);
    store.SetVPCard3RecordDU(history[2]);
    store.SetVPCard4RecordDU(history[3]);
    store.SetVPCard5RecordDU(history[4]);
}

Sprite TableDoubleUp::AceSprite(int suit) const {
    // An ace is wild in no variant, so its face is the suit's plain ace.
    return m_table->CardSprite(CardInfoData(suit, 1));
}

void TableDoubleUp::DUCardUpdate() {
    const DoubleUpHistory history = LoadDoubleUpHistory();
    const std::array<Image*, 5> images{m_Card1DU, m_Card2DU, m_Card3DU, m_Card4DU, m_Card5DU};
    for (std::size_t k = 0; k < images.size(); ++k) {
        // A record outside 1 to 4 (an edited store) leaves its picture as it was.
        if (Sprite ace = AceSprite(history[k])) {
            images[k]->SetSprite(std::move(ace));
        }
    }
}

void TableDoubleUp::DURest() {
    DUCardUpdate();
    m_CardBigDU->ShowBack();
}

// ---- high card ------------------------------------------------------------------------

void TableDoubleUp::ShowDoubleUpHighPanel(std::int64_t BetDoubleUp) {
    // This game is played on the main hand's card views, so the win display and the notice of the
    // finished round are hidden before the new cards are dealt.
    PlaySound("RedeemCash");
    m_BetDU = BetDoubleUp;
    m_table->HideMainHandWin();
    m_table->HideNotice();
    m_table->TakeFromBalance(m_BetDU);
    // A flag left true would make ClickedHighCard refuse the picks of the new game.
    m_bHighCardResolving = false;
    SetShown(m_DoubleUpHighPanel, true);
    m_table->HoldTableControls();
    InitHighCardGame();
}

void TableDoubleUp::InitHighCardGame() {
    m_table->SetTitle("SELECT HIGH CARD");
    ShowHighCardPickTag(-1);
    // View 0 belongs to the dealer and the views from 1 on are the player's. They are turned down
    // before they are given their new cards.
    for (int view = 1; view < casino::CARD_COUNT; ++view) {
        m_table->MainCardView(view).ShowBack();
        m_table->MainCardView(view).SetHoldActive(false, HoldAnimation::Off);
    }
    const HighCardDeal deal = DealHighCardGame(Random::Instance());
    m_nHighCardDealerType = deal.dealerSuit;
    m_nHighCardDealerNumber = deal.dealerRank;
    m_HighCardPlayerType = deal.suits;
    m_HighCardPlayerNumber = deal.ranks;
    CardObject& dealer = m_table->MainCardView(0);
    dealer.SetCardInfoData(CardInfoData(m_nHighCardDealerType, m_nHighCardDealerNumber));
    dealer.SetHoldActive(false, HoldAnimation::Off);
    dealer.ShowFront();
    // Pick j lies on view j + 1, so pick 0 is on view 1 and pick 3 on view 4.
    for (std::size_t j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
        m_table->MainCardView(static_cast<int>(j) + 1)
            .SetCardInfoData(CardInfoData(m_HighCardPlayerType[j], m_HighCardPlayerNumber[j]));
    }
}

void TableDoubleUp::ClickedHighCard(int index) {
    // One pick per game: the others are refused until the game has closed.
    if (m_bHighCardResolving || index < 0 || index >= HIGH_CARD_PLAYER_CARDS) {
        return;
    }
    // A click that arrives when no high-card game is open must not change the stake or the
    // multiplier.
    if (!m_hasHighCardViews || !m_DoubleUpHighPanel->IsActiveSelf()) {
        return;
    }
    m_bHighCardResolving = true;
    m_nSelectOpenCardIndex = index;
    m_nSelectHighCard = m_HighCardPlayerNumber[static_cast<std::size_t>(index)];
    // The pick decides the game at once, as a guess does; ResultHighGame only shows it.
    if (HighCardPickWins()) {
        // Stake and multiplier double together so that the next press can rebuild the stake from
        // the round's win. From a win of 500, one right pick gives a stake of 1000 and a
        // multiplier of 2, a second one 2000 and 4.
        m_BetDU *= 2;
        m_nHighWinMulti *= 2;
    } else {
        m_BetDU = 0;
        // A multiplier of 1 also tells CloseHighCardGame that the game was lost.
        m_nHighWinMulti = 1;
    }
    ShowHighCardView(index + 1);
    ShowHighCardPickTag(index);
    Invoke("ResultHighGame", kHighCardResultSeconds);
}

void TableDoubleUp::ShowHighCardPickTag(int index) {
    for (int j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
        SetShown(m_DoubleUpHighPanel->FindChild(fmt::format(HIGH_CARD_PICK_TAG_PATTERN, j + 1)), j == index);
    }
}

void TableDoubleUp::ShowHighCardView(int view) {
    if (view >= 0 && view < casino::CARD_COUNT) {
        m_table->MainCardView(view).ShowFront();
    }
}

// The pick must be strictly higher: a 9 against the dealer's 9 loses. ClickedHighCard and
// ResultHighGame both ask here, and neither rank changes between them, so the money and the
// message agree.
bool TableDoubleUp::HighCardPickWins() const { return m_nSelectHighCard > m_nHighCardDealerNumber; }

void TableDoubleUp::ResultHighGame() {
    if (HighCardPickWins()) {
        PlaySound("Scratch_win");
        m_table->SetTitle("YOU WIN");
        const std::int64_t credits = m_table->CreditCents() > 0 ? m_BetDU / m_table->CreditCents() : 0;
        m_table->UpdateTotalWinAmountLabel(std::to_string(credits));
        Invoke("ShowAllHighCard1", kHighCardWinPause);
    } else {
        PlaySound("p1_DoubleUpFail");
        m_table->UpdateTotalWinAmountLabel("0");
        m_table->SetTitle("YOU LOSE");
        Invoke("ShowAllHighCard1", kHighCardLosePause);
    }
}

// Starts turning up the three views HighCardRevealViews lists for the picked index. Each step
// shows one view and schedules the next, and the last one schedules the close.
void TableDoubleUp::ShowAllHighCard1() {
    ShowHighCardView(HighCardRevealViews(m_nSelectOpenCardIndex)[0]);
    Invoke("ShowAllHighCard2", kHighCardRevealStep);
}

void TableDoubleUp::ShowAllHighCard2() {
    ShowHighCardView(HighCardRevealViews(m_nSelectOpenCardIndex)[1]);
    Invoke("ShowAllHighCard3", kHighCardRevealStep);
}

void TableDoubleUp::ShowAllHighCard3() {
    ShowHighCardView(HighCardRevealViews(m_nSelectOpenCardIndex)[2]);
    Invoke("CloseHighCardGame", kHighCardClosePause);
}

void TableDoubleUp::CloseHighCardGame() {
    // Paid while the panel is still open and hidden right after. m_BetDU keeps its value here; it
    // is the closed panel that stops SettleOpenDoubleUp from booking the sum again.
    m_table->PayIntoBalance(m_BetDU);
    SetShown(m_DoubleUpHighPanel, false);
    m_table->ReturnToIdle();
    // After a win the ladder goes on: the next press stakes what was just paid back.
    m_table->EnableDoubleUpButton(ButtonStateFrom(m_nHighWinMulti != 1));
    m_bHighCardResolving = false;
}

} // namespace casino
