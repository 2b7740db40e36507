// The double-up games. After a winning round the player may stake the win: single-hand
// play guesses the colour or the suit of one face-down ace (again and again while the
// guesses win, with a history of the last five result suits); multi-hand play picks one
// of four face-down cards against an open dealer card. The stake leaves the balance when
// a game opens and what is left of it comes back when the game ends.
//
// Sections: operations bound by name; entry; colour or suit; high card; history.

#include <string>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "platform/random.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/card_object.h"
#include "poker/table/poker_mgr.h"
#include "state/common_mgr.h"
#include "state/money.h"

namespace casino {

namespace {

constexpr float kGuessRevealSeconds = 0.8F;
constexpr float kHighCardResultSeconds = 0.5F;
constexpr float kHighCardWinPause = 1.1F;
constexpr float kHighCardLosePause = 1.0F;
constexpr float kHighCardRevealStep = 0.15F;
constexpr float kHighCardClosePause = 1.0F;

std::string Money(std::int64_t cents) { return FormatMoney(cents, MoneyStyle::DollarsWithoutSign); }

} // namespace

// ---- operations bound by name -------------------------------------------------------

void PokerMgr::BindDoubleUpOperations() {
    Bind("ResultHighGame", [this] { ResultHighGame(); });
    Bind("ShowAllHighCard1", [this] { ShowAllHighCard1(); });
    Bind("ShowAllHighCard2", [this] { ShowAllHighCard2(); });
    Bind("ShowAllHighCard3", [this] { ShowAllHighCard3(); });
    Bind("CloseHighCardGame", [this] { CloseHighCardGame(); });
    Bind("DUWinReveal", [this] { RevealDoubleUpResult(true); });
    Bind("DULoseReveal", [this] { RevealDoubleUpResult(false); });
}

// ---- entry ----------------------------------------------------------------------------

void PokerMgr::DoubleUpButtonClicked() {
    if (m_CurrentWinCash <= 0) {
        return;
    }
    // The stake leaves the balance, so the balance must hold all of it; in the high-card
    // ladder that is the win times the ladder's multiplier.
    const std::int64_t stake = m_bHandMulti ? m_CurrentWinCash * m_nHighWinMulti : m_CurrentWinCash;
    if (CommonMgr::Instance().Cash() < stake) {
        return;
    }
    // A win still counting up on the balance ends here, as at DEAL, so that the top bar
    // and the panel show the same balance.
    StopCashCount();
    if (m_bHandMulti) {
        m_bDoubleHighGame = true;
        ShowDoubleUpHighPanel(stake);
    } else {
        ShowDoubleUpPanel(stake);
    }
}

// The panel and the overlay take every press while a game runs; the table's controls
// are dimmed with them so that they do not look available.
void PokerMgr::HoldTableControls() {
    EnableDealButton(m_dealButton, ButtonState::Disabled);
    EnableIdleControls(ButtonState::Disabled);
    EnableGameButton(m_DoubleUpButton, ButtonState::Disabled);
}

// ---- colour or suit -------------------------------------------------------------------

void PokerMgr::EnableDoubleUpPicks(ButtonState state) {
    for (Button* button : {m_btnBlackDU, m_btnRedDU, m_btnSpadeDU, m_btnHeartDU, m_btnDiamondDU, m_btnClovaDU}) {
        EnableGameButton(button, state);
    }
}

void PokerMgr::ShowDoubleUpPanel(std::int64_t BetDoubleUp) {
    PlaySound("RedeemCash");
    m_BetDU = BetDoubleUp;
    m_nSelectCardType = 0;
    m_btnExitDU->Object().SetActive(true);
    // The suit buttons open and close with the colour buttons, so a suit guess is offered
    // on every guess, not only on the first.
    EnableDoubleUpPicks(ButtonState::Enabled);
    EnableGameButton(m_btnExitDU, ButtonState::Enabled);
    EnableGameButton(m_btnTakeDU, ButtonState::Enabled);
    m_textGameResultDU->Object().SetActive(true);
    m_textGameResultDU->SetText("");
    WriteDoubleUpStakeTexts();
    DUCardUpdate();
    m_CardBigDU->ShowBack();
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(std::max<std::int64_t>(0, store.Cash() - m_BetDU));
    m_textCashDU->SetText(Money(store.Cash()));
    store.reflash_cash = true;
    SaveBalanceOnServer();
    SetShown(m_CardsPanel, false);
    SetShown(m_DoubleUpPanel, true);
    HoldTableControls();
}

void PokerMgr::WriteDoubleUpStakeTexts() {
    m_textBetDU->SetText(Money(m_BetDU));
    m_text2WinDU->SetText(Money(m_BetDU * COLOUR_WIN_FACTOR));
    m_text4WinDU->SetText(Money(m_BetDU * SUIT_WIN_FACTOR));
}

void PokerMgr::ClickedDUBlack() { PickColour(ColourGuess::Black); }
void PokerMgr::ClickedDURed() { PickColour(ColourGuess::Red); }
void PokerMgr::ClickedDUSpade() { PickSuit(CardInfoData::SPADE_TYPE); }
void PokerMgr::ClickedDUHeart() { PickSuit(CardInfoData::HEART_TYPE); }
void PokerMgr::ClickedDUDiamond() { PickSuit(CardInfoData::DIAMOND_TYPE); }
void PokerMgr::ClickedDUClova() { PickSuit(CardInfoData::CLOVER_TYPE); }

void PokerMgr::PickColour(ColourGuess guess) {
    PlaySound("poker_card");
    EnableDoubleUpPicks(ButtonState::Disabled);
    EnableGameButton(m_btnExitDU, ButtonState::Disabled);
    EnableGameButton(m_btnTakeDU, ButtonState::Disabled);
    m_textGameResultDU->SetText("");
    m_CardBigDU->ShowBack();
    const DoubleUpResult result = DrawColourGuess(guess, Random::Instance());
    m_nSelectCardType = result.suit;
    m_CardBigDU->SetCardInfoData(CardInfoData(result.suit, 1));
    m_CardBigDU->ShowFrontDoubleUpCard();
    if (result.won) {
        m_BetDU *= COLOUR_WIN_FACTOR;
    }
    Invoke(result.won ? "DUWinReveal" : "DULoseReveal", kGuessRevealSeconds);
}

void PokerMgr::PickSuit(int suit) {
    PlaySound("poker_card");
    EnableDoubleUpPicks(ButtonState::Disabled);
    EnableGameButton(m_btnExitDU, ButtonState::Disabled);
    EnableGameButton(m_btnTakeDU, ButtonState::Disabled);
    // The last guess's result would otherwise stand over the card while this one turns.
    m_textGameResultDU->SetText("");
    m_CardBigDU->ShowBack();
    const DoubleUpResult result = DrawSuitGuess(suit, Random::Instance());
    if (result.won) {
        m_BetDU *= SUIT_WIN_FACTOR;
    }
    m_nSelectCardType = result.suit;
    m_CardBigDU->SetCardInfoData(CardInfoData(result.suit, 1));
    m_CardBigDU->ShowFrontDoubleUpCard();
    Invoke(result.won ? "DUWinReveal" : "DULoseReveal", kGuessRevealSeconds);
}

void PokerMgr::RevealDoubleUpResult(bool won) {
    PlaySound(won ? "Scratch_win" : "p1_DoubleUpFail");
    if (won) {
        EnableDoubleUpPicks(ButtonState::Enabled);
    }
    DoubleUpHistory history = LoadDoubleUpHistory();
    PushDoubleUpHistory(history, m_nSelectCardType);
    StoreDoubleUpHistory(history);
    DUCardUpdate();
    m_CardBigDU->ShowBack();
    EnableGameButton(m_btnExitDU, ButtonState::Enabled);
    EnableGameButton(m_btnTakeDU, ButtonState::Enabled);
    if (won) {
        const std::int64_t credits = m_realBetCash > 0 ? m_BetDU / m_realBetCash : 0;
        UpdateTotalWinAmountLabel(std::to_string(credits));
        // The doubled stake is what the next guess plays for.
        WriteDoubleUpStakeTexts();
        m_textGameResultDU->SetText("YOU WIN");
    } else {
        m_BetDU = 0;
        UpdateTotalWinAmountLabel("0");
        m_textGameResultDU->SetText("YOU LOSE");
    }
}

void PokerMgr::ClickedCloseDoubleUpPanel() {
    PlaySound("poker_card");
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + m_BetDU);
    m_BetDU = 0;
    SaveBalanceOnServer();
    store.reflash_cash = true;
    EnableGameButton(m_DoubleUpButton, ButtonState::Disabled);
    m_textGameResultDU->Object().SetActive(false);
    SetShown(m_CardsPanel, true);
    SetShown(m_DoubleUpPanel, false);
    ReturnToIdle();
}

