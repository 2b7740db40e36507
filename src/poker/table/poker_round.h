#pragma once

// The round of a video poker table as the table's parts see it. PokerMgr plays the round
// (the bet, the deal, the draw, the judging and the balance) and implements this; the
// parts on the same object (the lucky cards, the denomination panel and bank, the
// double-up games, multi-hand play) keep their own state and views and reach the round
// only through it. A part can therefore be driven in a test by a small fake of the round.

#include <cstdint>
#include <string_view>

#include "platform/engine/sprite.h"
#include "poker/rules/card_info_data.h"

namespace casino {

class Button;
class CardObject;
class HandsObject;

// The enabled state handed to the control-look operations.
enum class ButtonState { Disabled, Enabled };

constexpr ButtonState ButtonStateFrom(bool enabled) { return enabled ? ButtonState::Enabled : ButtonState::Disabled; }

class PokerRound {
public:
    static constexpr int EXTRA_HAND_COUNT = 9;
    static constexpr int HAND_COUNT_MAX = 10;
    static constexpr int CATEGORY_ROW_MAX = 13;

    PokerRound() = default;
    virtual ~PokerRound() = default;
    PokerRound(const PokerRound&) = delete;
    PokerRound& operator=(const PokerRound&) = delete;

    // --- The balance, in cents --------------------------------------------------------------
    virtual std::int64_t Balance() const = 0;
    // Takes a stake out of the balance (never below zero), or pays an amount back into it.
    // Either change is booked on the game server and the table's balance texts follow.
    virtual void TakeFromBalance(std::int64_t cents) = 0;
    virtual void PayIntoBalance(std::int64_t cents) = 0;
    // Pays into the balance on the way out (the table is closing): booked on the server and
    // stored on the device at once, since nothing will redraw the table any more.
    virtual void SettleIntoBalance(std::int64_t cents) = 0;
    // Ends a win's count-up on the balance at once, showing the whole balance.
    virtual void StopCashCount() = 0;

    // --- The bet ----------------------------------------------------------------------------
    // Credits bet per hand, 1 to 5, and the cents of one credit at the denomination in use.
    virtual int BetCount() const = 0;
    virtual std::int64_t CreditCents() const = 0;
    // The denomination in use (1 to 16), and a new one picked between rounds.
    virtual int DenominationIndex() const = 0;
    virtual void ChooseDenomination(int index) = 0;
    // Whether the table plays several hands a round, and how many are in play (1 in
    // single-hand play).
    virtual bool IsMultiHand() const = 0;
    virtual int HandsInPlay() const = 0;

    // --- The round --------------------------------------------------------------------------
    // True from the deal's charge until the round is judged.
    virtual bool IsPlaying() const = 0;
    // Charges the bet and deals, as DEAL does once its checks have passed.
    virtual void PlayByOnInternet() = 0;
    // The cents the last judged round paid (0 after a losing round).
    virtual std::int64_t LastWinCents() const = 0;
    virtual bool IsDoubleUpOpen() const = 0;
    // True once the player asked for the rest of a reveal at once.
    virtual bool IsSkippingReveal() const = 0;
    // The cards of `hand` as they stand: 0 is the main hand, 1 to 9 the extra hands.
    virtual const CardHand& HandCards(int hand) const = 0;
    // The hand code and the pay-table row (-1 for none) of `hand`, found at the draw.
    virtual int HandCode(int hand) const = 0;
    virtual int HandRow(int hand) const = 0;
    // The large card view at `position` (0 to 4).
    virtual CardObject& MainCardView(int position) const = 0;
    // The single pay table's row views, of which the variant in play uses the first
    // PayTableRowCount().
    virtual const HandsObject& PayTableRow(int row) const = 0;
    virtual int PayTableRowCount() const = 0;
    // The face of a card in the variant in play; empty for a suit outside 1 to 4.
    virtual Sprite CardSprite(const CardInfoData& card) const = 0;

    // --- Controls and texts -----------------------------------------------------------------
    virtual void EnableGameButton(Button* button, ButtonState isEnable) const = 0;
    // Dims the table's own controls while a part's game takes every press.
    virtual void HoldTableControls() = 0;
    // Back to Idle: DEAL shown and enabled, DRAW hidden, the other controls enabled.
    virtual void ReturnToIdle() = 0;
    virtual void EnableDoubleUpButton(ButtonState state) = 0;
    // WIN and the credits on the info line.
    virtual void UpdateTotalWinAmountLabel(std::string_view amount) = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void HideNotice() = 0;
    // Hides the main hand's result marker of multi-hand play.
    virtual void HideMainHandWin() = 0;
};

} // namespace casino
