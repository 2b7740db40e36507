#pragma once

// The advisor of the video poker tables: after the deal its HINT button marks the best hold
// on the cards and lists the five best holds with what each returns on average, in credits
// for the bet and the hands in play. It reads the round through AdvisedTable and never holds
// or draws for the player. In single-hand play the hold values come from HoldValueStore, built
// in the background the first time a variant and bet are played. In multi-hand play they are
// the whole round's, with the lucky cards' double pay, worked out for each deal by
// RoundAdviceWorker. Until they are ready the panel says it is working.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/component.h"
#include "poker/rules/card_info_data.h"
#include "poker/rules/poker_mode.h"
#include "poker/table/hold_advice.h"
#include "poker/table/round_advice_worker.h"

namespace casino {

class Button;
class GameObject;
class Text;
class TrueOddsPanel;

// What the advisor may read of the round.
class AdvisedTable {
public:
    virtual ~AdvisedTable() = default;
    virtual PokerMode Mode() const = 0;
    // Credits bet per hand, 1 to 5.
    virtual int BetCount() const = 0;
    virtual int HandsInPlay() const = 0;
    // True in multi-hand play, where two lucky cards can double the round's pay.
    virtual bool LuckyCardsInPlay() const = 0;
    virtual const CardHand& DealtCards() const = 0;
    virtual CardMarks HeldCards() const = 0;
    // True from the end of the deal until the player draws: the holds can change.
    virtual bool AwaitingDraw() const = 0;
    // Draws with the holds as the player set them (after the player chose to keep them).
    virtual void Draw() = 0;
    // How many rounds the table has judged since it opened. The session counts a round as
    // this number moves, which no deal can hide, however soon it follows.
    virtual std::int64_t RoundsJudged() const = 0;
    // After a round: the pay-table row of each hand in play (-1 for none) and the credits
    // the round paid.
    virtual int HandRow(int hand) const = 0;
    virtual std::int64_t LastWinCredits() const = 0;
};

class PokerAdvisor : public Component {
public:
    static constexpr int SHOWN_HOLDS = 5;
    static constexpr std::string_view WORKING_TEXT = "Working out the odds\u2026";
    static constexpr std::string_view LUCKY_NOTE = "Every hand in play, and the double pay when both lucky cards turn up";

    Button* m_HintButton = nullptr;
    GameObject* m_AdvicePanel = nullptr;
    Text* m_AdviceTitle = nullptr;
    // Under the title in multi-hand play: what the figures count.
    Text* m_AdviceNote = nullptr;
    std::array<Text*, SHOWN_HOLDS> m_AdviceHold{};
    std::array<Text*, SHOWN_HOLDS> m_AdviceValue{};
    // One frame per large card, over it, marking the best hold.
    std::array<GameObject*, CARD_COUNT> m_HintMark{};
    // The warning before a draw with a hold worth less than the best.
    GameObject* m_MistakePanel = nullptr;
    Text* m_MistakeText = nullptr;
    Button* m_btnChangeHold = nullptr;
    Button* m_btnKeepHold = nullptr;

    void SetTable(std::unique_ptr<AdvisedTable> table) { m_table = std::move(table); }
    AdvisedTable* Table() const { return m_table.get(); }
    // The true-odds panel beside the advice; the back key closes it too.
    TrueOddsPanel* m_oddsPanel = nullptr;

    void HintButtonClicked();
    // The advice on the hand on the table, once its hold values are ready.
    std::optional<HoldAdvice> CurrentAdvice() const;
    bool IsHintOpen() const { return m_hintOpen; }

    // Called as the player presses DRAW. With the warning turned on and a hold worth less
    // than the best, it opens the warning and returns true: the draw waits for the player's
    // choice. In multi-hand play a draw pressed before the round's values are in waits for
    // them too, and goes on by itself; single-hand play draws without values not yet built.
    bool WarnBeforeDraw();
    bool IsWarningOpen() const;
    // CHANGE HOLD: the warning closes and the best hold is marked; the player holds.
    void ChangeHoldClicked();
    // KEEP HOLD: the draw goes ahead with the player's hold.
    void KeepHoldClicked();
    // The back key closes the warning as CHANGE HOLD does; true when it did.
    bool TakeBackKey();

    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;

private:
    void CloseHint();
    void ShowAdvice(const HoldAdvice& advice);
    std::shared_ptr<const analysis::HoldEvaluator> Evaluator() const;
    AdvisedRound CurrentRound() const;
    bool AdviceFailed() const;

    std::unique_ptr<AdvisedTable> m_table;
    RoundAdviceWorker m_roundWorker;
    bool m_hintsEnabled = true;
    bool m_mistakeWarning = false;
    bool m_holdConfirmed = false;
    // A DRAW pressed while the round's values were still being worked out.
    bool m_drawAwaitingAdvice = false;
    bool m_wasAwaiting = false;
    bool m_hintOpen = false;
    bool m_hintFilled = false;
};

// "K♠ Q♠ J♠ – –": the cards the mask keeps, a dash for each discarded one.
std::string HeldCardsText(const CardHand& dealt, unsigned mask);

} // namespace casino
