#pragma once

// The double-up games. After a winning round the player may stake the win: single-hand
// play guesses the colour or the suit of one face-down ace (again and again while the
// guesses win, with a history of the last five result suits); multi-hand play picks one
// of four face-down cards against an open dealer card, on the main hand's card views.
// The stake leaves the balance when a game opens and what is left of it comes back when
// the game ends, or when the table closes with a game still open.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/sprite.h"
#include "poker/table/double_up_rules.h"
#include "poker/table/poker_round.h"

namespace casino {

class Button;
class CardObject;
class GameObject;
class Image;
class Text;

class TableDoubleUp : public Component {
public:
    // The tag over the high-card game's pick k (1 to 4), a child of m_DoubleUpHighPanel.
    static constexpr std::string_view HIGH_CARD_PICK_TAG_PATTERN = "PickTag{0}";

    // The single-hand table has the colour-or-suit panel (m_hasColourGameViews), the
    // multi-hand table the high-card overlay (m_hasHighCardViews).
    static const BoundFields<TableDoubleUp>& Fields();
    bool m_hasColourGameViews = false;
    bool m_hasHighCardViews = false;

    // The stake in play, and what the round's deal resets: whether the high-card ladder
    // is on and its multiplier of the round's win.
    std::int64_t m_BetDU = 0;
    bool m_bDoubleHighGame = false;
    int m_nHighWinMulti = 1;

    // --- Colour or suit ---------------------------------------------------------------------
    int m_nSelectCardType = 0;
    GameObject* m_DoubleUpPanel = nullptr;
    // The table's card row, hidden behind the panel while the game runs (set by the
    // layout, which knows the row).
    GameObject* m_CardsPanel = nullptr;
    Button* m_btnBlackDU = nullptr;
    Button* m_btnRedDU = nullptr;
    Button* m_btnSpadeDU = nullptr;
    Button* m_btnHeartDU = nullptr;
    Button* m_btnDiamondDU = nullptr;
    Button* m_btnClovaDU = nullptr;
    Button* m_btnExitDU = nullptr;
    Button* m_btnTakeDU = nullptr;
    Text* m_textBetDU = nullptr;
    Text* m_text2WinDU = nullptr;
    Text* m_text4WinDU = nullptr;
    Text* m_textCashDU = nullptr;
    Text* m_textGameResultDU = nullptr;
    Image* m_Card1DU = nullptr;
    Image* m_Card2DU = nullptr;
    Image* m_Card3DU = nullptr;
    Image* m_Card4DU = nullptr;
    Image* m_Card5DU = nullptr;
    CardObject* m_CardBigDU = nullptr;

    // --- High card --------------------------------------------------------------------------
    GameObject* m_DoubleUpHighPanel = nullptr;
    int m_nHighCardDealerType = 0;
    int m_nHighCardDealerNumber = 0;
    std::array<int, HIGH_CARD_PLAYER_CARDS> m_HighCardPlayerType{};
    std::array<int, HIGH_CARD_PLAYER_CARDS> m_HighCardPlayerNumber{};
    int m_nSelectHighCard = 0;
    int m_nSelectOpenCardIndex = 0;
    // True from a high-card pick until the game closes; further picks are refused.
    bool m_bHighCardResolving = false;

    void SetTable(PokerRound& table) { m_table = &table; }

    // Takes the last win into a double-up game. Nothing happens without a win on record
    // or when the balance no longer covers it.
    void DoubleUpButtonClicked();
    void ClickedDUBlack();
    void ClickedDURed();
    void ClickedDUSpade();
    void ClickedDUHeart();
    void ClickedDUDiamond();
    void ClickedDUClova();
    void ClickedCloseDoubleUpPanel();
    void ClickedHighCard1() { ClickedHighCard(0); }
    void ClickedHighCard2() { ClickedHighCard(1); }
    void ClickedHighCard3() { ClickedHighCard(2); }
    void ClickedHighCard4() { ClickedHighCard(3); }

    // Whether either game's panel is open (a stake may be in play).
    bool IsDoubleUpOpen() const;
    // At DEAL, before the funds check: the high-card ladder ends and the table's title
    // comes back.
    void BeforeDeal();
    // Books the stake of a game still open when the table goes away (the player quit
    // from the back key's popup), as if the player had collected it.
    void SettleOpenDoubleUp();
    // The back key: an open colour-or-suit panel closes as its EXIT would (collecting the
    // stake) when EXIT is live; the high-card game has no way out but a pick, so the key
    // waits for it. True when a game is open, whatever the key did.
    bool TakeBackKey();

    void ShowDoubleUpPanel(std::int64_t BetDoubleUp);
    void DUCardUpdate();
    void DURest();
    void ShowDoubleUpHighPanel(std::int64_t BetDoubleUp);
    void InitHighCardGame();
    void ClickedHighCard(int index);
    void ResultHighGame();
    void ShowAllHighCard1();
    void ShowAllHighCard2();
    void ShowAllHighCard3();
    void CloseHighCardGame();
    static DoubleUpHistory LoadDoubleUpHistory();
    static void StoreDoubleUpHistory(const DoubleUpHistory& history);
    // The ace sprite of a suit (1 to 4); empty outside.
    Sprite AceSprite(int suit) const;

    void Awake() override;

private:
    // BET, COLOUR PAYS and SUIT PAYS of the stake in play.
    void WriteDoubleUpStakeTexts();
    void EnableDoubleUpPicks(ButtonState state);
    void PickColour(ColourGuess guess);
    void PickSuit(int suit);
    // A colour or suit guess: the controls are held and the card turned down, then the
    // drawn result doubles (or more) the stake in play or clears it, and the card turns up.
    void StartGuess();
    void PlayGuess(const DoubleUpResult& result, std::int64_t factor);
    // Whether the high-card pick beats the dealer's card.
    bool HighCardPickWins() const;
    void RevealDoubleUpResult(bool won);
    void ShowHighCardView(int view);
    // Shows the tag over high-card pick `index` (0 to 3), or over none for -1.
    void ShowHighCardPickTag(int index);

    PokerRound* m_table = nullptr;
};

} // namespace casino
