#include "poker/analysis/simulator.h"

#include <chrono>
#include <cmath>

#include "platform/random.h"
#include "poker/table/lucky_card_rules.h"
#include "poker/analysis/variant_games.h"
#include "poker/rules/base_poker_hands.h"
#include "poker/rules/poker_hands_manager.h"

namespace casino::analysis {

namespace {

// The best hold of the dealt hand as a mark per slot.
CardMarks BestHold(const HoldEvaluator& strategy, const CardHand& dealt) {
    FiveCards cards{};
    for (std::size_t slot = 0; slot < dealt.size(); ++slot) {
        // The rules deal only real cards, so every slot converts.
        cards[slot] = CardOf(dealt[slot]).value_or(0);
    }
    const unsigned mask = strategy.RankHolds(cards)[0].mask;
    CardMarks held{};
    for (std::size_t slot = 0; slot < held.size(); ++slot) {
        held[slot] = (mask & (1u << slot)) != 0;
    }
    return held;
}

// Restores the registry whatever way the simulation ends.
struct RegistryReset {
    ~RegistryReset() { PokerHandsManager::ResetState(); }
};

} // namespace

SimulationResult Simulate(const SimulationSettings& settings, const HoldEvaluator& strategy,
                          const ProgressCallback& progress) {
    const auto start = std::chrono::steady_clock::now();
    const bool multi = settings.play == HandCount::kMulti;
    const int hands = multi ? std::clamp(settings.handsInPlay, 1, kMaxHandsInPlay) : 1;
    const int bet = std::clamp(settings.bet, 1, 5);

    PokerHandsManager::ResetState();
    RegistryReset reset;
    Random random(settings.seed);
    PokerHandsManager::SetRandom(random);
    PokerHandsManager::SetCurrentMode(settings.mode);
    PokerHandsManager::SetCuttentBetCount(bet, BET_MAX_COUNT);
    PokerHandsManager::SetHandPlay(multi ? HandPlay::Multi : HandPlay::Single);
    const PayTable table = PokerHandsManager::GetPayTable();

    SimulationResult result;
    for (const PayRow& row : table.rows) {
        result.rows.push_back(SimulationRowCount{std::string(BasePokerHands::GetHandCategoryName(row.code)), 0});
    }

    // Per-round returns for the confidence interval, by Welford's running mean and spread.
    long double mean = 0;
    long double spread = 0;
    std::array<CardHand, kMaxHandsInPlay> dealt{};
    std::array<CardHand, kMaxHandsInPlay> final{};
    const std::int64_t reportEvery = std::max<std::int64_t>(1, settings.rounds / 200);
    for (std::int64_t round = 0; round < settings.rounds; ++round) {
        // Every extra hand is dealt from its own deck in multi-hand play, whatever the hand
        // count, so the random stream is the table's.
        const int dealtHands = multi ? kMaxHandsInPlay : 1;
        for (int hand = 0; hand < dealtHands; ++hand) {
            CardHand& cards = dealt[static_cast<std::size_t>(hand)];
            ResetHand(cards);
            PokerHandsManager::ShuffleCard(cards);
        }
        const CardMarks held = BestHold(strategy, dealt[0]);
        LuckyCards lucky{};
        if (multi) {
            lucky = DrawLuckyCards(random);
        }

        // The main hand draws its released cards; an extra hand keeps the held cards and its
        // own dealt cards everywhere else.
        final[0] = dealt[0];
        for (std::size_t slot = 0; slot < held.size(); ++slot) {
            if (!held[slot]) {
                final[0][slot].Reset();
            }
        }
        PokerHandsManager::ShuffleCardWithoutHold(final[0], dealt[0]);
        if (PokerHandsManager::LastDrawAttempts() > 1) {
            ++result.redraws;
        }
        for (int hand = 1; hand < hands; ++hand) {
            CardHand& cards = final[static_cast<std::size_t>(hand)];
            cards = dealt[static_cast<std::size_t>(hand)];
            for (std::size_t slot = 0; slot < held.size(); ++slot) {
                if (held[slot]) {
                    cards[slot] = dealt[0][slot];
                }
            }
        }

        std::int64_t won = 0;
        int mainCode = BasePokerHands::HIGH_CARD;
        for (int hand = 0; hand < hands; ++hand) {
            const int code = PokerHandsManager::FindHands(final[static_cast<std::size_t>(hand)]);
            if (hand == 0) {
                mainCode = code;
            }
            const int row = PokerHandsManager::GetHandCategoryIndex(code);
            if (row < 0) {
                ++result.losingHands;
                continue;
            }
            ++result.rows[static_cast<std::size_t>(row)].hands;
            won += table.rows[static_cast<std::size_t>(row)].pays[static_cast<std::size_t>(bet - 1)];
        }
        if (multi) {
            const LuckyCardsFound found =
                FindLuckyCards(lucky, std::span<const CardHand>(final.data(), static_cast<std::size_t>(hands)));
            if (found.Both()) {
                ++result.doublePays;
            }
            won *= found.PayMultiplier();
        } else {
            PokerHandsManager::SaveGameResult(mainCode);
        }

        const std::int64_t staked = static_cast<std::int64_t>(bet) * hands;
        result.creditsBet += staked;
        result.creditsWon += won;
        const long double perCredit = static_cast<long double>(won) / static_cast<long double>(staked);
        const long double delta = perCredit - mean;
        mean += delta / static_cast<long double>(round + 1);
        spread += delta * (perCredit - mean);
        if (progress && (round + 1) % reportEvery == 0) {
            progress(static_cast<double>(round + 1) / static_cast<double>(settings.rounds));
        }
    }

    result.rounds = settings.rounds;
    if (result.creditsBet > 0) {
        result.returnRate = static_cast<long double>(result.creditsWon) / static_cast<long double>(result.creditsBet);
    }
    if (settings.rounds > 1) {
        const long double deviation = std::sqrt(spread / static_cast<long double>(settings.rounds - 1));
        const long double margin = 1.959963984540054L * deviation / std::sqrt(static_cast<long double>(settings.rounds));
        result.confidenceLow = result.returnRate - margin;
        result.confidenceHigh = result.returnRate + margin;
    } else {
        result.confidenceLow = result.confidenceHigh = result.returnRate;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace casino::analysis
