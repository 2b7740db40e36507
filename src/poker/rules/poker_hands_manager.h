#pragma once

#include <string>
#include <string_view>

#include "poker/rules/base_poker_hands.h"
#include "poker/rules/card_info_data.h"
#include "poker/rules/pay_table.h"
#include "poker/rules/poker_mode.h"

namespace casino {

class KeyValueStore;
class Random;

// Whether the player plays one hand or ten at once. Only multi-hand play damps the deal.
enum class HandPlay { Single, Multi };

// The process-wide video poker registry. It holds the current variant and forwards grading
// to that variant's evaluator, and it deals and draws the cards with the multi-hand
// damping and the golden rule.
//
// The registry keeps its own copies of the player state it needs (the hand play, the bet
// count, the last single-hand result), so it depends on nothing but the platform's random
// numbers. The table sets them: SetHandPlay from the player's choice, SetCuttentBetCount on
// every bet change and SaveGameResult at the end of every single-hand game.
//
// Everything runs on the main thread; nothing here locks.
class PokerHandsManager {
public:
    PokerHandsManager() = delete;

    static constexpr float REFUND_RATE_LOOP_COUNT = 1000.0F;
    static constexpr std::string_view PLAYED_COUNT = "PLAYED_COUNT";
    static constexpr std::string_view WIN_COUNT = "WIN_COUNT";

    // --- Mode -------------------------------------------------------------------------

    static PokerMode CurrentMode();
    // Stores the mode and rebinds the grading operations to its evaluator.
    static void SetCurrentMode(PokerMode mode);
    static void SetDelegates();
    static std::string_view GetModeName();

    // The evaluator singleton that serves a mode, created on first use. It does not change
    // the current mode; analysis code uses it to grade other variants side by side.
    static BasePokerHands& EvaluatorFor(PokerMode mode);

    // --- Grading through the current mode's evaluator ----------------------------------
    // Calling these before the mode has ever been set is a programming error.

    static int FindHands(const CardHand& cardData);
    static const CardMarks& GetWinningCardIndexes();
    static std::string_view GetHandCategoryName(int code);
    static int GetHandCategoryIndex(int code);
    static HandCategories GetHandCategories();
    static PayTable GetPayTable();

    // --- Dealing ------------------------------------------------------------------------

    // Deals a whole hand; every slot must have been Reset.
    static void ShuffleCard(CardHand& cardData);
    // The draw: fills the Reset slots of cardData, keeping the held ones, never bringing
    // back a card of prevCardData (the hand as dealt), and throwing a losing draw away once
    // by the golden rule.
    static void ShuffleCardWithoutHold(CardHand& cardData, const CardHand& prevCardData);

    static void ShuffleDefaultCard(CardHand& cardData);
    static void ShuffleJokerCard(CardHand& cardData);
    static void ShuffleDefaultCardWithoutHold(CardHand& cardData, const CardHand& prevCardData);
    static void ShuffleJokerCardWithoutHold(CardHand& cardData, const CardHand& prevCardData);

    static bool IsExistJoker();
    static CardHand& CopyCardInfoDatas(const CardHand& cardData);

    // --- Golden rule ----------------------------------------------------------------------

    // True to keep a draw that graded handCode, false to draw again.
    static bool CheckGoldenRule(int handCode);
    // The redraw threshold in percent for the current mode and bet count.
    static int GetRedrawProbability();
    // Stores the credits bet per hand, raised to 1 and then capped at maxBet.
    static void SetCuttentBetCount(int currentBet, int maxBet);
    static int CurrentBetCount();
    // Records a finished single-hand game. Multi-hand games do not call it.
    static void SaveGameResult(int handCode);

    static void LoadGoldenRuleSetting(const KeyValueStore& store);
    static void SaveGoldenRuleSetting(KeyValueStore& store);
    // "wins/played(percent%)", for example "3/4(75%)".
    static std::string GetWinningRuleString();

    static int PreviousHandCode();
    static bool DidRedraw();
    static float PlayedCount();
    static float WinCount();
    // How many fills the last ShuffleCardWithoutHold made: 1, or 2 after a golden-rule redraw.
    static int LastDrawAttempts();

    // --- Hooks for the caller ---------------------------------------------------------------

    static void SetHandPlay(HandPlay play);
    static HandPlay GetHandPlay();
    // The random source of every deal and draw; the platform's Random::Instance() by default.
    static void SetRandom(Random& random);
    static Random& GetRandom();

    // Returns every field to its start value (mode unbound, golden rule fresh, single-hand
    // play, the platform's random source) and destroys the evaluators. For tests and for
    // the end of the process.
    static void ResetState();
    static void DestroyEvaluators();
};

} // namespace casino