bool PokerMgr::IsDoubleUpOpen() const {
    return (m_hasDoubleUpViews && m_DoubleUpPanel->IsActiveSelf()) ||
           (m_hasMultiHandViews && m_DoubleUpHighPanel->IsActiveSelf());
}

void PokerMgr::SettleOpenDoubleUp() {
    if (!IsDoubleUpOpen() || m_BetDU <= 0) {
        return;
    }
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + m_BetDU);
    m_BetDU = 0;
    // Booked like every other change: on the device at once and on its way to the server
    // from the link's own object, which outlives the table. When the whole game is
    // quitting the save may not finish, and the next start sends the unsent balance.
    SaveBalanceOnServer();
    store.SaveAllDatas();
}

void PokerMgr::OnApplicationQuit() {
    SettleOpenRound();
    SettleOpenDoubleUp();
}

void PokerMgr::OnDestroy() {
    SettleOpenRound();
    SettleOpenDoubleUp();
}

// ---- history --------------------------------------------------------------------------

DoubleUpHistory PokerMgr::LoadDoubleUpHistory() {
    const CommonMgr& store = CommonMgr::Instance();
    return {store.VPCard1RecordDU(), store.VPCard2RecordDU(), store.VPCard3RecordDU(), store.VPCard4RecordDU(),
            store.VPCard5RecordDU()};
}

void PokerMgr::StoreDoubleUpHistory(const DoubleUpHistory& history) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetVPCard1RecordDU(history[0]);
    store.SetVPCard2RecordDU(history[1]);
    store.SetVPCard3RecordDU(history[2]);
    store.SetVPCard4RecordDU(history[3]);
    store.SetVPCard5RecordDU(history[4]);
}

Sprite PokerMgr::AceSprite(int suit) const {
    switch (suit) {
    case CardInfoData::SPADE_TYPE: return m_Card_s[0];
    case CardInfoData::HEART_TYPE: return m_Card_h[0];
    case CardInfoData::DIAMOND_TYPE: return m_Card_d[0];
    case CardInfoData::CLOVER_TYPE: return m_Card_c[0];
    default: return {};
    }
}

void PokerMgr::DUCardUpdate() {
    const DoubleUpHistory history = LoadDoubleUpHistory();
    const std::array<Image*, 5> images{m_Card1DU, m_Card2DU, m_Card3DU, m_Card4DU, m_Card5DU};
    for (std::size_t k = 0; k < images.size(); ++k) {
        // A record outside 1 to 4 (an edited store) leaves its picture as it was.
        if (Sprite ace = AceSprite(history[k])) {
            images[k]->SetSprite(std::move(ace));
        }
    }
}

void PokerMgr::DURest() {
    DUCardUpdate();
    m_CardBigDU->ShowBack();
}

// ---- high card ------------------------------------------------------------------------

void PokerMgr::ShowDoubleUpHighPanel(std::int64_t BetDoubleUp) {
    PlaySound("RedeemCash");
    m_BetDU = BetDoubleUp;
    m_ImgHandMultiWinBig->Object().SetActive(false);
    HideNotice();
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(std::max<std::int64_t>(0, store.Cash() - m_BetDU));
    store.reflash_cash = true;
    SaveBalanceOnServer();
    m_bHighCardResolving = false;
    SetShown(m_DoubleUpHighPanel, true);
    HoldTableControls();
    InitHighCardGame();
}

void PokerMgr::InitHighCardGame() {
    TextTopTitle->SetText("SELECT HIGH CARD");
    ShowHighCardPickTag(-1);
    for (std::size_t view = 1; view < m_cardObjects.size(); ++view) {
        m_cardObjects[view]->ShowBack();
        m_cardObjects[view]->SetHoldActive(false, HoldAnimation::Off);
    }
    const HighCardDeal deal = DealHighCardGame(Random::Instance());
    m_nHighCardDealerType = deal.dealerSuit;
    m_nHighCardDealerNumber = deal.dealerRank;
    m_HighCardPlayerType = deal.suits;
    m_HighCardPlayerNumber = deal.ranks;
    if (CardObject* dealer = m_cardObjects[0]) {
        dealer->SetCardInfoData(CardInfoData(m_nHighCardDealerType, m_nHighCardDealerNumber));
        dealer->SetHoldActive(false, HoldAnimation::Off);
        dealer->ShowFront();
    }
    for (std::size_t j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
        if (CardObject* card = m_cardObjects[j + 1]) {
            card->SetCardInfoData(CardInfoData(m_HighCardPlayerType[j], m_HighCardPlayerNumber[j]));
        }
    }
}

void PokerMgr::ClickedHighCard(int index) {
    // One pick per game: the others are refused until the game has closed.
    if (m_bHighCardResolving || index < 0 || index >= HIGH_CARD_PLAYER_CARDS) {
        return;
    }
    if (!m_hasMultiHandViews || !m_DoubleUpHighPanel->IsActiveSelf()) {
        return;
    }
    m_bHighCardResolving = true;
    m_nSelectOpenCardIndex = index;
    m_nSelectHighCard = m_HighCardPlayerNumber[static_cast<std::size_t>(index)];
    ShowHighCardView(index + 1);
    ShowHighCardPickTag(index);
    Invoke("ResultHighGame", kHighCardResultSeconds);
}

void PokerMgr::ShowHighCardPickTag(int index) {
    for (int j = 0; j < HIGH_CARD_PLAYER_CARDS; ++j) {
        SetShown(m_DoubleUpHighPanel->FindChild(fmt::format(HIGH_CARD_PICK_TAG_PATTERN, j + 1)), j == index);
    }
}

void PokerMgr::ShowHighCardView(int view) {
    if (view >= 0 && view < casino::CARD_COUNT) {
        if (CardObject* card = m_cardObjects[static_cast<std::size_t>(view)]) {
            card->ShowFront();
        }
    }
}

void PokerMgr::ResultHighGame() {
    if (m_nSelectHighCard > m_nHighCardDealerNumber) {
        PlaySound("Scratch_win");
        TextTopTitle->SetText("YOU WIN");
        m_BetDU *= 2;
        m_nHighWinMulti *= 2;
        const std::int64_t credits = m_realBetCash > 0 ? m_BetDU / m_realBetCash : 0;
        UpdateTotalWinAmountLabel(std::to_string(credits));
        Invoke("ShowAllHighCard1", kHighCardWinPause);
    } else {
        PlaySound("p1_DoubleUpFail");
        m_BetDU = 0;
        m_nHighWinMulti = 1;
        UpdateTotalWinAmountLabel("0");
        TextTopTitle->SetText("YOU LOSE");
        Invoke("ShowAllHighCard1", kHighCardLosePause);
    }
}

void PokerMgr::ShowAllHighCard1() {
    ShowHighCardView(HighCardRevealViews(m_nSelectOpenCardIndex)[0]);
    Invoke("ShowAllHighCard2", kHighCardRevealStep);
}

void PokerMgr::ShowAllHighCard2() {
    ShowHighCardView(HighCardRevealViews(m_nSelectOpenCardIndex)[1]);
    Invoke("ShowAllHighCard3", kHighCardRevealStep);
}

void PokerMgr::ShowAllHighCard3() {
    ShowHighCardView(HighCardRevealViews(m_nSelectOpenCardIndex)[2]);
    Invoke("CloseHighCardGame", kHighCardClosePause);
}

void PokerMgr::CloseHighCardGame() {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(store.Cash() + m_BetDU);
    SaveBalanceOnServer();
    store.reflash_cash = true;
    SetShown(m_DoubleUpHighPanel, false);
    ReturnToIdle();
    // After a win the ladder goes on: the next press stakes what was just paid back.
    EnableGameButton(m_DoubleUpButton, ButtonStateFrom(m_nHighWinMulti != 1));
    m_bHighCardResolving = false;
}

} // namespace casino
